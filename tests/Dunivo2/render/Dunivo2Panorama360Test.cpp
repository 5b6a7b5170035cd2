// The 360 render: sizes, exposure and face directions, six faces stitched into an
// equirectangular PNG with its Material ID twin and legend, and the failure paths.
#include <cmath>

#include "Dunivo2RenderJobTestSupport.h"
#include "engine/app/Viewport.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MovieGraphPanoramicNode.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/RenderConsoleVariables.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/world/render/SceneCapture.h"
#include "engine/world/framework/PlayerController.h"

namespace {
using namespace Dunivo2Render;

TEST(Dunivo2Panorama360, SizesExposureAndFaceDirections) {
  struct FSizeCase {
    // Width 0 or below asks for four times the clamped face: 100 is raised to 512 and gives 2048,
    // 9000 is cut to 4096 and gives 16384. A given width stays between 1024 and four times the
    // face, so 5001 becomes 4000 and 10 becomes 1024, and odd values step down, 2047 to 2046.
    int32 Face, Width, ExpectedFace, ExpectedWidth;
  } Sizes[] = {{1000, 0, 1000, 4000}, {1001, 0, 1000, 4000}, {100, 0, 512, 2048},     {1000, 5001, 1000, 4000},
               {1000, 1025, 1000, 1024}, {1000, 10, 1000, 1024}, {9000, -5, 4096, 16384}, {512, 2047, 512, 2046}};
  for (const FSizeCase& C : Sizes) {
    const FDunivo2PanoramaSizes Out = ClampPanoramaSizes(C.Face, C.Width);
    EXPECT_EQ(Out.FaceSize, C.ExpectedFace) << C.Face << " " << C.Width;
    EXPECT_EQ(Out.EquirectWidth, C.ExpectedWidth) << C.Face << " " << C.Width;
  }
  const float Measured = 2.f, VeryDark = -10.f;
  // The expected values fit a bias held to 15 before the measured value is added: 19 becomes 15,
  // then 15 + 2 = 17, or 15 with no measurement. In the third case -15 - 10 = -25 is held at -20.
  EXPECT_FLOAT_EQ(PanoramaExposure(19.f, &Measured), 17.f);
  EXPECT_FLOAT_EQ(PanoramaExposure(19.f, nullptr), 15.f);
  EXPECT_FLOAT_EQ(PanoramaExposure(-15.f, &VeryDark), -20.f);

  struct FFaceCase {
    int32 Face;
    FRotator Rotation;
  } Faces[] = {{0, {0, 30, 0}},  {1, {0, 120, 0}}, {2, {0, 210, 0}},
               {3, {0, -60, 0}}, {4, {90, 30, 0}}, {5, {-90, 30, 0}}};
  // With the view at yaw 30, faces 0 to 3 turn by 0, 90, 180 and -90 degrees, while faces 4 and 5
  // pitch straight up and down and keep yaw 30.
  for (const FFaceCase& C : Faces) EXPECT_EQ(PanoramaFaceRotation(C.Face, 30.f), C.Rotation) << C.Face;

  // x = 1 / 5.5555553 reads exposure value 0; a halved lens attenuation doubles t.
  IConsoleVariable* Lens = IConsoleManager::Get().FindConsoleVariable("r.EyeAdaptation.LensAttenuation");
  ASSERT_NE(Lens, nullptr);
  EXPECT_NEAR(ExposureValueFromEyeAdaptation(1.f / 5.5555553f), 0.f, 1e-5);
  Lens->Set("0.39");
  EXPECT_NEAR(ExposureValueFromEyeAdaptation(1.f / 5.5555553f), 1.f, 1e-5);
  // Console variables outlive the test. Left at 0.39, the reading of 4 / 5.5555553 used further
  // down would come out as 3 instead of 2.
  Lens->Set("0.78");
}

class FDunivo2Panorama360Test : public FDunivo2RenderJobTest {
 protected:
  bool Start(const char* Name, bool bMaterialId, FString& Path, float ExposureBias = 0.f) {
    return UDunivo2RenderBlueprintLibrary::StartPanorama360Render(Panel, nullptr, 512, 1024, Folder.string(), Name, 1,
                                                                  1, 0, false, bMaterialId, 0, ExposureBias, true,
                                                                  Path);
  }
  // The reader is set through a free function and belongs to no fixture, so a test's lambda would
  // go on feeding its fixed exposure to later tests.
  void TearDown() override {
    SetViewportEyeAdaptationReader(nullptr);
    FDunivo2RenderJobTest::TearDown();
  }
};

TEST_F(FDunivo2Panorama360Test, SixFacesAndTheirMaterialIdTwinsBecomeTwoPanoramasAndALegend) {
  const FMaterialSnapshot Before = Materials();
  SetViewportEyeAdaptationReader([](UWorld*, float& X) {
    X = 4.f / 5.5555553f;  // exposure value 2
    return true;
  });
  FString Path;
  ASSERT_TRUE(Start("Khach", true, Path, 1.f)) << PanelStatus();
  EXPECT_EQ(Path, (Folder / "Khach_360.png").string());
  FDunivo2RenderState& S = State();
  ASSERT_NE(S.PanoramaJob, nullptr);
  const FString TempFolder = S.PanoramaJob->TempFolder;
  EXPECT_TRUE(std::filesystem::is_directory(TempFolder));
  EXPECT_NEAR(S.RenderExposureBias, 3.f, 1e-4) << "measured 2 plus the bias 1";
  EXPECT_EQ(PanelStatus(), "Dang render anh...") << "the progress timer runs";

  FVector Eye;
  FRotator View;
  Controller()->GetPlayerViewPoint(Eye, View);
  ACineCameraActor* Camera = S.RenderCamera.Get();
  ASSERT_NE(Camera, nullptr);
  EXPECT_EQ(Camera->GetActorLocation(), Eye);
  EXPECT_FLOAT_EQ(Camera->GetActorRotation().Yaw, View.Yaw);
  EXPECT_FLOAT_EQ(Camera->GetActorRotation().Pitch, 0.f) << "the player's pitch is not used";
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->FieldOfView, 90.f);
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->Filmback.SensorHeight, 24.f);

  bool bSawMaterialIdColours = false;
  // Each stepped frame lasts one 0.2-second progress tick, so the timer falls on every face
  // however few frames a face takes.
  StepSeconds = 0.2f;
  ASSERT_TRUE(RunUntil([&] {
    bSawMaterialIdColours = bSawMaterialIdColours || (S.PanoramaJob && S.PanoramaJob->bInMaterialIdPass &&
                                                      !S.MaterialIdOverrides.empty());
    return !Busy();
  }));
  EXPECT_TRUE(bSawMaterialIdColours);
  for (int32 Face = 1; Face <= 6; ++Face) {
    EXPECT_TRUE(Saw(Printf("Dang render 360: mat %d/6", Face))) << "the library status through the progress timer";
    EXPECT_TRUE(Saw(Printf("Dang render Material ID 360: mat %d/6", Face)));
  }
  const FString MaterialIdPath = (Folder / "Khach_360_matid.png").string();
  const FString Final = "Render 360 xong.\n360: " + Path + "\nMaterial ID: " + MaterialIdPath;
  EXPECT_EQ(PanelStatus(), Final);
  EXPECT_EQ(S.FinalStatus.Text, Final);
  EXPECT_FLOAT_EQ(Cast<UProgressBar>(Panel->GetWidgetFromName("Progress"))->GetPercent(), 1.f);

  FImage Beauty, MaterialId;
  ASSERT_TRUE(ReadPng(Path, Beauty));
  ASSERT_TRUE(ReadPng(MaterialIdPath, MaterialId));
  EXPECT_EQ(Beauty.Width, 1024);
  EXPECT_EQ(Beauty.Height, 512);
  EXPECT_EQ(MaterialId.Width, 1024);
  EXPECT_EQ(MaterialId.Height, 512);
  EXPECT_TRUE(std::filesystem::exists(Folder / "Khach_360_Legend.txt"));
  EXPECT_TRUE(std::filesystem::exists(Folder / "Khach_360_Legend.png"));
  EXPECT_GT(ShareOf(MaterialId, LegendColours()), 0.95) << "nearest copies keep the flat ID colours";
  EXPECT_FALSE(std::filesystem::exists(TempFolder)) << "the face images go after a success";
  EXPECT_EQ(Materials(), Before);
  EXPECT_TRUE(S.MaterialIdOverrides.empty());
  EXPECT_FALSE(S.bSquareFilmback);
  EXPECT_FALSE(S.RenderCamera.IsValid());
  EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("r.Fog")->GetInt(), 1);
}

