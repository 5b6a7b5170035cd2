// The glaze panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidgetNames.h"
#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using namespace Dunivo2FinishesUi;
namespace N = Dunivo2BeMatNames;

// A label passes no name, so BindControls has nothing to find it by; use it for text that never
// changes.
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
  AddLabeledButtonToRow(Tree, Tabs, N::DefaultTabButton, "Bề mặt mặc định", true, 40);
  AddLabeledButtonToRow(Tree, Tabs, N::CustomTabButton, "Tùy chỉnh", false, 40);

  auto* Settings = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "SettingsBox");
  Root->AddChildToVerticalBox(Settings);
  auto* Default = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::DefaultFinishPanel);
  Settings->AddChildToVerticalBox(Default);
  AddLabel(Tree, Default, "Tùy chọn xương gạch");
  UHorizontalBox* Bodies = AddRow(Tree, Default, "BodyRow");
  AddLabeledButtonToRow(Tree, Bodies, N::CeramicButton, "Ceramic", true, 40);
  AddLabeledButtonToRow(Tree, Bodies, N::PorcelainButton, "Porcelain", false, 40);
  AddLabel(Tree, Default, "Loại men");
  const std::pair<const char*, const char*> Presets[] = {{N::MenBongKiengButton, "Bóng kiếng (Polished)"},
                                                         {N::MenBongButton, "Men Bóng"},
                                                         {N::MenMattButton, "Men Matt"},
                                                         {N::MenSugarButton, "Men Sugar"}};
  AddPresetRows(Tree, Default, Presets);

  auto* Custom = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::CustomSettingsPanel);
  Settings->AddChildToVerticalBox(Custom);
  AddUnitSliderRow(Tree, Custom, "Độ nhám", N::RoughnessSlider, N::RoughnessValueText);
  AddUnitSliderRow(Tree, Custom, "Độ bóng men", N::GlossinessSlider, N::GlossinessValueText);
  AddUnitSliderRow(Tree, Custom, "Phản chiếu", N::SpecularSlider, N::SpecularValueText);
  AddUnitSliderRow(Tree, Custom, "Độ kim loại", N::MetallicSlider, N::MetallicValueText);

  AddMutedText(Tree, Root, N::ApplyStatusText, "");
  AddSurfaceFilterRow(Tree, Root, "BeMatSurfaceFilterRow", N::SurfaceFilterPrefix);
  AddLabeledButtonToRow(Tree, AddRow(Tree, Root, "ApplyRow"), N::ApplyButton, "Áp dụng", true, 48);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2BeMatWidget::LookUpMembers() {
  Find(ApplyStatusText, N::ApplyStatusText);
  Find(DefaultTabButton, N::DefaultTabButton);
  Find(CustomTabButton, N::CustomTabButton);
  Find(DefaultFinishPanel, N::DefaultFinishPanel);
  Find(CustomSettingsPanel, N::CustomSettingsPanel);
  Find(CeramicButton, N::CeramicButton);
  Find(PorcelainButton, N::PorcelainButton);
  Find(MenBongKiengButton, N::MenBongKiengButton);
  Find(MenBongButton, N::MenBongButton);
  Find(MenMattButton, N::MenMattButton);
  Find(MenSugarButton, N::MenSugarButton);
  Find(PickNormalButton, N::PickNormalButton);
  Find(NormalPreviewImage, N::NormalPreviewImage);
  FindFinishSliders(WidgetTree.Get(), *this);
  Find(ApplyBothSurfacesButton, N::ApplyBothSurfacesButton);
  Find(ApplyWallOnlyButton, N::ApplyWallOnlyButton);
  Find(ApplyFloorOnlyButton, N::ApplyFloorOnlyButton);
  Find(ApplyEntireSurfaceButton, N::ApplyEntireSurfaceButton);
  Find(ApplySelectedTilesButton, N::ApplySelectedTilesButton);
  Find(SingleSelectButton, N::SingleSelectButton);
  Find(RowSelectButton, N::RowSelectButton);
  Find(ColumnSelectButton, N::ColumnSelectButton);
  Find(SelectionModeRow, N::SelectionModeRow);
  Find(ApplyButton, N::ApplyButton);
  Find(CloseButton, N::CloseButton);
}
