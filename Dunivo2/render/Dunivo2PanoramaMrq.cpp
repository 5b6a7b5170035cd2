// "Dunivo2.Render360MRQ": a panorama through the render queue's own panoramic pass, for
// comparison with the six-face render. It shows no status.
#include <algorithm>
#include <cstdlib>

#include "Dunivo2/render/Dunivo2Panorama360.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphPanoramicNode.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
// Text that atoi cannot read gives 0, not Default, and relies on the caller's clamp: a height of
// abc becomes 512.
int32 IntArg(const std::vector<FString>& Args, size_t Index, int32 Default) {
  return Index < Args.size() ? std::atoi(Args[Index].c_str()) : Default;
}

void OnMrqPanoramaFinished(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase*, bool) {
  FDunivo2RenderState& S = Jobs.Render;
  S.MrqExecutor.Release();
  S.bSquareFilmback = false;
  UWorld* World = S.MrqWorld.Get();
  RestorePlayerView(S, World);
  RestoreViewportSettings(Jobs, World);
}

// Movie graph nodes apply a property only when its bOverride_ flag is set, so even a false value
// needs its flag. Counts from the console are clamped here: 0 horizontal steps becomes 8, 100
// becomes 64.
UMovieGraphDeferredPanoramicNode* AddPanoramicNode(UMovieGraphConfig* Graph, int32 Horizontal, int32 Vertical,
                                                   int32 Spatial) {
  auto* Node = Graph->CreateNodeByClass<UMovieGraphDeferredPanoramicNode>();
  if (!Node) return nullptr;
  Node->bOverride_NumHorizontalSteps = Node->bOverride_NumVerticalSteps = true;
  Node->NumHorizontalSteps = std::clamp(Horizontal, 8, 64);
  Node->NumVerticalSteps = std::clamp(Vertical, 3, 32);
  Node->bOverride_bFollowCameraOrientation = true;
  Node->bFollowCameraOrientation = false;
  Node->bOverride_bAllocateHistoryPerPane = Node->bAllocateHistoryPerPane = true;
  Node->bOverride_bPageToSystemMemory = Node->bPageToSystemMemory = true;
  Node->bOverride_SpatialSampleCount = true;
  Node->SpatialSampleCount = std::clamp(Spatial, 1, 64);
  Node->bOverride_AntiAliasingMethod = true;
  Node->AntiAliasingMethod = AAM_TSR;
  Node->bOverride_Filter = true;
  Node->Filter = EMovieGraphPanoramicFilterType::Bilinear;
  Node->bOverride_bDisableToneCurve = true;
  Node->bDisableToneCurve = false;
  Node->bOverride_bAllowOCIO = true;
  Node->bAllowOCIO = false;
  return Node;
}
}  // namespace

void Render360MrqCommand(const std::vector<FString>& Args, UWorld* World) {
  UDunivo2RenderJobs* Jobs = World ? FindRenderJobs(World) : nullptr;
  UMoviePipelineQueueEngineSubsystem* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  if (!World || !Jobs || !Queue || !World->GetFirstPlayerController()) return;
  FDunivo2RenderState& S = Jobs->Render;
  const UMoviePipelineExecutorBase* Running = Queue->GetActiveExecutor();
  if (IsRenderRunning(S) || (Running && Running->IsRendering())) return;
  FString Error;
  ULevelSequence* Sequence = CopyRenderSequence(nullptr, Error);
  if (!Sequence) return;

  StopStillProgressTimer(S);
  RestorePlayerView(S, World);
  DestroyRenderCameras(S, World, nullptr);
  UnbindBeginFrameHook(S);
  S.bSquareFilmback = true;
  S.bRenderAutoExposure = false;
  PlaceRenderCameraAtPlayerView(S, Sequence, World, false, true);
  const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "MovieQualityRenders");
  IFileManager::Get().MakeDirectory(Folder, true);
  const FString Name = "Dunivo2_MRQPano";
  const int32 Height = std::clamp(IntArg(Args, 0, 2048), 512, 8192) / 2 * 2;

  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  auto* Graph = Job ? NewObject<UMovieGraphConfig>(Job, NAME_None, RF_Transient) : nullptr;
  UMovieGraphDeferredPanoramicNode* Pass =
      Graph && EnsureGraphBranch(Graph, Dunivo2Names::MainBranch)
          ? AddPanoramicNode(Graph, IntArg(Args, 2, 8), IntArg(Args, 3, 3), IntArg(Args, 1, 16))
          : nullptr;
  UMovieGraphRenderLayerNode* Layer = Pass ? Graph->CreateNodeByClass<UMovieGraphRenderLayerNode>() : nullptr;
  if (!Layer || !WireMainRenderBranch(Graph, Pass, Layer, Error) ||
      !BuildGlobalsChain(Graph, Folder, Name, 2 * Height, Height, 32, 1, true, false, Error, true)) {
    S.bSquareFilmback = false;
    return;
  }
  Job->SetGraphPreset(Graph, false);
  AddRenderConsoleCommands(S, Graph, S.RenderExposureBias, Error, false, 1, true, false, true, 100, 0, 0);
  Job->JobName = Name;
  Job->Map = World->GetPathName();
  Job->SetSequence(Sequence->GetPathName());
  Queue->SetConfiguration(nullptr, false);
  HookCameraRebindOnNextFrame(*Jobs);
  if (!Queue->RenderJob(Job)) {
    S.bSquareFilmback = false;
    return;
  }
  S.MrqWorld = World;
  UMoviePipelineExecutorBase* Executor = Queue->GetActiveExecutor();
  if (!Executor->IsRendering()) return OnMrqPanoramaFinished(*Jobs, Executor, false);
  S.MrqExecutor.Bind(*Executor, WhileJobsLive(*Jobs, &OnMrqPanoramaFinished));
}

namespace {
// Initialised during static initialisation, purely to enter the command in the console handlers;
// nothing reads the value.
const bool bRender360MrqBound = [] {
  Dunivo2ConsoleHandlers().Render360MRQ = &Render360MrqCommand;
  return true;
}();
}  // namespace
}  // namespace Dunivo2Render