TEST_F(FDunivo2Panorama360Test, AFailedThirdFaceEndsWithItsNumberAndKeepsTheFaceImages) {
  FString Path;
  ASSERT_TRUE(Start("Tam", false, Path));
  ASSERT_TRUE(RunUntil([] { return State().PanoramaJob && State().PanoramaJob->FaceIndex == 2; }));
  const FString TempFolder = State().PanoramaJob->TempFolder;
  MoviePipeline::SetMaxRenderSizeOverride(256);  // the third face no longer fits the device
  ASSERT_TRUE(RunUntil([] { return !State().PanoramaJob; }));
  EXPECT_EQ(PanelStatus(), "Render 360 loi o mat 3/6");
  EXPECT_TRUE(State().FinalStatus.bFailed);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TempFolder) / "face_1.main_branch.0000.png"));
  EXPECT_FALSE(std::filesystem::exists(Path));
  EXPECT_FALSE(State().bSquareFilmback);
  EXPECT_TRUE(UDunivo2RenderBlueprintLibrary::IsMovieQualityRenderRunning(nullptr)) << "the restore frame";
  Step();
  EXPECT_FALSE(Busy());
  std::filesystem::remove_all(TempFolder);
}

TEST_F(FDunivo2Panorama360Test, StartRefusalsAndStitchResultsEndWithTheirTexts) {
  // A name with nothing valid in it falls back to the default name instead of refusing.
  FString Fallback;
  ASSERT_TRUE(Start("<>|?*", false, Fallback)) << PanelStatus();
  EXPECT_EQ(Fallback, (Folder / "Dunivo2_360_360.png").string());
  FinishPanorama(Jobs(), false, "x");
  ASSERT_TRUE(RunUntilIdle());

  FString Path;
  ASSERT_TRUE(Start("A", false, Path));
  FString Second;
  EXPECT_FALSE(Start("B", false, Second));
  EXPECT_EQ(PanelStatus(), "Render 360 loi: Render dang chay");
  EXPECT_TRUE(Second.empty());
  FinishPanorama(Jobs(), false, "x");
  Step();

  struct FCase {
    bool bHasMaterialIdPass, bInMaterialIdPass, bWorld, bStitched;
    FString Expected;
    bool bFailed;
  } Cases[] = {
      {false, false, true, false, "Render 360 loi: ghep anh that bai", true},
      {true, true, true, false, "Render 360 loi: ghep anh Material ID that bai", true},
      {true, false, false, true, "Render 360 loi: mat world truoc luot Material ID", true},
      {false, false, true, true, "Render 360 xong.\nLuu tai: /p/x_360.png", false},
  };
  for (const FCase& C : Cases) {
    auto Job = std::make_unique<FDunivo2Panorama360Job>();
    Job->Widget = Panel;
    if (C.bWorld) Job->World = World();
    Job->bHasMaterialIdPass = C.bHasMaterialIdPass;
    Job->bInMaterialIdPass = C.bInMaterialIdPass;
    Job->bStitching = 1;
    Job->TempFolder = (Folder / "tmp").string();
    std::filesystem::create_directories(Job->TempFolder);
    State().PanoramaJob = std::move(Job);
    OnPanoramaStitched(Jobs(), C.bStitched, "/p/x_360.png", C.bInMaterialIdPass);
    EXPECT_EQ(State().PanoramaJob, nullptr);
    EXPECT_EQ(PanelStatus(), C.Expected);
    EXPECT_EQ(State().FinalStatus.bFailed, C.bFailed) << C.Expected;
    EXPECT_EQ(std::filesystem::exists(Folder / "tmp"), C.bFailed) << "kept after a failure only";
    Step();
  }
  // A face result after the end changes nothing.
  OnPanoramaFaceFinished(Jobs(), nullptr, false);
  EXPECT_EQ(PanelStatus(), "Render 360 xong.\nLuu tai: /p/x_360.png");
}
}  // namespace

