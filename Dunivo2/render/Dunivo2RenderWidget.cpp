#include "Dunivo2/render/Dunivo2RenderWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Dunivo2/finishes/Dunivo2QualityTierTables.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"
#include "engine/ui/Widgets.h"

// The handler names bound as strings in BindHandlers match these entries one for one, so a handler
// that is added or renamed has to change in both lists.
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleTabBasicClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleTabAdvancedClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandlePresetFastClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandlePresetMediumClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandlePresetHighClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleMaterialIdClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandlePathTracerClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleFogClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleLookClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleExposureModeClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleResFhdClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleRes2kClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleRes4kClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleRes8kClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandlePickFolderClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleRenderImageClicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleRender360Clicked);
D2_REGISTER_FUNCTION(UDunivo2RenderWidget, HandleCloseClicked);

namespace {
constexpr const char* DefaultFileName = "Dunivo2_Render";
constexpr const char* BusyText = "Render dang chay, vui long doi...";

using Dunivo2Ui::SetButtonLabel;
using Dunivo2Ui::StyleToggle;

// Accepts null because a widget tree need not contain every optional control.
void SetEnabled(UWidget* Widget, bool bEnabled) {
  if (Widget) Widget->SetIsEnabled(bEnabled);
}

// Missing or empty: Default; else the leading integer (0 when none), held to the int32 range.
int32 InputInt(const UEditableTextBox* Input, int32 Default) {
  if (!Input || Input->GetText().empty()) return Default;
  // Text after the number is ignored, so "12abc" gives 12. strtoll saturates on overflow, and the
  // clamp then brings a value such as 99999999999 down to 2147483647 instead of letting the cast
  // wrap.
  const long long Value = std::strtoll(Input->GetText().c_str(), nullptr, 10);
  return int32(std::clamp<long long>(Value, INT32_MIN, INT32_MAX));
}

// The leading number; 0 when there is none or it is not finite ("nan", "inf").
float InputFloat(const UEditableTextBox* Input) {
  const float Value = Input ? std::strtof(Input->GetText().c_str(), nullptr) : 0.f;
  // A number too large for a float, such as 1e99, becomes infinity in strtof and so also ends as
  // 0.
  return std::isfinite(Value) ? Value : 0.f;
}
}  // namespace

// The index is the panel's Resolution value, in the order of the four resolution buttons; the
// clamp turns an index outside 0..3 into the nearest end.
FIntPoint UDunivo2RenderWidget::StillImageSize(int32 ResolutionIndex) {
  static const FIntPoint Sizes[] = {{1920, 1080}, {2560, 1440}, {3840, 2160}, {7680, 4320}};
  return Sizes[std::clamp(ResolutionIndex, 0, 3)];
}

// X is the edge of one square face and Y the width of the stitched image, whose height is half of
// Y. Index 2 renders faces of 2048 for an image of 8192x4096; index 3 keeps that image size and
// only doubles the face edge. The two lowest indices share one entry.
FIntPoint UDunivo2RenderWidget::PanoramaSizes(int32 ResolutionIndex) {
  static const FIntPoint Sizes[] = {{1024, 4096}, {1024, 4096}, {2048, 8192}, {4096, 8192}};
  return Sizes[std::clamp(ResolutionIndex, 0, 3)];
}

// The row is the preset (0 fast, 1 medium, 2 high), clamped to the table. Path tracing has its own
// table, so the same preset yields other counts once the tracer is switched.
FDunivo2RenderSampleCounts UDunivo2RenderWidget::PresetSamples(int32 Preset, bool bPathTracer) {
  static const FDunivo2RenderSampleCounts Raster[] = {{4, 2, 8}, {8, 4, 16}, {16, 8, 32}};
  static const FDunivo2RenderSampleCounts PathTraced[] = {{8, 8, 8}, {32, 8, 16}, {64, 8, 16}};
  const int32 P = std::clamp(Preset, 0, 2);
  return bPathTracer ? PathTraced[P] : Raster[P];
}

