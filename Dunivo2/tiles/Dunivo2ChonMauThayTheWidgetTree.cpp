// The tile-image replacement panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;

UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, float Above = 0, float Below = 0) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, Above, 0, Below));
  return Row;
}

UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text,
                         bool bCentred) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  ApplyMutedTextStyle(Block);
  Block->SetAutoWrapText(true);
  if (bCentred) Block->SetJustification(ETextJustify::Center);
  Column->AddChildToVerticalBox(Block)->SetPadding(FMargin(0, 0, 0, 4));
  return Block;
}

// An image in a fixed-size box, centred in the column.
void AddPreview(UWidgetTree* Tree, UVerticalBox* Column, const FName& ImageName, const FName& BoxName, float Size) {
  auto* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), BoxName);
  Box->SetWidthOverride(Size);
  Box->SetHeightOverride(Size);
  Box->SetContent(Tree->ConstructWidget<UImage>(UImage::StaticClass(), ImageName));
  Column->AddChildToVerticalBox(Box)->SetHorizontalAlignment(HAlign_Center);
}

// A small image box at the end of a map row.
void AddMapPreview(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ImageName) {
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetWidthOverride(40);
  Box->SetHeightOverride(40);
  Box->SetContent(Tree->ConstructWidget<UImage>(UImage::StaticClass(), ImageName));
  Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
}

void AddNavRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FName& Prev, const FName& Next) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), RowName);
  UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Row);
  Slot->SetPadding(FMargin(0, 0, 0, 2));
  Slot->SetHorizontalAlignment(HAlign_Center);
  AddLabeledButtonToRow(Tree, Row, Prev, "<", false, 36);
  AddLabeledButtonToRow(Tree, Row, Next, ">", false, 36);
}

UTextBlock* LightLabel(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  return MakeText(Tree, Text, BodyFontSize, "Regular", ButtonLabelColor, Name);
}

UVerticalBox* AddTabPanel(UWidgetTree* Tree, UVerticalBox* Host, const FName& Name, bool bVisible) {
  auto* Panel = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  if (!bVisible) Panel->SetVisibility(ESlateVisibility::Collapsed);
  Host->AddChildToVerticalBox(Panel);
  return Panel;
}

void BuildSingleFacePanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, "PreviewImage", "PreviewSize", 132);
  AddMutedText(Tree, Panel, "StatusText", "Chưa có ảnh", true);
  UHorizontalBox* Top = AddRow(Tree, Panel, "TopButtonRow");
  AddLabeledButtonToRow(Tree, Top, "btn_chonmauthay", "Chọn ảnh", false, 40);
  AddLabeledButtonToRow(Tree, Top, "btn_chinhsuaanh", "Sửa", false, 40);
  UHorizontalBox* Ghep = AddRow(Tree, Panel, "SingleGhepRow", 0, 4);
  AddLabeledButtonToRow(Tree, Ghep, "Ghep2x2ToggleButton", "Ghép 2×2", true, 40);
}

void BuildMultiFacePanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, "MultiFacePrimaryPreview", "MultiPrimarySize", 108);
  AddNavRow(Tree, Panel, "MultiPreviewNavRow", "MultiFacePrevButton", "MultiFaceNextButton");
  AddMutedText(Tree, Panel, "MultiFaceStatusText", "Chưa có ảnh", false);
  UHorizontalBox* Pick = AddRow(Tree, Panel, "MultiPickRow");
  AddLabeledButtonToRow(Tree, Pick, "PickMultiImagesButton", "Thêm ảnh", false, 40);
  AddLabeledButtonToRow(Tree, Pick, "EditMultiFaceButton", "Sửa", false, 40);
  UHorizontalBox* Clear = AddRow(Tree, Panel, "MultiClearRow", 0, 4);
  AddLabeledButtonToRow(Tree, Clear, "ClearMultiImagesButton", "Xóa danh sách", false, 40);
  UHorizontalBox* Order = AddRow(Tree, Panel, "MultiOrderRow");
  AddLabeledButtonToRow(Tree, Order, "SequentialOrderButton", "Theo TT", true, 40);
  AddLabeledButtonToRow(Tree, Order, "RandomOrderButton", "Random", false, 40);
}

void BuildSetBasedPanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, "SetPrimaryPreview", "SetPrimarySize", 108);
  AddNavRow(Tree, Panel, "SetPreviewNavRow", "SetPrevButton", "SetNextButton");
  UHorizontalBox* Rows = AddRow(Tree, Panel, "SetRowInputRow", 2, 4);
  UHorizontalBoxSlot* LabelSlot = Rows->AddChildToHorizontalBox(LightLabel(Tree, "Số hàng:", "SetRowLabel"));
  LabelSlot->SetPadding(FMargin(0, 0, 8, 0));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  auto* Input = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), "SetRowCountInput");
  Input->SetText("1");
  Input->SetSelectAllTextWhenFocused(true);
  Input->SetForegroundColor(TypedTextColor);
  auto* InputBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "SetRowInputBox");
  InputBox->SetWidthOverride(72);
  InputBox->SetHeightOverride(36);
  InputBox->SetContent(Input);
  Rows->AddChildToHorizontalBox(InputBox)->SetVerticalAlignment(VAlign_Center);
  AddMutedText(Tree, Panel, "SetStatusText", "Chưa có bộ", false);
  UHorizontalBox* Pick = AddRow(Tree, Panel, "SetPickRow");
  AddLabeledButtonToRow(Tree, Pick, "PickSetImageButton", "Thêm bộ", false, 40);
  AddLabeledButtonToRow(Tree, Pick, "EditSetButton", "Sửa", false, 40);
  UHorizontalBox* Clear = AddRow(Tree, Panel, "SetClearRow");
  AddLabeledButtonToRow(Tree, Clear, "ClearSetButton", "Xóa danh sách", false, 40);
}

void BuildMapRows(UWidgetTree* Tree, UVerticalBox* Content) {
  UHorizontalBox* Relief = AddRow(Tree, Content, "KhuonChayRow", 0, 2);
  AddLabeledButtonToRow(Tree, Relief, "btn_KhuonChay", "Khuôn chày", false, 40);
  AddLabeledButtonToRow(Tree, Relief, "btn_XoaKhuonChay", "Xóa KC", false, 40);
  AddMapPreview(Tree, Relief, "KhuonChayPreviewImage");

  UHorizontalBox* Strength = AddRow(Tree, Content, "KhuonChayDoNoiRow", 0, 2);
  UHorizontalBoxSlot* LabelSlot = Strength->AddChildToHorizontalBox(LightLabel(Tree, "Độ nổi"));
  LabelSlot->SetPadding(FMargin(0, 0, 8, 0));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), "slider_DoNoiKhuonChay");
  Slider->SetValue(0.5f);
  UHorizontalBoxSlot* SliderSlot = Strength->AddChildToHorizontalBox(Slider);
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetPadding(FMargin(0, 0, 8, 0));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  Strength->AddChildToHorizontalBox(LightLabel(Tree, "1.00", "DoNoiKhuonChayValueText"))
      ->SetVerticalAlignment(VAlign_Center);

  UHorizontalBox* Roughness = AddRow(Tree, Content, "RMapRow", 0, 2);
  AddLabeledButtonToRow(Tree, Roughness, "btn_RMap", "R-map (độ nhám)", false, 40);
  AddLabeledButtonToRow(Tree, Roughness, "btn_XoaRMap", "Xóa R-map", false, 40);
  AddMapPreview(Tree, Roughness, "RMapPreviewImage");
}
}  // namespace

void UDunivo2ChonMauThayTheWidget::BuildDefaultTree() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree || Tree->RootWidget) return;
  UVerticalBox* Content = BuildFloatingPanelFrame(Tree, "BẢNG CHỌN MẪU",
                                                 {.MenuColor = FLinearColor(0.03f, 0.04f, 0.05f, 0.94f),
                                                  .Position = FVector2D(520, 96),
                                                  .Width = 440,
                                                  .Height = 680,
                                                  .TitleSizeName = "TitleBarSize",
                                                  .TitleHeight = 54,
                                                  .TitlePadding = FMargin(14, 8, 14, 8),
                                                  .Grip = ETitleGrip::BorderedBars,
                                                  .ContentPadding = FMargin(10, 6, 10, 8)})
                              .Content;

  UHorizontalBox* Tabs = AddRow(Tree, Content, "TabRow", 0, 4);
  AddLabeledButtonToRow(Tree, Tabs, "SingleFaceTabButton", "Đơn", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, "MultiFaceTabButton", "Đa face", false, 40);
  AddLabeledButtonToRow(Tree, Tabs, "SetBasedTabButton", "Theo bộ", false, 40);
  AddMutedText(Tree, Content, "HelpText", "Click tường/sàn để chọn vùng áp dụng. Click lại để bỏ chọn.", false);

  auto* Host = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "TabPanelsHost");
  Host->SetHeightOverride(328);
  Content->AddChildToVerticalBox(Host)->SetPadding(FMargin(0, 0, 0, 4));
  auto* Panels = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TabPanelsVBox");
  Host->SetContent(Panels);
  BuildSingleFacePanel(Tree, AddTabPanel(Tree, Panels, "SingleFacePanel", true));
  BuildMultiFacePanel(Tree, AddTabPanel(Tree, Panels, "MultiFacePanel", false));
  BuildSetBasedPanel(Tree, AddTabPanel(Tree, Panels, "SetBasedPanel", false));

  BuildMapRows(Tree, Content);
  UHorizontalBox* Surfaces = AddRow(Tree, Content, "SurfaceFilterRow", 4, 4);
  AddLabeledButtonToRow(Tree, Surfaces, "ApplyBothSurfacesButton", "Cả hai", true, 40);
  AddLabeledButtonToRow(Tree, Surfaces, "ApplyWallOnlyButton", "Tường", false, 40);
  AddLabeledButtonToRow(Tree, Surfaces, "ApplyFloorOnlyButton", "Sàn", false, 40);
  UHorizontalBox* Bottom = AddRow(Tree, Content, "BottomButtonRow");
  AddLabeledButtonToRow(Tree, Bottom, "btn_apdung", "Áp dụng", true, 44);
  AddLabeledButtonToRow(Tree, Bottom, "btn_dong", "Đóng", false, 44);
}

