// The render queue: graph edges and members, and jobs rendered frame by frame into files.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/core/console/AutoConsole.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineGraphExecutor.h"
#include "engine/movie/MovieScene.h"
#include "engine/render/RenderContext.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace {
// The application registers the renderer's variables; this suite stands in for it.
TAutoConsoleVariable<int32> CVarFog("r.Fog", 1, "Height fog.");
// The default equals the value set by the end commands in MakeGraph, so a finished job leaves the
// variable as it was.
TAutoConsoleVariable<float> CVarScreenPercentage("r.ScreenPercentage", 100.f, "Scene resolution in percent.");

TEST(MovieGraphConfigTest, EdgesNeedBothPinsAndAnInputTakesOneEdge) {
  auto* Graph = NewObject<UMovieGraphConfig>(GetTransientPackage(), NAME_None, RF_Transient);
  auto* A = Graph->CreateNodeByClass<UMovieGraphWarmUpSettingNode>();
  auto* B = Graph->CreateNodeByClass<UMovieGraphSamplingMethodNode>();
  ASSERT_TRUE(A && B);
  // The graph already has its output node, which GetOutputNode returns, so a second one is
  // refused.
  EXPECT_EQ(Graph->CreateNodeByClass(UMovieGraphOutputNode::StaticClass()), nullptr);
  EXPECT_EQ(Graph->CreateNodeByClass(UMovieGraphImageSequenceOutputNode::StaticClass()), nullptr);  // abstract
  // Three refusals: a pin name that A does not have, a branch pin that does not exist until an
  // output member bears that name, and an edge from a node to itself.
  EXPECT_FALSE(Graph->AddLabeledEdge(A, "Missing", B, NAME_None));
  EXPECT_FALSE(Graph->AddLabeledEdge(B, NAME_None, Graph->GetOutputNode(), "main_branch"));
  EXPECT_FALSE(Graph->AddLabeledEdge(A, NAME_None, A, NAME_None));

  EXPECT_TRUE(Graph->AddLabeledEdge(Graph->GetInputNode(), "Globals", A, NAME_None));
  EXPECT_TRUE(Graph->AddLabeledEdge(A, NAME_None, Graph->GetOutputNode(), "Globals"));
  EXPECT_TRUE(Graph->AddLabeledEdge(B, NAME_None, Graph->GetOutputNode(), "Globals"));  // replaces A's edge
  UMovieGraphPin* Globals = Graph->GetOutputNode()->GetInputPin("Globals");
  ASSERT_EQ(Globals->GetAllConnectedPins().size(), 1u);
  EXPECT_EQ(Globals->GetFirstConnectedPin()->GetNode(), B);
  // Replacing an edge has to clear both ends, or A would still believe it is connected.
  EXPECT_TRUE(A->GetOutputPin(NAME_None)->GetAllConnectedPins().empty());

  EXPECT_TRUE(Graph->RemoveInboundEdges(Graph->GetOutputNode(), "Globals"));
  EXPECT_FALSE(Globals->IsConnected());
  // Removed from the input side and checked from A's side, since an edge is recorded at both pins.
  EXPECT_TRUE(Graph->RemoveAllOutboundEdges(Graph->GetInputNode()));
  EXPECT_FALSE(A->GetInputPin(NAME_None)->IsConnected());
}

TEST(MovieGraphConfigTest, BranchMembersAreNamedOncePerSide) {
  auto* Graph = NewObject<UMovieGraphConfig>(GetTransientPackage(), NAME_None, RF_Transient);
  UMovieGraphOutput* Out = Graph->AddOutput();
  EXPECT_TRUE(Out->SetMemberName("main_branch"));
  // Naming the member is what creates the pin on the output node.
  EXPECT_NE(Graph->GetOutputNode()->GetInputPin("main_branch"), nullptr);
  EXPECT_FALSE(Graph->AddOutput()->SetMemberName("main_branch"));
  // Globals is already a pin of the output node, so no member may take the name.
  EXPECT_FALSE(Graph->AddOutput()->SetMemberName("Globals"));
  EXPECT_TRUE(Graph->AddInput()->SetMemberName("main_branch"));  // the other side may share it
  // Three outputs were added, but the two whose names were refused do not appear, and neither does
  // the built-in Globals.
  EXPECT_EQ(Graph->GetOutputMemberNames(), std::vector<FString>{"main_branch"});
}

