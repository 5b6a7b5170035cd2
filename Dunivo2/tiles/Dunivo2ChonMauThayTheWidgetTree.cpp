// The tile-image replacement panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidgetNames.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2ChonMauThayTheNames;

// Returns the row still empty for the caller to fill. Above and Below are the only padding, so
// with the defaults the row touches its neighbours.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, float Above = 0, float Below = 0) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, Above, 0, Below));
  return Row;
}

// The callers here drop the returned block; text that changes later is reached through its name in
// BindControls, so the name must stay in step with that list.
UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text,
                         bool bCentred) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  ApplyMutedTextStyle(Block);
  // Wrapping lets a long text grow downwards instead of widening the column, which means the rows
  // below it move when it takes a second line.
  Block->SetAutoWrapText(true);
  if (bCentred) Block->SetJustification(ETextJustify::Center);
  Column->AddChildToVerticalBox(Block)->SetPadding(FMargin(0, 0, 0, 4));
  return Block;
}

// An image in a fixed-size box, centred in the column.
void AddPreview(UWidgetTree* Tree, UVerticalBox* Column, const FName& ImageName, const FName& BoxName, float Size) {
  auto* Box = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), BoxName);
  // Both overrides are set so that the box, not the picture, decides the layout size: a 1024-pixel
  // texture in a 132 box still takes 132 by 132.
  Box->SetWidthOverride(Size);
  Box->SetHeightOverride(Size);
  Box->SetContent(Tree->ConstructWidget<UImage>(UImage::StaticClass(), ImageName));
  Column->AddChildToVerticalBox(Box)->SetHorizontalAlignment(HAlign_Center);
}

// A small image box at the end of a map row.
void AddMapPreview(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ImageName) {
  // The box needs no name because only the image inside it is looked up later.
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetWidthOverride(40);
  Box->SetHeightOverride(40);
  Box->SetContent(Tree->ConstructWidget<UImage>(UImage::StaticClass(), ImageName));
  Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
}

// Shared by the multi-face and set tabs. The caller passes separate button names because both rows
// live in one tree and are found there by name.
void AddNavRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FName& Prev, const FName& Next) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), RowName);
  UVerticalBoxSlot* Slot = Column->AddChildToVerticalBox(Row);
  Slot->SetPadding(FMargin(0, 0, 0, 2));
  Slot->SetHorizontalAlignment(HAlign_Center);
  AddLabeledButtonToRow(Tree, Row, Prev, "<", false, 36);
  AddLabeledButtonToRow(Tree, Row, Next, ">", false, 36);
}

// Name is optional because a fixed caption such as "Độ nổi" is not looked up again, while the
// strength value beside the slider is and so passes one.
UTextBlock* LightLabel(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  return MakeText(Tree, Text, BodyFontSize, "Regular", ButtonLabelColor, Name);
}

UVerticalBox* AddTabPanel(UWidgetTree* Tree, UVerticalBox* Host, const FName& Name, bool bVisible) {
  auto* Panel = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  // Collapsed takes the panel out of the layout entirely, so the visible tab starts at the top of
  // the host. Hidden would keep the space and push later panels down.
  if (!bVisible) Panel->SetVisibility(ESlateVisibility::Collapsed);
  Host->AddChildToVerticalBox(Panel);
  return Panel;
}

void BuildSingleFacePanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, N::PreviewImage, "PreviewSize", 132);
  AddMutedText(Tree, Panel, N::StatusText, "Chưa có ảnh", true);
  UHorizontalBox* Top = AddRow(Tree, Panel, "TopButtonRow");
  AddLabeledButtonToRow(Tree, Top, N::PickImageButton, "Chọn ảnh", false, 40);
  AddLabeledButtonToRow(Tree, Top, N::EditImageButton, "Sửa", false, 40);
  UHorizontalBox* Ghep = AddRow(Tree, Panel, "SingleGhepRow", 0, 4);
  AddLabeledButtonToRow(Tree, Ghep, N::Ghep2x2ToggleButton, "Ghép 2×2", true, 40);
}

void BuildMultiFacePanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, N::MultiFacePrimaryPreview, "MultiPrimarySize", 108);
  AddNavRow(Tree, Panel, "MultiPreviewNavRow", N::MultiFacePrevButton, N::MultiFaceNextButton);
  AddMutedText(Tree, Panel, N::MultiFaceStatusText, "Chưa có ảnh", false);
  UHorizontalBox* Pick = AddRow(Tree, Panel, "MultiPickRow");
  AddLabeledButtonToRow(Tree, Pick, N::PickMultiImagesButton, "Thêm ảnh", false, 40);
  AddLabeledButtonToRow(Tree, Pick, N::EditMultiFaceButton, "Sửa", false, 40);
  UHorizontalBox* Clear = AddRow(Tree, Panel, "MultiClearRow", 0, 4);
  AddLabeledButtonToRow(Tree, Clear, N::ClearMultiImagesButton, "Xóa danh sách", false, 40);
  UHorizontalBox* Order = AddRow(Tree, Panel, "MultiOrderRow");
  AddLabeledButtonToRow(Tree, Order, N::SequentialOrderButton, "Theo TT", true, 40);
  AddLabeledButtonToRow(Tree, Order, N::RandomOrderButton, "Random", false, 40);
}

void BuildSetBasedPanel(UWidgetTree* Tree, UVerticalBox* Panel) {
  AddPreview(Tree, Panel, N::SetPrimaryPreview, "SetPrimarySize", 108);
  AddNavRow(Tree, Panel, "SetPreviewNavRow", N::SetPrevButton, N::SetNextButton);
  UHorizontalBox* Rows = AddRow(Tree, Panel, "SetRowInputRow", 2, 4);
  UHorizontalBoxSlot* LabelSlot = Rows->AddChildToHorizontalBox(LightLabel(Tree, "Số hàng:", "SetRowLabel"));
  LabelSlot->SetPadding(FMargin(0, 0, 8, 0));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  auto* Input = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), N::SetRowCountInput);
  Input->SetText("1");
  Input->SetSelectAllTextWhenFocused(true);
  Input->SetForegroundColor(TypedTextColor);
  auto* InputBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "SetRowInputBox");
  InputBox->SetWidthOverride(72);
  InputBox->SetHeightOverride(36);
  InputBox->SetContent(Input);
  Rows->AddChildToHorizontalBox(InputBox)->SetVerticalAlignment(VAlign_Center);
  AddMutedText(Tree, Panel, N::SetStatusText, "Chưa có bộ", false);
  UHorizontalBox* Pick = AddRow(Tree, Panel, "SetPickRow");
  AddLabeledButtonToRow(Tree, Pick, N::PickSetImageButton, "Thêm bộ", false, 40);
  AddLabeledButtonToRow(Tree, Pick, N::EditSetButton, "Sửa", false, 40);
  UHorizontalBox* Clear = AddRow(Tree, Panel, "SetClearRow");
  AddLabeledButtonToRow(Tree, Clear, N::ClearSetButton, "Xóa danh sách", false, 40);
}

void BuildMapRows(UWidgetTree* Tree, UVerticalBox* Content) {
  UHorizontalBox* Relief = AddRow(Tree, Content, "KhuonChayRow", 0, 2);
  AddLabeledButtonToRow(Tree, Relief, N::KhuonChayButton, "Khuôn chày", false, 40);
  AddLabeledButtonToRow(Tree, Relief, N::XoaKhuonChayButton, "Xóa KC", false, 40);
  AddMapPreview(Tree, Relief, N::KhuonChayPreviewImage);

  UHorizontalBox* Strength = AddRow(Tree, Content, "KhuonChayDoNoiRow", 0, 2);
  UHorizontalBoxSlot* LabelSlot = Strength->AddChildToHorizontalBox(LightLabel(Tree, "Độ nổi"));
  LabelSlot->SetPadding(FMargin(0, 0, 8, 0));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), N::DoNoiSlider);
  Slider->SetValue(0.5f);
  UHorizontalBoxSlot* SliderSlot = Strength->AddChildToHorizontalBox(Slider);
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetPadding(FMargin(0, 0, 8, 0));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  Strength->AddChildToHorizontalBox(LightLabel(Tree, "1.00", N::DoNoiValueText))
      ->SetVerticalAlignment(VAlign_Center);

  UHorizontalBox* Roughness = AddRow(Tree, Content, "RMapRow", 0, 2);
  AddLabeledButtonToRow(Tree, Roughness, N::RMapButton, "R-map (độ nhám)", false, 40);
  AddLabeledButtonToRow(Tree, Roughness, N::XoaRMapButton, "Xóa R-map", false, 40);
  AddMapPreview(Tree, Roughness, N::RMapPreviewImage);
}
}  // namespace

