// The paint panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/finishes/Dunivo2SonWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using namespace Dunivo2FinishesUi;
namespace N = Dunivo2SonNames;

// Adds a named vertical group that callers fill afterwards. Grouping rows this way lets a whole
// section be shown or hidden through one widget.
UVerticalBox* AddBox(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name) {
  auto* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Box);
  return Box;
}

// Each column gets a fill weight of 1, so two columns added to the same row share its width
// equally, whatever their contents need.
UVerticalBox* AddColumn(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, const FMargin& Padding) {
  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Column);
  Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Slot->SetPadding(Padding);
  return Column;
}

void BuildLeftColumn(UWidgetTree* Tree, UVerticalBox* Left) {
  AddMutedText(Tree, Left, NAME_None, "Màu sơn");
  UHorizontalBox* Target = AddRow(Tree, Left, "ColorTargetRow");
  AddLabeledButtonToRow(Tree, Target, N::TargetPaintButton, "Sơn tường/sàn", true, 40);
  AddLabeledButtonToRow(Tree, Target, N::TargetRonButton, "Ron gạch", false, 40);
  UHorizontalBox* Source = AddRow(Tree, Left, N::ColorSourceRow);
  AddLabeledButtonToRow(Tree, Source, N::UseColorButton, "Dùng màu", true, 40);
  AddLabeledButtonToRow(Tree, Source, N::UseImageButton, "Dùng ảnh", false, 40);

  UVerticalBox* Solid = AddBox(Tree, Left, N::SolidColorPanel);
  auto* Picker = Tree->ConstructWidget<UDunivo2ColorPickerWidget>(UDunivo2ColorPickerWidget::StaticClass(), N::MauPicker);
  Solid->AddChildToVerticalBox(Picker)->SetPadding(FMargin(0, 0, 0, 8));

  UVerticalBox* Image = AddBox(Tree, Left, N::ImageColorPanel);
  AddMutedText(Tree, Image, "ImageColorLabel", "Ảnh mẫu");
  UHorizontalBox* Pick = AddRow(Tree, Image, "ImagePickRow");
  AddLabeledButtonToRow(Tree, Pick, N::PickPaintImageButton, "Chọn ảnh", false, 44);
  AddLabeledButtonToRow(Tree, Pick, N::ClearPaintImageButton, "Xóa ảnh", false, 44);
  AddPreviewImage(Tree, Pick, N::PaintImagePreview, 52);
  AddUnitSliderRow(Tree, Image, "Lặp mỗi (cm)", N::TextureRepeatSlider, N::TextureRepeatValueText);
}

void BuildRightColumn(UWidgetTree* Tree, UVerticalBox* Right) {
  UHorizontalBox* Tabs = AddRow(Tree, Right, "SonTabRow");
  AddLabeledButtonToRow(Tree, Tabs, N::DefaultTabButton, "Loại sơn", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, N::CustomTabButton, "Tùy chỉnh", false, 40);
  UVerticalBox* Settings = AddBox(Tree, Right, "SonSettingsBox");

  UVerticalBox* Default = AddBox(Tree, Settings, N::DefaultFinishPanel);
  const std::pair<const char*, const char*> Presets[] = {
      {N::MenBongButton, "Sơn bóng"}, {N::MenMattButton, "Sơn matt"}, {N::MenSugarButton, "Sơn lụa"}};
  AddPresetRows(Tree, Default, Presets);

  UVerticalBox* Custom = AddBox(Tree, Settings, N::CustomSettingsPanel);
  Custom->SetVisibility(ESlateVisibility::Collapsed);
  UHorizontalBox* Normal = AddRow(Tree, Custom, N::NormalEffectRow);
  AddLabeledButtonToRow(Tree, Normal, N::PickNormalButton, "Normal hiệu ứng", false, 44);
  AddPreviewImage(Tree, Normal, N::NormalPreviewImage, 52);
  AddUnitSliderRow(Tree, Custom, "Độ nhám", N::RoughnessSlider, N::RoughnessValueText);
  AddUnitSliderRow(Tree, Custom, "Độ bóng", N::GlossinessSlider, N::GlossinessValueText);
  UVerticalBox* SpecMetal = AddBox(Tree, Custom, N::SpecMetalPanel);
  AddUnitSliderRow(Tree, SpecMetal, "Phản chiếu", N::SpecularSlider, N::SpecularValueText);
  AddUnitSliderRow(Tree, SpecMetal, "Kim loại", N::MetallicSlider, N::MetallicValueText);

  AddMutedText(Tree, Right, N::ApplyStatusText, "");
}
}  // namespace