void UDunivo2RenderWidget::OnPanelConstructed() {
  SaveDirectory = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Renders"));
  ApplyRenderPreset(QualityPreset);
  RestyleResolutionButtons();
  RefreshRenderToggles();
  if (SaveDirText) SaveDirText->SetText(Printf("Luu tai: %s", SaveDirectory.c_str()));
  HandleTabBasicClicked();
  SetRenderPanelStatus("Chon do phan giai, thu muc luu roi bam Render.", false);
  ApplyLowSpecLimits();
  FitToViewport({.ReserveAtLeast = 96.f});
}

void UDunivo2RenderWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TabBasicButton, "HandleTabBasicClicked"},
      {TabAdvancedButton, "HandleTabAdvancedClicked"},
      {PresetFastButton, "HandlePresetFastClicked"},
      {PresetMediumButton, "HandlePresetMediumClicked"},
      {PresetHighButton, "HandlePresetHighClicked"},
      {MaterialIdButton, "HandleMaterialIdClicked"},
      {PathTracerButton, "HandlePathTracerClicked"},
      {FogButton, "HandleFogClicked"},
      {LookButton, "HandleLookClicked"},
      {ExposureModeButton, "HandleExposureModeClicked"},
      {ResFhdButton, "HandleResFhdClicked"},
      {Res2kButton, "HandleRes2kClicked"},
      {Res4kButton, "HandleRes4kClicked"},
      {Res8kButton, "HandleRes8kClicked"},
      {PickFolderButton, "HandlePickFolderClicked"},
      {RenderImageButton, "HandleRenderImageClicked"},
      {Render360Button, "HandleRender360Clicked"},
      {CloseButton, "HandleCloseClicked"},
  });
}

// Without an owning controller there is no tier to read, and the panel counts as not low-spec.
bool UDunivo2RenderWidget::IsLowSpecMode() const {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  return Controller && Controller->CurrentQualityTier == EDunivo2QualityTier::Thap;
}

void UDunivo2RenderWidget::SetRenderPanelStatus(const FString& Text, bool bError) {
  if (!StatusText) return;
  StatusText->SetText(Text);
  StatusText->SetColorAndOpacity(bError ? Dunivo2Ui::FailureTextColor : StatusNormalColor);
}

// The counts go into the text boxes rather than into members, and ReadInputs takes them from there
// at the start of a render. The user can therefore pick a preset and then adjust single values,
// but choosing a preset again overwrites those edits.
void UDunivo2RenderWidget::ApplyRenderPreset(int32 Preset) {
  QualityPreset = std::clamp(Preset, 0, 2);
  const FDunivo2RenderSampleCounts Counts = PresetSamples(QualityPreset, bUsePathTracer);
  if (SpatialInput) SpatialInput->SetText(std::to_string(Counts.Spatial));
  if (TemporalInput) TemporalInput->SetText(std::to_string(Counts.Temporal));
  if (WarmUpInput) WarmUpInput->SetText(std::to_string(Counts.WarmUp));
  RefreshRenderToggles();
}

