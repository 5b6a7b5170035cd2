#pragma once
// How a render-queue frame is sampled: spatial samples are sub-pixel-jittered renders of one
// instant, temporal samples are instants spread over the shutter of a frame; all of a frame's
// samples are averaged into one image.
#include "engine/core/CoreTypes.h"

struct FRenderScene;
struct FRenderSettings;
class FRenderTarget;
class FSceneRenderer;

namespace MoviePipeline {
struct FSampleJitter {
  float X = 0, Y = 0;
};
// Offset of sample Index of Count in scene pixels, within +-0.5; none for a single sample.
FSampleJitter SpatialSampleJitter(int32 Index, int32 Count);
// Display-frame time of temporal sample Index of Count of Frame: spread over a half-frame
// shutter centred on the frame; the frame itself for a single sample.
double TemporalSampleTime(int32 Frame, int32 Index, int32 Count);
// Draws Scene as samples First .. First + Count - 1 of Total (each with its jitter), averaged
// into Target once the last one is drawn. False with OutError from the renderer.
bool RenderSpatialSamples(FSceneRenderer& Renderer, const FRenderScene& Scene, const FRenderSettings& Settings,
                          FRenderTarget& Target, int32 First, int32 Count, int32 Total, FString& OutError);
}  // namespace MoviePipeline
