// Image work off the render path: the tile editor's adjustments (live preview on the
// 320-pixel copy under 5 ms, applying to a 4096 x 2048 image under 400 ms), derived
// maps of a 2048 x 2048 image (under 200 ms each), and panorama stitching of
// 1024-pixel faces (4096 x 2048 output under 1.5 s on the worker thread).
#include <benchmark/benchmark.h>

#include <vector>

#include "Dunivo2/render/Dunivo2PanoramaStitch.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"

namespace {
// A photograph stand-in: smooth gradients with a light fall-off and fine noise.
FImage MakePhoto(int32 W, int32 H) {
  FImage I;
  I.Width = W;
  I.Height = H;
  I.BGRA.resize(size_t(W) * size_t(H) * 4);
  uint32 Seed = 12345;
  for (int32 Y = 0; Y < H; ++Y) {
    for (int32 X = 0; X < W; ++X) {
      Seed = Seed * 1664525u + 1013904223u;
      const int32 Noise = int32(Seed >> 28) - 8;
      const int32 Light = 60 + 120 * X / W + 40 * Y / H;
      uint8* P = &I.BGRA[(size_t(Y) * size_t(W) + size_t(X)) * 4];
      P[0] = uint8(std::clamp(Light - 30 + Noise, 0, 255));
      P[1] = uint8(std::clamp(Light + Noise, 0, 255));
      P[2] = uint8(std::clamp(Light + 20 + Noise, 0, 255));
      P[3] = 255;
    }
  }
  return I;
}

FDunivo2ImageAdjustParams AllAdjustments() {
  FDunivo2ImageAdjustParams Params;
  Params.EvenLightStrength = 0.8f;
  Params.bAutoWhiteBalance = true;
  Params.Temperature = 0.2f;
  Params.Tint = -0.1f;
  Params.Saturation = 1.2f;
  Params.Contrast = 1.1f;
  return Params;
}

void RenderAdjusted(benchmark::State& State, int32 W, int32 H) {
  const FImage Source = MakePhoto(W, H);
  // Grid and gains come from the preview copy, as in the editor.
  const FImage Preview = Dunivo2ImagePixels::ShrinkImageToFit(Source, 320);
  FDunivo2LightGrid Grid;
  FDunivo2WhiteBalanceGains Gains;
  Dunivo2ImageAdjust::BuildEvenLightGrid(Preview, Grid);
  Dunivo2ImageAdjust::ComputeAutoWhiteBalanceGains(Preview, Gains);
  FImage Out;
  for (auto _ : State) {
    Dunivo2ImageAdjust::RenderAdjustedImage(Source, Grid, AllAdjustments(), Gains, Out);
    benchmark::DoNotOptimize(Out.BGRA.data());
  }
  State.SetItemsProcessed(State.iterations() * int64(W) * H);
}

void BM_AdjustLivePreview(benchmark::State& State) { RenderAdjusted(State, 320, 160); }
BENCHMARK(BM_AdjustLivePreview)->Unit(benchmark::kMillisecond);

void BM_AdjustApplyFullImage(benchmark::State& State) { RenderAdjusted(State, 4096, 2048); }
BENCHMARK(BM_AdjustApplyFullImage)->Unit(benchmark::kMillisecond);

void BM_PreparePreviewCaches(benchmark::State& State) {
  const FImage Source = MakePhoto(4096, 2048);
  for (auto _ : State) {
    const FImage Preview = Dunivo2ImagePixels::ShrinkImageToFit(Source, 320);
    FDunivo2LightGrid Grid;
    FDunivo2WhiteBalanceGains Gains;
    Dunivo2ImageAdjust::BuildEvenLightGrid(Preview, Grid);
    Dunivo2ImageAdjust::ComputeAutoWhiteBalanceGains(Preview, Gains);
    benchmark::DoNotOptimize(Grid.Cells.data());
  }
}
BENCHMARK(BM_PreparePreviewCaches)->Unit(benchmark::kMillisecond);

void BM_NormalMap2048(benchmark::State& State) {
  const FImage Source = MakePhoto(2048, 2048);
  FImage Out;
  for (auto _ : State) {
    Dunivo2ImageAdjust::ComputeNormalMap(Source, Out);
    benchmark::DoNotOptimize(Out.BGRA.data());
  }
}
BENCHMARK(BM_NormalMap2048)->Unit(benchmark::kMillisecond);

void BM_RoughnessMap2048(benchmark::State& State) {
  const FImage Source = MakePhoto(2048, 2048);
  FImage Out;
  for (auto _ : State) {
    Dunivo2ImageAdjust::ComputeRoughnessMap(Source, Out);
    benchmark::DoNotOptimize(Out.BGRA.data());
  }
}
BENCHMARK(BM_RoughnessMap2048)->Unit(benchmark::kMillisecond);

// Args: equirect width, nearest-only (Material ID).
void BM_CubeToEquirect(benchmark::State& State) {
  std::vector<FImage> Faces;
  for (int32 I = 0; I < 6; ++I) Faces.push_back(MakePhoto(1024, 1024));
  const int32 Width = int32(State.range(0));
  const bool bNearest = State.range(1) != 0;
  FImage Out;
  for (auto _ : State) {
    Dunivo2PanoramaStitch::CubeToEquirect(Faces, Width, Out, bNearest);
    benchmark::DoNotOptimize(Out.BGRA.data());
  }
  State.counters["samples/axis"] = Dunivo2PanoramaStitch::SamplesPerAxis(1024, Width & ~1, bNearest);
}
BENCHMARK(BM_CubeToEquirect)->Args({4096, 0})->Args({2048, 0})->Args({4096, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
