#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"

#include <algorithm>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2FinishPanelControls.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "engine/ui/Widgets.h"

// BindHandlers names the click handlers as text, so renaming one means changing the method, its
// entry in this list and the string there together.
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, BuildDefaultUi);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleDefaultTabClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleCustomTabClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleCeramicClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandlePorcelainClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleMenBongClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleMenMattClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleMenSugarClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleMenBongKiengClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleRoughnessChanged);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleGlossinessChanged);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleSpecularChanged);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleMetallicChanged);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandlePickNormalClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplyBothSurfacesClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplyWallOnlyClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplyFloorOnlyClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplyEntireSurfaceClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplySelectedTilesClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleSingleSelectClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleRowSelectClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleColumnSelectClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleApplyClicked);
D2_REGISTER_FUNCTION(UDunivo2BeMatWidget, HandleCloseClicked);

namespace {
using namespace Dunivo2FinishesUi;
using EPreset = EDunivo2BeMatFinishPreset;

// Keeps a finish value within 0 to 1: 1.2 becomes 1 and -0.3 becomes 0.
float Unit(float Value) { return std::clamp(Value, 0.f, 1.f); }
// A null slider reads as 0, so applying from the custom tab writes 0 for a slider the tree does
// not have.
float SliderValue(const USlider* Slider) { return Slider ? Unit(Slider->GetValue()) : 0.f; }
}  // namespace

void UDunivo2BeMatWidget::OnPanelConstructed() {
  if (SelectedPreset == EPreset::None) SelectPreset(EPreset::MenBong);
  RefreshControls();
}

void UDunivo2BeMatWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {DefaultTabButton, "HandleDefaultTabClicked"},
      {CustomTabButton, "HandleCustomTabClicked"},
      {CeramicButton, "HandleCeramicClicked"},
      {PorcelainButton, "HandlePorcelainClicked"},
      {MenBongButton, "HandleMenBongClicked"},
      {MenMattButton, "HandleMenMattClicked"},
      {MenSugarButton, "HandleMenSugarClicked"},
      {MenBongKiengButton, "HandleMenBongKiengClicked"},
      {PickNormalButton, "HandlePickNormalClicked"},
      {ApplyBothSurfacesButton, "HandleApplyBothSurfacesClicked"},
      {ApplyWallOnlyButton, "HandleApplyWallOnlyClicked"},
      {ApplyFloorOnlyButton, "HandleApplyFloorOnlyClicked"},
      {ApplyEntireSurfaceButton, "HandleApplyEntireSurfaceClicked"},
      {ApplySelectedTilesButton, "HandleApplySelectedTilesClicked"},
      {SingleSelectButton, "HandleSingleSelectClicked"},
      {RowSelectButton, "HandleRowSelectClicked"},
      {ColumnSelectButton, "HandleColumnSelectClicked"},
      {ApplyButton, "HandleApplyClicked"},
      {CloseButton, "HandleCloseClicked"},
  });
  BindFinishSliders(*this);
}

// Attaches the panel to a controller and drops unapplied edits. The glaze and the surface filter
// are taken from the controller, while the panel's own tile selection mode and target mode are
// pushed to it. With null, the panel just forgets its controller and redraws what it holds.
void UDunivo2BeMatWidget::BindController(ADunivo2PlayerController* Controller) {
  OwnerController = Controller;
  if (Controller) {
    EditSettings = Controller->GetActiveBeMatSettings();
    SelectedBody = EditSettings.TileBody;
    SelectedPreset = EditSettings.ActivePreset == EPreset::None ? EPreset::MenBong : EditSettings.ActivePreset;
    // Both pushes come before the refresh below, which reads the target mode back from the
    // controller and would otherwise replace the panel's choice.
    Controller->SetChonMauSelectionMode(TileSelectionMode);
    Controller->SetBeMatTargetMode(TargetMode);
  }
  // Cleared before the refresh, because RefreshFromController skips the controller's glaze while
  // edits are pending.
  bHasPendingEdits = false;
  RefreshFromController();
}