void UDunivo2RenderWidget::RefreshRenderToggles() {
  StyleToggle(MaterialIdButton.Get(), bExportSurfaceMask, bExportSurfaceMask ? "Mat ID PNG: BAT" : "Mat ID PNG: TAT");
  // Support is tested apart from the user's choice, so the button shows as off on an unsupported
  // GPU even while the flag is still set.
  const bool bSupported = IsPathTracingSupported();
  StyleToggle(PathTracerButton.Get(), bUsePathTracer && bSupported,
              !bSupported ? "Path: GPU khong ho tro" : bUsePathTracer ? "Path: BAT" : "Path: TAT");
  // The flag means that fog is disabled, so the button is highlighted exactly when its label says
  // the fog is off (TAT).
  StyleToggle(FogButton.Get(), bDisableFogDuringRender,
              bDisableFogDuringRender ? "Suong mu khi render: TAT" : "Suong mu khi render: BAT");
  StyleToggle(LookButton.Get(), bGlossyLook, bGlossyLook ? "Look: LUNG LINH (bong bay)" : "Look: TRUNG THUC (nhu that)");
  StyleToggle(ExposureModeButton.Get(), bAutoExposure,
              bAutoExposure ? "Phoi sang: TU DONG (giong viewport)" : "Phoi sang: CHINH TAY (EV)");
  StyleToggle(PresetFastButton.Get(), QualityPreset == 0);
  StyleToggle(PresetMediumButton.Get(), QualityPreset == 1);
  StyleToggle(PresetHighButton.Get(), QualityPreset == 2);
}

void UDunivo2RenderWidget::RestyleResolutionButtons() {
  // The order must match the indices of StillImageSize and PanoramaSizes, since the position is
  // compared with Resolution.
  UButton* Buttons[] = {ResFhdButton.Get(), Res2kButton.Get(), Res4kButton.Get(), Res8kButton.Get()};
  for (int32 I = 0; I < 4; ++I) StyleToggle(Buttons[I], I == Resolution);
}

// Low-spec mode leaves only the Full HD still: the resolution falls back to index 0, and the
// larger sizes and the 360 button are disabled. On a higher tier the same loop enables them again.
// The path tracer depends on the GPU and not on the tier, so it is handled separately.
void UDunivo2RenderWidget::ApplyLowSpecLimits() {
  const bool bLowSpec = IsLowSpecMode();
  if (bLowSpec && Resolution != 0) {
    Resolution = 0;
    RestyleResolutionButtons();
  }
  for (UWidget* Widget :
       std::initializer_list<UWidget*>{Res2kButton.Get(), Res4kButton.Get(), Res8kButton.Get(), Render360Button.Get()})
    SetEnabled(Widget, !bLowSpec);
  if (!IsPathTracingSupported()) {
    bUsePathTracer = false;
    SetEnabled(PathTracerButton.Get(), false);
    RefreshRenderToggles();
  }
  if (bLowSpec) {
    SetRenderPanelStatus("Che do may cau hinh thap: chi ho tro render anh Full HD. Doi Chat luong sang Cao/Epic de mo "
                         "khoa (may yeu co the cham/treo).",
                         false);
  }
}

