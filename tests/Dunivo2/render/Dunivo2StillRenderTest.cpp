// The still render end to end, headless: start, progress ticks, PNG, console put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2RenderJobTestSupport.h"
#include "Dunivo2RenderJobsAccess.h"
#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2RenderPlan.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "engine/movie/MovieScene.h"
#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineGraphExecutor.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Widgets.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"
#include "tests/support/ScopedEnv.h"

// Drives the still render through its blueprint entry points in a headless engine and checks what
// shows outside: panel text, the shared render state, console variables and the PNG on disk. The
// pawn and game mode give the player a camera to render from, and the fixture boots the level with
// them. A test asks for a job, steps engine frames by hand until the progress timer stops, then
// looks at what was left behind. The last test renders nothing and plants job objects in State()
// to read the status they produce. State() and the render size limit are shared by the tests, so
// teardown has to reset them.
class ADunivo2RenderTestPawn : public ACharacter {
  D2_CLASS(ADunivo2RenderTestPawn, ACharacter)
 public:
  ADunivo2RenderTestPawn() {
    auto* Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
    Camera->SetupAttachment(GetRootComponent());
  }
};
class ADunivo2RenderTestGameMode : public AGameModeBase {
  D2_CLASS(ADunivo2RenderTestGameMode, AGameModeBase)
 public:
  ADunivo2RenderTestGameMode() { DefaultPawnClass = ADunivo2RenderTestPawn::StaticClass(); }
};


namespace {
using namespace Dunivo2Render;

struct FDunivo2StillRenderTest : ::testing::Test, FDunivo2RenderJobsAccess {
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  std::filesystem::path Folder;
  std::optional<FScopedEnv> SavedDir;
  // Stays null when SetUp skips. TearDown still runs then, which is why it tests the pointer.
  UDunivo2RenderStatusTestPanel* Panel = nullptr;

  void SetUp() override {
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2RenderTestGameMode::StaticClass());
    UEngine::Init("/Game/LevelMap/LV_TestBox");
    Folder = std::filesystem::temp_directory_path() / ("d2_still_" + std::to_string(::getpid()));
    std::filesystem::remove_all(Folder);
    SavedDir.emplace("DUNIVO2_SAVED_DIR", (Folder / "Saved").string());
    Panel = CreateWidget<UDunivo2RenderStatusTestPanel>(GEngine->GetCurrentWorld()->GetFirstPlayerController());
    ASSERT_NE(Panel, nullptr);
    Panel->AddToRoot();  // the viewport keeps real panels
    GEngine->RunFrame(1.f / 60.f);
  }
  void TearDown() override {
    MoviePipeline::SetMaxRenderSizeOverride(0);
    if (Panel) Panel->RemoveFromRoot();
    UEngine::Shutdown();
    AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass());
    CollectGarbage();  // the render state ended with the game instance
    std::filesystem::remove_all(Folder);
    SavedDir.reset();
  }
  UWorld* World() const { return GEngine->GetCurrentWorld(); }
  FString StatusText() const { return Cast<UTextBlock>(Panel->GetWidgetFromName("Txt_Status"))->GetText(); }
  static int32 ConsoleInt(const char* Name) { return IConsoleManager::Get().FindConsoleVariable(Name)->GetInt(); }

  // Returns whether the job was accepted, not whether it rendered. The file name carries a folder
  // and an extension on purpose, to show that both are dropped. Material ID and Surface Mask are
  // switched off, so their paths are thrown away.
  bool Start(int32 W, int32 H, int32 Preset, FString& OutPath) {
    FString MaterialId, Mask;
    return UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
        Panel, nullptr, W, H, Folder.string(), "Phong/Khach.png", 1, 1, 0, false, false, false, Preset, 0.f, false,
        true, OutPath, MaterialId, Mask);
  }
  // Frames until the progress timer has stopped (the final text is shown).
  int32 RunUntilIdle() {
    int32 Frames = 0;
    // The cap is 2000 frames, about 33 seconds of engine time. Reaching it raises no failure here,
    // so callers have to check the status or the file afterwards.
    for (; Frames < 2000 && State().ProgressTimer.IsValid(); ++Frames) {
      GEngine->RunFrame(1.f / 60.f);
      // The driven clock does not wait for real time, so the sleep leaves work outside this thread
      // some time between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Frames;
  }
};