// Pulls the controller's state into the members, redraws, and writes a status line that fits the
// current target. Call it after the tile selection or the apply scope changes, since the count,
// the summary and the state of the apply button are computed here and not tracked live.
void UDunivo2BeMatWidget::RefreshFromController() {
  const ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) {
    RefreshControls();
    return;
  }
  // Edits not applied yet stay: a scope change must not throw away the glaze being prepared.
  if (!bHasPendingEdits) {
    EditSettings = C->GetActiveBeMatSettings();
    SelectedBody = EditSettings.TileBody;
    SelectedPreset = EditSettings.ActivePreset;
  }
  // Filter and target mode are read even with edits pending: they are not part of the glaze, and
  // the controller's values win.
  SurfaceFilter = C->GetBeMatSurfaceFilter();
  TargetMode = C->GetBeMatTargetMode();
  RefreshControls();
  if (TargetMode == EDunivo2BeMatApplyScope::SelectedTiles) {
    // With no tile selected the line asks for a selection; with 3 tiles it reports 3 and says they
    // are ready. Either way it replaces the status an earlier action left.
    const int32 Count = C->GetSelectedTileCount();
    SetStatus(Count == 0 ? FString("Đã chọn: chọn Viên/Hàng/Cột rồi click gạch.")
                         : Printf("Đã chọn %d viên. Sẵn sàng áp dụng.", Count));
  } else if (!C->ApplyScopeSurfaceNames.empty()) {
    SetStatus(C->GetApplyScopeSummaryText() + " — sẵn sàng áp dụng.");
  } else {
    SetStatus("Cả mặt: click gạch để thêm/bỏ vùng, hoặc chọn tường/sàn trong WB_KichThuoc.");
  }
}

// Redraws the whole panel from the members without asking for new state, apart from
// HasApplyTarget, which queries the controller. Handlers change the members first and then call
// this.
void UDunivo2BeMatWidget::RefreshControls() {
  // SetFinishValue returns while this flag is set. Without it, a slider that reports a value set
  // from code would count as a user edit and turn the preset into None.
  FSyncScope Sync(bSyncingControls);
  ShowTab(PanelTab);
  Dunivo2Ui::ApplyToggleButtonStyle(CeramicButton.Get(), SelectedBody == EDunivo2TileBodyType::Ceramic);
  Dunivo2Ui::ApplyToggleButtonStyle(PorcelainButton.Get(), SelectedBody == EDunivo2TileBodyType::Porcelain);
  const std::pair<UButton*, EPreset> Presets[] = {{MenBongKiengButton.Get(), EPreset::BongKieng},
                                                  {MenBongButton.Get(), EPreset::MenBong},
                                                  {MenMattButton.Get(), EPreset::MenMatt},
                                                  {MenSugarButton.Get(), EPreset::MenSugar}};
  for (const auto& [Button, Preset] : Presets) Dunivo2Ui::ApplyToggleButtonStyle(Button, SelectedPreset == Preset);
  StyleSurfaceScopeButtons();
  // The tile, row and column buttons matter for selected tiles alone, so their row is hidden and
  // the buttons disabled when whole surfaces are the target.
  const bool bTiles = TargetMode == EDunivo2BeMatApplyScope::SelectedTiles;
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyEntireSurfaceButton.Get(), !bTiles);
  Dunivo2Ui::ApplyToggleButtonStyle(ApplySelectedTilesButton.Get(), bTiles);
  StyleTileSelectionButtons();
  SetShown(SelectionModeRow.Get(), bTiles);
  ShowFinishSliders(*this, EditSettings);
  UpdateValueTexts();
  if (NormalPreviewImage) {
    UTexture2D* Normal = EditSettings.NormalTexture.Get();
    NormalPreviewImage->SetBrushFromTexture(Normal, Normal != nullptr);
  }
  // Disabled until there is something to apply to: a selected tile in one mode, a named surface in
  // the other.
  SetEnabled(ApplyButton.Get(), HasApplyTarget());
  for (UButton* Button : {SingleSelectButton.Get(), RowSelectButton.Get(), ColumnSelectButton.Get()}) {
    SetEnabled(Button, bTiles);
  }
}

// Sets the filter from code. It restyles just the three filter buttons, where the click handlers
// redraw the whole panel.
void UDunivo2BeMatWidget::SetApplySurfaceScope(EDunivo2BeMatSurfaceFilter Filter) {
  StoreSurfaceFilter(Filter);
  StyleSurfaceScopeButtons();
}

