#pragma once
// The renderer's console variables (r.*, sg.*) and the settings they give a frame.
#include "engine/render/RenderSettings.h"

namespace ViewportSettings {
// r.ScreenPercentage, sg.ShadowQuality, sg.PostProcessQuality, r.Fog, r.MaxAnisotropy,
// r.MipMapLODBias and r.DefaultFeature.AutoExposure.*, read now.
FRenderSettings FromConsole();
// r.SetNearClipPlane in centimetres.
float GetNearClipPlane();
}  // namespace ViewportSettings
