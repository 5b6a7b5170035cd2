#pragma once
// Renderer settings that follow console variables; the application fills it from
// the console each frame (r.*, sg.*), so the renderer does not depend on the console.
#include "engine/core/CoreTypes.h"

enum class EAutoExposureMethod : uint8 { Histogram = 0, Basic = 1, Manual = 2 };

struct FRenderSettings {
  int32 ShadowQuality = 3;          // sg.ShadowQuality: 0 no sun shadows, 1..3+ map size and filtering
  int32 PostProcessQuality = 3;     // sg.PostProcessQuality: 0 drops bloom
  bool bFog = true;                 // r.Fog
  float ScreenPercentage = 100.0f;  // r.ScreenPercentage, clamped to 10..400
  int32 MaxAnisotropy = 16;         // r.MaxAnisotropy
  int32 MaxTextureSide = 4096;      // drawn texture size: 2048 with the low tier's r.Streaming.PoolSize (under 1000)
  float MipMapLODBias = 0.0f;       // r.MipMapLODBias
  // r.DefaultFeature.AutoExposure.*: used when the view does not override them.
  EAutoExposureMethod DefaultAutoExposureMethod = EAutoExposureMethod::Histogram;
  float DefaultAutoExposureBias = 0.0f;
  float AutoExposureMaxBrightness = 8.0f;
  float AutoExposureMinBrightness = 0.03f;
};