TEST_F(FDunivo2StillRenderTest, RendersThePlayerViewIntoAPngAndPutsTheConsoleBack) {
  FString Path;
  ASSERT_TRUE(Start(160, 90, 2, Path)) << StatusText();
  const FString Expected = (Folder / "Khach.main_branch.0000.png").string();
  EXPECT_EQ(Path, Expected) << "folder part and extension of the name are dropped";
  EXPECT_EQ(StatusText(), "Dang render anh...");
  EXPECT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));

  // A second start while the first renders is refused on the status line.
  FString Second;
  EXPECT_FALSE(Start(160, 90, 2, Second));
  EXPECT_EQ(StatusText(), "Render anh loi: Render dang chay (beauty hoac Surface Mask)");
  EXPECT_TRUE(Second.empty());

  // Console settings of the plan hold while the job renders (small image, high preset: 200 %).
  GEngine->RunFrame(1.f / 60.f);
  EXPECT_EQ(ConsoleInt("r.ScreenPercentage"), 200);
  EXPECT_EQ(ConsoleInt("r.Fog"), 0);
  bool bRunning = false;
  float Progress = -1.f;
  FString Text;
  UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(nullptr, bRunning, Progress, Text);
  EXPECT_TRUE(bRunning);
  EXPECT_EQ(Text, "Dang render anh...");
  EXPECT_GE(Progress, 0.f);
  EXPECT_LT(Progress, 1.f);

  RunUntilIdle();
  EXPECT_EQ(StatusText(), "Render xong.\nLuu tai: " + Folder.string() + "/Khach.main_branch.0000.png");
  EXPECT_FLOAT_EQ(Cast<UProgressBar>(Panel->GetWidgetFromName("Progress"))->GetPercent(), 1.f);
  EXPECT_EQ(ConsoleInt("r.ScreenPercentage"), 100);
  EXPECT_EQ(ConsoleInt("r.Fog"), 1);
  EXPECT_EQ(ConsoleInt("r.MipMapLODBias"), 0);
  EXPECT_EQ(ConsoleInt("r.DefaultFeature.AutoExposure.Method"), 0);
  EXPECT_FALSE(State().RenderCamera.IsValid()) << "the render camera goes with the player view restore";
  EXPECT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr)) << "busy for one more frame";
  GEngine->RunFrame(1.f / 60.f);
  EXPECT_FALSE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));

  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Expected));
  FImage Image;
  ASSERT_TRUE(FImageCodecs::DecodePNG(Bytes.data(), Bytes.size(), Image));
  EXPECT_EQ(Image.Width, 160);
  EXPECT_EQ(Image.Height, 90);
  int32 MinLuma = 255, MaxLuma = 0, Lit = 0;
  for (size_t I = 0; I < Image.BGRA.size(); I += 4) {
    const int32 Luma = (Image.BGRA[I] + Image.BGRA[I + 1] + Image.BGRA[I + 2]) / 3;
    MinLuma = std::min(MinLuma, Luma);
    MaxLuma = std::max(MaxLuma, Luma);
    Lit += Luma > 8;
  }
  EXPECT_GT(Lit, 160 * 90 / 2) << "the lit room fills the view";
  EXPECT_GT(MaxLuma - MinLuma, 10) << "not one flat colour";
}

