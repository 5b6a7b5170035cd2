// Render plan, console command lists, graph construction and the status query.
#include <gtest/gtest.h>

#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderGraph.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/movie/MovieGraphNodes.h"

namespace {
using namespace Dunivo2Render;

// Checks how the render plan, the console command lists and the Movie Graph come out for given
// inputs, without rendering an image. The code under test is fed by arguments, by the process-wide
// State() object and by console variables, so each test opens with an FRenderStateScope that
// clears what it shares with the others. SetConsole feeds variables as typed console lines; a
// refused line fails the test, but the assertion leaves only SetConsole and the caller goes on.
// The graph tests build in a transient config and then walk upstream from the output node, so they
// meet the last node of a chain first.
void SetConsole(const FString& Line) { ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(Line, nullptr)) << Line; }

// A render state of the test's own; the tile count goes back to 1 after the test.
struct FRenderStateScope {
  FDunivo2RenderState S;
  ~FRenderStateScope() { SetConsole("Dunivo2.Render.TileCount 1"); }
};

// Compares whole lines, so "r.ScreenPercentage 100" is not found in
// "r.TSR.History.ScreenPercentage 100".
bool Contains(const std::vector<FString>& Lines, const FString& Line) {
  return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

TEST(Dunivo2RenderPlanTest, PresetSizeAndPathTracerChooseThePercentage) {
  FRenderStateScope Scope;
  struct FCase {
    int32 Preset, Width, Height;
    bool bPathTracer;
    int32 Level;
    FDunivo2RenderPlan Expected;
  } Cases[] = {
      {2, 3840, 2160, false, -1, {1, 160}},  // 2 x 3840 > 5120, one tile: 614400 / 3840
      {2, 1920, 1080, false, -1, {1, 200}},  // small enough for 200 %
      {2, 8192, 8192, false, -1, {1, 100}},
      {1, 1920, 1080, false, -1, {1, 150}},  // 614400 / 1920 = 320, capped at 150
      {1, 7680, 4320, false, -1, {1, 100}},
      {0, 7680, 4320, false, -1, {1, 100}},
      {5, 1920, 1080, false, -1, {1, 200}},  // preset clamped to high
      {1, 2048, 2048, true, -1, {1, 200}},   // path tracer: 409600 / 2048
      {0, 2048, 2048, true, -1, {1, 100}},
      {1, 1000, 1000, false, 1, {1, 130}},   // low-spec level
      {0, 1000, 1000, false, 1, {1, 100}},
      {2, 0, 0, false, -1, {1, 200}},        // side at least 1
  };
  for (const FCase& C : Cases) {
    Scope.S.RenderScalabilityLevel = C.Level;
    EXPECT_EQ(ComputeRenderPlan(Scope.S, C.Preset, C.Width, C.Height, C.bPathTracer), C.Expected)
        << C.Preset << " " << C.Width << "x" << C.Height << " PT " << C.bPathTracer << " L " << C.Level;
  }
}

TEST(Dunivo2RenderPlanTest, TileCountComesFromTheBoundConsoleVariable) {
  FRenderStateScope Scope;
  SetConsole("Dunivo2.Render.TileCount 2");
  EXPECT_EQ(ComputeRenderPlan(Scope.S, 2, 7680, 4320, false), (FDunivo2RenderPlan{2, 100}));  // 200 and 150 too big
  SetConsole("Dunivo2.Render.TileCount 4");
  EXPECT_EQ(ComputeRenderPlan(Scope.S, 2, 7680, 4320, false), (FDunivo2RenderPlan{4, 200}));
  SetConsole("Dunivo2.Render.TileCount 9");
  EXPECT_EQ(ComputeRenderPlan(Scope.S, 2, 7680, 4320, false).TileCount, 4);
  for (const char* Line : {"Dunivo2.Render.TileCount 0", "Dunivo2.Render.TileCount -3"}) {
    SetConsole(Line);
    EXPECT_EQ(ComputeRenderPlan(Scope.S, 2, 7680, 4320, false), (FDunivo2RenderPlan{1, 100})) << Line;
  }
  SetConsole("Dunivo2.Render.TileCount 4");
  EXPECT_EQ(ComputeRenderPlan(Scope.S, 1, 7680, 4320, false).TileCount, 1) << "only the high preset tiles";
  EXPECT_EQ(ComputeRenderPlan(Scope.S, 2, 2560, 1440, false).TileCount, 1) << "2 x 2560 fits in one image";

  const FDunivo2RenderPlan Plan{3, 150};
  EXPECT_EQ(Plan.Pack(), (uint64(3) << 32) | 150u);
  EXPECT_EQ(FDunivo2RenderPlan::Unpack(Plan.Pack()), Plan);
}

TEST(Dunivo2RenderPlanTest, StartAndEndListsFollowTheirConditions) {
  FRenderStateScope Scope;
  FDunivo2RenderCommandInputs Still;
  Still.ExposureBias = 1.5f;
  Still.Preset = 2;
  Still.bFogOff = true;
  Still.ScreenPercentage = 160;
  Still.TsrHistoryPercentage = 200;
  Still.SavedTsrHistory = 100;
  EXPECT_EQ(BuildStartConsoleCommands(Scope.S, Still),
            (std::vector<FString>{"r.DefaultFeature.AutoExposure.ApplyPhysicalCameraExposure 0",
                                  "r.DefaultFeature.AutoExposure.Method 2", "r.DefaultFeature.AutoExposure.Bias 1.50",
                                  "r.Fog 0", "r.ScreenPercentage 160", "t.MaxFPS 0", "r.TSR.History.ScreenPercentage 200",
                                  "r.MipMapLODBias -0.75", "r.MaxAnisotropy 16",
                                  "r.Lumen.Reflections.DownsampleFactor 1", "r.Streaming.FullyLoadUsedTextures 1"}));
  EXPECT_EQ(BuildEndConsoleCommands(Scope.S, Still),
            (std::vector<FString>{"r.DefaultFeature.AutoExposure.ApplyPhysicalCameraExposure 1",
                                  "r.DefaultFeature.AutoExposure.Method 0", "r.DefaultFeature.AutoExposure.Bias 0",
                                  "r.DefaultFeature.AutoExposure.MaxBrightness 8.0", "r.Fog 1", "r.ScreenPercentage 100",
                                  "r.MipMapLODBias 0", "r.TSR.History.ScreenPercentage 100",
                                  "r.Streaming.FullyLoadUsedTextures 0"}));

  // Low-spec and fast: 100 %, and anisotropy, Lumen reflections and streaming are left alone.
  Scope.S.RenderScalabilityLevel = 1;
  FDunivo2RenderCommandInputs Fast;
  Fast.Preset = 0;
  Fast.ScreenPercentage = 50;  // clamped to 100
  const std::vector<FString> Start = BuildStartConsoleCommands(Scope.S, Fast);
  EXPECT_TRUE(Contains(Start, "r.ScreenPercentage 100"));
  EXPECT_TRUE(Contains(Start, "sg.ShadowQuality 1"));
  EXPECT_TRUE(Contains(Start, "sg.FoliageQuality 1"));
  for (const char* Absent : {"r.MaxAnisotropy 16", "r.Lumen.Reflections.DownsampleFactor 1",
                             "r.Streaming.FullyLoadUsedTextures 1", "r.Fog 0"}) {
    EXPECT_FALSE(Contains(Start, Absent)) << Absent;
  }
  EXPECT_EQ(std::vector<FString>(Start.end() - 2, Start.end()),
            (std::vector<FString>{"r.Lumen.HardwareRayTracing 0", "r.RayTracing 0"}));

  // The fast preset leaves ray tracing alone under the path tracer, and puts back the values it found.
  Scope.S.RenderScalabilityLevel = -1;
  struct FRayTracingCase {
    bool bPathTracer;
    const char* Before;
    std::vector<FString> StartTail, EndTail;
  } RayTracingCases[] = {
      {false, "1", {"r.Lumen.HardwareRayTracing 0", "r.RayTracing 0"}, {"r.Lumen.HardwareRayTracing 1", "r.RayTracing 1"}},
      {false, "0", {"r.Lumen.HardwareRayTracing 0", "r.RayTracing 0"}, {"r.Lumen.HardwareRayTracing 0", "r.RayTracing 0"}},
      {true, "1", {}, {}},
  };
  for (const FRayTracingCase& C : RayTracingCases) {
    SetConsole(FString("r.Lumen.HardwareRayTracing ") + C.Before);
    SetConsole(FString("r.RayTracing ") + C.Before);
    FDunivo2RenderCommandInputs In;
    In.Preset = 0;
    In.bPathTracer = C.bPathTracer;
    const std::vector<FString> StartList = BuildStartConsoleCommands(Scope.S, In);
    const std::vector<FString> EndList = BuildEndConsoleCommands(Scope.S, In);
    for (const auto& [List, Tail] : {std::pair{StartList, C.StartTail}, std::pair{EndList, C.EndTail}}) {
      const bool bAny = Contains(List, "r.RayTracing 0") || Contains(List, "r.RayTracing 1");
      if (Tail.empty()) {
        EXPECT_FALSE(bAny) << "path tracer " << C.bPathTracer;
      } else {
        EXPECT_EQ(std::vector<FString>(List.end() - 2, List.end()), Tail) << "before " << C.Before;
      }
    }
  }
  SetConsole("r.Lumen.HardwareRayTracing 1");
  SetConsole("r.RayTracing 1");

  // Scalability groups: the level at the start, the values found now at the end; shadows capped for huge tiles.
  Scope.S.RenderScalabilityLevel = 4;
  Scope.S.TileRenderSize = 6000;
  SetConsole("sg.ReflectionQuality 2");
  FDunivo2RenderCommandInputs Video;
  Video.bImageMode = false;
  const std::vector<FString> VideoStart = BuildStartConsoleCommands(Scope.S, Video);
  EXPECT_TRUE(Contains(VideoStart, "sg.ShadowQuality 3"));
  EXPECT_TRUE(Contains(VideoStart, "sg.ReflectionQuality 4"));
  EXPECT_FALSE(Contains(VideoStart, "r.MipMapLODBias -0.75"));
  EXPECT_TRUE(Contains(BuildEndConsoleCommands(Scope.S, Video), "sg.ReflectionQuality 2"));
  SetConsole("sg.ReflectionQuality 3");
}

TEST(Dunivo2RenderGraphTest, MainBranchAndGlobalsChainHaveTheirShapeAndSettings) {
  FRenderStateScope Scope;
  SetConsole("r.RayTracing 0");
  auto* Graph = NewObject<UMovieGraphConfig>(GetTransientPackage(), NAME_None, RF_Transient);
  FString Error;
  ASSERT_TRUE(BuildMainRenderBranch(Graph, "/tmp/out", "Shot", 1920, 1080, 16, 64, 40, true, false, Error, true, 4, 3))
      << Error;
  EXPECT_EQ(Graph->GetOutputMemberNames(), std::vector<FString>{"main_branch"});
  ASSERT_NE(Graph->GetInputNode()->GetOutputPin("main_branch"), nullptr);

  auto* Layer = Cast<UMovieGraphRenderLayerNode>(Graph->GetOutputNode()->GetUpstreamNode("main_branch"));
  ASSERT_NE(Layer, nullptr);
  EXPECT_EQ(Layer->LayerName, "Dunivo2_Image");
  auto* Pass = Cast<UMovieGraphDeferredRenderPassNode>(Layer->GetUpstreamNode());
  ASSERT_NE(Pass, nullptr) << "path tracer requested without r.RayTracing gives the deferred pass";
  EXPECT_EQ(Pass->GetUpstreamNode(), Graph->GetInputNode());
  EXPECT_EQ(Pass->SpatialSampleCount, 16) << "the jittered samples are the anti-aliasing, TSR or not";
  EXPECT_EQ(Pass->AntiAliasingMethod, AAM_TSR);
  EXPECT_FALSE(Pass->bAllowOCIO);
  EXPECT_TRUE(Pass->bEnableHighResolutionTiling);
  EXPECT_EQ(Pass->TileCount, 3);
  EXPECT_FLOAT_EQ(Pass->OverlapPercentage, 10.f);

  auto* Png = Cast<UMovieGraphImageSequenceOutputNode_PNG>(Graph->GetOutputNode()->GetUpstreamNode("Globals"));
  ASSERT_NE(Png, nullptr);
  EXPECT_EQ(Png->FileNameFormat, "Shot.{branch_name}.{frame_number}");
  auto* Sampling = Cast<UMovieGraphSamplingMethodNode>(Png->GetUpstreamNode());
  ASSERT_NE(Sampling, nullptr);
  EXPECT_EQ(Sampling->TemporalSampleCount, 8);
  auto* WarmUp = Cast<UMovieGraphWarmUpSettingNode>(Sampling->GetUpstreamNode());
  ASSERT_NE(WarmUp, nullptr);
  EXPECT_EQ(WarmUp->NumWarmUpFrames, 40);
  auto* Global = Cast<UMovieGraphGlobalOutputSettingNode>(WarmUp->GetUpstreamNode());
  ASSERT_NE(Global, nullptr);
  EXPECT_EQ(Global->GetUpstreamNode("") , Graph->GetInputNode());
  EXPECT_EQ(Global->OutputDirectory, "/tmp/out");
  EXPECT_EQ(Global->OutputResolution.Resolution, FIntPoint(1920, 1080));
  EXPECT_EQ(Global->OutputResolution.ProfileName, "Custom");
  EXPECT_TRUE(Global->bOverride_CustomPlaybackRangeStart && Global->bOverride_CustomPlaybackRangeEnd);
  EXPECT_EQ(Global->CustomPlaybackRangeEnd.Value, 1);

  // Method 0 keeps the spatial samples; a second chain reuses the nodes and leaves one chain.
  ASSERT_TRUE(BuildMainRenderBranch(Graph, "/tmp/b", "Other", 640, 480, 16, 2, 0, false, false, Error, false, 0, 1));
  int32 Pngs = 0;
  for (const auto& Node : Graph->GetNodes()) Pngs += Cast<UMovieGraphImageSequenceOutputNode_PNG>(Node.Get()) != nullptr;
  EXPECT_EQ(Pngs, 1);
  EXPECT_EQ(Graph->GetOutputNode()->GetInputPin("Globals")->GetAllConnectedPins().size(), 1u);
  EXPECT_EQ(Global->OutputDirectory, "/tmp/b");
  EXPECT_FALSE(Global->bOverride_CustomPlaybackRangeStart);
  auto* Second = Cast<UMovieGraphDeferredRenderPassNode>(
      Cast<UMovieGraphNode>(Graph->GetOutputNode()->GetUpstreamNode("main_branch"))->GetUpstreamNode());
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Second->SpatialSampleCount, 16);
  EXPECT_FALSE(Second->bEnableHighResolutionTiling);
}

