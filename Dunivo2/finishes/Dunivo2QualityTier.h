#pragma once
// Display-quality tiers; Thap doubles as the low-spec mode of the render panels.
#include <string>
#include <vector>

#include "engine/core/object/Reflection.h"

enum class EDunivo2QualityTier : uint8 { Thap = 0, Cao = 1, Epic = 2, Cinematic = 3 };
D2_ENUM(EDunivo2QualityTier, Thap, Cao, Epic, Cinematic)

// Names for console exec parameters, in value order.
inline const std::vector<std::string>& D2ExecEnumNames(EDunivo2QualityTier) {
  static const std::vector<std::string> Names = {"Thap", "Cao", "Epic", "Cinematic"};
  return Names;
}
