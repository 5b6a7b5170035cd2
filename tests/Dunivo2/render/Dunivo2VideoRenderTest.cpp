// The recorded video job end to end, headless: the camera path's sequence, start refusals,
// frames rendered and encoded by ffmpeg, and failed or cancelled renders.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../shell/Dunivo2ShellWorldFixture.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "Dunivo2RenderJobsAccess.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/movie/MovieScene.h"
#include "engine/movie/MovieScene3DTransformTrack.h"
#include "engine/os/Process.h"
#include "engine/render/RenderContext.h"
#include "engine/world/framework/PlayerController.h"

namespace {
using namespace Dunivo2Render;
namespace fs = std::filesystem;

// One folder is shared by all video jobs, each of which makes its own folder below it. That lets
// the fixture clear it and FramesLeft test it as a whole.
fs::path FramesRoot() { return fs::path(FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "VideoFramesTmp"))); }

struct FVideoStatus {
  bool bBusy = false;
  float Progress = 0.f;
  FString Message, LastOutput;
};
FVideoStatus ReadStatus() {
  FVideoStatus S;
  UDunivo2RenderBlueprintLibrary::GetVideoRenderStatus(nullptr, S.bBusy, S.Progress, S.Message, S.LastOutput);
  return S;
}

class FDunivo2VideoRenderTest : public FDunivo2ShellWorldTest, public FDunivo2RenderJobsAccess {
 protected:
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  fs::path Folder;
  // Status texts in the order they appeared, without direct repeats, so a short phase can still be
  // checked after it has passed.
  std::vector<FString> SeenStatus;
  // PATH as it was before a test points it at an empty folder or a script.
  FString SavedPath;