void UDunivo2RenderWidget::ShowTab(bool bBasic) {
  if (TabBasicBox) TabBasicBox->SetVisibility(bBasic ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
  if (TabAdvancedBox) TabAdvancedBox->SetVisibility(bBasic ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
  StyleToggle(TabBasicButton.Get(), bBasic);
  StyleToggle(TabAdvancedButton.Get(), !bBasic);
  // A collapsed box takes no space in the layout, so switching tabs changes the height of the
  // content and the enclosing boxes have to be measured again.
  if (PanelSizeBox) PanelSizeBox->InvalidateLayout();
  if (MenuBorder) MenuBorder->InvalidateLayout();
}

void UDunivo2RenderWidget::HandleTabBasicClicked() { ShowTab(true); }
void UDunivo2RenderWidget::HandleTabAdvancedClicked() { ShowTab(false); }
void UDunivo2RenderWidget::HandlePresetFastClicked() { ApplyRenderPreset(0); }
void UDunivo2RenderWidget::HandlePresetMediumClicked() { ApplyRenderPreset(1); }
void UDunivo2RenderWidget::HandlePresetHighClicked() { ApplyRenderPreset(2); }

void UDunivo2RenderWidget::HandleMaterialIdClicked() {
  bExportSurfaceMask = !bExportSurfaceMask;
  RefreshRenderToggles();
}

void UDunivo2RenderWidget::HandlePathTracerClicked() {
  if (!IsPathTracingSupported()) {
    SetRenderPanelStatus("GPU khong ho tro Path tracing (can ray tracing phan cung + DX12).", true);
    return;
  }
  bUsePathTracer = !bUsePathTracer;
  // Applying the current preset again swaps the sample counts for those of the other table: the
  // medium preset goes from {8, 4, 16} to {32, 8, 16} when the tracer is turned on. It also
  // restyles the toggles.
  ApplyRenderPreset(QualityPreset);
}

void UDunivo2RenderWidget::HandleFogClicked() {
  bDisableFogDuringRender = !bDisableFogDuringRender;
  RefreshRenderToggles();
}

void UDunivo2RenderWidget::HandleLookClicked() {
  bGlossyLook = !bGlossyLook;
  RefreshRenderToggles();
}

void UDunivo2RenderWidget::HandleExposureModeClicked() {
  bAutoExposure = !bAutoExposure;
  RefreshRenderToggles();
}

// The tier is read at the moment of the click, so a tier lowered after the buttons were enabled
// still ends at index 0.
void UDunivo2RenderWidget::SetResolution(int32 Index) {
  Resolution = IsLowSpecMode() ? 0 : Index;
  RestyleResolutionButtons();
}

// Full HD is allowed on every tier, so this needs no tier test.
void UDunivo2RenderWidget::HandleResFhdClicked() {
  Resolution = 0;
  RestyleResolutionButtons();
}
void UDunivo2RenderWidget::HandleRes2kClicked() { SetResolution(1); }
void UDunivo2RenderWidget::HandleRes4kClicked() { SetResolution(2); }
void UDunivo2RenderWidget::HandleRes8kClicked() { SetResolution(3); }

void UDunivo2RenderWidget::HandlePickFolderClicked() {
  FFileDialogRequest Request;
  Request.Kind = EFileDialogKind::PickFolder;
  Request.Title = "Chon thu muc luu anh render";
  Request.InitialFolder = SaveDirectory;
  FString Chosen;
  // A cancelled dialog, a failed one and an empty result are treated alike: the current folder
  // stays in use.
  if (!FFileDialogs::Show(Request, Chosen) || Chosen.empty()) {
    SetRenderPanelStatus("Khong chon duoc thu muc (giu mac dinh).", false);
    return;
  }
  SaveDirectory = FPaths::ConvertRelativePathToFull(Chosen);
  if (SaveDirText) SaveDirText->SetText(Printf("Luu tai: %s", SaveDirectory.c_str()));
}

UDunivo2RenderWidget::FInputs UDunivo2RenderWidget::ReadInputs() const {
  FInputs In;
  In.FileName = FileNameInput && !FileNameInput->GetText().empty() ? FileNameInput->GetText() : DefaultFileName;
  // The fallback counts apply only to a missing or empty box; text without a leading number is
  // read as 0 and passed on as that.
  In.Spatial = InputInt(SpatialInput.Get(), 4);
  In.Temporal = InputInt(TemporalInput.Get(), 4);
  In.WarmUp = InputInt(WarmUpInput.Get(), 16);
  In.Exposure = InputFloat(ExposureBiasInput.Get());
  return In;
}

void UDunivo2RenderWidget::PrepareRenderState() const {
  UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(this);
  if (!Jobs) return;
  FDunivo2RenderState& S = Jobs->Render;
  S.bGlossyLook = bGlossyLook;
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  S.RenderScalabilityLevel = Controller ? std::min(int32(Controller->CurrentQualityTier) + 1, 4) : -1;
}

void UDunivo2RenderWidget::HandleRenderImageClicked() {
  if (UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(this)) {
    SetRenderPanelStatus(BusyText, false);
    return;
  }
  const FIntPoint Size = StillImageSize(Resolution);
  const FInputs In = ReadInputs();
  PrepareRenderState();
  FString ImagePath, MaterialIdPath, SurfaceMaskPath;
  const bool bStarted = UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
      this, nullptr, Size.X, Size.Y, SaveDirectory, In.FileName, In.Spatial, In.Temporal, In.WarmUp, bUsePathTracer,
      false, bExportSurfaceMask, QualityPreset, In.Exposure, bAutoExposure, bDisableFogDuringRender, ImagePath,
      MaterialIdPath, SurfaceMaskPath);
  if (!bStarted) {
    SetRenderPanelStatus("Khong the bat dau render anh.", true);
    return;
  }
  WatchedImagePath = ImagePath;
  SetRenderPanelStatus(Printf("Dang render anh %dx%d...", Size.X, Size.Y), false);
}

void UDunivo2RenderWidget::HandleRender360Clicked() {
  if (IsLowSpecMode()) {
    SetRenderPanelStatus(
        "Che do may cau hinh thap khong ho tro render 360. Doi Chat luong sang Cao/Epic neu may du manh.", true);
    return;
  }
  if (UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(this)) {
    SetRenderPanelStatus(BusyText, false);
    return;
  }
  const FInputs In = ReadInputs();
  const FIntPoint Sizes = PanoramaSizes(Resolution);
  PrepareRenderState();
  FString PanoramaPath;
  const bool bStarted = UDunivo2RenderBlueprintLibrary::StartPanorama360Render(
      this, nullptr, Sizes.X, Sizes.Y, SaveDirectory, In.FileName, In.Spatial, In.Temporal, In.WarmUp, bUsePathTracer,
      bExportSurfaceMask, QualityPreset, In.Exposure, bDisableFogDuringRender, PanoramaPath);
  if (!bStarted) {
    SetRenderPanelStatus("Khong the bat dau render 360.", true);
    return;
  }
  WatchedImagePath.clear();
  SetRenderPanelStatus(Printf("Dang render 360 (%dx%d, 6 mat %d)%s...", Sizes.Y, Sizes.Y / 2, Sizes.X,
                              bExportSurfaceMask ? " + Material ID" : ""),
                       false);
}

void UDunivo2RenderWidget::HandleCloseClicked() {
  // With a controller the closing goes through it; a panel without one takes itself off the
  // screen.
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseRenderWidget();
    return;
  }
  RemoveFromParent();
}

