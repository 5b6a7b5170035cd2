// The surface mask after a still: the second job, its graph, the colour switch around it,
// the legend beside the mask, and the materials put back on every way out.
#include "Dunivo2/render/Dunivo2SurfaceMask.h"
#include "Dunivo2RenderJobTestSupport.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/movie/MovieGraphNodes.h"

namespace {
using namespace Dunivo2Render;

// Runs stills that also ask for a surface mask and follows the mask job in State() from Phase 0,
// while the beauty image renders, to Phase 1, while the mask renders. The ID colours replace
// materials in the live world, so the tests take a snapshot before the start and compare it after
// success, a failed job or a colour switch by hand. A level change cancels the job, and there the
// cleared state is checked instead. Two further tests look at the mask graph and at the refusals
// of the phase start without following a whole mask render.
class FDunivo2SurfaceMaskTest : public FDunivo2RenderJobTest {
 protected:
  // Asks for a 120 by 80 still with the mask flag set. Both paths are filled by the start itself,
  // before either file exists, so a path alone says nothing about the outcome.
  bool StartStill(const char* Name, FString& Beauty, FString& Mask) {
    FString MaterialId;
    return UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
        Panel, nullptr, 120, 80, Folder.string(), Name, 1, 1, 0, false, false, true, 0, 0.f, false, true, Beauty,
        MaterialId, Mask);
  }
  // The job object is freed when the run ends, so the pointer is tested before the phase. False
  // can therefore mean still on the beauty image or already over.
  static bool InMaskPhase() { return State().SurfaceMaskJob && State().SurfaceMaskJob->Phase == 1; }
  static int32 ConsoleInt(const char* Name) { return IConsoleManager::Get().FindConsoleVariable(Name)->GetInt(); }
};

TEST_F(FDunivo2SurfaceMaskTest, AStillWithMaskWritesMaskAndLegendBesideItAndPutsEveryMaterialBack) {
  const FMaterialSnapshot Before = Materials();
  ASSERT_FALSE(Before.empty());
  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Bep", Beauty, Mask)) << PanelStatus();
  EXPECT_EQ(Mask, (Folder / "Bep.surface_mask_branch.0000.png").string());
  ASSERT_NE(State().SurfaceMaskJob, nullptr);
  EXPECT_EQ(State().SurfaceMaskJob->Phase, 0);

  ASSERT_TRUE(RunUntil(InMaskPhase));
  EXPECT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr)) << "busy between and during both jobs";
  EXPECT_EQ(State().MaterialIdWorld.Get(), World());
  EXPECT_FALSE(State().MaterialIdOverrides.empty()) << "ID colours on while the mask renders";
  EXPECT_NE(Materials(), Before);
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  EXPECT_EQ(Queue->GetQueue()->GetJobs().back()->JobName, "Bep_SurfaceMask");
  // The progress tick may replace the final text within the frame the job ends in: look right after the end.
  TWeakObjectPtr<UMoviePipelineExecutorBase> MaskExecutor = Queue->GetActiveExecutor();
  ASSERT_TRUE(MaskExecutor.IsValid());
  const FDelegateHandle AfterFinish =
      MaskExecutor->OnExecutorFinished().Add([this](UMoviePipelineExecutorBase*, bool) { RecordStatus(); });
  Step();
  EXPECT_EQ(ConsoleInt("r.DefaultFeature.AutoExposure.Method"), 0) << "the mask job's start list ran";

  ASSERT_TRUE(RunUntilIdle());
  if (MaskExecutor.IsValid()) MaskExecutor->OnExecutorFinished().Remove(AfterFinish);
  const FString Final = "Render xong.\nBeauty: " + Beauty + "\nSurface Mask ID: " + Mask;
  EXPECT_TRUE(Saw(Final)) << "the final text reached the panel";
  EXPECT_EQ(PanelStatus(), "Render xong") << "the progress tick after the job shows the finished status";
  EXPECT_EQ(State().FinalStatus.Text, Final);
  EXPECT_FALSE(State().FinalStatus.bFailed);
  EXPECT_EQ(Materials(), Before);
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  EXPECT_FALSE(State().MaterialIdWorld.IsValid());
  EXPECT_FALSE(State().PostLoadMapHook.IsValid());
  EXPECT_FALSE(State().RenderCamera.IsValid());

  FImage BeautyImage, MaskImage;
  ASSERT_TRUE(ReadPng(Beauty, BeautyImage));
  ASSERT_TRUE(ReadPng(Mask, MaskImage));
  EXPECT_EQ(MaskImage.Width, BeautyImage.Width);
  EXPECT_EQ(MaskImage.Height, BeautyImage.Height);
  EXPECT_TRUE(std::filesystem::exists(Folder / "Bep_Legend.txt"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "Bep_Legend.png"));
  EXPECT_GT(ShareOf(MaskImage, LegendColours()), 0.95) << "the mask is drawn in the legend's flat colours";
  EXPECT_LT(ShareOf(BeautyImage, LegendColours()), 0.5) << "the beauty image is lit";
}