  void SetUp() override {
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    if (UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath().empty()) GTEST_SKIP() << "ffmpeg is not installed";
    SavedPath = getenv("PATH") ? getenv("PATH") : "";
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    StartOn("/Game/LevelMap/LV_TestBox");
    ASSERT_NE(Controller(), nullptr);
    Folder = fs::temp_directory_path() / ("d2_video_" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::remove_all(FramesRoot());
  }
  void TearDown() override {
    setenv("PATH", SavedPath.c_str(), 1);
    MoviePipeline::SetMaxRenderSizeOverride(0);
    WaitForEncodeEnd();
    FDunivo2ShellWorldTest::TearDown();  // the video job ends with the game instance
    fs::remove_all(Folder);
    fs::remove_all(FramesRoot());
    Clock.reset();
  }

  // The player's view, then two turns of 45 degrees to the right.
  void MakePath(std::vector<FVector>& Locations, std::vector<FRotator>& Rotations, int32 N = 3) const {
    FVector L;
    FRotator R;
    Controller()->GetPlayerViewPoint(L, R);
    for (int32 I = 0; I < N; ++I) {
      Locations.push_back(L);
      Rotations.push_back(FRotator(R.Pitch, R.Yaw + 45.0 * I, 0.0));
    }
  }
  bool Start(const std::vector<FVector>& Locations, const std::vector<FRotator>& Rotations, const FString& Name,
             FString& OutPath, EDunivo2VideoOutputKind Kind = EDunivo2VideoOutputKind::Video, UObject* Context = nullptr,
             int32 Width = 96, int32 Height = 64) {
    return UDunivo2RenderBlueprintLibrary::StartRecordedVideoRender(
        Context ? Context : Controller(), Locations, Rotations, 90.f, 10, Width, Height, Folder.string(), Name, Kind,
        EDunivo2AnimatedFormat::Gif, false, 1, 1, false, 1, OutPath);
  }
  void Step() {
    FGameThreadQueue::Drain();
    Frame();
    const FString Text = ReadStatus().Message;
    if (SeenStatus.empty() || SeenStatus.back() != Text) SeenStatus.push_back(Text);
  }
  // Frames until the job is no longer busy; the limit is wall time, not a frame count that
  // runs out on a loaded machine while ffmpeg is still encoding.
  bool RunToEnd(std::chrono::seconds Limit = std::chrono::seconds(120)) {
    const auto Deadline = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < Deadline) {
      if (!ReadStatus().bBusy) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return !ReadStatus().bBusy;
  }
  void WaitForEncodeEnd() {
    for (int32 I = 0; I < 4000 && VideoState().VideoPhase == EDunivo2VideoJobPhase::Encoding; ++I) {
      FGameThreadQueue::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static bool FramesLeft() { return fs::exists(FramesRoot()) && !fs::is_empty(FramesRoot()); }
  static int32 RenderCameras() {
    int32 N = 0;
    for (TActorIterator<ACineCameraActor> It(World()); It; ++It) N += !It->IsActorBeingDestroyed();
    return N;
  }
};

// Follows one job through rendering and encoding, then measures the finished file with ffprobe and
// ffmpeg instead of relying on the reported status.
TEST_F(FDunivo2VideoRenderTest, ThreeSamplesBecomeAThreeFrameMp4AndTheFramesGo) {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations);
  FString Path;
  ASSERT_TRUE(Start(Locations, Rotations, "Phong khach/Clip 1.avi", Path)) << ReadStatus().Message;
  const fs::path Expected = Folder / "Clip 1.mp4";
  EXPECT_EQ(Path, Expected.string()) << "folder part and extension of the name are dropped";
  FVideoStatus S = ReadStatus();
  EXPECT_TRUE(S.bBusy);
  EXPECT_EQ(S.Message, "Dang render khung hinh...");
  EXPECT_EQ(RenderCameras(), 1);
  // A reference to the global state and not a copy, so it shows whatever job is current when it is
  // read.
  const FDunivo2VideoJobParams& Job = VideoState().VideoJob;
  EXPECT_EQ(Job.BaseName, "Clip 1");
  EXPECT_EQ(fs::path(Job.FramesDirectory).parent_path(), FramesRoot());
  // The folder name is the base name, an underscore and 22 characters that make it unique: 7 + 22
  // = 29.
  EXPECT_EQ(fs::path(Job.FramesDirectory).filename().string().size(), FString("Clip 1_").size() + 22);
  EXPECT_TRUE(fs::is_directory(Job.FramesDirectory));

  // A second start while the frames render is refused and leaves the running job alone.
  FString Second;
  // The refusal changes the status text alone. The job data and the phase have to stay, as the
  // first job still needs them to start its encode.
  EXPECT_FALSE(Start(Locations, Rotations, "Other", Second));
  EXPECT_TRUE(Second.empty());
  EXPECT_EQ(ReadStatus().Message, "Movie Pipeline dang render");
  EXPECT_EQ(VideoState().VideoJob.BaseName, "Clip 1");
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::RenderingFrames) << "the running job goes on";
  EXPECT_EQ(RenderCameras(), 1);

  ASSERT_TRUE(RunToEnd());
  S = ReadStatus();
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Done) << S.Message;
  EXPECT_EQ(S.Message, "Hoan tat.\nLuu tai: " + Expected.string());
  EXPECT_EQ(S.LastOutput, Expected.string());
  EXPECT_FLOAT_EQ(S.Progress, 1.f);
  // Encoding three small frames may be over within a few steps, so the phase is looked up in the
  // collected texts.
  EXPECT_NE(std::find(SeenStatus.begin(), SeenStatus.end(), "Dang encode (ffmpeg)..."), SeenStatus.end());
  EXPECT_FALSE(FramesLeft()) << "the frame folder is deleted after the encode";
  EXPECT_EQ(RenderCameras(), 0) << "the player view is restored";

  const FString Ffprobe = FPlatformProcess::FindExecutableOnPath("ffprobe");
  if (Ffprobe.empty()) return;
  const FProcResult Probe = FPlatformProcess::Run(
      Ffprobe, {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                "stream=codec_name,width,height,nb_read_frames,r_frame_rate", "-of", "csv=p=0", Expected.string()});
  ASSERT_TRUE(Probe.Succeeded()) << Probe.StdErr;
  // ffprobe prints the fields in its own order and not in the order asked for, so the frame rate
  // 10/1 comes before the frame count 3.
  EXPECT_EQ(Probe.StdOut, "h264,96,64,10/1,3\n");