void UDunivo2SonWidget::BuildDefaultTree(UWidgetTree* Tree) {
  UVerticalBox* Root = AddFinishPanelHead(
      Tree,
      {.RootName = "SonRootCanvas",
       .Position = FVector2D(28, 72),
       .SizeBoxName = "PanelBox",
       .Width = 760,
       .ColumnName = "SonRoot"},
      "SonTopToolbarRow", "SƠN TƯỜNG / SÀN", "SonHelpText",
      "Click tường/sàn để áp dụng màu ngay. Màu RGB và ảnh mẫu được trộn với nhau (ảnh × màu).");

  // The settings scroll when the viewport is too low for them (the height fit finds
  // "ContentBorder"); the title and the action row stay in sight.
  auto* ContentBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "ContentBorder");
  ContentBorder->SetPadding(FMargin(0));
  ContentBorder->SetBrushColor(FLinearColor(0, 0, 0, 0));
  Root->AddChildToVerticalBox(ContentBorder);
  auto* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "SonContentVBox");
  ContentBorder->SetContent(Content);
  UHorizontalBox* Columns = AddRow(Tree, Content, "SonColumnsRow");
  BuildLeftColumn(Tree, AddColumn(Tree, Columns, "SonLeftCol", FMargin(0, 0, 4, 0)));
  BuildRightColumn(Tree, AddColumn(Tree, Columns, "SonRightCol", FMargin(4, 0, 0, 0)));

  AddSurfaceFilterRow(Tree, Content, "SonSurfaceFilterRow", N::SurfaceFilterPrefix);
  UHorizontalBox* Actions = AddRow(Tree, Root, "SonActionRow");
  AddLabeledButtonToRow(Tree, Actions, N::ApplyButton, "Áp dụng", true, 48);
  AddLabeledButtonToRow(Tree, Actions, N::ResetButton, "Khôi phục", false, 48);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2SonWidget::LookUpMembers() {
  Find(ApplyStatusText, N::ApplyStatusText);
  Find(DefaultTabButton, N::DefaultTabButton);
  Find(CustomTabButton, N::CustomTabButton);
  Find(DefaultFinishPanel, N::DefaultFinishPanel);
  Find(CustomSettingsPanel, N::CustomSettingsPanel);
  Find(MenBongButton, N::MenBongButton);
  Find(MenMattButton, N::MenMattButton);
  Find(MenSugarButton, N::MenSugarButton);
  Find(PickNormalButton, N::PickNormalButton);
  Find(NormalPreviewImage, N::NormalPreviewImage);
  Find(SolidColorPanel, N::SolidColorPanel);
  Find(MauPicker, N::MauPicker);
  Find(TargetPaintButton, N::TargetPaintButton);
  Find(TargetRonButton, N::TargetRonButton);
  Find(UseColorButton, N::UseColorButton);
  Find(UseImageButton, N::UseImageButton);
  Find(ColorSourceRow, N::ColorSourceRow);
  Find(NormalEffectRow, N::NormalEffectRow);
  Find(SpecMetalPanel, N::SpecMetalPanel);
  Find(ImageColorPanel, N::ImageColorPanel);
  Find(ColorSwatchBorder, N::ColorSwatchBorder);
  Find(RedSlider, N::RedSlider);
  Find(GreenSlider, N::GreenSlider);
  Find(BlueSlider, N::BlueSlider);
  Find(RedValueText, N::RedValueText);
  Find(GreenValueText, N::GreenValueText);
  Find(BlueValueText, N::BlueValueText);
  Find(PickPaintImageButton, N::PickPaintImageButton);
  Find(ClearPaintImageButton, N::ClearPaintImageButton);
  Find(PaintImagePreview, N::PaintImagePreview);
  Find(TextureRepeatSlider, N::TextureRepeatSlider);
  Find(TextureRepeatValueText, N::TextureRepeatValueText);
  Find(ApplyBothSurfacesButton, N::ApplyBothSurfacesButton);
  Find(ApplyWallOnlyButton, N::ApplyWallOnlyButton);
  Find(ApplyFloorOnlyButton, N::ApplyFloorOnlyButton);
  Find(ApplyButton, N::ApplyButton);
  Find(ResetButton, N::ResetButton);
  Find(CloseButton, N::CloseButton);
  FindFinishSliders(WidgetTree.Get(), *this);
}
