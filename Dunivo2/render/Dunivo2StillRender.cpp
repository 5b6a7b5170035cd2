// The still image render: one PNG of the current view through the render queue,
// followed by a 0.2-second progress timer that reports into the requesting panel.
#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2SurfaceMask.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/movie/MovieScene.h"
#include "engine/ui/UserWidget.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace {
const char* const TemplateSequencePath = "/Game/Dunivo2/Render/Render_View.Render_View";
}  // namespace

// A LevelSequence argument that is null or of another type is replaced by the template asset.
// OutError is written only when null is returned.
ULevelSequence* Dunivo2Render::CopyRenderSequence(UObject* LevelSequence, FString& OutError) {
  auto* Template = Cast<ULevelSequence>(LevelSequence);
  if (!Template) Template = LoadObject<ULevelSequence>(nullptr, TemplateSequencePath, true);
  if (!Template) {
    OutError = "Thieu Level Sequence (/Game/Dunivo2/Render/Render_View)";
    return nullptr;
  }
  // Camera placement edits the sequence, so the render works on a duplicate in the transient
  // package and the loaded asset stays as it was.
  ULevelSequence* Sequence = Template->Duplicate(GetTransientPackage());
  if (!Sequence) OutError = "Khong tao duoc Level Sequence tam cho render";
  return Sequence;
}

namespace {

void StillProgressTick(UDunivo2RenderJobs& Jobs, const TWeakObjectPtr<UUserWidget>& WeakWidget,
                       const TWeakObjectPtr<UWorld>& WeakWorld) {
  using namespace Dunivo2Render;
  FDunivo2RenderState& S = Jobs.Render;
  UWorld* World = WeakWorld.Get();
  UUserWidget* Widget = WeakWidget.Get();
  if (!World || World->IsTornDown() || !Widget) return StopStillProgressTimer(S);
  bool bRunning = false;
  float Progress = 0.f;
  FString Status;
  GetRenderStatus(S, bRunning, Progress, Status);
  ShowRenderStatusOnWidget(Widget, bRunning, Progress, Status);
  if (bRunning) return;
  if (S.bStillFailed) {
    // A failed job must not read as a finished image.
    ShowRenderStatusOnWidget(Widget, false, 0.f, StillFailureText(S.StillFailure));
  } else if (!S.StillOutputDirectory.empty() && !S.StillOutputName.empty() && !S.bStillWantsSurfaceMask) {
    const FString Path = FPaths::Combine(S.StillOutputDirectory, S.StillOutputName + ".main_branch.0000.png");
    ShowRenderStatusOnWidget(Widget, false, 1.f, Printf("Render xong.\nLuu tai: %s", Path.c_str()));
  }
  UnbindStillExecutor(S);
  RestorePlayerView(S, World);
  RestoreViewportSettings(Jobs, World);
  StopStillProgressTimer(S);
}

}  // namespace

void Dunivo2Render::StartStillProgressTimer(UObject* Requester) {
  auto* Widget = Cast<UUserWidget>(Requester);
  UWorld* World = Widget ? Widget->GetWorld() : nullptr;
  UDunivo2RenderJobs* Jobs = FindRenderJobs(World);
  if (!World || !Jobs) return;
  StopStillProgressTimer(Jobs->Render);
  ShowRenderStatusOnWidget(Widget, true, 0.f, "Dang render anh...");
  auto Tick = [WeakWidget = TWeakObjectPtr<UUserWidget>(Widget), WeakWorld = TWeakObjectPtr<UWorld>(World)](
                  UDunivo2RenderJobs& J) { StillProgressTick(J, WeakWidget, WeakWorld); };
  Jobs->Render.ProgressTimer.Set(*World, WhileJobsLive(*Jobs, Tick), 0.2f, true, 0.2f);
}

namespace {
// Records how the job ended, so that the progress tick can tell a failure from a finished image.
void WatchStillExecutor(UDunivo2RenderJobs& Jobs, UMoviePipelineQueueEngineSubsystem& Queue) {
  using namespace Dunivo2Render;
  FDunivo2RenderState& S = Jobs.Render;
  UnbindStillExecutor(S);
  S.bStillFailed = false;
  S.StillFailure.clear();
  UMoviePipelineExecutorBase* Executor = Queue.GetActiveExecutor();
  if (!Executor) return;
  if (!Executor->IsRendering()) {
    // It ended inside RenderJob (the job could not start).
    S.bStillFailed = !Executor->GetErrorMessage().empty();
    S.StillFailure = Executor->GetErrorMessage();
    return;
  }
  auto OnFinished = [](UDunivo2RenderJobs& J, UMoviePipelineExecutorBase* Done, bool bSuccess) {
    FDunivo2RenderState& St = J.Render;
    St.bStillFailed = !bSuccess;
    St.StillFailure = bSuccess ? FString() : Done->GetErrorMessage();
    if (!bSuccess && St.StillFailure.empty()) St.StillFailure = "Movie Pipeline bao loi";
  };
  S.StillExecutor.Bind(*Executor, WhileJobsLive(Jobs, OnFinished));
}

}  // namespace

