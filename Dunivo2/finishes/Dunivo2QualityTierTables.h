#pragma once
// What each display-quality tier sets, and the low-video-memory rule.
#include <vector>

#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "engine/render/RenderCapabilities.h"

namespace Dunivo2QualityTiers {
// Where the room's original materials live (the Lite versions' counterparts).
inline constexpr const char* OriginalMaterialsFolder = "/Game/Rooms/Materials";

// "r.MaterialQualityLevel" of the tier: Thap 0, Cao 1, Epic and Cinematic 3; anything else counts as Cao.
int32 MaterialQualityLevel(EDunivo2QualityTier Tier);
// The scalability commands of the tier, in the order they run.
const std::vector<const char*>& ConsoleCommands(EDunivo2QualityTier Tier);
const std::vector<const char*>& LowTierConsoleCommands();
const std::vector<const char*>& HighTierConsoleCommands();
// Below shader model 6, or 1 to 2999 whole megabytes of dedicated video memory (unknown, -1, is not low).
bool IsLowVideoMemory(ERHIFeatureLevel MaxFeatureLevel, int64 DedicatedVideoMemoryBytes);
}  // namespace Dunivo2QualityTiers

// True when the renderer reports hardware ray tracing and shader model 6 or higher.
bool IsPathTracingSupported();
