#pragma once
// Linear colours for material parameters and lights. The core maths colour type is
// used once it exists; until then a minimal one with the same members stands in.
#if __has_include("engine/core/math/Color.h")
#include "engine/core/math/Color.h"
#else
struct FLinearColor {
  float R = 0, G = 0, B = 0, A = 0;
  constexpr FLinearColor() = default;
  constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
  constexpr bool operator==(const FLinearColor& O) const = default;
  static const FLinearColor White;
  static const FLinearColor Black;
};
inline constexpr FLinearColor FLinearColor::White{1, 1, 1, 1};
inline constexpr FLinearColor FLinearColor::Black{0, 0, 0, 1};
#endif