TEST(Dunivo2RenderGraphTest, BranchesByNameConsoleNodeAndMissingObjectIdNode) {
  FRenderStateScope Scope;
  auto* Graph = NewObject<UMovieGraphConfig>(GetTransientPackage(), NAME_None, RF_Transient);
  for (const char* Branch : {"main_branch", "material_id_branch", "surface_mask_branch"}) {
    EXPECT_TRUE(EnsureGraphBranch(Graph, Branch));
    EXPECT_TRUE(EnsureGraphBranch(Graph, Branch)) << "twice is fine";
    EXPECT_NE(Graph->GetOutputNode()->GetInputPin(Branch), nullptr);
    EXPECT_NE(Graph->GetInputNode()->GetOutputPin(Branch), nullptr);
  }
  EXPECT_EQ(Graph->GetOutputMemberNames(),
            (std::vector<FString>{"main_branch", "material_id_branch", "surface_mask_branch"}));
  EXPECT_FALSE(EnsureGraphBranch(nullptr, "main_branch"));

  FString Error;
  EXPECT_FALSE(BuildMaterialIdBranch(Graph, "Shot", 4, Error));
  EXPECT_EQ(Error, "Khong tao duoc Object ID node");
  EXPECT_FALSE(BuildMainRenderBranch(Graph, "/tmp", "Shot", 64, 64, 1, 1, 0, false, true, Error, true, 4, 1));
  EXPECT_EQ(Error, "Khong tao duoc Object ID node");

  ASSERT_TRUE(BuildGlobalsChain(Graph, "/tmp", "Shot", 64, 64, 0, 1, false, false, Error, true));
  ASSERT_TRUE(AddRenderConsoleCommands(Scope.S, Graph, 0.f, Error, false, 1, true, false, false, 120, 200, 100));
  auto* Console = Cast<UMovieGraphSetStartEndConsoleCommandsNode>(Graph->GetOutputNode()->GetUpstreamNode("Globals"));
  ASSERT_NE(Console, nullptr) << "inserted just before the output's Globals";
  EXPECT_NE(Cast<UMovieGraphImageSequenceOutputNode_PNG>(Console->GetUpstreamNode()), nullptr);
  EXPECT_TRUE(Console->bOverride_ConsoleCommands);
  EXPECT_TRUE(Contains(Console->ConsoleCommands->StartConsoleCommands, "r.ScreenPercentage 120"));
  ASSERT_TRUE(AddRenderConsoleCommands(Scope.S, Graph, 0.f, Error, false, 1, true, false, false, 140, 200, 100));
  EXPECT_EQ(Graph->GetOutputNode()->GetUpstreamNode("Globals"), Console) << "the node is reused";
  EXPECT_TRUE(Contains(Console->ConsoleCommands->StartConsoleCommands, "r.ScreenPercentage 140"));
  EXPECT_FALSE(AddRenderConsoleCommands(Scope.S, nullptr, 0.f, Error, false, 1, true, false, false, 100, 0, 0));
  EXPECT_EQ(Error, "Khong tao duoc Movie Graph");
}

TEST(Dunivo2RenderStatusTest, StatusReadsJobsAndIsEmptyWithoutAQueue) {
  FRenderStateScope Scope;
  bool bRendering = true;
  float Progress = 1.f;
  FString Text = "x";
  GetRenderStatus(Scope.S, bRendering, Progress, Text);
  EXPECT_FALSE(bRendering);
  EXPECT_EQ(Progress, 0.f);
  EXPECT_EQ(Text, "");
  EXPECT_FALSE(IsRenderRunning(Scope.S));
  Scope.S.PanoramaJob = std::make_unique<FDunivo2Panorama360Job>();
  EXPECT_TRUE(IsRenderRunning(Scope.S));
  GetRenderStatus(Scope.S, bRendering, Progress, Text);
  EXPECT_EQ(Text, "") << "without the queue subsystem the outputs stay empty";
  EXPECT_TRUE(IsConsoleVariableOn("Dunivo2.Render.TileCount"));
  EXPECT_FALSE(IsConsoleVariableOn("Dunivo2.NoSuchVariable"));
}
}  // namespace
