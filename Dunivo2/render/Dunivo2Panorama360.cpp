#include "Dunivo2/render/Dunivo2Panorama360.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2PanoramaStitch.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2SurfaceMask.h"
#include "engine/core/StringUtil.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/ui/UserWidget.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/framework/PlayerController.h"

namespace Dunivo2Render {
namespace {
// Tells a posted stitch result of this job from one of an earlier job.
uint64 GPanoramaSerial = 0;

FDunivo2Panorama360Job* Job(UDunivo2RenderJobs& Jobs) { return Jobs.Render.PanoramaJob.get(); }

void ShowOnJobWidget(UDunivo2RenderJobs& Jobs, bool bRunning, float Progress, const FString& Text) {
  if (FDunivo2Panorama360Job* J = Job(Jobs)) ShowRenderStatusOnWidget(J->Widget.Get(), bRunning, Progress, Text);
}

// Runs Step on the next tick of the job's world; a failure of the face start ends the panorama.
void RenderFaceOnNextTick(UDunivo2RenderJobs& Jobs, UWorld* World, const char* FailureFormat) {
  const uint64 Serial = GPanoramaSerial;
  World->GetTimerManager().SetTimerForNextTick(WhileJobsLive(Jobs, [Serial, FailureFormat](UDunivo2RenderJobs& J) {
    if (!Job(J) || Serial != GPanoramaSerial) return;
    FString Error;
    if (!RenderPanoramaFace(J, Error)) FinishPanorama(J, false, Printf(FailureFormat, Error.c_str()));
  }));
}

FString MakeFullFolder(const FString& Folder) {
  return FPaths::NormalizeDirectoryName(FPaths::ConvertRelativePathToFull(Folder));
}
}  // namespace

// The face size is rounded down to a multiple of 4 and the width to an even number. A face size of
// 1030 becomes 1028, and a width of 3001 becomes 3000. A width below 1 selects four faces, here
// 4112, which is also the upper limit.
FDunivo2PanoramaSizes ClampPanoramaSizes(int32 FaceSize, int32 EquirectWidth) {
  FDunivo2PanoramaSizes Out;
  Out.FaceSize = std::clamp(FaceSize, 512, 4096) / 4 * 4;
  Out.EquirectWidth = EquirectWidth < 1 ? 4 * Out.FaceSize : std::clamp(EquirectWidth, 1024, 4 * Out.FaceSize) / 2 * 2;
  return Out;
}

// The bias is limited before the measurement is added, and the sum again afterwards. A measured 8
// with a bias of 20 gives 8 + 15 = 23, held to 20. Without a measurement the limited bias stands
// alone.
float PanoramaExposure(float ExposureBias, const float* MeasuredExposure) {
  const float E = std::clamp(ExposureBias, -15.f, 15.f);
  return MeasuredExposure ? std::clamp(*MeasuredExposure + E, -20.f, 20.f) : E;
}

// Faces 0 to 3 go round the horizon in steps of 90 degrees of yaw, face 4 looks up and face 5
// looks down. Only the yaw of the viewer is used, so a tilted view still gives a level panorama.
FRotator PanoramaFaceRotation(int32 Face, float BaseYaw) {
  switch (Face) {
    case 1: return FRotator(0.f, BaseYaw + 90.f, 0.f);
    case 2: return FRotator(0.f, BaseYaw + 180.f, 0.f);
    case 3: return FRotator(0.f, BaseYaw - 90.f, 0.f);
    case 4: return FRotator(90.f, BaseYaw, 0.f);
    case 5: return FRotator(-90.f, BaseYaw, 0.f);
    default: return FRotator(0.f, BaseYaw, 0.f);
  }
}

bool RenderPanoramaFace(UDunivo2RenderJobs& Jobs, FString& OutError) {
  FDunivo2RenderState& S = Jobs.Render;
  FDunivo2Panorama360Job* J = Job(Jobs);
  UWorld* World = J ? J->World.Get() : nullptr;
  ULevelSequence* Sequence = J ? J->Sequence.Get() : nullptr;
  UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  auto Fail = [&OutError](const FString& Text) {
    OutError = Text;
    return false;
  };
  if (!World || !Sequence || !Queue) return Fail("Thieu World/Sequence/Movie Pipeline");
  const UMoviePipelineExecutorBase* Running = Queue->GetActiveExecutor();
  if (Running && Running->IsRendering()) return Fail("Movie Pipeline dang ban");

  ACineCameraActor* Camera =
      GetOrSpawnRenderCamera(S, World, J->Location, PanoramaFaceRotation(J->FaceIndex, J->BaseYaw), 90.f);
  if (!Camera) return Fail("Khong tao duoc camera 360");
  if (J->FaceIndex == 0) {
    BindRenderCameraToSequence(S, Sequence, Camera, World);
  } else if (S.CameraBindingGuid.IsValid()) {
    Sequence->BindPossessableObject(S.CameraBindingGuid, *Camera, World);
  }
  UMoviePipelineExecutorJob* QueueJob = Queue->AllocateJob(Sequence);
  if (!QueueJob) return Fail("Khong tao duoc Movie Pipeline job");
  auto* Graph = NewObject<UMovieGraphConfig>(QueueJob, NAME_None, RF_Transient);
  if (!Graph) return Fail("Khong tao duoc Movie Graph");

  const bool bPathTracer =
      J->bPathTracer && IsConsoleVariableOn("r.RayTracing") && IsConsoleVariableOn("r.PathTracing");
  const int32 Temporal = bPathTracer ? J->TemporalSamples : 1;
  const int32 WarmUp = bPathTracer ? J->WarmUpFrames : std::max(J->WarmUpFrames, 32);
  const FDunivo2RenderPlan Plan = ComputeRenderPlan(S, J->Preset, J->FaceSize, J->FaceSize, bPathTracer);
  const FString Name = Printf(J->bInMaterialIdPass ? "mask_%d" : "face_%d", J->FaceIndex);
  FString Error;
  if (J->bInMaterialIdPass) {
    if (!BuildSurfaceMaskGraph(Graph, J->TempFolder, Name, J->FaceSize, J->FaceSize, Error)) return Fail(Error);
  } else {
    if (!BuildMainRenderBranch(Graph, J->TempFolder, Name, J->FaceSize, J->FaceSize, J->SpatialSamples, Temporal,
                               WarmUp, J->bPathTracer, false, Error, true, AAM_TSR, Plan.TileCount)) {
      return Fail(Error);
    }
    const int32 TsrHistory = PrepareTsrHistory(S, Plan, J->FaceSize, J->FaceSize);
    AddRenderConsoleCommands(S, Graph, S.RenderExposureBias, Error, false, J->Preset, true, bPathTracer, J->bFogOff,
                             Plan.ScreenPercentage, TsrHistory, S.SavedTsrHistoryPercentage);
  }
  QueueJob->SetGraphPreset(Graph, false);
  QueueJob->JobName = Name;
  QueueJob->Map = World->GetPathName();
  QueueJob->SetSequence(Sequence->GetPathName());
  Queue->SetConfiguration(nullptr, false);
  if (J->bInMaterialIdPass && S.MaterialIdOverrides.empty()) ApplyMaterialIdOverrides(S, World);

  const int32 FaceNumber = J->FaceIndex + 1;
  ShowOnJobWidget(Jobs, true, float(J->FaceIndex) / 6.f,
                  Printf(J->bInMaterialIdPass ? "Dang render Material ID 360: mat %d/6..." : "Dang render 360: mat %d/6...",
                         FaceNumber));
  HookCameraRebindOnNextFrame(Jobs);
  if (!Queue->RenderJob(QueueJob)) return Fail("Movie Pipeline dang ban");
  UMoviePipelineExecutorBase* Executor = Queue->GetActiveExecutor();
  if (!Executor->IsRendering()) {
    // Ended inside RenderJob: no finished event will follow.
    return Fail(Executor->GetErrorMessage().empty() ? FString("Movie Pipeline bao loi") : Executor->GetErrorMessage());
  }
  S.PanoramaExecutor.Bind(*Executor, WhileJobsLive(Jobs, &OnPanoramaFaceFinished));
  return true;
}

void OnPanoramaFaceFinished(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase* Executor, bool bSuccess) {
  (void)Executor;
  FDunivo2Panorama360Job* J = Job(Jobs);
  if (!J || J->bStitching) return;
  if (!bSuccess) {
    return FinishPanorama(Jobs, false, Printf("Render 360 loi o mat %d/6%s", J->FaceIndex + 1,
                                        J->bInMaterialIdPass ? " (Material ID)" : ""));
  }
  if (++J->FaceIndex > 5) return StitchPanoramaFaces(Jobs);
  UWorld* World = J->World.Get();
  if (!World) return FinishPanorama(Jobs, false, "Render 360 loi: mat world");
  RenderFaceOnNextTick(Jobs, World, "Render 360 loi: %s");
}

void StitchPanoramaFaces(UDunivo2RenderJobs& Jobs) {
  FDunivo2Panorama360Job* J = Job(Jobs);
  if (!J) return;
  J->bStitching = 1;
  const bool bMaterialId = J->bInMaterialIdPass;
  ShowOnJobWidget(Jobs, true, 0.98f, bMaterialId ? "Dang ghep anh Material ID 360..." : "Dang ghep anh 360...");
  const uint64 Serial = GPanoramaSerial;
  Dunivo2PanoramaStitch::StartPanoramaStitch(
      J->TempFolder, J->FaceSize, J->EquirectWidth, bMaterialId ? J->MaterialIdPath : J->OutputPath, bMaterialId,
      WhileJobsLive(Jobs, [Serial](UDunivo2RenderJobs& Live, bool bSucceeded, const FString& Path, bool bIsMaterialId) {
        if (Serial == GPanoramaSerial) OnPanoramaStitched(Live, bSucceeded, Path, bIsMaterialId);
      }));
}

void OnPanoramaStitched(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& OutputPath, bool bMaterialId) {
  FDunivo2RenderState& S = Jobs.Render;
  FDunivo2Panorama360Job* J = Job(Jobs);
  if (!J) return;
  if (!bSuccess) {
    return FinishPanorama(Jobs, false, bMaterialId ? "Render 360 loi: ghep anh Material ID that bai"
                                             : "Render 360 loi: ghep anh that bai");
  }
  if (bMaterialId) {
    return FinishPanorama(Jobs, true, Printf("Render 360 xong.\n360: %s\nMaterial ID: %s", J->OutputPath.c_str(),
                                       OutputPath.c_str()));
  }
  if (!J->bHasMaterialIdPass) {
    return FinishPanorama(Jobs, true, Printf("Render 360 xong.\nLuu tai: %s", OutputPath.c_str()));
  }
  UWorld* World = J->World.Get();
  if (!World) return FinishPanorama(Jobs, false, "Render 360 loi: mat world truoc luot Material ID");
  J->bInMaterialIdPass = 1;
  J->bStitching = 0;
  J->FaceIndex = 0;
  S.RenderExposureBias = 0.f;
  S.bRenderAutoExposure = false;
  S.MaterialIdWorld = World;
  RestoreMaterialIdOverrides(S);
  if (!ApplyMaterialIdOverrides(S, World)) {
    S.MaterialIdWorld.Reset();
    return FinishPanorama(Jobs, false, "Render 360 loi: khong ap duoc vat lieu Material ID");
  }
  J->bColoursApplied = 1;
  RenderFaceOnNextTick(Jobs, World, "Render 360 loi (Material ID): %s");
}

void FinishPanorama(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& Text) {
  FDunivo2RenderState& S = Jobs.Render;
  UnbindPanoramaExecutor(S);
  UnbindBeginFrameHook(S);
  if (!S.PanoramaJob) return;
  const std::unique_ptr<FDunivo2Panorama360Job> J = std::move(S.PanoramaJob);
  ++GPanoramaSerial;
  if (J->bColoursApplied) {
    RestoreMaterialIdOverrides(S);
    S.MaterialIdWorld.Reset();
  }
  if (bSuccess && J->bInMaterialIdPass) WriteMaterialIdLegend(S, J->OutputFolder, J->OutputName + "_360");
  S.FinalStatus = {true, !bSuccess, Text};
  ShowRenderStatusOnWidget(J->Widget.Get(), false, bSuccess ? 1.f : 0.f, Text);
  StopStillProgressTimer(S);
  if (bSuccess) IFileManager::Get().DeleteDirectory(J->TempFolder, false, true);
  S.bSquareFilmback = false;
  UWorld* World = J->World.Get();
  RestorePlayerView(S, World);
  RestoreViewportSettings(Jobs, World);
}
}  // namespace Dunivo2Render