TEST_F(FDunivo2SurfaceMaskTest, AFailedMaskJobPutsTheColoursBackAndSaysSo) {
  const FMaterialSnapshot Before = Materials();
  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Tam", Beauty, Mask));
  ASSERT_TRUE(RunUntil(InMaskPhase));
  MoviePipeline::SetMaxRenderSizeOverride(32);  // the mask frame no longer fits the device
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Materials(), Before);
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  EXPECT_EQ(State().SurfaceMaskJob, nullptr);
  EXPECT_TRUE(std::filesystem::exists(Beauty));
  EXPECT_FALSE(std::filesystem::exists(Mask));
  EXPECT_FALSE(std::filesystem::exists(Folder / "Tam_Legend.txt")) << "no legend without a mask";
  EXPECT_TRUE(State().FinalStatus.bFailed);
  EXPECT_EQ(State().FinalStatus.Text.rfind("Render anh loi: ", 0), 0u) << State().FinalStatus.Text;
  EXPECT_NE(State().FinalStatus.Text.find("32"), FString::npos) << State().FinalStatus.Text;
}

TEST_F(FDunivo2SurfaceMaskTest, AFailedBeautyJobEndsWithoutTheMaskPhase) {
  const FMaterialSnapshot Before = Materials();
  MoviePipeline::SetMaxRenderSizeOverride(32);
  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Ngu", Beauty, Mask));
  bool bMaskPhase = false;
  ASSERT_TRUE(RunUntil([&] {
    bMaskPhase = bMaskPhase || InMaskPhase();
    return !Busy();
  }));
  EXPECT_FALSE(bMaskPhase);
  EXPECT_EQ(Materials(), Before);
  EXPECT_EQ(PanelStatus().rfind("Render anh loi: ", 0), 0u) << PanelStatus();
  EXPECT_FALSE(State().FinalStatus.bSet) << "the still itself reports the failed beauty job";
  EXPECT_FALSE(std::filesystem::exists(Mask));
}

TEST_F(FDunivo2SurfaceMaskTest, ALevelLoadDuringTheMaskJobGetsTheColoursAndTheCommandsSwitchThem) {
  // Nothing applied: restoring does nothing.
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.RestoreSurfaceMaskOverrides", World()));
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  const FMaterialSnapshot Before = Materials();
  // Without a Material ID world the command colours the current world.
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.ApplySurfaceMaskOverrides", World()));
  EXPECT_FALSE(State().MaterialIdOverrides.empty());
  IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.RestoreSurfaceMaskOverrides", World());
  EXPECT_EQ(Materials(), Before);

  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Khach", Beauty, Mask));
  ASSERT_TRUE(RunUntil(InMaskPhase));
  ASSERT_TRUE(State().PostLoadMapHook.IsValid());
  RestoreMaterialIdOverrides(State());
  FWorldDelegates::OnPostWorldBeginPlay().Broadcast(World());
  EXPECT_FALSE(State().MaterialIdOverrides.empty()) << "the loaded world is coloured";
  EXPECT_FALSE(State().PostLoadMapHook.IsValid()) << "once";
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(Materials(), Before);
}

TEST_F(FDunivo2SurfaceMaskTest, TheMaskGraphIsAnUnlitFlatBranchWithTheColourSwitch) {
  FString Error;
  // A null graph is refused with a message, so a caller may pass on a failed allocation unchecked.
  EXPECT_FALSE(BuildSurfaceMaskGraph(nullptr, "/tmp", "x", 64, 64, Error));
  EXPECT_EQ(Error, "Khong tao duoc Surface Mask graph");
  auto* Graph = NewObject<UMovieGraphConfig>(GetTransientPackage(), NAME_None, RF_Transient);
  ASSERT_TRUE(BuildSurfaceMaskGraph(Graph, Folder.string(), "Bep", 300, 200, Error)) << Error;
  auto* Pass = Graph->FindNodeOfClass<UMovieGraphDeferredRenderPassNode>();
  ASSERT_NE(Pass, nullptr);
  EXPECT_TRUE(Pass->bOverride_ViewModeIndex);
  EXPECT_EQ(Pass->ViewModeIndex, VMI_Unlit);
  // One sample and no smoothing keep edges hard. A blended edge pixel would have a colour that
  // stands for no legend entry. The tone curve and OCIO are off for a like reason: either could
  // shift the flat colours.
  EXPECT_EQ(Pass->AntiAliasingMethod, AAM_None);
  EXPECT_EQ(Pass->SpatialSampleCount, 1);
  EXPECT_TRUE(Pass->bDisableToneCurve);
  EXPECT_FALSE(Pass->bAllowOCIO);
  // The branch is looked up by pin name, and the same name appears in the mask's file name, so
  // renaming it changes the output path too.
  auto* Layer = Cast<UMovieGraphRenderLayerNode>(Graph->GetOutputNode()->GetUpstreamNode("surface_mask_branch"));
  ASSERT_NE(Layer, nullptr);
  EXPECT_EQ(Layer->LayerName, "Surface_Mask");
  EXPECT_EQ(Graph->GetOutputNode()->GetInputPin("main_branch"), nullptr) << "no beauty branch";
  auto* Global = Graph->FindNodeOfClass<UMovieGraphGlobalOutputSettingNode>();
  EXPECT_EQ(Global->OutputResolution.Resolution, FIntPoint(300, 200));
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphWarmUpSettingNode>()->NumWarmUpFrames, 4);
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphSamplingMethodNode>(), nullptr);
  auto* Console = Graph->FindNodeOfClass<UMovieGraphSetStartEndConsoleCommandsNode>();
  ASSERT_NE(Console, nullptr);
  // The lists are compared whole, so the order counts as well. The colours go on through a console
  // command at the start of the job and come off through its twin at the end.
  const std::vector<FString> Start = {"Dunivo2.ApplySurfaceMaskOverrides", "r.DefaultFeature.AutoExposure.Method 0",
                                      "r.DefaultFeature.AutoExposure.Bias 0"};
  const std::vector<FString> End = {"Dunivo2.RestoreSurfaceMaskOverrides", "r.DefaultFeature.AutoExposure.Method 0",
                                    "r.DefaultFeature.AutoExposure.Bias 0"};
  EXPECT_EQ(Console->ConsoleCommands->StartConsoleCommands, Start);
  EXPECT_EQ(Console->ConsoleCommands->EndConsoleCommands, End);
}

