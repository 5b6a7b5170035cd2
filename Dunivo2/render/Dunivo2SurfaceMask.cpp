#include "Dunivo2/render/Dunivo2SurfaceMask.h"

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/ui/UserWidget.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
const char* const SurfaceMaskRunningText = "Dang render Surface Mask (San/Tran/Tuong/Noi that)...";

// Returns false so that a caller can store the reason and leave in one statement.
bool Fail(FString& OutError, const char* Text) {
  OutError = Text;
  return false;
}

// Applies the colours to World, putting recorded ones back first.
void ReapplyMaterialIdOverrides(FDunivo2RenderState& S, UWorld* World) {
  RestoreMaterialIdOverrides(S);
  ApplyMaterialIdOverrides(S, World);
}

bool SetSurfaceMaskConsoleCommands(UMovieGraphConfig* Graph, FString& OutError) {
  // A node already in the graph is reused; otherwise one is inserted ahead of the output globals.
  auto* Node = Graph->FindNodeOfClass<UMovieGraphSetStartEndConsoleCommandsNode>();
  if (!Node) {
    Node = Cast<UMovieGraphSetStartEndConsoleCommandsNode>(
        InsertNodeBeforeOutputGlobals(Graph, UMovieGraphSetStartEndConsoleCommandsNode::StaticClass()));
  }
  if (!Node) return Fail(OutError, "Khong tao duoc Surface Mask console node");
  Node->bOverride_ConsoleCommands = true;
  if (!Node->ConsoleCommands) Node->ConsoleCommands = NewObject<UMovieGraphStartEndConsoleCommands>(Node);
  if (!Node->ConsoleCommands) return Fail(OutError, "Khong tao duoc Surface Mask console commands");
  // The assignment replaces any commands the node already had. The first one applies the overrides
  // again when the render starts, and its counterpart in the end list removes them. Exposure
  // method and bias are set to 0 so that adaptation does not shift the colours.
  Node->ConsoleCommands->StartConsoleCommands = {"Dunivo2.ApplySurfaceMaskOverrides",
                                                 "r.DefaultFeature.AutoExposure.Method 0",
                                                 "r.DefaultFeature.AutoExposure.Bias 0"};
  Node->ConsoleCommands->EndConsoleCommands = {"Dunivo2.RestoreSurfaceMaskOverrides",
                                               "r.DefaultFeature.AutoExposure.Method 0",
                                               "r.DefaultFeature.AutoExposure.Bias 0"};
  return true;
}

void BindPostLoadMapHook(UDunivo2RenderJobs& Jobs) {
  UnbindPostLoadMapHook(Jobs.Render);
  Jobs.Render.PostLoadMapHook.Bind(WhileJobsLive(Jobs, [](UDunivo2RenderJobs& J, UWorld* Loaded) {
    FDunivo2RenderState& S = J.Render;
    if (!S.SurfaceMaskJob || S.SurfaceMaskJob->Phase != 1) return;
    UnbindPostLoadMapHook(S);
    // The queue reloaded the level: the colours go onto the new world.
    S.MaterialIdWorld = Loaded;
    ReapplyMaterialIdOverrides(S, Loaded);
  }));
}

// Never returns an empty text, because FinishSurfaceMask treats an empty reason as a failure it
// need not report.
FString ExecutorFailure(const UMoviePipelineExecutorBase* Executor) {
  const FString Message = Executor ? Executor->GetErrorMessage() : FString();
  return Message.empty() ? FString("Movie Pipeline bao loi") : Message;
}
}  // namespace

void CreateSurfaceMaskJob(FDunivo2RenderState& S, UObject* Requester, UWorld* World, ULevelSequence* Sequence,
                          const FString& Folder, const FString& Name, const FString& MaskPath, int32 Width,
                          int32 Height, int32 SpatialSamples) {
  (void)SpatialSamples;  // the mask pass always takes one sample
  auto Job = std::make_unique<FDunivo2SurfaceMaskJob>();
  Job->Widget = Cast<UUserWidget>(Requester);
  Job->World = World;
  Job->Sequence = Sequence;
  Job->Folder = Folder;
  Job->Name = Name;
  Job->MaskPath = MaskPath;
  Job->Width = Width;
  Job->Height = Height;
  S.SurfaceMaskJob = std::move(Job);
  PrepareMaterialIdMaterial();
}

