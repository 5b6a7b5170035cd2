// A camera-path video as a user makes one: the application's frame loop (headless, the
// viewport drawn as in the window) renders 60 frames of 1920x1080 in a furnished room and
// encodes them to MP4, against ffmpeg alone encoding the same 60 PNGs with the same
// command line. Our figure, ffmpeg's and the ratio come from one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "Dunivo2/render/Dunivo2RenderJobs.h"
#include "Dunivo2/render/Dunivo2VideoEncode.h"
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/Process.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/framework/PlayerController.h"

namespace {
namespace fs = std::filesystem;
using FClock = std::chrono::steady_clock;

constexpr int32 Frames = 60;

double Since(FClock::time_point Start) { return std::chrono::duration<double>(FClock::now() - Start).count(); }

const char* const Levels[] = {"/Game/LevelMap/LV_TestBox", "/Game/LevelMap/LV_PhongKhach"};

// Opens the level as the console's "open" does and waits for its player.
APlayerController* EnterLevel(FEngineLoop& Loop, const FString& Level) {
  for (int32 I = 0; I < 4000; ++I) {
    UWorld* World = GEngine ? GEngine->GetCurrentWorld() : nullptr;
    if (World && World->GetPackageName() == Level) {
      if (APlayerController* PC = World->GetFirstPlayerController()) return PC;
    } else if (World && I % 500 == 0) {
      IConsoleManager::Get().ProcessUserConsoleInput("open " + Level, World);
    }
    Loop.Tick();
  }
  return nullptr;
}

fs::path BenchRoot() { return fs::temp_directory_path() / ("d2_bench_video_" + std::to_string(::getpid())); }

// The application, started once for the process.
FEngineLoop* App() {
  static FEngineLoop* Loop = [] {
    fs::remove_all(BenchRoot());
    static const FString Saved = "-saveddir=" + (BenchRoot() / "saved").string();
    const char* Argv[] = {"bench_video", "--headless", "--size", "1920x1080", Saved.c_str(), Levels[0]};
    auto* L = new FEngineLoop();
    return L->PreInit(6, Argv) == 0 && L->Init() ? L : nullptr;
  }();
  return Loop;
}

// Arguments: spatial and temporal samples (1: one draw a frame; 2: the video panel's defaults 2 x 2),
// then the level (0: the test box, 1: the furnished living room).
void BM_Video60FramesFullHdToMp4(benchmark::State& State) {
  const int32 Samples = int32(State.range(0));
  const FString Level = Levels[State.range(1)];
  const fs::path Root = BenchRoot();
  if (!App()) return State.SkipWithError("the application did not start");
  FEngineLoop& Loop = *App();
  APlayerController* PC = EnterLevel(Loop, Level);
  if (!PC) return State.SkipWithError("no player in the room");
  if (UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath().empty()) return State.SkipWithError("no ffmpeg");
  const UDunivo2RenderJobs* Jobs = Dunivo2Render::FindRenderJobs(PC);
  if (!Jobs) return State.SkipWithError("no render jobs");
  const FDunivo2VideoJobState& V = Jobs->Video;
  // A slow walk forward while turning: every frame differs.
  FVector Location;
  FRotator Rotation;
  PC->GetPlayerViewPoint(Location, Rotation);
  std::vector<FVector> Locations;
  std::vector<FRotator> Rotations;
  for (int32 I = 0; I < Frames; ++I) {
    Locations.push_back(Location + Rotation.Vector() * (2.0 * I));
    Rotations.push_back(Rotation + FRotator(0, 0.5 * I, 0));
  }

  double Ours = 0, Ffmpeg = 0, RenderPhase = 0;
  for (auto _ : State) {
    const fs::path Out = Root / "out", Peer = Root / "peer";
    fs::remove_all(Out);
    fs::remove_all(Peer);
    fs::create_directories(Peer);
    FString Path;
    const auto Start = FClock::now();
    if (!UDunivo2RenderBlueprintLibrary::StartRecordedVideoRender(
            PC, Locations, Rotations, 90.f, 30, 1920, 1080, Out.string(), "Bench", EDunivo2VideoOutputKind::Video,
            EDunivo2AnimatedFormat::WebP, false, Samples, Samples, false, 1, Path)) {
      return State.SkipWithError(V.VideoStatusText.c_str());
    }
    FDunivo2VideoJobParams Job;
    bool bLinked = false;
    for (;;) {
      Loop.Tick();
      if (!bLinked && V.VideoPhase == EDunivo2VideoJobPhase::Encoding) {
        // The finished frames, kept for ffmpeg alone before the job deletes them.
        Job = V.VideoJob;
        for (const fs::directory_entry& E : fs::directory_iterator(Job.FramesDirectory)) {
          fs::create_hard_link(E.path(), Peer / E.path().filename());
        }
        bLinked = true;
        RenderPhase = Since(Start);
      }
      if (V.VideoPhase == EDunivo2VideoJobPhase::Done || V.VideoPhase == EDunivo2VideoJobPhase::Failed) break;
    }
    Ours = Since(Start);
    if (V.VideoPhase != EDunivo2VideoJobPhase::Done) {
      return State.SkipWithError(V.VideoStatusText.c_str());
    }
    Job.FramesDirectory = Peer.string();
    Job.OutputPath = (Peer / "peer.mp4").string();
    const auto PeerStart = FClock::now();
    const FProcResult Run = FPlatformProcess::Run(Job.EncoderPath, Dunivo2VideoEncode::BuildEncoderArguments(Job));
    Ffmpeg = Since(PeerStart);
    if (Run.ExitCode != 0) return State.SkipWithError("ffmpeg alone failed");
  }
  State.counters["ours_s"] = Ours;
  State.counters["ffmpeg_s"] = Ffmpeg;
  State.counters["ratio"] = Ours / std::max(Ffmpeg, 1e-9);
  State.counters["frames_s"] = RenderPhase;
  State.counters["encode_s"] = Ours - RenderPhase;
  State.SetLabel(Printf("%s, %d x %d samples: ours %.2f s, ffmpeg alone %.2f s, ratio %.2f", FPaths::GetBaseFilename(Level).c_str(), Samples, Samples, Ours,
                        Ffmpeg, Ours / std::max(Ffmpeg, 1e-9)));
  fs::remove_all(Root / "out");
  fs::remove_all(Root / "peer");
}
BENCHMARK(BM_Video60FramesFullHdToMp4)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
