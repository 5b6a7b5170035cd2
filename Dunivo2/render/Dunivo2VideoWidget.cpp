#include "Dunivo2/render/Dunivo2VideoWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogs.h"
#include "engine/ui/Widgets.h"
#include "engine/world/Actor.h"

// The names registered here are the ones BindHandlers passes as strings, so a renamed or added
// handler has to be changed in both places.
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleModeFreeClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleModeWaypointClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleRecordClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleAddWaypointClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleRemoveWaypointClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleClearWaypointsClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleLookModeClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandlePreviewClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleKindVideoClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleKindAnimatedClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleFormatWebpClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleFormatGifClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandlePingPongClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleResFhdClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleRes2kClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleRes4kClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleAaNoneClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleAaTsrClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleAaTaaClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandlePathTracerClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandlePickFolderClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleCreateClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleOpenFolderClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleTikTokClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleYouTubeClicked);
D2_REGISTER_FUNCTION(UDunivo2VideoWidget, HandleCloseClicked);

namespace {
void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

// The typed text with a comma read as decimal point; empty when the input is missing.
FString InputText(const UEditableTextBox* Input) {
  FString Text = Input ? Input->GetText() : FString();
  std::replace(Text.begin(), Text.end(), ',', '.');
  return Text;
}
}  // namespace

using Dunivo2Ui::StyleToggle;

FIntPoint UDunivo2VideoWidget::VideoSize(int32 ResolutionIndex) {
  static const FIntPoint Sizes[] = {{1920, 1080}, {2560, 1440}, {3840, 2160}};
  // An index outside the table goes to its nearest end, so -1 gives 1920x1080 and 7 gives
  // 3840x2160.
  return Sizes[std::clamp(ResolutionIndex, 0, 2)];
}

// Parsing stops at the first character that is not part of a whole number: "24fps" gives 24 and
// "29,97" gives 29. With a range of 1 to 120, "abc" reads 0 and gives 1, not the fallback.
int32 UDunivo2VideoWidget::ReadClampedInt(const UEditableTextBox* Input, int32 Min, int32 Max, int32 Fallback) {
  const FString Text = InputText(Input);
  if (Text.empty()) return Fallback;
  const long long Value = std::strtoll(Text.c_str(), nullptr, 10);
  // Clamped as long long before the cast, since strtoll returns its largest value on overflow and
  // narrowing that first would give a wrong number.
  return int32(std::clamp<long long>(Value, Min, Max));
}

// With a range of 0.5 to 120, "2,5" gives 2.5 and "0,2" gives 0.5. The finite test comes before
// the clamp because a NaN passes through std::clamp unchanged.
float UDunivo2VideoWidget::ReadClampedFloat(const UEditableTextBox* Input, float Min, float Max, float Fallback) {
  const FString Text = InputText(Input);
  if (Text.empty()) return Fallback;
  const double Value = std::strtod(Text.c_str(), nullptr);
  // "nan" and "inf" are not numbers a user means.
  return std::clamp(std::isfinite(Value) ? float(Value) : 0.f, Min, Max);
}

void UDunivo2VideoWidget::OnPanelConstructed() {
  SaveDirectory = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "Videos"));
  RefreshOutputButtons();
  RefreshResolutionButtons();
  RefreshRenderModeButtons();
  RefreshSaveDirText();
  RefreshRecordInfo();
  ApplyPathModeVisuals();
  RefreshWaypointInfo();
  if (UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable())
    SetVideoPanelStatus("Bam GHI, di chuyen camera, bam DUNG, roi Tao video/anh dong.", false);
  else
    SetVideoPanelStatus("Khong tim thay ffmpeg.exe — khong the encode video/anh dong.", true);
  FitToViewport({.ReserveAtLeast = 96.f});
}

void UDunivo2VideoWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {ModeFreeButton, "HandleModeFreeClicked"},
      {ModeWaypointButton, "HandleModeWaypointClicked"},
      {RecordButton, "HandleRecordClicked"},
      {AddWaypointButton, "HandleAddWaypointClicked"},
      {RemoveWaypointButton, "HandleRemoveWaypointClicked"},
      {ClearWaypointsButton, "HandleClearWaypointsClicked"},
      {LookModeButton, "HandleLookModeClicked"},
      {PreviewButton, "HandlePreviewClicked"},
      {KindVideoButton, "HandleKindVideoClicked"},
      {KindAnimatedButton, "HandleKindAnimatedClicked"},
      {FormatWebpButton, "HandleFormatWebpClicked"},
      {FormatGifButton, "HandleFormatGifClicked"},
      {PingPongButton, "HandlePingPongClicked"},
      {ResFhdButton, "HandleResFhdClicked"},
      {Res2kButton, "HandleRes2kClicked"},
      {Res4kButton, "HandleRes4kClicked"},
      {AaNoneButton, "HandleAaNoneClicked"},
      {AaTsrButton, "HandleAaTsrClicked"},
      {AaTaaButton, "HandleAaTaaClicked"},
      {PathTracerButton, "HandlePathTracerClicked"},
      {PickFolderButton, "HandlePickFolderClicked"},
      {CreateButton, "HandleCreateClicked"},
      {OpenFolderButton, "HandleOpenFolderClicked"},
      {TikTokButton, "HandleTikTokClicked"},
      {YouTubeButton, "HandleYouTubeClicked"},
      {CloseButton, "HandleCloseClicked"},
  });
}