// Hides the title bar, close, apply and filter buttons when the panel sits inside the workspace,
// and shows them again otherwise. Call it after BindControls, as it works on the looked-up
// pointers.
void UDunivo2BeMatWidget::SetHostedMode(bool bHosted) {
  bHostedMode = bHosted;
  // The casts give the braced list one element type; a range loop cannot deduce it from a mix of
  // UBorder and UButton pointers.
  for (UWidget* Widget : {static_cast<UWidget*>(TitleDragBarBorder.Get()), static_cast<UWidget*>(CloseButton.Get()),
                          static_cast<UWidget*>(ApplyButton.Get()), static_cast<UWidget*>(ApplyBothSurfacesButton.Get()),
                          static_cast<UWidget*>(ApplyWallOnlyButton.Get()),
                          static_cast<UWidget*>(ApplyFloorOnlyButton.Get())}) {
    SetShown(Widget, !bHosted);
  }
  if (bHosted) UDunivo2GachWorkspaceWidget::ApplyHostedLayout(MenuBorder.Get(), WidgetTree.Get());
}

// More than a change of view: PanelTab decides whether HandleApplyClicked reads the sliders or
// rebuilds the preset, and whether SelectBody runs the preset again.
void UDunivo2BeMatWidget::ShowTab(EDunivo2BeMatPanelTab Tab) {
  PanelTab = Tab;
  const bool bDefault = Tab == EDunivo2BeMatPanelTab::DefaultFinish;
  Dunivo2Ui::ApplyToggleButtonStyle(DefaultTabButton.Get(), bDefault);
  Dunivo2Ui::ApplyToggleButtonStyle(CustomTabButton.Get(), !bDefault);
  SetShown(DefaultFinishPanel.Get(), bDefault);
  SetShown(CustomSettingsPanel.Get(), !bDefault);
}

// The texts follow EditSettings and not the sliders, so a value must be stored there before this
// call.
void UDunivo2BeMatWidget::UpdateValueTexts() { ShowFinishValueTexts(*this, EditSettings); }

// --- Handlers -----------------------------------------------------------------------------

void UDunivo2BeMatWidget::HandleDefaultTabClicked() {
  // The tab is switched first, then the preset is applied again, so returning here replaces values
  // set on the custom tab. After a slider move or a picked normal the preset is None, and MenBong
  // takes its place.
  ShowTab(EDunivo2BeMatPanelTab::DefaultFinish);
  SelectPreset(SelectedPreset == EPreset::None ? EPreset::MenBong : SelectedPreset);
}

// Switching alone changes no value: the sliders go on from the glaze being edited. An apply from
// this tab stores preset None even if no slider was moved.
void UDunivo2BeMatWidget::HandleCustomTabClicked() { ShowTab(EDunivo2BeMatPanelTab::Custom); }
void UDunivo2BeMatWidget::HandleCeramicClicked() { SelectBody(EDunivo2TileBodyType::Ceramic); }
void UDunivo2BeMatWidget::HandlePorcelainClicked() { SelectBody(EDunivo2TileBodyType::Porcelain); }
void UDunivo2BeMatWidget::HandleMenBongClicked() { SelectPreset(EPreset::MenBong); }
void UDunivo2BeMatWidget::HandleMenMattClicked() { SelectPreset(EPreset::MenMatt); }
void UDunivo2BeMatWidget::HandleMenSugarClicked() { SelectPreset(EPreset::MenSugar); }
void UDunivo2BeMatWidget::HandleMenBongKiengClicked() { SelectPreset(EPreset::BongKieng); }

// The four slider handlers differ just in the field they name by pointer to member; SetFinishValue
// does the clamping and bookkeeping for them.
void UDunivo2BeMatWidget::HandleRoughnessChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileRoughness, Value);
}
void UDunivo2BeMatWidget::HandleGlossinessChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileGlossiness, Value);
}
void UDunivo2BeMatWidget::HandleSpecularChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileSpecular, Value);
}
void UDunivo2BeMatWidget::HandleMetallicChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileMetallic, Value);
}