namespace {
TEST_F(FDunivo2Panorama360Test, TheQueuesPanoramicPassWritesATwoToOneImageWithoutAStatus) {
  const std::filesystem::path Image =
      std::filesystem::path(FPaths::ProjectSavedDir()) / "MovieQualityRenders" / "Dunivo2_MRQPano.main_branch.0000.png";
  std::filesystem::remove(Image);
  const FString Before = PanelStatus();
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.Render360MRQ 512 1 8 abc", World()));
  auto* Queue = UMoviePipelineQueueEngineSubsystem::Get();
  ASSERT_TRUE(Queue->GetActiveExecutor() && Queue->GetActiveExecutor()->IsRendering());
  UMovieGraphConfig* Graph = Queue->GetQueue()->GetJobs().back()->GetGraphPreset();
  auto* Pass = Graph->FindNodeOfClass<UMovieGraphDeferredPanoramicNode>();
  ASSERT_NE(Pass, nullptr);
  EXPECT_EQ(Pass->NumHorizontalSteps, 8);
  EXPECT_EQ(Pass->NumVerticalSteps, 3) << "a word that is no number reads 0, held to 3";
  EXPECT_FALSE(Pass->bFollowCameraOrientation);
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphGlobalOutputSettingNode>()->OutputResolution.Resolution,
            FIntPoint(1024, 512));
  EXPECT_TRUE(State().bSquareFilmback);
  const UMoviePipelineExecutorJob* Job = Queue->GetQueue()->GetJobs().back();
  // The command is still recognised and returns true while a render runs, so the refusal shows in
  // the queue, whose last job is the same pointer as before.
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Dunivo2.Render360MRQ", World()));
  EXPECT_EQ(Queue->GetQueue()->GetJobs().back(), Job) << "nothing while a render runs";

