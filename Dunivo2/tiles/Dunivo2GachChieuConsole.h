#pragma once
// Bodies of "Dunivo2.OpGachChieu" and "Dunivo2.GoGachChieu": lay or remove projected
// tiles on one actor named on the console.
#include <vector>

#include "engine/core/CoreTypes.h"

class UWorld;

namespace Dunivo2GachChieuConsole {
// A number read leniently: leading blanks, an optional sign, digits with one decimal
// point (a comma counts as one), an exponent; whatever does not read is 0.
double ParseLenientNumber(const FString& Text);
// <actor text> [width=60] [height=30] [grout=0.6] [layout=1] [texture] [cut height=0]
void OpGachChieu(const std::vector<FString>& Args, UWorld* World);
// <actor text>
void GoGachChieu(const std::vector<FString>& Args, UWorld* World);
}  // namespace Dunivo2GachChieuConsole
