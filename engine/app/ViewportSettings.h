#pragma once
// The renderer's console variables (r.*, sg.*, registered here); the render layer's
// GetRenderSettingsFromConsole reads them by name for each frame.
#include "engine/render/RenderConsoleVariables.h"

namespace ViewportSettings {
// r.SetNearClipPlane in centimetres.
float GetNearClipPlane();
}  // namespace ViewportSettings