void UDunivo2BeMatWidget::HandlePickNormalClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  UTexture2D* Picked = nullptr;
  // The image is loaded as linear data because a normal map stores directions, not colours, and
  // sRGB decoding would bend them. A false result and a null texture are treated alike: the glaze
  // stays as it was.
  if (!PickImageFileAsTexture(C, Picked, /*bSRGB=*/false) || !Picked) {
    SetStatus("Chưa chọn normal map");
    return;
  }
  UseNormalTexture(Picked);
}

// Stores the texture in the working copy, leaving body and finish values untouched. Null is
// ignored, so this cannot be used to remove a normal.
void UDunivo2BeMatWidget::UseNormalTexture(UTexture2D* Texture) {
  if (!Texture) return;
  EditSettings.NormalTexture = Texture;
  // The preset is held twice and both copies must change: ActivePreset travels with the glaze,
  // SelectedPreset drives the preset buttons and the default tab.
  EditSettings.ActivePreset = EPreset::None;
  SelectedPreset = EPreset::None;
  bHasPendingEdits = true;
  ShowTab(EDunivo2BeMatPanelTab::Custom);
  if (NormalPreviewImage) NormalPreviewImage->SetBrushFromTexture(Texture, true);
  SetStatus("Đã chọn normal map");
}

// The three filter handlers store the filter here and in the controller, then redraw. They do not
// mark the glaze as edited.
void UDunivo2BeMatWidget::HandleApplyBothSurfacesClicked() {
  StoreSurfaceFilter(EDunivo2BeMatSurfaceFilter::Both);
  RefreshControls();
}
void UDunivo2BeMatWidget::HandleApplyWallOnlyClicked() {
  StoreSurfaceFilter(EDunivo2BeMatSurfaceFilter::Wall);
  RefreshControls();
}
void UDunivo2BeMatWidget::HandleApplyFloorOnlyClicked() {
  StoreSurfaceFilter(EDunivo2BeMatSurfaceFilter::Floor);
  RefreshControls();
}

// Targets whole surfaces and drops the tile selection, so the two kinds of target do not build up
// side by side. The mode goes to the controller before the refresh, which reads it back from
// there.
void UDunivo2BeMatWidget::HandleApplyEntireSurfaceClicked() {
  TargetMode = EDunivo2BeMatApplyScope::EntireSurface;
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    C->SetBeMatTargetMode(TargetMode);
    C->ClearSelectedTiles();
  }
  RefreshControls();
  RefreshFromController();
}

// Counterpart of the handler above: it drops the surface scope and leaves an empty or existing
// tile selection to decide whether apply is enabled.
void UDunivo2BeMatWidget::HandleApplySelectedTilesClicked() {
  TargetMode = EDunivo2BeMatApplyScope::SelectedTiles;
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    C->SetBeMatTargetMode(TargetMode);
    C->ClearApplyScope();
  }
  RefreshControls();
  RefreshFromController();
}

void UDunivo2BeMatWidget::HandleSingleSelectClicked() { SetTileSelectionMode(0); }
void UDunivo2BeMatWidget::HandleRowSelectClicked() { SetTileSelectionMode(1); }
void UDunivo2BeMatWidget::HandleColumnSelectClicked() { SetTileSelectionMode(2); }

// Builds the final glaze in a local copy, so a failed apply leaves EditSettings and the pending
// flag unchanged and the user can try again with another target.
void UDunivo2BeMatWidget::HandleApplyClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  FDunivo2BeMatSettings Settings = EditSettings;
  Settings.TileBody = SelectedBody;
  const bool bCustom = PanelTab == EDunivo2BeMatPanelTab::Custom;
  // Custom values are read from the sliders themselves and clamped to 0 to 1; the normal texture
  // comes along from EditSettings. On the default tab the values are computed anew from the preset
  // and the body.
  if (bCustom) {
    Settings.TileRoughness = SliderValue(RoughnessSlider.Get());
    Settings.TileGlossiness = SliderValue(GlossinessSlider.Get());
    Settings.TileSpecular = SliderValue(SpecularSlider.Get());
    Settings.TileMetallic = SliderValue(MetallicSlider.Get());
    Settings.ActivePreset = EPreset::None;
  } else {
    ApplyBeMatFinishPreset(Settings, SelectedPreset, SelectedBody);
  }
  FString Status;
  const bool bApplied = C->ApplyBeMatToScope(Settings, bCustom, SurfaceFilter, TargetMode, Status);
  // Shown on success and on failure alike, because the controller's call fills the text in both
  // cases or leaves it empty.
  SetStatus(Status);
  // Only a successful apply makes the copy the new baseline and lets refreshes take the
  // controller's glaze again.
  if (bApplied) {
    EditSettings = Settings;
    bHasPendingEdits = false;
  }
}

