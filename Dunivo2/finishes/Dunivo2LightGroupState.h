#pragma once
// The state of one light group (lights and glowing fixtures sharing a role).
#include "engine/core/CoreTypes.h"

struct FDunivo2LightGroupState {
  bool bEnabled = true;
  float IntensityScale = 1.f;
  float Temperature = 6500.f;
  bool bUseTemperature = true;
  float AttenuationRadius = 0.f;  // 0 or less keeps each light's radius
  bool bCastShadows = true;
};
