// The glaze panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using namespace Dunivo2FinishesUi;

UTextBlock* AddLabel(UWidgetTree* Tree, UVerticalBox* Column, const FString& Text) {
  return AddMutedText(Tree, Column, NAME_None, Text);
}
}  // namespace

void UDunivo2BeMatWidget::BuildDefaultTree(UWidgetTree* Tree) {
  UVerticalBox* Root = AddFinishPanelHead(
      Tree,
      {.RootName = "BeMatRootCanvas",
       .Position = FVector2D(24, 80),
       .SizeBoxName = "PanelBox",
       .Width = 400,
       .ColumnName = "BeMatRoot"},
      "TopToolbarRow", "THUỘC TÍNH BỀ MẶT", "HelpText",
      "Men gạch đã ốp. Cả mặt: click tường/sàn hoặc gạch để chọn vùng. Đã chọn: Viên/Hàng/Cột rồi click gạch.");

  UHorizontalBox* Tabs = AddRow(Tree, Root, "TabRow");
  AddLabeledButtonToRow(Tree, Tabs, "DefaultTabButton", "Bề mặt mặc định", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, "CustomTabButton", "Tùy chỉnh", false, 40);

  auto* Settings = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "SettingsBox");
  Root->AddChildToVerticalBox(Settings);
  auto* Default = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "DefaultFinishPanel");
  Settings->AddChildToVerticalBox(Default);
  AddLabel(Tree, Default, "Tùy chọn xương gạch");
  UHorizontalBox* Bodies = AddRow(Tree, Default, "BodyRow");
  AddLabeledButtonToRow(Tree, Bodies, "btn_Ceramic", "Ceramic", true, 40);
  AddLabeledButtonToRow(Tree, Bodies, "btn_Porcelain", "Porcelain", false, 40);
  AddLabel(Tree, Default, "Loại men");
  const std::pair<const char*, const char*> Presets[] = {{"btn_MenBongKieng", "Bóng kiếng (Polished)"},
                                                         {"btn_MenBong", "Men Bóng"},
                                                         {"btn_MenMatt", "Men Matt"},
                                                         {"btn_MenSugar", "Men Sugar"}};
  AddPresetRows(Tree, Default, Presets);

  auto* Custom = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "CustomSettingsPanel");
  Settings->AddChildToVerticalBox(Custom);
  AddUnitSliderRow(Tree, Custom, "Độ nhám", "slider_Roughness", "RoughnessValueText");
  AddUnitSliderRow(Tree, Custom, "Độ bóng men", "slider_Glossiness", "GlossinessValueText");
  AddUnitSliderRow(Tree, Custom, "Phản chiếu", "slider_Specular", "SpecularValueText");
  AddUnitSliderRow(Tree, Custom, "Độ kim loại", "slider_Metallic", "MetallicValueText");

  AddMutedText(Tree, Root, "BeMatApplyStatusText", "");
  AddSurfaceFilterRow(Tree, Root, "BeMatSurfaceFilterRow", "btn_BeMat_");
  AddLabeledButtonToRow(Tree, AddRow(Tree, Root, "ApplyRow"), "btn_ApDung", "Áp dụng", true, 48);
}

void UDunivo2BeMatWidget::LookUpMembers() {
  Find(ApplyStatusText, "BeMatApplyStatusText");
  Find(DefaultTabButton, "DefaultTabButton");
  Find(CustomTabButton, "CustomTabButton");
  Find(DefaultFinishPanel, "DefaultFinishPanel");
  Find(CustomSettingsPanel, "CustomSettingsPanel");
  Find(CeramicButton, "btn_Ceramic");
  Find(PorcelainButton, "btn_Porcelain");
  Find(MenBongKiengButton, "btn_MenBongKieng");
  Find(MenBongButton, "btn_MenBong");
  Find(MenMattButton, "btn_MenMatt");
  Find(MenSugarButton, "btn_MenSugar");
  Find(PickNormalButton, "btn_ChonNormal");
  Find(NormalPreviewImage, "NormalPreviewImage");
  Find(RoughnessSlider, "slider_Roughness");
  Find(GlossinessSlider, "slider_Glossiness");
  Find(SpecularSlider, "slider_Specular");
  Find(MetallicSlider, "slider_Metallic");
  Find(RoughnessValueText, "RoughnessValueText");
  Find(GlossinessValueText, "GlossinessValueText");
  Find(SpecularValueText, "SpecularValueText");
  Find(MetallicValueText, "MetallicValueText");
  Find(ApplyBothSurfacesButton, "btn_BeMat_CaHai");
  Find(ApplyWallOnlyButton, "btn_BeMat_Tuong");
  Find(ApplyFloorOnlyButton, "btn_BeMat_San");
  Find(ApplyEntireSurfaceButton, "btn_BeMat_CaMat");
  Find(ApplySelectedTilesButton, "btn_BeMat_DaChon");
  Find(SingleSelectButton, "btn_BeMat_ChonVien");
  Find(RowSelectButton, "btn_BeMat_ChonHang");
  Find(ColumnSelectButton, "btn_BeMat_ChonCot");
  Find(SelectionModeRow, "BeMatSelectionModeRow");
  Find(ApplyButton, "btn_ApDung");
  Find(CloseButton, "btn_Dong");
}