void UDunivo2ChonMauThayTheWidget::LookUpMembers() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  const auto Find = [Tree](auto& Member, const char* Name) { Dunivo2Ui::FindChildInto(Tree, Member, Name); };
  Dunivo2Ui::FindFrameMembers(Tree, *this);
  Find(HelpText, "HelpText");
  Find(StatusText, "StatusText");
  Find(PreviewImage, "PreviewImage");
  Find(SingleFaceTabButton, "SingleFaceTabButton");
  Find(MultiFaceTabButton, "MultiFaceTabButton");
  Find(SetBasedTabButton, "SetBasedTabButton");
  Find(SingleSelectButton, "btn_ChonVien");
  Find(RowSelectButton, "btn_ChonHang");
  Find(ColumnSelectButton, "btn_ChonCot");
  Find(SingleFacePanel, "SingleFacePanel");
  Find(MultiFacePanel, "MultiFacePanel");
  Find(SetBasedPanel, "SetBasedPanel");
  Find(MultiFacePrimaryPreview, "MultiFacePrimaryPreview");
  Find(MultiFacePrevButton, "MultiFacePrevButton");
  Find(MultiFaceNextButton, "MultiFaceNextButton");
  Find(EditMultiFaceButton, "EditMultiFaceButton");
  Find(MultiFaceStatusText, "MultiFaceStatusText");
  Find(SetPrimaryPreview, "SetPrimaryPreview");
  Find(SetPrevButton, "SetPrevButton");
  Find(SetNextButton, "SetNextButton");
  Find(EditSetButton, "EditSetButton");
  Find(SetStatusText, "SetStatusText");
  Find(SetRowCountInput, "SetRowCountInput");
  Find(PickImageButton, "btn_chonmauthay");
  Find(EditImageButton, "btn_chinhsuaanh");
  Find(Ghep2x2ToggleButton, "Ghep2x2ToggleButton");
  Find(PickMultiImagesButton, "PickMultiImagesButton");
  Find(ClearMultiImagesButton, "ClearMultiImagesButton");
  Find(SequentialOrderButton, "SequentialOrderButton");
  Find(RandomOrderButton, "RandomOrderButton");
  Find(PickSetImageButton, "PickSetImageButton");
  Find(ClearSetButton, "ClearSetButton");
  Find(ApplyBothSurfacesButton, "ApplyBothSurfacesButton");
  Find(ApplyWallOnlyButton, "ApplyWallOnlyButton");
  Find(ApplyFloorOnlyButton, "ApplyFloorOnlyButton");
  Find(ApplyButton, "btn_apdung");
  Find(CloseButton, "btn_dong");
  Find(KhuonChayButton, "btn_KhuonChay");
  Find(XoaKhuonChayButton, "btn_XoaKhuonChay");
  Find(KhuonChayPreviewImage, "KhuonChayPreviewImage");
  Find(DoNoiSlider, "slider_DoNoiKhuonChay");
  Find(DoNoiValueText, "DoNoiKhuonChayValueText");
  Find(RMapButton, "btn_RMap");
  Find(XoaRMapButton, "btn_XoaRMap");
  Find(RMapPreviewImage, "RMapPreviewImage");
}