  // The camera turned between the frames: the first and the last frame differ.
  const FProcResult Raw = FPlatformProcess::Run(
      UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath(),
      {"-v", "error", "-i", Expected.string(), "-f", "rawvideo", "-pix_fmt", "gray", "-"});
  ASSERT_TRUE(Raw.Succeeded()) << Raw.StdErr;
  // Gray output is one byte per pixel: 96 x 64 = 6144 bytes per frame, 18432 for three.
  ASSERT_EQ(Raw.StdOut.size(), size_t(96 * 64 * 3));
  int64 Difference = 0;
  // The last frame starts at byte 2 x 6144 = 12288. The bytes go through uint8 first, as a signed
  // char would turn bright pixels into negative values.
  for (size_t I = 0; I < size_t(96 * 64); ++I) {
    Difference += std::abs(int32(uint8(Raw.StdOut[I])) - int32(uint8(Raw.StdOut[I + 2 * 96 * 64])));
  }
  EXPECT_GT(Difference / (96 * 64), 2) << "mean difference of the first and last frame";
}

// Checks the sequence built from the samples without rendering it: its range, the camera it is
// bound to, and the values on the transform channels.
TEST_F(FDunivo2VideoRenderTest, TheSequenceKeysOneSamplePerFrameOnTheCameraBinding) {
  std::vector<FVector> Locations;
  // Ten locations meet eight rotations further down, so the sequence must end at frame 8 and
  // ignore the last two locations.
  for (int32 I = 0; I < 10; ++I) Locations.push_back(FVector(10.0 * I, 2.0, 150.0));
  std::vector<FRotator> Rotations = {{0, 170, 0}, {5, -170, 0}, {0, -150, 10}};
  Rotations.resize(8, FRotator(0, -150, 10));
  FGuid Guid;
  FString Message;
  ULevelSequence* Sequence = BuildVideoLevelSequence(Locations, Rotations, 0.f, 24, Guid, Message);
  ASSERT_NE(Sequence, nullptr) << Message;
  UMovieScene* Scene = Sequence->GetMovieScene();
  EXPECT_EQ(Scene->DisplayRate, 24);
  EXPECT_EQ(Scene->PlaybackStartFrame, 0);
  EXPECT_EQ(Scene->PlaybackEndFrame, 8) << "the shorter list decides";
  ASSERT_TRUE(Guid.IsValid());
  const auto Cuts = Scene->GetCameraCutTrack()->GetAllSections();
  ASSERT_EQ(Cuts.size(), 1u);
  EXPECT_EQ(Cuts[0]->GetCameraBindingID().Guid, Guid);
  const auto* Camera = Cast<ACineCameraActor>(Scene->GetSpawnable(0).ObjectTemplate.Get());
  ASSERT_NE(Camera, nullptr);
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->FieldOfView, 90.f) << "a field of view of 0 reads 90";
  // The new camera binding must be unknown to the loaded template; otherwise the tracks of one job
  // would pile up in the next.
  const auto* Template = LoadObject<ULevelSequence>(nullptr, VideoTemplateSequencePath, true);
  EXPECT_EQ(Template->GetMovieScene()->FindTracks(Guid).size(), 0u) << "the template stays as it was";

  const auto Tracks = Scene->FindTracks(Guid);
  ASSERT_EQ(Tracks.size(), 1u);
  auto* Section = Cast<UMovieScene3DTransformSection>(Tracks[0]->GetAllSections().at(0));
  ASSERT_NE(Section, nullptr);
  EXPECT_EQ(Section->GetRange().EndFrame, 8);
  EXPECT_EQ(Section->GetChannel(0).GetNumKeys(), 8);
  // Frame 7 is the last one, since the end frame 8 is exclusive: 10 x 7 = 70.
  EXPECT_DOUBLE_EQ(*Section->GetChannel(0).Evaluate(7), 70.0);
  // The yaws 170, -170 and -150 are keyed as 170, 190 and 210. Keyed as given, the curve would
  // swing 340 degrees back between two frames instead of turning 20 degrees on.
  const double Yaws[] = {170, 190, 210};
  for (int32 I = 0; I < 3; ++I) EXPECT_DOUBLE_EQ(Section->GetChannel(5).GetValues()[size_t(I)].Value, Yaws[I]);
  // Rotation channels run roll, pitch, yaw as 3, 4 and 5, which is not the order of the FRotator
  // constructor. Channels 6 to 8 hold the scale, which stays 1.
  EXPECT_DOUBLE_EQ(*Section->GetChannel(4).Evaluate(1), 5.0);  // pitch
  EXPECT_DOUBLE_EQ(*Section->GetChannel(3).Evaluate(2), 10.0);  // roll
  for (int32 C = 6; C < 9; ++C) EXPECT_EQ(Section->GetChannel(C).Evaluate(3), 1.0);
}