bool UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
    UObject* WorldContextObject, UObject* LevelSequence, int32 Width, int32 Height, const FString& SaveDirectory,
    const FString& FileName, int32 SpatialSamples, int32 TemporalSamples, int32 WarmUpFrames, bool bUsePathTracer,
    bool bExportMaterialId, bool bExportSurfaceMask, int32 QualityPreset, float ExposureBias, bool bAutoExposure,
    bool bDisableFogDuringRender, FString& ExpectedFilePath, FString& ExpectedMaterialIdPath,
    FString& ExpectedSurfaceMaskPath) {
  using namespace Dunivo2Render;
  ExpectedFilePath.clear();
  ExpectedMaterialIdPath.clear();
  ExpectedSurfaceMaskPath.clear();
  UObject* Requester = WorldContextObject;
  UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(Requester) : nullptr;
  UDunivo2RenderJobs* Jobs = FindRenderJobs(World);
  UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  if (!World || !Jobs) return ReportStillStartFailure(Requester, "Khong tim thay World");
  if (!Queue) return ReportStillStartFailure(Requester, "Khong tim thay Movie Pipeline subsystem");
  FDunivo2RenderState& S = Jobs->Render;
  if (IsRenderRunning(S)) return ReportStillStartFailure(Requester, "Render dang chay (beauty hoac Surface Mask)");

  ResetForNewStart(S, World);
  S.bStillWantsSurfaceMask = bExportSurfaceMask;
  S.bSquareFilmback = false;

  Width = std::clamp(Width, 64, 8192);
  Height = std::clamp(Height, 64, 8192);
  SpatialSamples = std::clamp(SpatialSamples, 1, 64);
  TemporalSamples = std::clamp(TemporalSamples, 1, 64);
  WarmUpFrames = std::clamp(WarmUpFrames, 0, 256);
  QualityPreset = std::clamp(QualityPreset, 0, 2);
  S.RenderExposureBias = std::clamp(ExposureBias, -15.f, 15.f);
  S.bRenderAutoExposure = bAutoExposure;

  const UMoviePipelineExecutorBase* Running = Queue->GetActiveExecutor();
  if (Running && Running->IsRendering()) return ReportStillStartFailure(Requester, "Movie Pipeline dang render");

  FString SequenceError;
  ULevelSequence* Sequence = CopyRenderSequence(LevelSequence, SequenceError);
  if (!Sequence) return ReportStillStartFailure(Requester, SequenceError);
  PlaceRenderCameraAtPlayerView(S, Sequence, Requester, true, true);

  const FString Folder = MakeRenderOutputFolder(SaveDirectory);
  const FString Name = MakeRenderBaseName(FileName, "Dunivo2_MovieQuality", "Dunivo2_Render");
  if (Folder.empty() || Name.empty()) return ReportStillStartFailure(Requester, "Duong dan luu khong hop le");
  if (!IFileManager::Get().MakeDirectory(Folder, true) && !FPaths::DirectoryExists(Folder)) {
    return ReportStillStartFailure(Requester, "Duong dan luu khong hop le");
  }
  ExpectedFilePath = FPaths::Combine(Folder, Name + ".main_branch.0000.png");
  S.StillOutputDirectory = Folder;
  S.StillOutputName = Name;
  if (bExportMaterialId) ExpectedMaterialIdPath = FPaths::Combine(Folder, Printf("%s_Material_ID.material_id_branch.0000.exr", Name.c_str()));
  if (bExportSurfaceMask) {
    ExpectedSurfaceMaskPath =
        FPaths::Combine(Folder, Printf("%s.%s.0000.png", Name.c_str(), Dunivo2Names::SurfaceMaskBranch.c_str()));
    CreateSurfaceMaskJob(S, Requester, World, Sequence, Folder, Name, ExpectedSurfaceMaskPath, Width, Height,
                         SpatialSamples);
  }
  // A start that fails from here on leaves no surface-mask job behind to keep the busy test true.
  auto Refuse = [&](const FString& Reason) {
    S.SurfaceMaskJob.reset();
    S.bStillWantsSurfaceMask = false;
    return ReportStillStartFailure(Requester, Reason);
  };

  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  if (!Job) return Refuse("Khong tao duoc Movie Pipeline job");
  auto* Graph = NewObject<UMovieGraphConfig>(Job, NAME_None, RF_Transient);
  if (!Graph) return Refuse("Khong tao duoc Movie Graph");

  const bool bPathTracer = bUsePathTracer && IsConsoleVariableOn("r.RayTracing") && IsConsoleVariableOn("r.PathTracing");
  if (!bPathTracer) {
    TemporalSamples = 1;
    WarmUpFrames = std::max(WarmUpFrames, 32);
  }
  const FDunivo2RenderPlan Plan = ComputeRenderPlan(S, QualityPreset, Width, Height, bPathTracer);
  FString Error;
  if (!BuildMainRenderBranch(Graph, Folder, Name, Width, Height, SpatialSamples, TemporalSamples, WarmUpFrames,
                             bUsePathTracer, false, Error, true, AAM_TSR, Plan.TileCount)) {
    return Refuse(Error);
  }
  Job->SetGraphPreset(Graph, false);
  const int32 TsrHistory = PrepareTsrHistory(S, Plan, Width, Height);
  FString CommandsError;
  AddRenderConsoleCommands(S, Graph, S.RenderExposureBias, CommandsError, false, QualityPreset, true, bPathTracer,
                           bDisableFogDuringRender, Plan.ScreenPercentage, TsrHistory, S.SavedTsrHistoryPercentage);

  PlaceRenderCameraAtPlayerView(S, Sequence, Requester, true, false);
  Job->JobName = Name;
  Job->Map = World->GetPathName();
  Job->SetSequence(Sequence->GetPathName());

  Queue->SetConfiguration(nullptr, false);
  HookCameraRebindOnNextFrame(*Jobs);
  if (!Queue->RenderJob(Job)) return Refuse("Movie Pipeline dang render");
  WatchStillExecutor(*Jobs, *Queue);
  WatchSurfaceMaskExecutor(*Jobs, *Queue);
  StartStillProgressTimer(Requester);
  return true;
}
