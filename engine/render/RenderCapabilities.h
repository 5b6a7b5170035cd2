#pragma once
// What the graphics device can do, as the application asks it; each answer can be overridden.
#include <optional>

#include "engine/core/CoreTypes.h"

enum class ERHIFeatureLevel : uint8 { ES3_1, SM5, SM6 };

struct FRenderCapabilityOverrides {
  std::optional<ERHIFeatureLevel> MaxFeatureLevel;
  std::optional<int64> DedicatedVideoMemoryBytes;
  std::optional<bool> bRayTracing;
  std::optional<bool> bPathTracing;
};

namespace RenderCapabilities {
// Reads the device's answers from the current context (the renderer calls it once).
void ProbeCurrentContext();
// GL 4.5 core is the top level (SM6); an older context answers SM5, no context yet SM6.
ERHIFeatureLevel GetMaxFeatureLevel();
// From GL_NVX_gpu_memory_info or GL_ATI_meminfo, else -1 (unknown, which is not "low").
int64 GetDedicatedVideoMemoryBytes();
bool SupportsRayTracing();
bool SupportsPathTracing();
void SetOverrides(const FRenderCapabilityOverrides& Overrides);
const FRenderCapabilityOverrides& GetOverrides();
}  // namespace RenderCapabilities