// Passes values outside the allowed ranges and reads the limits back from the job, the camera and
// the render graph, so each value is checked where it takes effect.
TEST_F(FDunivo2VideoRenderTest, InputsAreHeldToRangeAndTheGraphRendersEveryFrame) {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations, 2);
  FString Path;
  // A field of view of -5 becomes 90, 500 frames per second become 120, and a width of 32 becomes
  // 64, while a height of 70 is kept. The empty name falls back to "Dunivo2_Video".
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::StartRecordedVideoRender(
      Controller(), Locations, Rotations, -5.f, 500, 32, 70, Folder.string(), "", EDunivo2VideoOutputKind::AnimatedImage,
      EDunivo2AnimatedFormat::WebP, true, 100, 50, false, 3, Path))
      << ReadStatus().Message;
  EXPECT_EQ(Path, (Folder / "Dunivo2_Video.webp").string());
  const FDunivo2VideoJobParams& Job = VideoState().VideoJob;
  EXPECT_EQ(Job.Fps, 120);
  EXPECT_EQ(Job.Width, 64);
  EXPECT_TRUE(Job.bPingPong);
  EXPECT_EQ(State().TileRenderSize, 70);
  EXPECT_FALSE(State().bGlossyLook);
  ACineCameraActor* Camera = State().RenderCamera.Get();
  ASSERT_NE(Camera, nullptr);
  EXPECT_FLOAT_EQ(Camera->GetCineCameraComponent()->FieldOfView, 90.f);

  const auto& Jobs = UMoviePipelineQueueEngineSubsystem::Get()->GetQueue()->GetJobs();
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_EQ(Jobs[0]->JobName, "Dunivo2_Video");
  const UMovieGraphConfig* Graph = Jobs[0]->GetGraphPreset();
  ASSERT_NE(Graph, nullptr);
  const auto* Pass = Graph->FindNodeOfClass<UMovieGraphDeferredRenderPassNode>();
  ASSERT_NE(Pass, nullptr);
  EXPECT_EQ(Pass->AntiAliasingMethod, AAM_TSR) << "mode 3 renders with TSR";
  const auto* Global = Graph->FindNodeOfClass<UMovieGraphGlobalOutputSettingNode>();
  EXPECT_EQ(Global->OutputDirectory, Job.FramesDirectory);
  EXPECT_EQ(Global->OutputResolution.Resolution, FIntPoint(64, 70));
  EXPECT_FALSE(Global->bOverride_CustomPlaybackRangeEnd) << "the sequence's own range: every sample";
  // Warm-up frames are held to 16 and temporal samples to 8, although the start asked for far more
  // of both.
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphWarmUpSettingNode>()->NumWarmUpFrames, 16);
  EXPECT_EQ(Graph->FindNodeOfClass<UMovieGraphSamplingMethodNode>()->TemporalSampleCount, 8);
  const auto* Console = Graph->FindNodeOfClass<UMovieGraphSetStartEndConsoleCommandsNode>();
  ASSERT_NE(Console, nullptr);
  const std::vector<FString>& Start = Console->ConsoleCommands->StartConsoleCommands;
  EXPECT_NE(std::find(Start.begin(), Start.end(), "r.ScreenPercentage 100"), Start.end());
  EXPECT_EQ(std::find(Start.begin(), Start.end(), "r.MipMapLODBias -0.75"), Start.end()) << "video frames, not image mode";

  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Done) << ReadStatus().Message;
  EXPECT_GT(fs::file_size(Path), 0u);
}