// Gives each test a running engine with a test level, an output folder and a sequence whose single
// camera cut looks into the room. The tests then build a graph, attach it to a job and drive
// frames by hand.
struct FMoviePipelineJobTest : ::testing::Test {
  // Released with the fixture object, after TearDown, so engine time stays driven until the engine
  // has shut down.
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  std::filesystem::path Folder;
  ULevelSequence* Sequence = nullptr;

  void SetUp() override {
    FString Error;
    // A machine that cannot provide a context skips these tests and does not fail them.
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    UEngine::Init("/Game/LevelMap/LV_TestBox");
    Folder = std::filesystem::temp_directory_path() / ("d2_movie_" + std::to_string(::getpid()));
    // Files left by an earlier process with the same id would upset the checks for whether a frame
    // was written.
    std::filesystem::remove_all(Folder);
    Sequence = NewObject<ULevelSequence>(GetTransientPackage(), NAME_None, RF_Transient);
    auto* Camera = World()->SpawnActor<ACineCameraActor>(FVector(200, 20, 140), FRotator(0, 90, 0));
    // The cut refers to the camera by this Guid and not by pointer, so the possessable is added
    // first and then bound to the spawned actor.
    const FGuid Guid = Sequence->GetMovieScene()->AddPossessable("Camera", ACineCameraActor::StaticClass());
    Sequence->BindPossessableObject(Guid, *Camera, World());
    Sequence->GetMovieScene()->AddCameraCutTrack()->AddNewCameraCut({Guid});
  }
  void TearDown() override {
    // The limit applies to the whole process, so a test that lowers it would otherwise affect the
    // next one.
    MoviePipeline::SetMaxRenderSizeOverride(0);
    UEngine::Shutdown();
    // Runs after the shutdown, when the engine no longer holds on to the world's objects.
    CollectGarbage();
    std::filesystem::remove_all(Folder);
  }
  UWorld* World() const { return GEngine->GetCurrentWorld(); }

  // input main_branch -> deferred -> layer -> output; Globals -> output settings -> commands -> PNG.
  UMovieGraphConfig* MakeGraph(UObject* Outer, int32 W, int32 H) {
    auto* Graph = NewObject<UMovieGraphConfig>(Outer, NAME_None, RF_Transient);
    // The branch must be named on both sides first, because the edges below look up the pins by
    // that name.
    Graph->AddInput()->SetMemberName("main_branch");
    Graph->AddOutput()->SetMemberName("main_branch");
    auto* Pass = Graph->CreateNodeByClass<UMovieGraphDeferredRenderPassNode>();
    auto* Layer = Graph->CreateNodeByClass<UMovieGraphRenderLayerNode>();
    Layer->LayerName = "Beauty";
    EXPECT_TRUE(Graph->AddLabeledEdge(Graph->GetInputNode(), "main_branch", Pass, NAME_None));
    EXPECT_TRUE(Graph->AddLabeledEdge(Pass, NAME_None, Layer, NAME_None));
    EXPECT_TRUE(Graph->AddLabeledEdge(Layer, NAME_None, Graph->GetOutputNode(), "main_branch"));
    auto* Global = Graph->CreateNodeByClass<UMovieGraphGlobalOutputSettingNode>();
    Global->bOverride_OutputDirectory = Global->bOverride_OutputResolution = true;
    Global->OutputDirectory = Folder.string();
    Global->OutputResolution.Resolution = {W, H};
    auto* Console = Graph->CreateNodeByClass<UMovieGraphSetStartEndConsoleCommandsNode>();
    Console->bOverride_ConsoleCommands = true;
    // The commands live in an object of their own, with the node as its outer.
    Console->ConsoleCommands = NewObject<UMovieGraphStartEndConsoleCommands>(Console);
    // Each start command has a counterpart among the end commands. Reading the variables after a
    // job therefore shows whether the end commands ran, also when the job failed.
    Console->ConsoleCommands->StartConsoleCommands = {"r.Fog 0", "r.ScreenPercentage 150"};
    Console->ConsoleCommands->EndConsoleCommands = {"r.Fog 1", "r.ScreenPercentage 100"};
    auto* Png = Graph->CreateNodeByClass<UMovieGraphImageSequenceOutputNode_PNG>();
    Png->bOverride_FileNameFormat = true;
    // With the branch main_branch and frame 0 this gives Shot.main_branch.0000.png. The layer name
    // Beauty does not appear in it.
    Png->FileNameFormat = "Shot.{branch_name}.{frame_number}";
    EXPECT_TRUE(Graph->AddLabeledEdge(Graph->GetInputNode(), "Globals", Global, NAME_None));
    EXPECT_TRUE(Graph->AddLabeledEdge(Global, NAME_None, Console, NAME_None));
    EXPECT_TRUE(Graph->AddLabeledEdge(Console, NAME_None, Png, NAME_None));
    EXPECT_TRUE(Graph->AddLabeledEdge(Png, NAME_None, Graph->GetOutputNode(), "Globals"));
    return Graph;
  }

