#pragma once
// Multi-hit visibility traces from a screen position for the selection code.
#include <vector>

#include "engine/world/collision/CollisionTypes.h"

class ADunivo2PlayerController;

namespace Dunivo2Selection {
inline constexpr double SurfaceTraceLength = 500000.0;  // 5 km
inline constexpr double TileTraceLength = 100000.0;     // 1 km

// Complex collision, ignoring the controlled pawn; hits nearest first.
void TraceAlong(const ADunivo2PlayerController& Controller, const FVector& Origin, const FVector& Direction,
                double Length, const FName& TraceTag, std::vector<FHitResult>& OutHits);
// False when the position cannot be deprojected or there is no world.
bool TraceFromScreen(const ADunivo2PlayerController& Controller, const FVector2D& ScreenPosition, double Length,
                     const FName& TraceTag, std::vector<FHitResult>& OutHits);
}  // namespace Dunivo2Selection