// A refused start may change the phase and the status text, but not the job data, the last output
// path or the progress of the job before it.
TEST_F(FDunivo2VideoRenderTest, RefusedStartsSayWhyAndLeaveTheLastJobAsItWas) {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations);
  FDunivo2VideoJobState& V = VideoState();
  // An earlier finished job is written into the state, so each refusal below has something it
  // could wrongly overwrite.
  V.VideoJob.BaseName = "Earlier";
  V.VideoLastOutputPath = "/x/Earlier.mp4";
  V.VideoProgress = 1.f;
  // An object in the transient package belongs to no level, so no world can be found through it.
  UObject* Outside = NewObject<UObject>(GetTransientPackage(), NAME_None, RF_Transient);
  const struct {
    const char* Label;
    std::vector<FVector> Locations;
    std::vector<FRotator> Rotations;
    UObject* Context;
    const char* Expected;
  } Cases[] = {
      {"no world", Locations, Rotations, Outside, "Khong tim thay World/Movie Pipeline"},
      {"one sample", {Locations[0]}, Rotations, nullptr, "Can it nhat 2 mau camera de tao video"},
      {"no rotations", Locations, {}, nullptr, "Can it nhat 2 mau camera de tao video"},
  };
  for (const auto& C : Cases) {
    // The old text shows that a refused start clears the output path and does not just leave it
    // alone.
    FString Path = "stale";
    EXPECT_FALSE(Start(C.Locations, C.Rotations, "Clip", Path, EDunivo2VideoOutputKind::Video, C.Context)) << C.Label;
    EXPECT_TRUE(Path.empty()) << C.Label;
    EXPECT_EQ(V.VideoPhase, EDunivo2VideoJobPhase::Failed) << C.Label;
    EXPECT_EQ(V.VideoStatusText, C.Expected) << C.Label;
    EXPECT_FALSE(ReadStatus().bBusy);
    EXPECT_EQ(V.VideoJob.BaseName, "Earlier");
    EXPECT_EQ(V.VideoLastOutputPath, "/x/Earlier.mp4");
    EXPECT_FLOAT_EQ(V.VideoProgress, 1.f);
    EXPECT_EQ(RenderCameras(), 0) << C.Label;
    EXPECT_FALSE(FramesLeft()) << C.Label;
  }

  // Without the encoder nothing else is looked at.
  const fs::path Empty = Folder / "empty-bin";
  fs::create_directories(Empty);
  // An empty folder as PATH hides ffmpeg from here on. The encoder is looked up again at each
  // start, so the change takes effect at once.
  setenv("PATH", Empty.string().c_str(), 1);
  ASSERT_TRUE(UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath().empty());
  FString Path;
  EXPECT_FALSE(Start(Locations, Rotations, "Clip", Path));
  EXPECT_EQ(V.VideoStatusText, "Khong tim thay ffmpeg.exe");
  EXPECT_FALSE(fs::exists(Folder / "Clip.mp4"));
}

// The start is accepted and the failure comes later, during rendering. The job must then clean up
// its frames and camera and leave the state ready for a new start.
TEST_F(FDunivo2VideoRenderTest, AFailedRenderNeverReachesTheEncoderOrReadsDone) {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations);
  // A limit of 32 is below the 96 x 64 of the frames, so rendering fails whatever graphics device
  // runs the test.
  MoviePipeline::SetMaxRenderSizeOverride(32);  // every frame is beyond the device
  FString Path;
  ASSERT_TRUE(Start(Locations, Rotations, "Clip", Path)) << ReadStatus().Message;
  ASSERT_TRUE(RunToEnd());
  const FVideoStatus S = ReadStatus();
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Failed);
  // rfind with position 0 can match at the start alone, so this tests for a prefix. The text after
  // it carries the reason.
  EXPECT_EQ(S.Message.rfind("Render video loi: ", 0), 0u) << S.Message;
  EXPECT_NE(S.Message.find("vuot gioi han GPU"), FString::npos) << S.Message;
  EXPECT_TRUE(S.LastOutput.empty());
  EXPECT_EQ(std::find(SeenStatus.begin(), SeenStatus.end(), "Dang encode (ffmpeg)..."), SeenStatus.end());
  EXPECT_FALSE(fs::exists(Path));
  EXPECT_FALSE(FramesLeft());
  EXPECT_EQ(RenderCameras(), 0);
  EXPECT_FALSE(State().CameraBindingGuid.IsValid());

  // The next job starts and finishes normally.
  MoviePipeline::SetMaxRenderSizeOverride(0);
  ASSERT_TRUE(Start(Locations, Rotations, "Clip", Path, EDunivo2VideoOutputKind::AnimatedImage));
  EXPECT_EQ(Path, (Folder / "Clip.gif").string());
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Done) << ReadStatus().Message;
  EXPECT_TRUE(fs::is_regular_file(Path));
}