TEST_F(FDunivo2SurfaceMaskTest, TheMaskPhaseIsRefusedWithoutItsPiecesAndLeavesNoColours) {
  FDunivo2SurfaceMaskJob Job;
  Job.World = World();
  FString Error;
  EXPECT_FALSE(StartSurfaceMaskPhase(Jobs(), Job, Error));
  EXPECT_EQ(Error, "Khong tim thay Movie Pipeline cho Surface Mask");

  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Ban", Beauty, Mask));
  Job.Sequence = State().SurfaceMaskJob->Sequence;
  Step();
  EXPECT_FALSE(StartSurfaceMaskPhase(Jobs(), Job, Error)) << "the beauty job still renders";
  EXPECT_EQ(Error, "Movie Pipeline dang render, khong the bat dau Surface Mask");
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  ASSERT_TRUE(RunUntilIdle());
}
}  // namespace

namespace {
TEST_F(FDunivo2SurfaceMaskTest, ALevelChangeDuringTheMaskJobCancelsItAndLeavesNothingBusy) {
  FString Beauty, Mask;
  ASSERT_TRUE(StartStill("Huy", Beauty, Mask));
  ASSERT_TRUE(RunUntil(InMaskPhase));
  GEngine->LoadMap("/Game/LevelMap/LV_TestBox");
  EXPECT_EQ(State().SurfaceMaskJob, nullptr);
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  EXPECT_FALSE(State().PostLoadMapHook.IsValid());
  EXPECT_TRUE(State().FinalStatus.bFailed) << "the mask was not written";
  for (int32 I = 0; I < 3; ++I) Step();
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(std::filesystem::exists(Mask));
}
// A furnished room at the sizes the render panel offers: every mask pixel is one legend colour.
class FDunivo2SurfaceMaskRoomTest : public FDunivo2SurfaceMaskTest {
 protected:
  FString Level() const override { return "/Game/LevelMap/LV_PhongKhach"; }
};

TEST_F(FDunivo2SurfaceMaskRoomTest, EveryMaskPixelIsALegendColourAtFullHd4KAnd8K) {
  for (const FIntPoint Size : {FIntPoint(1920, 1080), FIntPoint(3840, 2160), FIntPoint(7680, 4320)}) {
    FString Beauty, MaterialId, Mask;
    ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
        Panel, nullptr, Size.X, Size.Y, Folder.string(), "Khach", 1, 1, 0, false, false, true, 0, 0.f, false, true,
        Beauty, MaterialId, Mask))
        << PanelStatus();
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_FALSE(State().FinalStatus.bFailed) << State().FinalStatus.Text;
    FImage Image;
    ASSERT_TRUE(ReadPng(Mask, Image)) << Mask;
    ASSERT_EQ(Image.Width, Size.X);
    const std::set<uint32> Legend = LegendColours();
    std::set<uint32> Off;
    size_t OffPixels = 0;
    for (size_t I = 0; I < Image.BGRA.size(); I += 4) {
      if (Legend.count(Rgb(&Image.BGRA[I]))) continue;
      ++OffPixels;
      Off.insert(Rgb(&Image.BGRA[I]));
    }
    EXPECT_EQ(OffPixels, 0u) << Size.X << "x" << Size.Y << ": " << Off.size() << " colours off the legend, e.g. #"
                             << std::hex << (Off.empty() ? 0u : *Off.begin());
    EXPECT_GE(std::set<uint32>(Legend).size(), 3u);
    std::filesystem::remove(Beauty);
    std::filesystem::remove(Mask);
    Step();
  }
}
}  // namespace
