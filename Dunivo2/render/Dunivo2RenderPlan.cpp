#include "Dunivo2/render/Dunivo2RenderPlan.h"

#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace {
// Both command lists walk this table, so a group added here is set at the start and put back at
// the end.
const char* const ScalabilityGroups[] = {"sg.ShadowQuality",     "sg.GlobalIlluminationQuality", "sg.ReflectionQuality",
                                         "sg.PostProcessQuality", "sg.EffectsQuality",           "sg.ShadingQuality",
                                         "sg.ViewDistanceQuality", "sg.FoliageQuality"};

void RunOnViewport(UWorld* World, const FString& Line) {
  if (GEngine) GEngine->Exec(World, Line);
  else IConsoleManager::Get().ProcessUserConsoleInput(Line, World);
}
}  // namespace

namespace Dunivo2Render {
FDunivo2RenderPlan ComputeRenderPlan(const FDunivo2RenderState& State, int32 Preset, int32 Width, int32 Height,
                                     bool bPathTracer) {
  const int32 S = std::max({Width, Height, 1});
  const int32 P = std::clamp(Preset, 0, 2);
  if (State.RenderScalabilityLevel == 1) return {1, P == 0 ? 100 : std::clamp(260000 / S, 100, 130)};
  if (bPathTracer) return {1, P == 0 ? 100 : std::clamp(409600 / S, 100, 200)};
  if (P == 0) return {1, 100};
  if (P == 1) return {1, std::clamp(614400 / S, 100, 150)};
  if (2 * S <= 5120) return {1, 200};
  const int32 T = std::clamp(GDunivo2RenderTileCount, 1, 4);
  if (T == 1) return {1, std::clamp(614400 / S, 100, 200)};
  // One tile, widened by its 10 % overlap, stays within 5120 pixels.
  for (const int32 Q : {200, 150, 100}) {
    if (int64(S) * Q / 100 / T * 110 <= 512099) return {T, Q};
  }
  return {T, 100};
}

std::vector<FString> BuildStartConsoleCommands(const FDunivo2RenderState& S, const FDunivo2RenderCommandInputs& In) {
  const int32 L = S.RenderScalabilityLevel;
  std::vector<FString> Out = {"r.DefaultFeature.AutoExposure.ApplyPhysicalCameraExposure 0",
                              "r.DefaultFeature.AutoExposure.Method 2",
                              Printf("r.DefaultFeature.AutoExposure.Bias %.2f", In.ExposureBias)};
  if (In.bCapBrightness) Out.push_back("r.DefaultFeature.AutoExposure.MaxBrightness 2.0");
  if (In.bFogOff) Out.push_back("r.Fog 0");
  if (L >= 0) {
    for (const char* Group : ScalabilityGroups) {
      const bool bCapShadows = FString(Group) == "sg.ShadowQuality" && L > 3 && S.TileRenderSize > 5120;
      Out.push_back(Printf("%s %d", Group, bCapShadows ? 3 : L));
    }
  }
  Out.push_back(Printf("r.ScreenPercentage %d", std::clamp(In.ScreenPercentage, 100, 200)));
  Out.push_back("t.MaxFPS 0");
  if (In.bImageMode && !In.bPathTracer && In.TsrHistoryPercentage > 0) {
    Out.push_back(Printf("r.TSR.History.ScreenPercentage %d", In.TsrHistoryPercentage));
  }
  if (In.bImageMode && !In.bPathTracer) Out.push_back("r.MipMapLODBias -0.75");
  if (In.bImageMode && L != 1) Out.push_back("r.MaxAnisotropy 16");
  if (In.bImageMode && L != 1 && !In.bPathTracer) Out.push_back("r.Lumen.Reflections.DownsampleFactor 1");
  if ((In.bImageMode || In.Preset == 2) && L != 1) Out.push_back("r.Streaming.FullyLoadUsedTextures 1");
  if (In.bImageMode && In.bPathTracer) Out.push_back("r.PathTracing.MaxBounces 10");
  if (In.Preset == 0 && !In.bPathTracer) {
    Out.push_back("r.Lumen.HardwareRayTracing 0");
    Out.push_back("r.RayTracing 0");
  }
  return Out;
}

std::vector<FString> BuildEndConsoleCommands(const FDunivo2RenderState& S, const FDunivo2RenderCommandInputs& In) {
  std::vector<FString> Out = {"r.DefaultFeature.AutoExposure.ApplyPhysicalCameraExposure 1",
                              "r.DefaultFeature.AutoExposure.Method 0", "r.DefaultFeature.AutoExposure.Bias 0",
                              "r.DefaultFeature.AutoExposure.MaxBrightness 8.0"};
  if (In.bFogOff) Out.push_back("r.Fog 1");
  if (S.RenderScalabilityLevel >= 0) {
    for (const char* Group : ScalabilityGroups) {
      const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Group);
      Out.push_back(Printf("%s %d", Group, Variable ? std::clamp(Variable->GetInt(), 0, 4) : 3));
    }
  }
  Out.push_back("r.ScreenPercentage 100");
  if (In.bImageMode && !In.bPathTracer) {
    Out.push_back("r.MipMapLODBias 0");
    if (In.SavedTsrHistory > 0) Out.push_back(Printf("r.TSR.History.ScreenPercentage %d", In.SavedTsrHistory));
  }
  if (In.bImageMode || In.Preset == 2) Out.push_back("r.Streaming.FullyLoadUsedTextures 0");
  if (In.bImageMode && In.bPathTracer) Out.push_back("r.PathTracing.MaxBounces 32");
  if (In.Preset == 0 && !In.bPathTracer) {
    // Back to the values they have now, which the start list is about to change.
    for (const char* Name : {"r.Lumen.HardwareRayTracing", "r.RayTracing"}) {
      const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
      Out.push_back(Printf("%s %d", Name, Variable ? Variable->GetInt() : 1));
    }
  }
  return Out;
}

