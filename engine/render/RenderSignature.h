#pragma once
// Signatures of what a frame shows, so that a viewport can tell whether its last
// frame is still right: one 64-bit value per part (view, scene, settings, widgets).
// Everything the renderer reads goes in, down to material parameter values and the
// versions of meshes, textures and shaders, so that no kind of change is missed.
#include "engine/core/CoreTypes.h"

struct FRenderScene;
struct FRenderSettings;
struct FDrawList;

namespace RenderSignature {
// The view without its clock (materials that read the clock: ChangesOverTime).
uint64 OfView(const FRenderScene& Scene);
// Primitives, their materials and textures, lights, sky, fog and post-process.
uint64 OfScene(const FRenderScene& Scene);
uint64 OfSettings(const FRenderSettings& Settings);
uint64 OfDrawList(const FDrawList& Widgets);
// True when a material of the scene reads the time, so its frames differ as time passes.
bool ChangesOverTime(const FRenderScene& Scene);
}  // namespace RenderSignature