TEST_F(FDunivo2StillRenderTest, ARenderBeyondTheGpuLimitFailsWithAClearStatusAndRestoresTheConsole) {
  MoviePipeline::SetMaxRenderSizeOverride(256);
  IConsoleManager::Get().ProcessUserConsoleInput("r.Lumen.HardwareRayTracing 1", nullptr);
  IConsoleManager::Get().ProcessUserConsoleInput("r.RayTracing 0", nullptr);
  FString Path;
  ASSERT_TRUE(Start(320, 180, 0, Path));
  EXPECT_EQ(ConsoleInt("r.Lumen.HardwareRayTracing"), 0) << "the fast preset switches ray tracing off";
  RunUntilIdle();
  const FString Status = StatusText();
  EXPECT_EQ(Status.rfind("Render anh loi: ", 0), 0u) << Status;
  EXPECT_NE(Status.find("256"), FString::npos) << Status;
  EXPECT_EQ(Cast<UProgressBar>(Panel->GetWidgetFromName("Progress"))->GetPercent(), 1.f);
  EXPECT_FALSE(std::filesystem::exists(Path)) << "no black image stands in for the render";
  EXPECT_EQ(ConsoleInt("r.ScreenPercentage"), 100);
  EXPECT_EQ(ConsoleInt("r.Fog"), 1);
  EXPECT_EQ(ConsoleInt("r.Lumen.HardwareRayTracing"), 1) << "the fast preset's end list put back what it found";
  EXPECT_EQ(ConsoleInt("r.RayTracing"), 0) << "off before the render, off after it";
}

TEST_F(FDunivo2StillRenderTest, SizesAreClampedAndALeftoverCameraIsReplaced) {
  auto* Leftover = World()->SpawnActor<ACineCameraActor>(FVector(0, 0, 0), FRotator());
  Leftover->Rename("DUNIVO2_RenderCamera_Old");
  FString Path, MaterialId, Mask;
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
      Panel, nullptr, 10, 20000, Folder.string(), "", 1, 1, 0, false, true, false, 0, 40.f, false, false, Path,
      MaterialId, Mask));
  EXPECT_TRUE(Leftover->IsActorBeingDestroyed());
  ACineCameraActor* Camera = State().RenderCamera.Get();
  ASSERT_NE(Camera, nullptr);
  EXPECT_TRUE(Camera->ActorHasTag("Dunivo2_RenderCamera"));
  EXPECT_TRUE(Camera->IsHidden());
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->PostProcessSettings.AutoExposureBias, 15.f);
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->Filmback.SensorHeight, 13.5f);
  EXPECT_EQ(Path, (Folder / "Dunivo2_MovieQuality.main_branch.0000.png").string());
  EXPECT_EQ(MaterialId, (Folder / "Dunivo2_MovieQuality_Material_ID.material_id_branch.0000.exr").string());
  EXPECT_TRUE(Mask.empty());

  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  ASSERT_EQ(Queue->GetQueue()->GetJobs().size(), 1u);
  UMovieGraphConfig* Graph = Queue->GetQueue()->GetJobs()[0]->GetGraphPreset();
  auto* Global = Graph->FindNodeOfClass<UMovieGraphGlobalOutputSettingNode>();
  ASSERT_NE(Global, nullptr);
  EXPECT_EQ(Global->OutputResolution.Resolution, FIntPoint(64, 8192));
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphWarmUpSettingNode>()->NumWarmUpFrames, 32) << "no path tracer";
  MoviePipeline::SetMaxRenderSizeOverride(64);  // let the job end quickly
  RunUntilIdle();
  EXPECT_EQ(StatusText().rfind("Render anh loi: ", 0), 0u);
}

TEST_F(FDunivo2StillRenderTest, SpatialSamplesChangeTheImageAndAreEachDrawn) {
  std::vector<uint8> Images[2];
  int64 Draws[2] = {0, 0};
  const int32 Samples[2] = {1, 8};
  for (int32 K = 0; K < 2; ++K) {
    FString Path, MaterialId, Mask;
    ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
        Panel, nullptr, 160, 90, Folder.string(), "Mau", Samples[K], 1, 0, false, false, false, 0, 0.f, false, true,
        Path, MaterialId, Mask))
        << StatusText();
    RunUntilIdle();
    const auto* Executor = Cast<UMoviePipelineGraphExecutor>(UMoviePipelineQueueEngineSubsystem::Get()->GetActiveExecutor());
    ASSERT_NE(Executor, nullptr);
    Draws[K] = Executor->GetSceneDrawCount();
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Images[K], Path));
    GEngine->RunFrame(1.f / 60.f);
  }
  EXPECT_EQ(Draws[1] - Draws[0], 7) << "one draw per spatial sample (the warm-up is the same for both)";
  EXPECT_NE(Images[0], Images[1]) << "the samples are anti-aliasing";
}