void UDunivo2VideoWidget::SetVideoPanelStatus(const FString& Text, bool bError) {
  if (!StatusText) return;
  StatusText->SetText(Text);
  StatusText->SetColorAndOpacity(bError ? StatusErrorColor : StatusNormalColor);
}

bool UDunivo2VideoWidget::IsLowSpecMode() const {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  return Controller && Controller->CurrentQualityTier == EDunivo2QualityTier::Thap;
}

void UDunivo2VideoWidget::ApplyPathModeVisuals() {
  StyleToggle(ModeFreeButton.Get(), PathMode == 0);
  StyleToggle(ModeWaypointButton.Get(), PathMode == 1);
  SetShown(FreeModeBox.Get(), PathMode == 0);
  SetShown(WaypointBox.Get(), PathMode == 1);
}

// The format row belongs to animated images and is collapsed for video, but AnimatedFormat keeps
// its value while hidden and shows again on the way back.
void UDunivo2VideoWidget::RefreshOutputButtons() {
  const bool bAnimated = OutputKind == EDunivo2VideoOutputKind::AnimatedImage;
  StyleToggle(KindVideoButton.Get(), !bAnimated);
  StyleToggle(KindAnimatedButton.Get(), bAnimated);
  SetShown(FormatRow.Get(), bAnimated);
  StyleToggle(FormatWebpButton.Get(), AnimatedFormat == EDunivo2AnimatedFormat::WebP);
  StyleToggle(FormatGifButton.Get(), AnimatedFormat == EDunivo2AnimatedFormat::Gif);
  StyleToggle(PingPongButton.Get(), bPingPong, bPingPong ? "Loop ping-pong: BAT" : "Loop ping-pong: TAT");
}

void UDunivo2VideoWidget::RefreshResolutionButtons() {
  // The order of the array has to match the Resolution values 0 to 2 and the table in VideoSize.
  UButton* Buttons[] = {ResFhdButton.Get(), Res2kButton.Get(), Res4kButton.Get()};
  for (int32 I = 0; I < 3; ++I) StyleToggle(Buttons[I], I == Resolution);
}

void UDunivo2VideoWidget::RefreshRenderModeButtons() {
  UButton* Buttons[] = {AaNoneButton.Get(), AaTsrButton.Get(), AaTaaButton.Get()};
  // While the path tracer is on, none of the three is highlighted; AntiAliasingMode is kept, so
  // the earlier choice lights up again when it is turned off.
  for (int32 I = 0; I < 3; ++I) StyleToggle(Buttons[I], !bUsePathTracer && I == AntiAliasingMode);
  StyleToggle(PathTracerButton.Get(), bUsePathTracer, bUsePathTracer ? "Path Tracer: BAT" : "Path Tracer: TAT");
}

void UDunivo2VideoWidget::RefreshSaveDirText() {
  if (SaveDirText) SaveDirText->SetText(Printf("Luu tai: %s", SaveDirectory.c_str()));
}

// Leaving waypoint mode ends a preview, because TickCameraPath advances one in mode 1 only, and a
// preview left on would stall with the pawn still on the path. A click on the active mode merely
// redraws.
void UDunivo2VideoWidget::HandleModeFreeClicked() {
  if (PathMode != 0) {
    StopPathPreview();
    PathMode = 0;
    RefreshWaypointInfo();
  }
  ApplyPathModeVisuals();
}

void UDunivo2VideoWidget::HandleModeWaypointClicked() {
  if (PathMode != 1) {
    // A recording is ended on the way in, as BuildSamplesFromPath writes to the same sample lists.
    if (bRecording) StopCameraRecording();
    PathMode = 1;
    RebuildPathSpline();
    RefreshWaypointInfo();
  }
  ApplyPathModeVisuals();
}

void UDunivo2VideoWidget::HandleRecordClicked() {
  if (bRecording)
    StopCameraRecording();
  else
    StartCameraRecording();
}

void UDunivo2VideoWidget::HandleAddWaypointClicked() {
  // Stopping the preview first puts the pawn back where the flight began, before
  // AddWaypointAtCamera reads the view.
  if (bPreviewing) StopPathPreview();
  AddWaypointAtCamera();
}