  // Runs frames until the executor stops; returns its success.
  bool RenderToEnd(UMoviePipelineExecutorJob* Job, int32& OutFrames) {
    auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
    EXPECT_TRUE(Queue->RenderJob(Job));
    UMoviePipelineExecutorBase* Executor = Queue->GetActiveExecutor();
    bool bFinished = false, bSuccess = false;
    // Subscribes after RenderJob has returned, so this helper suits jobs that end during a later
    // frame. A job that ends inside RenderJob would be missed and the loop would run to its limit.
    Executor->OnExecutorFinished().Add([&](UMoviePipelineExecutorBase*, bool bOk) {
      bFinished = true;
      bSuccess = bOk;
    });
    EXPECT_FALSE(Queue->RenderJob(Job)) << "one job at a time";
    // The limit of 600 frames keeps a job that never finishes from hanging the test. OutFrames
    // tells the caller how many frames were run.
    for (OutFrames = 0; !bFinished && OutFrames < 600; ++OutFrames) {
      GEngine->RunFrame(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the pool writes in real time
    }
    EXPECT_FALSE(Executor->IsRendering());
    return bSuccess;
  }
};

TEST_F(FMoviePipelineJobTest, RendersTheCutCameraIntoAPngAcrossTicksAndPutsConsoleBack) {
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  ASSERT_NE(Queue, nullptr);
  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  ASSERT_NE(Job, nullptr);
  // Names the level that is running now. A job for another level does not render, as the last test
  // shows.
  Job->Map = World()->GetPathName();
  Job->SetGraphPreset(MakeGraph(Job, 160, 90));
  // Looked up once and read both during and after the job to see the start and end commands take
  // effect.
  IConsoleVariable* Fog = IConsoleManager::Get().FindConsoleVariable("r.Fog");
  ASSERT_TRUE(Queue->RenderJob(Job));
  EXPECT_TRUE(Queue->GetActiveExecutor()->IsRendering());
  EXPECT_EQ(Fog->GetInt(), 0) << "start commands run when the job starts";
  EXPECT_FALSE(std::filesystem::exists(Folder / "Shot.main_branch.0000.png")) << "nothing is drawn inside RenderJob";
  bool bSuccess = false;
  Queue->GetActiveExecutor()->OnExecutorFinished().Add([&](UMoviePipelineExecutorBase*, bool bOk) { bSuccess = bOk; });
  // Waits on IsRendering here, with the callback recording just the result. The pause gives the
  // writing of the file real time, which the driven clock does not provide.
  for (int32 I = 0; I < 600 && Queue->GetActiveExecutor()->IsRendering(); ++I) {
    GEngine->RunFrame(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(bSuccess) << Queue->GetActiveExecutor()->GetErrorMessage();
  EXPECT_FLOAT_EQ(Queue->GetActiveExecutor()->GetStatusProgress(), 1.f);
  EXPECT_EQ(Fog->GetInt(), 1);
  EXPECT_FLOAT_EQ(IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage")->GetFloat(), 100.f);

  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, (Folder / "Shot.main_branch.0000.png").string()));
  FImage Image;
  ASSERT_TRUE(FImageCodecs::DecodePNG(Bytes.data(), Bytes.size(), Image));
  // The frame has the requested size although the start commands set the screen percentage to 150:
  // the percentage changes the size of the scene rendering, not of the output.
  EXPECT_EQ(Image.Width, 160);
  EXPECT_EQ(Image.Height, 90);
  int32 Lit = 0, MinLuma = 255, MaxLuma = 0;
  // Four bytes per pixel. The plain average of blue, green and red serves as brightness, and alpha
  // is skipped. Bytes 30, 60 and 90 give 60, which counts as lit because it is above 8.
  for (size_t I = 0; I < Image.BGRA.size(); I += 4) {
    const int32 Luma = (Image.BGRA[I] + Image.BGRA[I + 1] + Image.BGRA[I + 2]) / 3;
    Lit += Luma > 8;
    MinLuma = std::min(MinLuma, Luma);
    MaxLuma = std::max(MaxLuma, Luma);
  }
  // More than 7200 of the 14400 pixels must be lit, so a black or mostly black frame fails.
  EXPECT_GT(Lit, 160 * 90 / 2) << "the lit room fills the frame";
  // A frame filled with one bright colour would pass the check above but has a difference of 0
  // here.
  EXPECT_GT(MaxLuma - MinLuma, 10) << "walls, floor and light differ";
}

TEST_F(FMoviePipelineJobTest, ASizeBeyondTheDeviceLimitFailsAndStillRunsTheEndCommands) {
  // Stands in for the limit of the graphics device, so the outcome does not depend on the machine.
  MoviePipeline::SetMaxRenderSizeOverride(128);
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  Job->SetGraphPreset(MakeGraph(Job, 100, 64));  // 150 % of 100 is 150 > 128
  int32 Frames = 0;
  EXPECT_FALSE(RenderToEnd(Job, Frames));
  // The message has to name the limit that was exceeded.
  EXPECT_NE(Queue->GetActiveExecutor()->GetErrorMessage().find("128"), FString::npos)
      << Queue->GetActiveExecutor()->GetErrorMessage();
  // The start commands set this to 0, so 1 shows that a failed job still cleans up after itself.
  EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.Fog")->GetInt(), 1);
  EXPECT_FALSE(std::filesystem::exists(Folder / "Shot.main_branch.0000.png"));
}

TEST_F(FMoviePipelineJobTest, ATiledPassLowersItsPercentageToFitTheDevice) {
  MoviePipeline::SetMaxRenderSizeOverride(128);
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  UMovieGraphConfig* Graph = MakeGraph(Job, 100, 64);
  auto* Pass = Graph->FindNodeOfClass<UMovieGraphDeferredRenderPassNode>();
  // Size, percentage and limit are those of the test above. Tiling is the one difference, and it
  // turns the failure into a finished file.
  Pass->bOverride_bEnableHighResolutionTiling = Pass->bEnableHighResolutionTiling = true;
  Pass->bOverride_TileCount = true;
  Pass->TileCount = 2;
  Job->SetGraphPreset(Graph);
  int32 Frames = 0;
  EXPECT_TRUE(RenderToEnd(Job, Frames)) << Queue->GetActiveExecutor()->GetErrorMessage();
  EXPECT_TRUE(std::filesystem::exists(Folder / "Shot.main_branch.0000.png"));

  // Set between the two jobs, so the same graph now meets a lower limit. Lowering the percentage
  // cannot help, because the output is 100 pixels wide.
  MoviePipeline::SetMaxRenderSizeOverride(64);  // the output itself is too big: no way round it
  UMoviePipelineExecutorJob* Big = Queue->AllocateJob(Sequence);
  Big->SetGraphPreset(Graph);
  EXPECT_FALSE(RenderToEnd(Big, Frames));
}

TEST_F(FMoviePipelineJobTest, EverySampleIsDrawnAndWarmUpRendersUntilTheExposureSettles) {
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  struct FCase {
    int32 Spatial, Temporal, WarmUp;
    bool bFixedExposure;
    int64 MinDraws, MaxDraws;
  } Cases[] = {
      {1, 1, 0, false, 1, 1},
      {8, 1, 0, false, 8, 8},
      {8, 2, 0, false, 16, 16},
      {4, 1, 32, false, 4 + 1, 4 + 2},  // the same frame again once the exposure stays
      {4, 1, 32, true, 4 + 1, 4 + 1},   // a fixed exposure has nothing to settle
  };
  ACineCameraActor* Camera = *TActorIterator<ACineCameraActor>(World());
  ASSERT_NE(Camera, nullptr);
  for (const FCase& C : Cases) {
    FPostProcessSettings& PP = Camera->GetCineCameraComponent()->PostProcessSettings;
    PP.bOverride_AutoExposureMethod = C.bFixedExposure;
    PP.AutoExposureMethod = 2;
    UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
    UMovieGraphConfig* Graph = MakeGraph(Job, 96, 64);
    auto* Pass = Graph->FindNodeOfClass<UMovieGraphDeferredRenderPassNode>();
    Pass->bOverride_SpatialSampleCount = true;
    Pass->SpatialSampleCount = C.Spatial;
    auto* WarmUp = Graph->CreateNodeByClass<UMovieGraphWarmUpSettingNode>();
    WarmUp->bOverride_NumWarmUpFrames = true;
    WarmUp->NumWarmUpFrames = C.WarmUp;
    auto* Sampling = Graph->CreateNodeByClass<UMovieGraphSamplingMethodNode>();
    Sampling->bOverride_TemporalSampleCount = true;
    Sampling->TemporalSampleCount = C.Temporal;
    // Globals -> output settings -> warm-up -> sampling -> commands -> PNG.
    auto* Global = Graph->FindNodeOfClass<UMovieGraphGlobalOutputSettingNode>();
    auto* Console = Graph->FindNodeOfClass<UMovieGraphSetStartEndConsoleCommandsNode>();
    ASSERT_TRUE(Graph->AddLabeledEdge(Global, NAME_None, WarmUp, NAME_None));
    ASSERT_TRUE(Graph->AddLabeledEdge(WarmUp, NAME_None, Sampling, NAME_None));
    ASSERT_TRUE(Graph->AddLabeledEdge(Sampling, NAME_None, Console, NAME_None));
    Job->SetGraphPreset(Graph);
    int32 Frames = 0;
    ASSERT_TRUE(RenderToEnd(Job, Frames)) << Queue->GetActiveExecutor()->GetErrorMessage();
    const auto* Executor = Cast<UMoviePipelineGraphExecutor>(Queue->GetActiveExecutor());
    ASSERT_NE(Executor, nullptr);
    EXPECT_GE(Executor->GetSceneDrawCount(), C.MinDraws) << C.Spatial << "x" << C.Temporal << " warm-up " << C.WarmUp
                                                         << (C.bFixedExposure ? " fixed" : "");
    EXPECT_LE(Executor->GetSceneDrawCount(), C.MaxDraws) << C.Spatial << "x" << C.Temporal << " warm-up " << C.WarmUp
                                                         << (C.bFixedExposure ? " fixed" : "");
    EXPECT_TRUE(std::filesystem::exists(Folder / "Shot.main_branch.0000.png"));
  }
}

TEST_F(FMoviePipelineJobTest, AGraphWithoutBranchOrJobsWithoutAWorldFailOnTheNextTick) {
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  UMoviePipelineExecutorJob* Job = Queue->AllocateJob(Sequence);
  // A new graph has no main_branch member and no nodes for a pass, so there is nothing to render.
  Job->SetGraphPreset(NewObject<UMovieGraphConfig>(Job, NAME_None, RF_Transient));
  int32 Frames = 0;
  EXPECT_FALSE(RenderToEnd(Job, Frames));
  // The failure must be reported promptly, not by running into the frame limit of RenderToEnd.
  EXPECT_LE(Frames, 2);
  EXPECT_FALSE(Queue->GetActiveExecutor()->GetErrorMessage().empty());

  UMoviePipelineExecutorJob* Elsewhere = Queue->AllocateJob(Sequence);
  // A well-formed path to a level other than the one SetUp opened. The graph itself is complete,
  // so the level is the reason for the failure.
  Elsewhere->Map = "/Game/LevelMap/LV_Other.LV_Other";
  Elsewhere->SetGraphPreset(MakeGraph(Elsewhere, 64, 64));
  // The job is accepted, yet the executor has already stopped when the call returns, with no frame
  // run in between. RenderToEnd is not used here because it would subscribe too late.
  ASSERT_TRUE(Queue->RenderJob(Elsewhere));
  EXPECT_FALSE(Queue->GetActiveExecutor()->IsRendering());
}
}  // namespace