TEST_F(FDunivo2StillRenderTest, ANameWithNothingValidInItFallsBackToTheDefaultName) {
  FString Path, MaterialId, Mask;
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartMovieQualityImageRender(
      Panel, nullptr, 64, 64, Folder.string(), "<>|?*", 1, 1, 0, false, false, false, 0, 0.f, false, false, Path,
      MaterialId, Mask))
      << StatusText();
  EXPECT_EQ(Path, (Folder / "Dunivo2_Render.main_branch.0000.png").string());
  RunUntilIdle();
  EXPECT_EQ(StatusText(), "Render xong.\nLuu tai: " + Path);
  EXPECT_TRUE(std::filesystem::exists(Path));
}

TEST_F(FDunivo2StillRenderTest, WithoutAPawnTheCameraStandsAtThePlayerStartAndSequenceActorsAreRebound) {
  APlayerController* PC = World()->GetFirstPlayerController();
  // With no pawn there is no player camera to copy, which forces the fallback to the player start.
  PC->UnPossess();
  auto* SequenceActor = World()->SpawnActor<ALevelSequenceActor>(FVector(0, 0, 0), FRotator());
  FString Path;
  ASSERT_TRUE(Start(96, 64, 0, Path));
  ACineCameraActor* Camera = State().RenderCamera.Get();
  ASSERT_NE(Camera, nullptr);
  FVector StartLocation;
  FRotator StartRotation;
  ASSERT_TRUE(FindPlayerStartView(World(), StartLocation, StartRotation));
  EXPECT_EQ(Camera->GetActorLocation(), StartLocation);
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->FieldOfView, 120.f);
  ASSERT_TRUE(State().CameraBindingGuid.IsValid());
  // The binding id exists as soon as the job starts, but the override is only filled on the next
  // frame, so code reading it right after the start finds nothing.
  EXPECT_TRUE(SequenceActor->GetBindingOverride(State().CameraBindingGuid).empty());
  GEngine->RunFrame(1.f / 60.f);
  EXPECT_EQ(SequenceActor->GetBindingOverride(State().CameraBindingGuid), std::vector<AActor*>{Camera})
      << "the next frame rebinds the camera in every sequence actor";
  RunUntilIdle();
  EXPECT_TRUE(std::filesystem::exists(Path)) << StatusText();
}

TEST_F(FDunivo2StillRenderTest, PanoramaAndSurfaceMaskJobsDriveTheStatus) {
  FDunivo2RenderState& S = State();
  S.SurfaceMaskJob = std::make_unique<FDunivo2SurfaceMaskJob>();
  bool bRunning = false;
  float Progress = 0.f;
  FString Text;
  UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(nullptr, bRunning, Progress, Text);
  EXPECT_TRUE(bRunning);
  EXPECT_FLOAT_EQ(Progress, 0.95f);
  EXPECT_EQ(Text, "Dang render Surface Mask (San/Tran/Tuong/Noi that)...");
  S.SurfaceMaskJob.reset();

  S.PanoramaJob = std::make_unique<FDunivo2Panorama360Job>();
  S.PanoramaJob->FaceIndex = 2;
  S.PanoramaJob->bHasMaterialIdPass = S.PanoramaJob->bInMaterialIdPass = 1;
  UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(nullptr, bRunning, Progress, Text);
  EXPECT_NEAR(Progress, 2.f * 0.5f / 6.f + 0.5f, 1e-5);
  EXPECT_EQ(Text, "Dang render Material ID 360: mat 3/6");
  S.PanoramaJob->bInMaterialIdPass = 0;
  S.PanoramaJob->bHasMaterialIdPass = 0;
  S.PanoramaJob->bStitching = 1;
  UDunivo2RenderBlueprintLibrary::GetMovieQualityRenderStatus(nullptr, bRunning, Progress, Text);
  EXPECT_FLOAT_EQ(Progress, 0.98f);
  EXPECT_EQ(Text, "Dang ghep anh 360...");
  S.PanoramaJob.reset();

  // No world, no timer: the restore frame does not stay set.
  RestoreViewportSettings(Jobs(), nullptr);
  EXPECT_FALSE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr));
}
}  // namespace
