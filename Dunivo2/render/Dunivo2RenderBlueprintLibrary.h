#pragma once
// Render and video export entry points for the panels. The state of the running
// render lives in the render jobs of the caller's game instance (Dunivo2RenderJobs.h).
#include <vector>

#include "engine/core/math/Rotator.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/Object.h"

class UUserWidget;
enum class EDunivo2VideoOutputKind : uint8;
enum class EDunivo2AnimatedFormat : uint8;
class ULevelSequence;

class UDunivo2RenderBlueprintLibrary : public UObject {
  D2_CLASS(UDunivo2RenderBlueprintLibrary, UObject)
 public:
  // Full path of the first encoder candidate that exists, else "" (looked up on every call).
  static FString GetBundledFfmpegPath();
  static bool IsVideoEncodingAvailable();

  // The render jobs of the context's game instance; not rendering without them.
  static void GetMovieQualityRenderStatus(const UObject* WorldContextObject, bool& bIsRendering, float& Progress,
                                          FString& StatusMessage);
  static bool IsMovieQualityRenderRunning(const UObject* WorldContextObject);

  // A camera path (one location and rotation per output frame) into an MP4 video or a WebP/GIF
  // animation through the render queue and the encoder; true when queued, with the path of the
  // file the job will write (Dunivo2VideoRender.h).
  static bool StartRecordedVideoRender(UObject* WorldContextObject, const std::vector<FVector>& CameraLocations,
                                       const std::vector<FRotator>& CameraRotations, float FieldOfView, int32 Fps,
                                       int32 Width, int32 Height, const FString& SaveDirectory, const FString& FileName,
                                       EDunivo2VideoOutputKind OutputKind, EDunivo2AnimatedFormat AnimatedFormat,
                                       bool bPingPong, int32 SpatialSamples, int32 TemporalSamples, bool bUsePathTracer,
                                       int32 AntiAliasingMode, FString& OutExpectedPath);
  // Busy while the frames render or encode; the job's progress, message and last finished file.
  static void GetVideoRenderStatus(const UObject* WorldContextObject, bool& bBusy, float& Progress,
                                   FString& StatusMessage, FString& LastOutputPath);

  // One high-quality PNG of the current view through the render queue; true when the job started.
  static bool StartMovieQualityImageRender(UObject* WorldContextObject, UObject* LevelSequence, int32 Width,
                                           int32 Height, const FString& SaveDirectory, const FString& FileName,
                                           int32 SpatialSamples, int32 TemporalSamples, int32 WarmUpFrames,
                                           bool bUsePathTracer, bool bExportMaterialId, bool bExportSurfaceMask,
                                           int32 QualityPreset, float ExposureBias, bool bAutoExposure,
                                           bool bDisableFogDuringRender, FString& ExpectedFilePath,
                                           FString& ExpectedMaterialIdPath, FString& ExpectedSurfaceMaskPath);

  // A 360-degree equirectangular PNG from the player's position: six 90-degree faces, then
  // stitched; with bExportSurfaceMask also a Material ID panorama and its legend.
  static bool StartPanorama360Render(UObject* WorldContextObject, UObject* LevelSequence, int32 FaceSize,
                                     int32 EquirectWidth, const FString& SaveDirectory, const FString& FileName,
                                     int32 SpatialSamples, int32 TemporalSamples, int32 WarmUpFrames,
                                     bool bUsePathTracer, bool bExportSurfaceMask, int32 QualityPreset,
                                     float ExposureBias, bool bDisableFogDuringRender, FString& ExpectedFilePath);

  // Readers of render settings from named children of a designer-made panel.
  static bool ReadRenderBoolFromWidget(UUserWidget* Widget, const FName& WidgetName, bool DefaultValue);
  static bool ReadRenderDimensionsFromWidget(UUserWidget* Widget, int32& OutWidth, int32& OutHeight,
                                             int32 DefaultWidth, int32 DefaultHeight);
  static FString ReadRenderFileNameFromWidget(UUserWidget* Widget, const FString& DefaultFileName);
  static int32 ReadRenderIntFromWidget(UUserWidget* Widget, const FName& WidgetName, int32 DefaultValue);
  static FString ReadRenderTextFromWidget(UUserWidget* Widget, const FName& WidgetName, const FString& DefaultValue);

  // Shows the folder in the desktop's file manager; a file is shown selected in its folder.
  static void OpenFolderInExplorer(const FString& FolderOrFilePath);
  // "tiktok", "youtube" or an http(s) address, in the default browser.
  static void OpenUploadSite(const FString& SiteKey);
};

namespace Dunivo2Render {
// Pushes a render status into a panel: its "btn_renderimage" button, first status text and
// first progress bar among the names a designer asset may use. Nothing without a widget.
void ShowRenderStatusOnWidget(UUserWidget* Widget, bool bRunning, float Progress, const FString& StatusText);
// A transient copy of LevelSequence, else of the packaged render template; null with the reason.
ULevelSequence* CopyRenderSequence(UObject* LevelSequence, FString& OutError);
// Shows "Dang render anh..." and polls the render status into a panel every 0.2 s until
// the render has ended; then restores the player view and the viewport settings.
void StartStillProgressTimer(UObject* Requester);
// The text of the named editable text box, else text block; "" without either.
FString ReadNamedWidgetText(UUserWidget* Widget, const FName& WidgetName);

inline constexpr const char* TikTokUploadUrl = "https://www.tiktok.com/upload";
inline constexpr const char* YouTubeUploadUrl = "https://www.youtube.com/upload";
// An http:// or https:// address (any letter case) that names a host.
bool IsWebAddressWithHost(const FString& Address);
}  // namespace Dunivo2Render