void UDunivo2VideoWidget::HandleRemoveWaypointClicked() {
  if (bPreviewing) StopPathPreview();
  RemoveLastWaypoint();
}

void UDunivo2VideoWidget::HandleClearWaypointsClicked() { ClearWaypoints(); }

void UDunivo2VideoWidget::HandleLookModeClicked() {
  // EvaluateCameraPath reads this flag on each call, so a running preview turns to the new look at
  // its next tick without a new spline.
  bLookAlongPath = !bLookAlongPath;
  RefreshWaypointInfo();
}

void UDunivo2VideoWidget::HandlePreviewClicked() {
  if (bPreviewing)
    StopPathPreview();
  else
    StartPathPreview();
}

void UDunivo2VideoWidget::HandleKindVideoClicked() {
  OutputKind = EDunivo2VideoOutputKind::Video;
  // Choosing a kind also sets its own ping-pong state, off for video and on for animated images,
  // and so replaces what the user had toggled.
  bPingPong = false;
  RefreshOutputButtons();
}

void UDunivo2VideoWidget::HandleKindAnimatedClicked() {
  OutputKind = EDunivo2VideoOutputKind::AnimatedImage;
  bPingPong = true;
  RefreshOutputButtons();
}

void UDunivo2VideoWidget::HandleFormatWebpClicked() {
  AnimatedFormat = EDunivo2AnimatedFormat::WebP;
  RefreshOutputButtons();
}

void UDunivo2VideoWidget::HandleFormatGifClicked() {
  AnimatedFormat = EDunivo2AnimatedFormat::Gif;
  RefreshOutputButtons();
}

void UDunivo2VideoWidget::HandlePingPongClicked() {
  bPingPong = !bPingPong;
  RefreshOutputButtons();
}

void UDunivo2VideoWidget::HandleResFhdClicked() {
  Resolution = 0;
  RefreshResolutionButtons();
}
void UDunivo2VideoWidget::HandleRes2kClicked() {
  Resolution = 1;
  RefreshResolutionButtons();
}
void UDunivo2VideoWidget::HandleRes4kClicked() {
  Resolution = 2;
  RefreshResolutionButtons();
}

void UDunivo2VideoWidget::HandleAaNoneClicked() {
  AntiAliasingMode = 0;
  RefreshRenderModeButtons();
}
void UDunivo2VideoWidget::HandleAaTsrClicked() {
  AntiAliasingMode = 1;
  RefreshRenderModeButtons();
}
void UDunivo2VideoWidget::HandleAaTaaClicked() {
  AntiAliasingMode = 2;
  RefreshRenderModeButtons();
}

void UDunivo2VideoWidget::HandlePathTracerClicked() {
  bUsePathTracer = !bUsePathTracer;
  RefreshRenderModeButtons();
}

void UDunivo2VideoWidget::HandlePickFolderClicked() {
  FFileDialogRequest Request;
  Request.Kind = EFileDialogKind::PickFolder;
  Request.Title = "Chon thu muc luu video";
  Request.InitialFolder = SaveDirectory;
  FString Chosen;
  // A cancelled or failed dialog and an empty result are treated alike: SaveDirectory stays as it
  // was.
  if (!FFileDialogs::Show(Request, Chosen) || Chosen.empty()) {
    SetVideoPanelStatus("Khong chon duoc thu muc (giu mac dinh).", false);
    return;
  }
  SaveDirectory = FPaths::ConvertRelativePathToFull(Chosen);
  RefreshSaveDirText();
}

void UDunivo2VideoWidget::HandleOpenFolderClicked() {
  UDunivo2RenderBlueprintLibrary::OpenFolderInExplorer(!LastOutputPath.empty() ? LastOutputPath : SaveDirectory);
}

void UDunivo2VideoWidget::HandleTikTokClicked() { UDunivo2RenderBlueprintLibrary::OpenUploadSite("tiktok"); }
void UDunivo2VideoWidget::HandleYouTubeClicked() { UDunivo2RenderBlueprintLibrary::OpenUploadSite("youtube"); }

// Recording and preview stop while the helper actor still exists, and stopping the preview moves
// the pawn back to its saved view. Then the actor that owns the spline is destroyed and both
// pointers are cleared, so that EnsurePathSpline builds a new pair if the panel is used again.
void UDunivo2VideoWidget::HandleCloseClicked() {
  if (bRecording) StopCameraRecording();
  if (bPreviewing) StopPathPreview();
  if (AActor* Actor = PathHelperActor.Get()) Actor->Destroy();
  PathHelperActor = nullptr;
  PathSpline = nullptr;
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseVideoWidget();
    // The controller takes over the closing, so RemoveFromParent runs just for a panel without
    // one.
    return;
  }
  RemoveFromParent();
}
