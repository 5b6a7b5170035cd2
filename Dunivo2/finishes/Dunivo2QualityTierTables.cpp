/*
 * Fixed lookups from a quality tier to a material quality level and a list of console commands,
 * and a test for low video memory. ApplyQualityTier runs the commands in list order. The lists are
 * built on first use and handed out by reference.
 */
#include "Dunivo2/finishes/Dunivo2QualityTierTables.h"

namespace Dunivo2QualityTiers {
int32 MaterialQualityLevel(EDunivo2QualityTier Tier) {
  switch (Tier) {
    case EDunivo2QualityTier::Thap: return 0;
    case EDunivo2QualityTier::Epic:
    case EDunivo2QualityTier::Cinematic: return 3;
    default: return 1;
  }
}

const std::vector<const char*>& LowTierConsoleCommands() {
  static const std::vector<const char*> Commands = {
      "sg.ViewDistanceQuality 1", "sg.ShadowQuality 1",      "sg.GlobalIlluminationQuality 0",
      "sg.ReflectionQuality 0",   "sg.PostProcessQuality 0", "sg.EffectsQuality 1",
      "sg.FoliageQuality 0",      "sg.ShadingQuality 1",     "r.DynamicGlobalIlluminationMethod 2",
      "r.ReflectionMethod 2",     "r.AntiAliasingMethod 2",  "r.ScreenPercentage 65",
      "t.MaxFPS 30",              "r.Streaming.PoolSize 400", "r.MaxAnisotropy 2"};
  return Commands;
}

// Every setting in the low list appears here as well, so leaving Thap overwrites all it set. Keep
// the two lists matched when adding a command.
const std::vector<const char*>& HighTierConsoleCommands() {
  static const std::vector<const char*> Commands = {
      "sg.ViewDistanceQuality 3", "sg.ShadowQuality 3",        "sg.GlobalIlluminationQuality 3",
      "sg.ReflectionQuality 3",   "sg.PostProcessQuality 3",   "sg.EffectsQuality 3",
      "sg.FoliageQuality 3",      "sg.ShadingQuality 3",       "r.DynamicGlobalIlluminationMethod 1",
      "r.ReflectionMethod 1",     "r.AntiAliasingMethod 4",    "r.ScreenPercentage 100",
      "t.MaxFPS 0",               "r.Streaming.PoolSize 1000", "r.MaxAnisotropy 16",
      "r.Lumen.Reflections.DownsampleFactor 1"};
  return Commands;
}

// Cao, Epic and Cinematic share one list.
const std::vector<const char*>& ConsoleCommands(EDunivo2QualityTier Tier) {
  return Tier == EDunivo2QualityTier::Thap ? LowTierConsoleCommands() : HighTierConsoleCommands();
}

bool IsLowVideoMemory(ERHIFeatureLevel MaxFeatureLevel, int64 DedicatedVideoMemoryBytes) {
  if (MaxFeatureLevel < ERHIFeatureLevel::SM6) return true;
  // The division drops fractions: one byte under 3000 MB gives 2999 and is low, exactly 3000 MB is
  // not. Both 0 and -1 give 0, which is outside the range.
  const int64 Megabytes = DedicatedVideoMemoryBytes / 1048576;
  return Megabytes >= 1 && Megabytes <= 2999;
}
}  // namespace Dunivo2QualityTiers
