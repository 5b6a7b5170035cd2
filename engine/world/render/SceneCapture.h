#pragma once
// Builds the renderer's frame snapshot from a world, seen through a player's camera.
#include "engine/render/RenderScene.h"

class UWorld;
class APlayerController;

namespace SceneCapture {
// Visible mesh components (instanced ones with all instances), lights, the first visible
// sky light and height fog, and the view of Viewer (the world's first player when null).
void CaptureWorld(const UWorld& World, const APlayerController* Viewer, FRenderScene& OutScene);
}  // namespace SceneCapture
