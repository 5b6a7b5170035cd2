#pragma once
// The state of the render jobs (game thread only; kept by UDunivo2RenderJobs, Dunivo2RenderJobs.h):
// what the running render needs between frames, the status the panels poll and the busy test of
// every start.
#include <memory>
#include <vector>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2RenderCallbacks.h"
#include "engine/core/math/Vector.h"
#include "engine/io/time/Guid.h"
#include "engine/movie/MovieScene.h"

class UWorld;
class UUserWidget;
class ACineCameraActor;
class UMoviePipelineExecutorBase;
class UPrimitiveComponent;
class UMaterialInterface;

// The surface-mask render that follows a beauty still.
struct FDunivo2SurfaceMaskJob {
  uint8 Phase = 0;  // 0 beauty job renders, 1 surface-mask job renders
  TWeakObjectPtr<UUserWidget> Widget;
  TWeakObjectPtr<UWorld> World;
  TWeakObjectPtr<ULevelSequence> Sequence;
  FString Folder;
  FString Name;
  FString MaskPath;
  int32 Width = 0;
  int32 Height = 0;
};

// The six-face 360 render.
struct FDunivo2Panorama360Job {
  int32 FaceIndex = 0;  // 0..5
  uint8 bStitching = 0;
  TWeakObjectPtr<UUserWidget> Widget;
  TWeakObjectPtr<UWorld> World;
  TObjectPtr<ULevelSequence> Sequence;  // the temporary copy, kept alive while the job lives
  FVector Location;                     // the player's view point
  float BaseYaw = 0.f;
  int32 FaceSize = 0;
  int32 EquirectWidth = 0;  // height is half of it
  int32 SpatialSamples = 1, TemporalSamples = 1, WarmUpFrames = 0;
  bool bPathTracer = false;  // requested
  int32 Preset = 1;
  bool bFogOff = false;
  FString TempFolder;
  FString OutputPath;
  uint8 bHasMaterialIdPass = 0;
  uint8 bInMaterialIdPass = 0;
  uint8 bColoursApplied = 0;
  FString OutputFolder, OutputName;
  FString MaterialIdPath;
};

// The last word of a panorama or surface-mask render, for panels without the designer status names.
struct FDunivo2RenderFinalStatus {
  bool bSet = false;
  bool bFailed = false;
  FString Text;
};

struct FDunivo2MaterialIdOverride {
  TWeakObjectPtr<UPrimitiveComponent> Component;
  std::vector<TWeakObjectPtr<UMaterialInterface>> Materials;
};

struct FDunivo2RenderState {
  bool bViewportRestoreFrame = false;
  TWeakObjectPtr<UWorld> ViewportRestoreWorld;  // whose next tick clears the restore frame
  std::unique_ptr<FDunivo2SurfaceMaskJob> SurfaceMaskJob;
  std::unique_ptr<FDunivo2Panorama360Job> PanoramaJob;
  bool bStillWantsSurfaceMask = false;
  FString StillOutputDirectory;
  FString StillOutputName;
  float RenderExposureBias = 0.f;
  bool bRenderAutoExposure = false;
  bool bSquareFilmback = false;
  bool bGlossyLook = false;
  int32 RenderScalabilityLevel = -1;
  int32 TileRenderSize = 0;
  int32 SavedTsrHistoryPercentage = 0;
  TWeakObjectPtr<ACineCameraActor> RenderCamera;
  FGuid CameraBindingGuid;
  TWeakObjectPtr<UWorld> MaterialIdWorld;
  FDunivo2ExecutorBinding SurfaceMaskExecutor;
  FDunivo2ExecutorBinding PanoramaExecutor;
  FDunivo2WorldTimer BeginFrameTimer;  // one-shot next-frame camera rebind
  FDunivo2WorldBeginPlayHook PostLoadMapHook;
  FDunivo2WorldTimer ProgressTimer;
  std::vector<FDunivo2MaterialIdOverride> MaterialIdOverrides;
  // How the still job ended: the executor's finished event records it for the progress tick.
  FDunivo2ExecutorBinding StillExecutor;
  bool bStillFailed = false;
  FString StillFailure;
  FDunivo2RenderFinalStatus FinalStatus;
  // The colours of the last Material ID pass, written beside its image when the job ends.
  std::vector<FDunivo2MaterialIdLegendEntry> MaterialIdLegend;
  // "Dunivo2.Render360MRQ": its executor and world.
  FDunivo2ExecutorBinding MrqExecutor;
  TWeakObjectPtr<UWorld> MrqWorld;

  // Takes every callback still bound or set out of the engine.
  void ReleaseCallbacks();
};

namespace Dunivo2Render {
// A render job lives (or the restore frame is pending) or the render queue renders.
bool IsRenderRunning(FDunivo2RenderState& S);
// The status the panels poll; nothing without the queue subsystem.
void GetRenderStatus(FDunivo2RenderState& S, bool& bIsRendering, float& Progress, FString& StatusMessage);

// Always false: shows "Render 360 loi: <reason>" on the requester when it is a user widget.
bool ReportRenderStartFailure(UObject* Requester, const FString& Reason);
// "Render anh loi: <reason>": how a still says it failed.
FString StillFailureText(const FString& Reason);
// Always false: shows StillFailureText on the requester when it is a user widget.
bool ReportStillStartFailure(UObject* Requester, const FString& Reason);
// True when the variable exists and its integer value is not 0.
bool IsConsoleVariableOn(const FString& Name);

// Clearing helpers; each leaves the state consistent when called twice.
void StopStillProgressTimer(FDunivo2RenderState& S);
void UnbindSurfaceMaskExecutor(FDunivo2RenderState& S);
void UnbindPanoramaExecutor(FDunivo2RenderState& S);
void UnbindStillExecutor(FDunivo2RenderState& S);
void UnbindPostLoadMapHook(FDunivo2RenderState& S);
void UnbindBeginFrameHook(FDunivo2RenderState& S);
// Puts back the materials the Material ID pass replaced.
void RestoreMaterialIdOverrides(FDunivo2RenderState& S);
// What a still or panorama start clears first: the progress timer, the player's view and the render
// cameras, the surface-mask job, every callback still bound, the Material ID colours and the last status.
void ResetForNewStart(FDunivo2RenderState& S, UWorld* World);
}  // namespace Dunivo2Render
