#pragma once
// Numbers of the lighting panel: typed values, value texts and the range of the
// sliders that show absolute values while the records hold factors.
#include "engine/core/CoreTypes.h"

namespace Dunivo2LightingValues {
// Trimmed, "," read as "."; "h:m" reads h + m / 60 (empty minutes count 0). Each part reads
// the longest decimal it starts with ("6500K" is 6500, "1a2" is 1). False when none reads.
bool ParsePanelNumber(const FString& Text, float& OutValue);
// "%.0f" from 100 up (by absolute value), "%.2f" from 1 up, else "%.3f".
FString FormatAdaptive(float Value);
// "%02d:%02d": whole hours, the rest as rounded minutes (60 carried into the hour).
FString FormatClock(float Hours);

// A relative slider's range: 0 to 3 x reference (255 without a reference above 0.0001) and a
// step of 1, 2 or 5 times a power of ten near a sixtieth of the range.
struct FRelativeRange {
  float Max = 0.f;
  float Step = 0.f;
};
FRelativeRange RelativeSliderRange(float Reference);
// The reference a factor multiplies: the value itself, or 1 when it is not above 0.0001.
float EffectiveReference(float Reference);
}  // namespace Dunivo2LightingValues