  ASSERT_TRUE(RunUntilIdle());
  FImage Out;
  ASSERT_TRUE(ReadPng(Image, Out));
  EXPECT_EQ(Out.Width, 1024);
  EXPECT_EQ(Out.Height, 512);
  EXPECT_FALSE(State().bSquareFilmback);
  EXPECT_FALSE(State().RenderCamera.IsValid());
  EXPECT_EQ(PanelStatus(), Before);
  // This output goes to the project's saved folder and not to Folder, so TearDown does not remove
  // it.
  std::filesystem::remove(Image);
}
}  // namespace

namespace {
// The assertions right after LoadMap run without a Step, so ending the job, restoring the
// materials and letting go of the old world all have to happen inside the map change.
TEST_F(FDunivo2Panorama360Test, ALevelChangeInTheMaterialIdPassCancelsAsAFailureAndFreesTheQueue) {
  FString Path;
  ASSERT_TRUE(Start("Huy", true, Path));
  ASSERT_TRUE(RunUntil([] { return State().PanoramaJob && State().PanoramaJob->bInMaterialIdPass; }));
  ASSERT_FALSE(State().MaterialIdOverrides.empty());
  GEngine->LoadMap("/Game/LevelMap/LV_TestBox");
  EXPECT_EQ(State().PanoramaJob, nullptr);
  EXPECT_TRUE(State().FinalStatus.bFailed);
  // The panel went with its world, so the text is read from FinalStatus. Faces are numbered afresh
  // in the ID pass, hence 1/6 and the added suffix.
  EXPECT_EQ(State().FinalStatus.Text, "Render 360 loi o mat 1/6 (Material ID)");
  EXPECT_TRUE(State().MaterialIdOverrides.empty());
  EXPECT_FALSE(State().MaterialIdWorld.IsValid());
  EXPECT_FALSE(State().bSquareFilmback);
  for (int32 I = 0; I < 3; ++I) Step();
  EXPECT_FALSE(Busy());
  FString Again;
  // Called directly with World() because the Start helper passes Panel, which belonged to the
  // world just replaced.
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartPanorama360Render(World(), nullptr, 512, 1024, Folder.string(), "B",
                                                                     1, 1, 0, false, false, 0, 0.f, true, Again));
  EXPECT_FALSE(Again.empty()) << "the next render starts";
}