void WatchSurfaceMaskExecutor(UDunivo2RenderJobs& Jobs, UMoviePipelineQueueEngineSubsystem& Queue) {
  FDunivo2RenderState& S = Jobs.Render;
  if (!S.SurfaceMaskJob) return;
  UnbindSurfaceMaskExecutor(S);
  UMoviePipelineExecutorBase* Executor = Queue.GetActiveExecutor();
  if (!Executor) return;
  if (!Executor->IsRendering()) {
    // It ended inside RenderJob: no finished event will follow.
    return FinishSurfaceMask(Jobs, false, S.SurfaceMaskJob->Phase == 1 ? ExecutorFailure(Executor) : FString());
  }
  S.SurfaceMaskExecutor.Bind(*Executor, WhileJobsLive(Jobs, &OnSurfaceMaskExecutorFinished));
}

void OnSurfaceMaskExecutorFinished(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase* Executor, bool bSuccess) {
  FDunivo2SurfaceMaskJob* Job = Jobs.Render.SurfaceMaskJob.get();
  if (!Job) return;
  if (Job->Phase == 1) return FinishSurfaceMask(Jobs, bSuccess, bSuccess ? FString() : ExecutorFailure(Executor));
  UWorld* World = Job->World.Get();
  if (!bSuccess || !World) return FinishSurfaceMask(Jobs, false);
  // The second job starts on the next tick, once the beauty job has fully ended.
  World->GetTimerManager().SetTimerForNextTick(WhileJobsLive(Jobs, [](UDunivo2RenderJobs& J) {
    FDunivo2SurfaceMaskJob* Pending = J.Render.SurfaceMaskJob.get();
    if (!Pending || Pending->Phase != 0) return;
    FString Error;
    if (!StartSurfaceMaskPhase(J, *Pending, Error)) FinishSurfaceMask(J, false, Error);
  }));
}

bool StartSurfaceMaskPhase(UDunivo2RenderJobs& Jobs, FDunivo2SurfaceMaskJob& Job, FString& OutError) {
  FDunivo2RenderState& S = Jobs.Render;
  UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  UWorld* World = Job.World.Get();
  ULevelSequence* Sequence = Job.Sequence.Get();
  if (!Queue || !World || !Sequence) return Fail(OutError, "Khong tim thay Movie Pipeline cho Surface Mask");
  const UMoviePipelineExecutorBase* Running = Queue->GetActiveExecutor();
  if (Running && Running->IsRendering()) return Fail(OutError, "Movie Pipeline dang render, khong the bat dau Surface Mask");
  if (UUserWidget* Widget = Job.Widget.Get()) PlaceRenderCameraAtPlayerView(S, Sequence, Widget, true, false);

  auto Refuse = [&OutError, &S](const FString& Text) {
    RestoreMaterialIdOverrides(S);
    OutError = Text;
    return false;
  };
  UMoviePipelineExecutorJob* QueueJob = Queue->AllocateJob(Sequence);
  if (!QueueJob) return Refuse("Khong tao duoc Surface Mask job");
  QueueJob->JobName = Job.Name + "_SurfaceMask";
  QueueJob->Map = World->GetPathName();
  QueueJob->SetSequence(Sequence->GetPathName());
  auto* Graph = NewObject<UMovieGraphConfig>(QueueJob, NAME_None, RF_Transient);
  if (!Graph) return Refuse("Khong tao duoc Surface Mask graph");
  FString GraphError;
  if (!BuildSurfaceMaskGraph(Graph, Job.Folder, Job.Name, Job.Width, Job.Height, GraphError)) return Refuse(GraphError);

  QueueJob->SetGraphPreset(Graph, false);
  Job.Phase = 1;
  S.MaterialIdWorld = World;
  BindPostLoadMapHook(Jobs);
  ReapplyMaterialIdOverrides(S, World);
  World->GetTimerManager().SetTimerForNextTick(
      WhileJobsLive(Jobs, [WeakWorld = TWeakObjectPtr<UWorld>(World)](UDunivo2RenderJobs& J) {
        FDunivo2RenderState& St = J.Render;
        UWorld* W = WeakWorld.Get();
        if (W && St.SurfaceMaskJob && St.SurfaceMaskJob->Phase == 1 && St.MaterialIdOverrides.empty()) {
          ApplyMaterialIdOverrides(St, W);
        }
      }));
  if (UUserWidget* Widget = Job.Widget.Get()) ShowRenderStatusOnWidget(Widget, true, 0.95f, SurfaceMaskRunningText);
  if (!Queue->RenderJob(QueueJob)) return Refuse("Movie Pipeline dang render, khong the bat dau Surface Mask");
  WatchSurfaceMaskExecutor(Jobs, *Queue);
  return true;
}

