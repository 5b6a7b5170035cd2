// Output writing against its peers, each measured in the same run on the same pixels:
//  - an 8192 x 4096 PNG (a real panorama of the densest room) through our encoder against
//    single-threaded libpng at zlib level 3 (target: at most a quarter of its time, size within 10%);
//  - the 360 step (load six 2048-pixel faces, stitch, write the 8192 x 4096 PNG) against
//    `ffmpeg -vf v360=c6x1:e` on the same faces laid side by side (PNG in and out; target: no slower).
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "Dunivo2/render/Dunivo2PanoramaStitch.h"
#include "bench/BenchRoom.h"
#include "engine/io/file/FileHelper.h"
#include "engine/os/Process.h"
#include "engine/render/GL.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"

namespace {
constexpr int32 FaceSize = 2048;
constexpr int32 PanoramaWidth = 8192;

double Seconds(const std::function<void()>& Fn) {
  const auto Start = std::chrono::steady_clock::now();
  Fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Single-threaded libpng, zlib level 3, its own (adaptive) filter choice.
bool EncodeWithLibpng(const FImage& Image, int32 Level, std::vector<uint8>& Out) {
  Out.clear();
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  if (setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_set_write_fn(
      Png, &Out,
      [](png_structp P, png_bytep Data, png_size_t Size) {
        auto* V = static_cast<std::vector<uint8>*>(png_get_io_ptr(P));
        V->insert(V->end(), Data, Data + Size);
      },
      [](png_structp) {});
  png_set_compression_level(Png, Level);
  png_set_IHDR(Png, Info, png_uint_32(Image.Width), png_uint_32(Image.Height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  png_set_bgr(Png);
  std::vector<png_bytep> Rows(size_t(Image.Height));
  for (int32 Y = 0; Y < Image.Height; ++Y) Rows[size_t(Y)] = const_cast<uint8*>(&Image.BGRA[size_t(Y) * Image.Width * 4]);
  png_write_image(Png, Rows.data());
  png_write_end(Png, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

// Six faces of the densest room rendered at its player start, written as the render queue
// writes them, the same faces side by side for ffmpeg (its default order r, l, u, d, f, b),
// and the stitched panorama.
struct FPanoramaFixture {
  FString Folder;
  FString Strip;
  FImage Panorama;
  FString Error;
};

FString GFixtureFolder;  // removed at exit once made

const FPanoramaFixture& Fixture() {
  static const FPanoramaFixture F = [] {
    FPanoramaFixture Out;
    Out.Folder = Printf("/tmp/d2-bench-output-%d", int(getpid()));
    std::filesystem::create_directories(Out.Folder);
    GFixtureFolder = Out.Folder;
    if (!GetSharedHeadlessContext(&Out.Error)) return Out;
    FRoomScene Room = LoadDensestRoom(false);
    if (!Room.bLoaded) {
      Out.Error = "no room level loaded";
      return Out;
    }
    auto Target = FRenderTarget::Create(FaceSize, FaceSize, Out.Error);
    if (!Target) return Out;
    FSceneRenderer Renderer;
    FRenderSettings Settings;
    Settings.ShadowQuality = 3;
    const double Yaw = Room.Scene.View.Rotation.Yaw;
    const FRenderRotator Views[6] = {{0, Yaw, 0}, {0, Yaw + 90, 0}, {0, Yaw + 180, 0},
                                     {0, Yaw - 90, 0}, {90, Yaw, 0}, {-90, Yaw, 0}};
    std::vector<FImage> Faces(6);
    for (int32 I = 0; I < 6; ++I) {
      Room.Scene.View.Rotation = Views[I];
      Room.Scene.View.FieldOfView = 90;
      for (int32 Frame = 0; Frame < 8; ++Frame) Renderer.Render(Room.Scene, Settings, *Target);  // exposure settles
      Faces[size_t(I)].Width = Faces[size_t(I)].Height = FaceSize;
      Target->ReadPixelsBGRA(Faces[size_t(I)].BGRA);
      std::vector<uint8> Png;
      FImageCodecs::EncodePNG(Faces[size_t(I)], Png);
      FFileHelper::SaveArrayToFile(Png, Out.Folder + "/" + Dunivo2PanoramaStitch::FaceFileCandidates(I, false)[0]);
    }
    FImage Strip;
    Strip.Width = FaceSize * 6;
    Strip.Height = FaceSize;
    Strip.BGRA.resize(size_t(Strip.Width) * FaceSize * 4);
    const int32 Order[6] = {1, 3, 4, 5, 0, 2};
    for (int32 Slot = 0; Slot < 6; ++Slot) {
      for (int32 Y = 0; Y < FaceSize; ++Y) {
        std::memcpy(&Strip.BGRA[(size_t(Y) * Strip.Width + size_t(Slot) * FaceSize) * 4],
                    &Faces[size_t(Order[Slot])].BGRA[size_t(Y) * FaceSize * 4], size_t(FaceSize) * 4);
      }
    }
    std::vector<uint8> Png;
    FImageCodecs::EncodePNG(Strip, Png);
    Out.Strip = Out.Folder + "/faces_c6x1.png";
    FFileHelper::SaveArrayToFile(Png, Out.Strip);
    Dunivo2PanoramaStitch::CubeToEquirect(Faces, PanoramaWidth, Out.Panorama, false);
    return Out;
  }();
  return F;
}

void BM_Png8192x4096VsLibpng3(benchmark::State& State) {
  const FPanoramaFixture& F = Fixture();
  if (!F.Error.empty()) return State.SkipWithError(F.Error.c_str());
  std::vector<uint8> Ours, Peer;
  double OursSeconds = 0, PeerSeconds = 0;
  for (auto _ : State) {
    OursSeconds += Seconds([&] { FImageCodecs::EncodePNG(F.Panorama, Ours); });
    PeerSeconds += Seconds([&] { EncodeWithLibpng(F.Panorama, 3, Peer); });
  }
  const double N = double(State.iterations());
  State.counters["ours_ms"] = OursSeconds / N * 1e3;
  State.counters["libpng3_ms"] = PeerSeconds / N * 1e3;
  State.counters["time_ratio"] = OursSeconds / PeerSeconds;
  State.counters["ours_MB"] = double(Ours.size()) / 1e6;
  State.counters["libpng3_MB"] = double(Peer.size()) / 1e6;
  State.counters["size_ratio"] = double(Ours.size()) / double(Peer.size());
  FImage Back;
  const bool bSame = FImageCodecs::DecodePNG(Ours.data(), Ours.size(), Back) && Back.BGRA == F.Panorama.BGRA;
  State.SetLabel(bSame ? "round trip exact" : "ROUND TRIP DIFFERS");
}
BENCHMARK(BM_Png8192x4096VsLibpng3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Panorama360StepVsFfmpegV360(benchmark::State& State) {
  const FPanoramaFixture& F = Fixture();
  if (!F.Error.empty()) return State.SkipWithError(F.Error.c_str());
  const FString Ffmpeg = FPlatformProcess::FindExecutableOnPath("ffmpeg");
  if (Ffmpeg.empty()) return State.SkipWithError("ffmpeg not found");
  const FString Ours = F.Folder + "/panorama_ours.png", Peer = F.Folder + "/panorama_ffmpeg.png";
  const std::vector<FString> Args = {"-y", "-loglevel", "error", "-i", F.Strip,
                                     "-vf", Printf("v360=c6x1:e:w=%d:h=%d", PanoramaWidth, PanoramaWidth / 2),
                                     "-frames:v", "1", Peer};
  double OursSeconds = 0, PeerSeconds = 0;
  bool bOk = true;
  for (auto _ : State) {
    OursSeconds += Seconds([&] { bOk &= Dunivo2PanoramaStitch::StitchPanoramaFiles(F.Folder, PanoramaWidth, Ours, false); });
    PeerSeconds += Seconds([&] { bOk &= FPlatformProcess::Run(Ffmpeg, Args).Succeeded(); });
  }
  if (!bOk) return State.SkipWithError("a stitch failed");
  const double N = double(State.iterations());
  State.counters["ours_ms"] = OursSeconds / N * 1e3;
  State.counters["ffmpeg_ms"] = PeerSeconds / N * 1e3;
  State.counters["time_ratio"] = OursSeconds / PeerSeconds;
  State.counters["ours_MB"] = double(std::filesystem::file_size(Ours)) / 1e6;
  State.counters["ffmpeg_MB"] = double(std::filesystem::file_size(Peer)) / 1e6;
}
BENCHMARK(BM_Panorama360StepVsFfmpegV360)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!GFixtureFolder.empty()) std::filesystem::remove_all(GFixtureFolder);
  return 0;
}
