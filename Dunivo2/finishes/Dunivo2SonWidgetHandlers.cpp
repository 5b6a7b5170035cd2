// The paint panel's control handlers: every edit goes live to the apply scope.
#include <algorithm>

#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ImageFileDialog.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/ui/Widgets.h"

namespace {
using EPreset = EDunivo2BeMatFinishPreset;
using ETab = EDunivo2BeMatPanelTab;
using ESource = EDunivo2PaintColorSource;
}  // namespace

// The target is stored on the controller by SetPaintTarget and is not part of EditRecipe. This
// handler does not call EditChanged, so switching between paint and grout restyles the panel
// without itself starting a live application.
void UDunivo2SonWidget::HandleTargetPaintClicked() {
  SetPaintTarget(0);
  SetApplyStatusText("Tô màu SƠN: tường thường sơn cả tường; tường có gạch chỉ đổi vùng không ốp.");
}

void UDunivo2SonWidget::HandleTargetRonClicked() {
  SetPaintTarget(1);
  SetApplyStatusText("Tô màu RON: chỉ tác dụng trên tường/sàn đã ốp gạch.");
}

// The source is set before StyleTargetAndSource, which runs with the new choice already in the
// recipe. A chosen image stays in the recipe, so switching back to the image source needs no
// second pick.
void UDunivo2SonWidget::HandleUseColorClicked() {
  EditRecipe.ColorInput.Source = ESource::SolidColor;
  StyleTargetAndSource();
  SetApplyStatusText("Dùng màu: vùng sơn tô màu đặc từ bảng màu.");
  EditChanged();
}

void UDunivo2SonWidget::HandleUseImageClicked() {
  EditRecipe.ColorInput.Source = ESource::ImageTexture;
  StyleTargetAndSource();
  // With no image there is nothing to paint yet, so EditChanged is skipped. The pending flag is
  // set by hand instead, which lets a refresh keep the new source choice until an image is picked.
  if (!EditRecipe.ColorInput.ImageTexture) {
    bHasPendingEdits = true;
    SetApplyStatusText("Dùng ảnh: bấm \"Chọn ảnh\" để chọn ảnh mẫu trước.");
    return;
  }
  SetApplyStatusText("Dùng ảnh: ảnh lặp theo \"Lặp mỗi (cm)\" bên dưới.");
  EditChanged();
}

void UDunivo2SonWidget::HandlePickerColorChanged(FLinearColor NewColor) {
  EditRecipe.ColorInput.SolidColor = NewColor;
  UpdateSwatch();
  EditChanged();
}

void UDunivo2SonWidget::HandleRedChanged(float Value) { SetColorChannel(0, Value); }
void UDunivo2SonWidget::HandleGreenChanged(float Value) { SetColorChannel(1, Value); }
void UDunivo2SonWidget::HandleBlueChanged(float Value) { SetColorChannel(2, Value); }

// The recipe changes only when the dialog reports success and also delivers a texture. Paint
// images are loaded as sRGB because they hold colour; HandlePickNormalClicked passes false because
// a normal map holds direction vectors that gamma decoding would distort.
void UDunivo2SonWidget::HandlePickPaintImageClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  UTexture2D* Picked = nullptr;
  if (PickImageFileAsTexture(C, Picked, /*bSRGB=*/true) && Picked) UsePaintImage(Picked);
}

// The image is dropped from the controller's two references as well as from EditRecipe. The source
// returns to solid colour before the restyle and the live edit, so neither runs with an image
// source that has no image.
void UDunivo2SonWidget::HandleClearPaintImageClicked() {
  if (ADunivo2PlayerController* C = OwnerController.Get()) {
    C->SonPaintImageTexture = nullptr;
    C->ActivePaintRecipe.ColorInput.ImageTexture = nullptr;
  }
  EditRecipe.ColorInput.ImageTexture = nullptr;
  EditRecipe.ColorInput.Source = ESource::SolidColor;
  RefreshImagePreview();
  StyleTargetAndSource();
  SetApplyStatusText("Đã xóa ảnh mẫu — quay về dùng màu.");
  EditChanged();
}

void UDunivo2SonWidget::HandleTextureRepeatChanged(float Value) {
  // Slider changes that arrive while bSyncingControls is set are ignored, so filling the controls
  // from a recipe does not count as a user edit.
  if (bSyncingControls) return;
  EditRecipe.PaintTextureRepeatCm = RepeatLengthFromSlider(Value);
  UpdateValueTexts();
  EditChanged();
}

void UDunivo2SonWidget::HandleDefaultTabClicked() {
  ShowFinishTab(ETab::DefaultFinish);
  StyleTabAndScopeButtons();
  // SetFinishValue leaves no preset selected. Moving the roughness slider and then returning to
  // this tab therefore selects MenBong, and SelectPreset takes over the rest of the work, hence
  // the early return.
  if (SelectedPreset == EPreset::None) {
    SelectPreset(EPreset::MenBong);
    return;
  }
  RefreshNormalPreview();
  EditChanged();
}

// Opening the tab keeps SelectedPreset as it is; only moving one of the finish sliders clears it.
void UDunivo2SonWidget::HandleCustomTabClicked() {
  ShowFinishTab(ETab::Custom);
  StyleTabAndScopeButtons();
  EditChanged();
}