void UDunivo2ChonMauThayTheWidget::BuildDefaultTree(UWidgetTree* Tree) {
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
  AddLabeledButtonToRow(Tree, Tabs, N::SingleFaceTabButton, "Đơn", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, N::MultiFaceTabButton, "Đa face", false, 40);
  AddLabeledButtonToRow(Tree, Tabs, N::SetBasedTabButton, "Theo bộ", false, 40);
  AddMutedText(Tree, Content, N::HelpText, "Click tường/sàn để chọn vùng áp dụng. Click lại để bỏ chọn.", false);

  auto* Host = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "TabPanelsHost");
  Host->SetHeightOverride(328);
  Content->AddChildToVerticalBox(Host)->SetPadding(FMargin(0, 0, 0, 4));
  auto* Panels = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TabPanelsVBox");
  Host->SetContent(Panels);
  BuildSingleFacePanel(Tree, AddTabPanel(Tree, Panels, N::SingleFacePanel, true));
  BuildMultiFacePanel(Tree, AddTabPanel(Tree, Panels, N::MultiFacePanel, false));
  BuildSetBasedPanel(Tree, AddTabPanel(Tree, Panels, N::SetBasedPanel, false));

  BuildMapRows(Tree, Content);
  UHorizontalBox* Surfaces = AddRow(Tree, Content, "SurfaceFilterRow", 4, 4);
  AddLabeledButtonToRow(Tree, Surfaces, N::ApplyBothSurfacesButton, "Cả hai", true, 40);
  AddLabeledButtonToRow(Tree, Surfaces, N::ApplyWallOnlyButton, "Tường", false, 40);
  AddLabeledButtonToRow(Tree, Surfaces, N::ApplyFloorOnlyButton, "Sàn", false, 40);
  UHorizontalBox* Bottom = AddRow(Tree, Content, "BottomButtonRow");
  AddLabeledButtonToRow(Tree, Bottom, N::ApplyButton, "Áp dụng", true, 44);
  AddLabeledButtonToRow(Tree, Bottom, N::CloseButton, "Đóng", false, 44);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2ChonMauThayTheWidget::LookUpMembers() {
  Find(HelpText, N::HelpText);
  Find(StatusText, N::StatusText);
  Find(PreviewImage, N::PreviewImage);
  Find(SingleFaceTabButton, N::SingleFaceTabButton);
  Find(MultiFaceTabButton, N::MultiFaceTabButton);
  Find(SetBasedTabButton, N::SetBasedTabButton);
  Find(SingleSelectButton, N::SingleSelectButton);
  Find(RowSelectButton, N::RowSelectButton);
  Find(ColumnSelectButton, N::ColumnSelectButton);
  Find(SingleFacePanel, N::SingleFacePanel);
  Find(MultiFacePanel, N::MultiFacePanel);
  Find(SetBasedPanel, N::SetBasedPanel);
  Find(MultiFacePrimaryPreview, N::MultiFacePrimaryPreview);
  Find(MultiFacePrevButton, N::MultiFacePrevButton);
  Find(MultiFaceNextButton, N::MultiFaceNextButton);
  Find(EditMultiFaceButton, N::EditMultiFaceButton);
  Find(MultiFaceStatusText, N::MultiFaceStatusText);
  Find(SetPrimaryPreview, N::SetPrimaryPreview);
  Find(SetPrevButton, N::SetPrevButton);
  Find(SetNextButton, N::SetNextButton);
  Find(EditSetButton, N::EditSetButton);
  Find(SetStatusText, N::SetStatusText);
  Find(SetRowCountInput, N::SetRowCountInput);
  Find(PickImageButton, N::PickImageButton);
  Find(EditImageButton, N::EditImageButton);
  Find(Ghep2x2ToggleButton, N::Ghep2x2ToggleButton);
  Find(PickMultiImagesButton, N::PickMultiImagesButton);
  Find(ClearMultiImagesButton, N::ClearMultiImagesButton);
  Find(SequentialOrderButton, N::SequentialOrderButton);
  Find(RandomOrderButton, N::RandomOrderButton);
  Find(PickSetImageButton, N::PickSetImageButton);
  Find(ClearSetButton, N::ClearSetButton);
  Find(ApplyBothSurfacesButton, N::ApplyBothSurfacesButton);
  Find(ApplyWallOnlyButton, N::ApplyWallOnlyButton);
  Find(ApplyFloorOnlyButton, N::ApplyFloorOnlyButton);
  Find(ApplyButton, N::ApplyButton);
  Find(CloseButton, N::CloseButton);
  Find(KhuonChayButton, N::KhuonChayButton);
  Find(XoaKhuonChayButton, N::XoaKhuonChayButton);
  Find(KhuonChayPreviewImage, N::KhuonChayPreviewImage);
  Find(DoNoiSlider, N::DoNoiSlider);
  Find(DoNoiValueText, N::DoNoiValueText);
  Find(RMapButton, N::RMapButton);
  Find(XoaRMapButton, N::XoaRMapButton);
  Find(RMapPreviewImage, N::RMapPreviewImage);
}