void UDunivo2RenderWidget::NativeTick(const FGeometry& Geometry, float DeltaTime) {
  Super::NativeTick(Geometry, DeltaTime);
  bool bRunning = false;
  float Progress = 0.f;
  FString Status;
  UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(this, bRunning, Progress, Status);
  SetEnabled(RenderImageButton.Get(), !bRunning);
  if (bRunning) {
    bSawRunning = true;
    if (RenderProgressBar) RenderProgressBar->SetPercent(std::clamp(Progress, 0.f, 1.f));
    if (!Status.empty()) SetRenderPanelStatus(Status, false);
    return;
  }
  // The library's progress timer has the last word on how the still ended.
  const UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(this);
  if (!bSawRunning || !Jobs || Jobs->Render.ProgressTimer.IsValid()) return;
  // The render this panel started has ended: say how.
  bSawRunning = false;
  const FString Path = std::exchange(WatchedImagePath, FString());
  const FDunivo2RenderState& S = Jobs->Render;
  if (S.FinalStatus.bSet) {
    // A panorama or a still with its surface mask has its own last word.
    if (RenderProgressBar) RenderProgressBar->SetPercent(S.FinalStatus.bFailed ? 0.f : 1.f);
    SetRenderPanelStatus(S.FinalStatus.Text, S.FinalStatus.bFailed);
    return;
  }
  if (Path.empty()) return;
  if (S.bStillFailed) {
    SetRenderPanelStatus(Dunivo2Render::StillFailureText(S.StillFailure), true);
    return;
  }
  if (RenderProgressBar) RenderProgressBar->SetPercent(1.f);
  SetRenderPanelStatus(Printf("Render xong.\nLuu tai: %s", Path.c_str()), false);
}