void UDunivo2SonWidget::HandleMenBongClicked() { SelectPreset(EPreset::MenBong); }
void UDunivo2SonWidget::HandleMenMattClicked() { SelectPreset(EPreset::MenMatt); }
void UDunivo2SonWidget::HandleMenSugarClicked() { SelectPreset(EPreset::MenSugar); }

void UDunivo2SonWidget::HandleRoughnessChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileRoughness, Value);
}
void UDunivo2SonWidget::HandleGlossinessChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileGlossiness, Value);
}
void UDunivo2SonWidget::HandleSpecularChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileSpecular, Value);
}
void UDunivo2SonWidget::HandleMetallicChanged(float Value) {
  SetFinishValue(&FDunivo2BeMatSettings::TileMetallic, Value);
}

void UDunivo2SonWidget::HandlePickNormalClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  UTexture2D* Picked = nullptr;
  if (PickImageFileAsTexture(C, Picked, /*bSRGB=*/false) && Picked) UseEffectNormal(Picked);
}

void UDunivo2SonWidget::HandleApplyBothSurfacesClicked() { SetSurfaceFilter(EDunivo2SurfaceFilter::WallsAndFloors); }
void UDunivo2SonWidget::HandleApplyWallOnlyClicked() { SetSurfaceFilter(EDunivo2SurfaceFilter::Walls); }
void UDunivo2SonWidget::HandleApplyFloorOnlyClicked() { SetSurfaceFilter(EDunivo2SurfaceFilter::Floors); }

// Confirms the edit: it applies the recipe once more to the scope and, on success, deselects
// everything. It does nothing unless the panel is on screen with a controller and the scope holds
// at least one surface.
void UDunivo2SonWidget::HandleApplyClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C || !IsInViewport()) return;
  if (C->ApplyScopeSurfaceNames.empty()) {
    SetApplyStatusText("Click tường/sàn để chọn vùng trước.");
    return;
  }
  // The copy carries the open tab, and it becomes EditRecipe only after a successful application.
  FDunivo2PaintRecipe Recipe = EditRecipe;
  Recipe.ActiveTab = PanelTab;
  FString Status;
  const bool bApplied = C->ApplyPaintRecipeToScope(Recipe, PanelTab, SurfaceFilter, Status);
  // The controller has now been given the recipe, so the edit stops being pending even if the
  // application fails. On failure the scope is kept, and the user can change something and try
  // again.
  bHasPendingEdits = false;
  if (!bApplied) {
    SetApplyStatusText(Status.empty() ? FString("Không áp dụng được.") : Status);
    RefreshActionButtons();
    return;
  }
  C->ClearApplyScope();
  C->ClearSelectedRegions();
  EditRecipe = Recipe;
  SetApplyStatusText(Status.empty() ? FString("Đã áp dụng — bỏ chọn vùng.") : Status + " — đã xác nhận, bỏ chọn vùng.");
  RefreshActionButtons();
}

// Restores only surfaces that match the current filter. EditRecipe is left alone, so the panel
// keeps the user's settings for the next application.
void UDunivo2SonWidget::HandleResetClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  FString Status;
  C->RestoreSurfacePaint(SurfaceFilter, Status);
  SetApplyStatusText(Status);
  RefreshActionButtons();
}

void UDunivo2SonWidget::HandleCloseClicked() {
  ADunivo2PlayerController* C = OwnerController.Get();
  if (!C) return;
  C->EndUndoBatch();
  RemoveFromParent();
  // The controller's reference is cleared only if it still points to this panel, so closing an old
  // panel cannot unregister a newer one.
  if (C->SonWidget.Get() == this) C->SonWidget.Reset();
  C->ClearApplyScope();
  C->ClearSelectedTiles();
  C->ClearSelectedRegions();
}

// --- Edits of the recipe ------------------------------------------------------------------------

void UDunivo2SonWidget::SetPaintTarget(uint8 Target) {
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->PaintTarget = Target;
  StyleTargetAndSource();
}

// The filter is kept both here and on the controller, so both copies must change together.
// EditChanged is not called; the new filter is used by the next apply or restore.
void UDunivo2SonWidget::SetSurfaceFilter(uint8 Filter) {
  SurfaceFilter = Filter;
  if (ADunivo2PlayerController* C = OwnerController.Get()) C->PaintSurfaceFilter = Filter;
  StyleTabAndScopeButtons();
  RefreshActionButtons();
}

void UDunivo2SonWidget::SetColorChannel(int32 Channel, float Value) {
  if (bSyncingControls) return;
  FLinearColor& Colour = EditRecipe.ColorInput.SolidColor;
  (Channel == 0 ? Colour.R : Channel == 1 ? Colour.G : Colour.B) = std::clamp(Value, 0.f, 1.f);
  UpdateSwatch();
  UpdateValueTexts();
  EditChanged();
}

// The member pointer selects which finish field to write, letting four sliders share one path. A
// hand-set value no longer matches a preset, so both the panel's and the recipe's preset become
// None.
void UDunivo2SonWidget::SetFinishValue(float FDunivo2BeMatSettings::*Field, float Value) {
  if (bSyncingControls) return;
  SelectedPreset = EPreset::None;
  EditRecipe.FinishSettings.ActivePreset = EPreset::None;
  EditRecipe.FinishSettings.*Field = std::clamp(Value, 0.f, 1.f);
  UpdateValueTexts();
  EditChanged();
}