void UDunivo2BeMatWidget::HandleCloseClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->CloseBeMatWidget();
}

// --- Helpers ------------------------------------------------------------------------------

void UDunivo2BeMatWidget::SetStatus(const FString& Text) { SetText(ApplyStatusText.Get(), Text); }

// A preset depends on the tile body, so on the default tab it is computed again for the new one.
// On the custom tab, or with preset None, the finish values stay and just the body changes.
void UDunivo2BeMatWidget::SelectBody(EDunivo2TileBodyType Body) {
  SelectedBody = Body;
  if (PanelTab == EDunivo2BeMatPanelTab::DefaultFinish && SelectedPreset != EPreset::None) {
    ApplyBeMatFinishPreset(EditSettings, SelectedPreset, Body);
  }
  EditSettings.TileBody = Body;
  bHasPendingEdits = true;
  RefreshControls();
}

// Overwrites the working glaze with the preset for the current body. Set SelectedPreset before the
// redraw, as the button highlights compare against it.
void UDunivo2BeMatWidget::SelectPreset(EDunivo2BeMatFinishPreset Preset) {
  SelectedPreset = Preset;
  ApplyBeMatFinishPreset(EditSettings, Preset, SelectedBody);
  bHasPendingEdits = true;
  RefreshControls();
}

void UDunivo2BeMatWidget::SetFinishValue(float FDunivo2BeMatSettings::*Field, float Value) {
  // Ignores changes that come from RefreshControls moving the sliders.
  if (bSyncingControls) return;
  SelectedPreset = EPreset::None;
  EditSettings.ActivePreset = EPreset::None;
  EditSettings.*Field = Unit(Value);
  bHasPendingEdits = true;
  // Redraws just the texts, so the slider being dragged is not written to.
  UpdateValueTexts();
}

// The mode is kept even without a controller; BindController sends it on later.
void UDunivo2BeMatWidget::SetTileSelectionMode(uint8 Mode) {
  TileSelectionMode = Mode;
  StyleTileSelectionButtons();
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->SetChonMauSelectionMode(Mode);
}

// The controller keeps a copy of the filter: clicks toggle the apply scope with it.
void UDunivo2BeMatWidget::StoreSurfaceFilter(EDunivo2BeMatSurfaceFilter Filter) {
  // Unlike the tile mode, a filter chosen without a controller does not survive binding, since the
  // refresh there takes the controller's filter.
  SurfaceFilter = Filter;
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->BeMatSurfaceFilter = Filter;
}

void UDunivo2BeMatWidget::StyleSurfaceScopeButtons() {
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyBothSurfacesButton.Get(), SurfaceFilter == EDunivo2BeMatSurfaceFilter::Both);
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyWallOnlyButton.Get(), SurfaceFilter == EDunivo2BeMatSurfaceFilter::Wall);
  Dunivo2Ui::ApplyToggleButtonStyle(ApplyFloorOnlyButton.Get(), SurfaceFilter == EDunivo2BeMatSurfaceFilter::Floor);
}

// The stored mode must be 0, 1 or 2; another value would highlight none of the buttons.
void UDunivo2BeMatWidget::StyleTileSelectionButtons() {
  Dunivo2Ui::ApplyToggleButtonStyle(SingleSelectButton.Get(), TileSelectionMode == 0);
  Dunivo2Ui::ApplyToggleButtonStyle(RowSelectButton.Get(), TileSelectionMode == 1);
  Dunivo2Ui::ApplyToggleButtonStyle(ColumnSelectButton.Get(), TileSelectionMode == 2);
}

// False without a controller. For selected tiles at least one is needed; for whole surfaces the
// scope must name at least one. The surface filter is not considered here.
bool UDunivo2BeMatWidget::HasApplyTarget() const {
  const ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return false;
  if (TargetMode == EDunivo2BeMatApplyScope::SelectedTiles) return C->GetSelectedTileCount() > 0;
  return !C->ApplyScopeSurfaceNames.empty();
}
