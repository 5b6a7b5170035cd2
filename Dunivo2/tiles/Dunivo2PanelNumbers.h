#pragma once
// Numbers typed into the tile panels' value boxes.
#include "engine/core/CoreTypes.h"

namespace Dunivo2Numbers {
// Trimmed text with "," read as ".": an optional sign, digits and at most one decimal
// point reads as that number (a lone sign as 0); anything else, or an empty text, gives Fallback.
double ParseBoxNumber(const FString& Text, double Fallback);
// Plain decimal with at most three fractional digits, no grouping ("2.5", "1200", "0.333").
FString FormatBoxNumber(double Value);
}  // namespace Dunivo2Numbers
