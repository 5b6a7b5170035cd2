// The paint panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using namespace Dunivo2FinishesUi;

UVerticalBox* AddBox(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name) {
  auto* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Box);
  return Box;
}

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
  AddLabeledButtonToRow(Tree, Target, "btn_Dich_Son", "Sơn tường/sàn", true, 40);
  AddLabeledButtonToRow(Tree, Target, "btn_Dich_Ron", "Ron gạch", false, 40);
  UHorizontalBox* Source = AddRow(Tree, Left, "ColorSourceRow");
  AddLabeledButtonToRow(Tree, Source, "btn_DungMau", "Dùng màu", true, 40);
  AddLabeledButtonToRow(Tree, Source, "btn_DungAnh", "Dùng ảnh", false, 40);

  UVerticalBox* Solid = AddBox(Tree, Left, "SolidColorPanel");
  auto* Picker = Tree->ConstructWidget<UDunivo2ColorPickerWidget>(UDunivo2ColorPickerWidget::StaticClass(), "MauPicker");
  Solid->AddChildToVerticalBox(Picker)->SetPadding(FMargin(0, 0, 0, 8));

  UVerticalBox* Image = AddBox(Tree, Left, "ImageColorPanel");
  AddMutedText(Tree, Image, "ImageColorLabel", "Ảnh mẫu");
  UHorizontalBox* Pick = AddRow(Tree, Image, "ImagePickRow");
  AddLabeledButtonToRow(Tree, Pick, "btn_ChonAnhMau", "Chọn ảnh", false, 44);
  AddLabeledButtonToRow(Tree, Pick, "btn_XoaAnhMau", "Xóa ảnh", false, 44);
  AddPreviewImage(Tree, Pick, "PaintImagePreview", 52);
  AddUnitSliderRow(Tree, Image, "Lặp mỗi (cm)", "slider_TextureRepeat", "TextureRepeatValueText");
}

void BuildRightColumn(UWidgetTree* Tree, UVerticalBox* Right) {
  UHorizontalBox* Tabs = AddRow(Tree, Right, "SonTabRow");
  AddLabeledButtonToRow(Tree, Tabs, "DefaultTabButton", "Loại sơn", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, "CustomTabButton", "Tùy chỉnh", false, 40);
  UVerticalBox* Settings = AddBox(Tree, Right, "SonSettingsBox");

  UVerticalBox* Default = AddBox(Tree, Settings, "DefaultFinishPanel");
  const std::pair<const char*, const char*> Presets[] = {
      {"btn_MenBong", "Sơn bóng"}, {"btn_MenMatt", "Sơn matt"}, {"btn_MenSugar", "Sơn lụa"}};
  AddPresetRows(Tree, Default, Presets);

  UVerticalBox* Custom = AddBox(Tree, Settings, "CustomSettingsPanel");
  Custom->SetVisibility(ESlateVisibility::Collapsed);
  UHorizontalBox* Normal = AddRow(Tree, Custom, "SonNormalRow");
  AddLabeledButtonToRow(Tree, Normal, "btn_ChonNormal", "Normal hiệu ứng", false, 44);
  AddPreviewImage(Tree, Normal, "NormalPreviewImage", 52);
  AddUnitSliderRow(Tree, Custom, "Độ nhám", "slider_Roughness", "RoughnessValueText");
  AddUnitSliderRow(Tree, Custom, "Độ bóng", "slider_Glossiness", "GlossinessValueText");
  UVerticalBox* SpecMetal = AddBox(Tree, Custom, "SonSpecMetalPanel");
  AddUnitSliderRow(Tree, SpecMetal, "Phản chiếu", "slider_Specular", "SpecularValueText");
  AddUnitSliderRow(Tree, SpecMetal, "Kim loại", "slider_Metallic", "MetallicValueText");

  AddMutedText(Tree, Right, "SonApplyStatusText", "");
}
}  // namespace

void UDunivo2SonWidget::BuildDefaultUi() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree || Tree->RootWidget) return;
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

  AddSurfaceFilterRow(Tree, Content, "SonSurfaceFilterRow", "btn_Son_");
  UHorizontalBox* Actions = AddRow(Tree, Root, "SonActionRow");
  AddLabeledButtonToRow(Tree, Actions, "btn_ApDung", "Áp dụng", true, 48);
  AddLabeledButtonToRow(Tree, Actions, "btn_KhoiPhuc", "Khôi phục", false, 48);
}

void UDunivo2SonWidget::BindControls() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  const auto Find = [Tree](auto& Member, const char* Name) { FindChildInto(Tree, Member, Name); };
  Find(ApplyStatusText, "SonApplyStatusText");
  Find(DefaultTabButton, "DefaultTabButton");
  Find(CustomTabButton, "CustomTabButton");
  Find(DefaultFinishPanel, "DefaultFinishPanel");
  Find(CustomSettingsPanel, "CustomSettingsPanel");
  Find(MenBongButton, "btn_MenBong");
  Find(MenMattButton, "btn_MenMatt");
  Find(MenSugarButton, "btn_MenSugar");
  Find(PickNormalButton, "btn_ChonNormal");
  Find(NormalPreviewImage, "NormalPreviewImage");
  Find(SolidColorPanel, "SolidColorPanel");
  Find(MauPicker, "MauPicker");
  Find(TargetPaintButton, "btn_Dich_Son");
  Find(TargetRonButton, "btn_Dich_Ron");
  Find(UseColorButton, "btn_DungMau");
  Find(UseImageButton, "btn_DungAnh");
  Find(ColorSourceRow, "ColorSourceRow");
  Find(NormalEffectRow, "SonNormalRow");
  Find(SpecMetalPanel, "SonSpecMetalPanel");
  Find(ImageColorPanel, "ImageColorPanel");
  Find(ColorSwatchBorder, "ColorSwatchBorder");
  Find(RedSlider, "slider_Red");
  Find(GreenSlider, "slider_Green");
  Find(BlueSlider, "slider_Blue");
  Find(RedValueText, "RedValueText");
  Find(GreenValueText, "GreenValueText");
  Find(BlueValueText, "BlueValueText");
  Find(PickPaintImageButton, "btn_ChonAnhMau");
  Find(ClearPaintImageButton, "btn_XoaAnhMau");
  Find(PaintImagePreview, "PaintImagePreview");
  Find(TextureRepeatSlider, "slider_TextureRepeat");
  Find(TextureRepeatValueText, "TextureRepeatValueText");
  Find(ApplyBothSurfacesButton, "btn_Son_CaHai");
  Find(ApplyWallOnlyButton, "btn_Son_Tuong");
  Find(ApplyFloorOnlyButton, "btn_Son_San");
  Find(ApplyButton, "btn_ApDung");
  Find(ResetButton, "btn_KhoiPhuc");
  Find(CloseButton, "btn_Dong");
  Find(TitleDragBarBorder, "TitleDragBarBorder");
  Find(MenuBorder, "MenuBorder");
  Find(RoughnessSlider, "slider_Roughness");
  Find(GlossinessSlider, "slider_Glossiness");
  Find(SpecularSlider, "slider_Specular");
  Find(MetallicSlider, "slider_Metallic");
  Find(RoughnessValueText, "RoughnessValueText");
  Find(GlossinessValueText, "GlossinessValueText");
  Find(SpecularValueText, "SpecularValueText");
  Find(MetallicValueText, "MetallicValueText");
}