// Loading a level destroys the world the render lives in, so no later frame could finish the job.
// It has to be ended while the level changes.
TEST_F(FDunivo2VideoRenderTest, ALevelChangeMidRenderCancelsTheJobAsAFailure) {
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations);
  FString Path;
  ASSERT_TRUE(Start(Locations, Rotations, "Clip", Path)) << ReadStatus().Message;
  // Two frames bring the render under way before its world goes.
  Step();
  Step();
  GEngine->LoadMap("/Game/LevelMap/LV_TestBox");
  // Read directly after the load, without a step between, so the failure must already be set by
  // the time LoadMap returns.
  const FVideoStatus S = ReadStatus();
  EXPECT_FALSE(S.bBusy) << "a job whose world is gone must not stay busy";
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Failed);
  EXPECT_EQ(S.Message.rfind("Render video loi: ", 0), 0u) << S.Message;
  EXPECT_FALSE(FramesLeft());
  EXPECT_FALSE(State().RenderCamera.IsValid());
  // Thirty more frames give late callbacks of the old render the chance to arrive; they must
  // neither start an encode nor change the phase.
  for (int32 I = 0; I < 30; ++I) Step();
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Failed);
  EXPECT_FALSE(fs::exists(Path));
}

// The frames render as usual and a script in the place of ffmpeg then fails, so the exit code has
// to travel from the process to the status text.
TEST_F(FDunivo2VideoRenderTest, AnEncoderFailureReportsItsExitCodeAndKeepsTheFrames) {
  const fs::path Bin = Folder / "fake-bin";
  fs::create_directories(Bin);
  {
    // The inner block closes the file before it is made executable and run.
    std::ofstream Script(Bin / "ffmpeg");
    Script << "#!/bin/sh\necho broken >&2\nexit 3\n";
  }
  fs::permissions(Bin / "ffmpeg", fs::perms::owner_all);
  // PATH now holds this one folder. The script still works, because it names its shell by full
  // path and uses nothing but shell builtins.
  setenv("PATH", Bin.string().c_str(), 1);
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  MakePath(Locations, Rotations, 2);
  FString Path;
  ASSERT_TRUE(Start(Locations, Rotations, "Clip", Path)) << ReadStatus().Message;
  ASSERT_TRUE(RunToEnd());
  EXPECT_EQ(VideoState().VideoPhase, EDunivo2VideoJobPhase::Failed);
  EXPECT_EQ(ReadStatus().Message, "Encode loi (code 3). Xem Output Log.");
  EXPECT_TRUE(ReadStatus().LastOutput.empty());
  // Numbering starts at 0000, so 0001 is the second and last of the two frames.
  EXPECT_TRUE(fs::exists(fs::path(VideoState().VideoJob.FramesDirectory) / "Clip.main_branch.0001.png"))
      << "frames stay for a look after an encoder failure";
}