bool UDunivo2RenderBlueprintLibrary::StartPanorama360Render(
    UObject* WorldContextObject, UObject* LevelSequence, int32 FaceSize, int32 EquirectWidth,
    const FString& SaveDirectory, const FString& FileName, int32 SpatialSamples, int32 TemporalSamples,
    int32 WarmUpFrames, bool bUsePathTracer, bool bExportSurfaceMask, int32 QualityPreset, float ExposureBias,
    bool bDisableFogDuringRender, FString& ExpectedFilePath) {
  using namespace Dunivo2Render;
  ExpectedFilePath.clear();
  UObject* Requester = WorldContextObject;
  UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(Requester) : nullptr;
  UDunivo2RenderJobs* Jobs = FindRenderJobs(World);
  UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  if (!World || !Jobs) return ReportRenderStartFailure(Requester, "Khong tim thay World");
  if (!Queue) return ReportRenderStartFailure(Requester, "Khong tim thay Movie Pipeline subsystem");
  FDunivo2RenderState& S = Jobs->Render;
  const UMoviePipelineExecutorBase* Running = Queue->GetActiveExecutor();
  if (IsRenderRunning(S) || (Running && Running->IsRendering())) {
    return ReportRenderStartFailure(Requester, "Render dang chay");
  }
  APlayerController* PC = World->GetFirstPlayerController();
  if (!PC) return ReportRenderStartFailure(Requester, "Khong tim thay player controller");

  ResetForNewStart(S, World);

  SpatialSamples = std::clamp(SpatialSamples, 1, 64);
  TemporalSamples = std::clamp(TemporalSamples, 1, 64);
  WarmUpFrames = std::clamp(WarmUpFrames, 0, 256);
  const FDunivo2PanoramaSizes Sizes = ClampPanoramaSizes(FaceSize, EquirectWidth);
  float Measured = 0.f;
  const bool bMeasured = MeasureViewportExposure(World, Measured);
  S.RenderExposureBias = PanoramaExposure(ExposureBias, bMeasured ? &Measured : nullptr);
  S.bRenderAutoExposure = false;
  S.bSquareFilmback = true;
  auto Refuse = [&](const FString& Reason) {
    S.bSquareFilmback = false;
    return ReportRenderStartFailure(Requester, Reason);
  };

  FString Error;
  ULevelSequence* Sequence = CopyRenderSequence(LevelSequence, Error);
  if (!Sequence) return Refuse(Error);
  FVector Location;
  FRotator Rotation;
  PC->GetPlayerViewPoint(Location, Rotation);

  const FString Folder = MakeRenderOutputFolder(SaveDirectory);
  const FString Name = MakeRenderBaseName(FileName, "Dunivo2_360", "Dunivo2_360");
  IFileManager& Files = IFileManager::Get();
  if (Folder.empty() || Name.empty() || (!Files.MakeDirectory(Folder, true) && !FPaths::DirectoryExists(Folder))) {
    return Refuse("Duong dan luu khong hop le");
  }
  const FString TempFolder = FPaths::Combine(MakeFullFolder(FPaths::Combine(FPaths::ProjectSavedDir(), "Pano360Tmp")),
                                             FGuid::NewGuid().ToString(EGuidFormats::Short));
  if (FPaths::DirectoryExists(TempFolder)) Files.DeleteDirectory(TempFolder, false, true);
  if (!Files.MakeDirectory(TempFolder, true)) return Refuse("Duong dan luu khong hop le");

  auto J = std::make_unique<FDunivo2Panorama360Job>();
  J->Widget = Cast<UUserWidget>(Requester);
  J->World = World;
  J->Sequence = Sequence;
  J->Location = Location;
  J->BaseYaw = Rotation.Yaw;
  J->FaceSize = Sizes.FaceSize;
  J->EquirectWidth = Sizes.EquirectWidth;
  J->SpatialSamples = SpatialSamples;
  J->TemporalSamples = TemporalSamples;
  J->WarmUpFrames = WarmUpFrames;
  J->bPathTracer = bUsePathTracer;
  J->Preset = std::clamp(QualityPreset, 0, 2);
  J->bFogOff = bDisableFogDuringRender;
  J->TempFolder = TempFolder;
  J->OutputPath = FPaths::Combine(Folder, Name + "_360.png");
  J->bHasMaterialIdPass = bExportSurfaceMask;
  J->OutputFolder = Folder;
  J->OutputName = Name;
  J->MaterialIdPath = FPaths::Combine(Folder, Name + "_360_matid.png");
  ExpectedFilePath = J->OutputPath;
  ++GPanoramaSerial;
  S.PanoramaJob = std::move(J);
  if (bExportSurfaceMask) PrepareMaterialIdMaterial();

  if (!RenderPanoramaFace(*Jobs, Error)) {
    S.PanoramaJob.reset();
    ExpectedFilePath.clear();
    Files.DeleteDirectory(TempFolder, false, true);
    return Refuse(Error);
  }
  StartStillProgressTimer(Requester);
  return true;
}