bool BuildSurfaceMaskGraph(UMovieGraphConfig* Graph, const FString& Folder, const FString& Name, int32 Width,
                           int32 Height, FString& OutError) {
  if (!Graph || !Graph->GetInputNode() || !Graph->GetOutputNode()) return Fail(OutError, "Khong tao duoc Surface Mask graph");
  const FString Branch = Dunivo2Names::SurfaceMaskBranch;
  // The branch must exist before the links below, which use its name as the pin on the input and
  // output nodes.
  if (!EnsureGraphBranch(Graph, Branch)) return Fail(OutError, "Khong tao duoc surface_mask_branch");
  auto* Pass = Graph->CreateNodeByClass<UMovieGraphDeferredRenderPassNode>();
  auto* Layer = Graph->CreateNodeByClass<UMovieGraphRenderLayerNode>();
  if (!Pass || !Layer) return Fail(OutError, "Khong tao duoc Surface Mask render nodes");
  Pass->bOverride_SpatialSampleCount = true;
  // Each pixel must carry exactly one surface colour. With several samples or anti-aliasing, a
  // pixel on the edge between two surfaces would get a blend that matches neither; lighting, tone
  // curve and colour conversion are disabled for the same reason.
  Pass->SpatialSampleCount = 1;
  Pass->bOverride_AntiAliasingMethod = true;
  Pass->AntiAliasingMethod = AAM_None;
  Pass->bOverride_bDisableToneCurve = Pass->bDisableToneCurve = true;
  Pass->bOverride_bAllowOCIO = true;
  Pass->bAllowOCIO = false;
  Pass->bOverride_ViewModeIndex = true;
  Pass->ViewModeIndex = VMI_Unlit;
  Pass->bOverride_bIncludeBeautyRenderInOutput = Pass->bIncludeBeautyRenderInOutput = true;
  Layer->LayerName = "Surface_Mask";
  // The finished chain runs from the input node through the pass and the layer to the output node,
  // all on this branch. One failed link rejects the whole graph.
  if (!LinkPins(Graph, Pass, {}, Layer, {}) || !LinkPins(Graph, Layer, {}, Graph->GetOutputNode(), Branch) ||
      !LinkPins(Graph, Graph->GetInputNode(), Branch, Pass, {})) {
    return Fail(OutError, "Khong noi duoc Surface Mask branch");
  }
  if (!BuildGlobalsChain(Graph, Folder, Name, Width, Height, 4, 1, false, false, OutError, true)) return false;
  return SetSurfaceMaskConsoleCommands(Graph, OutError);
}

void FinishSurfaceMask(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& FailureReason) {
  FDunivo2RenderState& S = Jobs.Render;
  RestoreMaterialIdOverrides(S);
  S.MaterialIdWorld.Reset();
  UnbindPostLoadMapHook(S);
  UnbindSurfaceMaskExecutor(S);
  UnbindBeginFrameHook(S);
  if (!S.SurfaceMaskJob) return;
  const std::unique_ptr<FDunivo2SurfaceMaskJob> Job = std::move(S.SurfaceMaskJob);
  if (bSuccess) {
    WriteMaterialIdLegend(S, Job->Folder, Job->Name);
    const FString Text =
        Printf("Render xong.\nBeauty: %s\nSurface Mask ID: %s",
               FPaths::Combine(Job->Folder, Job->Name + ".main_branch.0000.png").c_str(), Job->MaskPath.c_str());
    S.FinalStatus = {true, false, Text};
    if (UUserWidget* Widget = Job->Widget.Get()) ShowRenderStatusOnWidget(Widget, false, 1.f, Text);
  } else if (!FailureReason.empty()) {
    // The beauty image is there, the mask is not: the panel must not read "Render xong" alone.
    S.FinalStatus = {true, true, StillFailureText(FailureReason)};
  }
  UWorld* World = Job->World.Get();
  RestorePlayerView(S, World);
  RestoreViewportSettings(Jobs, World);
}

void ApplySurfaceMaskOverridesCommand() {
  UDunivo2RenderJobs* Jobs = FindRenderJobs(nullptr);
  if (!Jobs) return;
  UWorld* World = Jobs->Render.MaterialIdWorld.Get();
  if (!World && GEngine) World = GEngine->GetCurrentWorld();
  if (World) ApplyMaterialIdOverrides(Jobs->Render, World);
}

void RestoreSurfaceMaskOverridesCommand() {
  if (UDunivo2RenderJobs* Jobs = FindRenderJobs(nullptr)) RestoreMaterialIdOverrides(Jobs->Render);
}

namespace {
// The constant exists for its initializer, which registers both handlers when the module's static
// objects are constructed, before the graph's console commands can need them.
const bool bSurfaceMaskCommandsBound = [] {
  Dunivo2ConsoleHandlers().ApplySurfaceMaskOverrides = &ApplySurfaceMaskOverridesCommand;
  Dunivo2ConsoleHandlers().RestoreSurfaceMaskOverrides = &RestoreSurfaceMaskOverridesCommand;
  return true;
}();
}  // namespace
}  // namespace Dunivo2Render
