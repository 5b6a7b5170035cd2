#pragma once
// The level's own lighting, recorded when a room level starts.
#include "engine/core/object/Object.h"

// Records the sun, sky light, fog, local lights and glowing fixtures of the context's world.
void CaptureDefaultLighting(const UObject* WorldContextObject);