bool AddRenderConsoleCommands(const FDunivo2RenderState& S, UMovieGraphConfig* Graph, float ExposureBias,
                              FString& OutError, bool bCapBrightness, int32 Preset, bool bImageMode, bool bPathTracer,
                              bool bFogOff, int32 ScreenPercentage, int32 TsrHistoryPercentage, int32 SavedTsrHistory) {
  if (!Graph) {
    OutError = "Khong tao duoc Movie Graph";
    return false;
  }
  auto* Node = Graph->FindNodeOfClass<UMovieGraphSetStartEndConsoleCommandsNode>();
  if (!Node) {
    Node = Cast<UMovieGraphSetStartEndConsoleCommandsNode>(
        InsertNodeBeforeOutputGlobals(Graph, UMovieGraphSetStartEndConsoleCommandsNode::StaticClass()));
  }
  if (!Node) {
    OutError = "Khong tao duoc Console Commands node";
    return false;
  }
  Node->bOverride_ConsoleCommands = true;
  if (!Node->ConsoleCommands) Node->ConsoleCommands = NewObject<UMovieGraphStartEndConsoleCommands>(Node);
  if (!Node->ConsoleCommands) {
    OutError = "Khong tao duoc Console Commands";
    return false;
  }
  const FDunivo2RenderCommandInputs In{ExposureBias, bCapBrightness,       std::clamp(Preset, 0, 2), bImageMode,
                                       bPathTracer,  bFogOff,              ScreenPercentage,          TsrHistoryPercentage,
                                       SavedTsrHistory};
  Node->ConsoleCommands->StartConsoleCommands = BuildStartConsoleCommands(S, In);
  Node->ConsoleCommands->EndConsoleCommands = BuildEndConsoleCommands(S, In);
  return true;
}

void RestoreViewportSettings(UDunivo2RenderJobs& Jobs, UWorld* World) {
  FDunivo2RenderState& S = Jobs.Render;
  S.bViewportRestoreFrame = true;
  const bool bLowSpec = S.RenderScalabilityLevel == 1;
  RunOnViewport(World, bLowSpec ? "r.ScreenPercentage 65" : "r.ScreenPercentage 100");
  RunOnViewport(World, bLowSpec ? "t.MaxFPS 30" : "t.MaxFPS 0");
  RunOnViewport(World, "r.MipMapLODBias 0");
  RunOnViewport(World, "r.Streaming.FullyLoadUsedTextures 0");
  RunOnViewport(World, "r.Fog 1");
  if (S.SavedTsrHistoryPercentage > 0) {
    RunOnViewport(World, Printf("r.TSR.History.ScreenPercentage %d", S.SavedTsrHistoryPercentage));
  }
  // The frame loop collects garbage at the end of every frame.
  S.ViewportRestoreWorld = World;
  if (World) {
    World->GetTimerManager().SetTimerForNextTick(
        WhileJobsLive(Jobs, [](UDunivo2RenderJobs& J) { J.Render.bViewportRestoreFrame = false; }));
  } else {
    // No world to tick: nothing keeps the busy test true.
    S.bViewportRestoreFrame = false;
  }
}
int32 PrepareTsrHistory(FDunivo2RenderState& S, const FDunivo2RenderPlan& Plan, int32 Width, int32 Height) {
  int32 TileSize = std::max(Width, Height) * Plan.ScreenPercentage / 100;
  if (Plan.TileCount >= 2) TileSize = TileSize / Plan.TileCount * 110 / 100;
  S.TileRenderSize = TileSize;
  const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable("r.TSR.History.ScreenPercentage");
  S.SavedTsrHistoryPercentage = Variable ? std::clamp(Variable->GetInt(), 50, 200) : 100;
  return (S.TileRenderSize > 5120 || S.RenderScalabilityLevel == 1) ? 100 : 200;
}
}  // namespace Dunivo2Render