// Without a reader of its own the panorama reads the app viewport's last lit frame: a manual
// exposure of 2^1.5 drawn there measures as exposure value 1.5 + log2(5.5555553).
TEST_F(FDunivo2Panorama360Test, TheViewportsLastFrameGivesTheMeasuredExposure) {
  SetViewportEyeAdaptationReader(nullptr);
  float Measured = 0.f;
  EXPECT_FALSE(MeasureViewportExposure(World(), Measured)) << "no viewport";
  FAppViewport Viewport;
  FString Error;
  ASSERT_TRUE(Viewport.Init(true, 64, 48, Error)) << Error;
  EXPECT_FALSE(MeasureViewportExposure(World(), Measured)) << "nothing drawn yet";

  IConsoleVariable* Method = IConsoleManager::Get().FindConsoleVariable("r.DefaultFeature.AutoExposure.Method");
  IConsoleVariable* Bias = IConsoleManager::Get().FindConsoleVariable("r.DefaultFeature.AutoExposure.Bias");
  ASSERT_TRUE(Method && Bias);
  const FString OldMethod = Method->GetString(), OldBias = Bias->GetString();
  Method->Set("2");  // manual: the frame's exposure is 2^bias
  Bias->Set("1.5");
  const bool bDrawn = Viewport.RenderFrame(Error);
  Method->Set(OldMethod.c_str());
  Bias->Set(OldBias.c_str());
  ASSERT_TRUE(bDrawn) << Error;
  ASSERT_TRUE(MeasureViewportExposure(World(), Measured));
  EXPECT_NEAR(Measured, 1.5f + std::log2(5.5555553f), 1e-3);

  // A render-queue frame drawn later with the same renderer is not the viewport's view.
  FSceneRenderer* Lent = MoviePipeline::AcquireRenderer(Error);
  ASSERT_NE(Lent, nullptr) << Error;
  std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(32, 32, Error);
  ASSERT_NE(Target, nullptr) << Error;
  FRenderScene Scene;
  SceneCapture::CaptureWorld(*World(), nullptr, Scene);
  FRenderSettings Settings = GetRenderSettingsFromConsole();
  Settings.DefaultAutoExposureMethod = EAutoExposureMethod::Manual;
  Settings.DefaultAutoExposureBias = -3.f;
  ASSERT_TRUE(Lent->Render(Scene, Settings, *Target)) << Lent->GetLastError();
  float QueueExposure = 0.f;
  ASSERT_TRUE(Lent->GetLastEyeAdaptationExposure(QueueExposure));
  EXPECT_NEAR(QueueExposure, 0.125f, 1e-4) << "the renderer's own last frame is the queue's";
  float AfterQueue = 0.f;
  ASSERT_TRUE(MeasureViewportExposure(World(), AfterQueue));
  EXPECT_FLOAT_EQ(AfterQueue, Measured);

  FString Path;
  ASSERT_TRUE(Start("Do", false, Path, 1.f)) << PanelStatus();
  EXPECT_NEAR(State().RenderExposureBias, Measured + 1.f, 1e-3) << "measured plus the bias";
  FinishPanorama(Jobs(), false, "x");
  Viewport.Shutdown();
}
}  // namespace
