#include "engine/movie/MoviePipelineSampling.h"

#include "engine/render/RenderScene.h"
#include "engine/render/SceneRenderer.h"

namespace MoviePipeline {
namespace {
// Radical inverse of Index in Base: a low-discrepancy sequence in [0, 1).
float Halton(int32 Index, int32 Base) {
  float Result = 0, Fraction = 1;
  for (int32 I = Index; I > 0; I /= Base) {
    Fraction /= float(Base);
    Result += Fraction * float(I % Base);
  }
  return Result;
}
}  // namespace

FSampleJitter SpatialSampleJitter(int32 Index, int32 Count) {
  if (Count <= 1) return {};
  return {Halton(Index + 1, 2) - 0.5f, Halton(Index + 1, 3) - 0.5f};
}

double TemporalSampleTime(int32 Frame, int32 Index, int32 Count) {
  if (Count <= 1) return double(Frame);
  constexpr double Shutter = 0.5;  // of a frame
  return double(Frame) + ((double(Index) + 0.5) / double(Count) - 0.5) * Shutter;
}

bool RenderSpatialSamples(FSceneRenderer& Renderer, const FRenderScene& Scene, const FRenderSettings& Settings,
                          FRenderTarget& Target, int32 First, int32 Count, int32 Total, FString& OutError) {
  FRenderScene Sample = Scene;
  for (int32 I = First; I < First + Count; ++I) {
    const FSampleJitter Jitter = SpatialSampleJitter(I, Total);
    Sample.View.JitterX = Jitter.X;
    Sample.View.JitterY = Jitter.Y;
    if (!Renderer.RenderSample(Sample, Settings, Target, I, Total)) {
      OutError = Renderer.GetLastError();
      return false;
    }
  }
  return true;
}
}  // namespace MoviePipeline