// Covers the naming helpers without a level or a renderer. User text becomes one file name, so
// folder parts, the extension and characters not allowed in names have to go.
TEST(Dunivo2VideoRenderNames, FoldersNamesAndExtensions) {
  EXPECT_EQ(MakeVideoBaseName("a/b.mp4"), "b");
  EXPECT_EQ(MakeVideoBaseName(""), "Dunivo2_Video");
  EXPECT_EQ(MakeVideoBaseName("<>|?*"), "Dunivo2_Video") << "nothing valid left";
  // The colon is removed without a replacement, while the two-byte UTF-8 letter passes through
  // whole.
  EXPECT_EQ(MakeVideoBaseName("Ph\xC3\xB2ng:1"), "Ph\xC3\xB2ng" "1");
  EXPECT_EQ(MakeVideoOutputFolder(""),
            FPaths::NormalizeDirectoryName(FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "MovieQualityRenders"))));
  EXPECT_EQ(MakeVideoOutputFolder("/tmp/out/"), "/tmp/out");
  using K = EDunivo2VideoOutputKind;
  using F = EDunivo2AnimatedFormat;
  // The animated format has no influence on a video, which ends in .mp4 even with GIF chosen.
  EXPECT_EQ(MakeVideoOutputPath("/o", "v", K::Video, F::Gif), "/o/v.mp4");
  EXPECT_EQ(MakeVideoOutputPath("/o", "v", K::AnimatedImage, F::WebP), "/o/v.webp");
  EXPECT_EQ(MakeVideoOutputPath("/o", "v", K::AnimatedImage, F::Gif), "/o/v.gif");
  // Two jobs of the same name need separate frame folders, or their numbered frames would
  // overwrite each other.
  const FString A = MakeVideoFramesFolder("v"), B = MakeVideoFramesFolder("v");
  EXPECT_NE(A, B);
  EXPECT_EQ(FPaths::GetCleanFilename(A).size(), 2u + 22u);
}

TEST(Dunivo2VideoRenderSequence, AnglesUnwindAcrossTheHalfTurn) {
  // The result is the previous key plus the shortest turn between the two angles. From 170 to -170
  // the difference of -340 is really +20, so the key becomes 190. A turn of exactly 180 stays
  // positive, while 181 becomes -179, and a key of 720 goes on to 810.
  const struct {
    double PrevKey, PrevAngle, Angle, Expected;
  } Cases[] = {{170, 170, -170, 190}, {190, -170, -150, 210}, {0, 0, 180, 180}, {0, 0, 181, -179},
               {-10, 350, 10, 10},    {720, 0, 90, 810},      {5, 5, 5, 5}};
  for (const auto& C : Cases) EXPECT_DOUBLE_EQ(UnwindAngle(C.PrevKey, C.PrevAngle, C.Angle), C.Expected);
}

TEST(Dunivo2VideoRenderEnd, AResultOfAReplacedJobEndsNothing) {
  auto* Jobs = NewObject<UDunivo2RenderJobs>(GetTransientPackage(), NAME_None, RF_Transient);
  Jobs->AddToRoot();
  FDunivo2VideoJobState& V = Jobs->Video;
  V.VideoPhase = EDunivo2VideoJobPhase::Encoding;
  V.VideoJob.FramesDirectory = "/frames/new";
  V.VideoStatusText = "Dang encode (ffmpeg)...";
  FDunivo2VideoEncodeResult Old;
  Old.bSucceeded = true;
  Old.ExitCode = 0;
  Old.Job.FramesDirectory = "/frames/old";
  Old.Job.OutputPath = "/o/old.mp4";
  FinishVideoEncode(*Jobs, Old);
  EXPECT_EQ(V.VideoPhase, EDunivo2VideoJobPhase::Encoding);
  EXPECT_TRUE(V.VideoLastOutputPath.empty());

  FDunivo2VideoEncodeResult Missing;
  Missing.ExitCode = 0;  // ran, but left no file
  Missing.Job.FramesDirectory = "/frames/new";
  FinishVideoEncode(*Jobs, Missing);
  EXPECT_EQ(V.VideoPhase, EDunivo2VideoJobPhase::Failed);
  EXPECT_EQ(V.VideoStatusText, "Encode loi (code 0). Xem Output Log.");
  EXPECT_FLOAT_EQ(V.VideoProgress, 1.f);
  Jobs->RemoveFromRoot();
}
}  // namespace
