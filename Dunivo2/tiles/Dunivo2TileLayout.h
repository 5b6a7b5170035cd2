#pragma once
// Projected tile layout arithmetic, the C++ twin of
// content/Game/Dunivo2/Shaders/TileLayout.glsl (same steps, same float maths),
// plus the sane limits applied to layout values before they reach the shader.
#include <cstdint>

#include "engine/core/math/Vector.h"

struct FDunivo2TileLayoutSample {
  int32_t TileX = 0, TileY = 0;  // tile index (herringbone: 2 x step + kind, stair)
  float LocalX = 0, LocalY = 0;  // 0..1 along the tile's own X and Y sides
  float AxisXU = 1, AxisXV = 0;  // direction of the tile's X side in surface coordinates
  float EdgeDistance = 0;        // cm from the tile's edge, negative in the grout
  bool bGrout = false;
};

namespace Dunivo2TileLayout {
// Layout modes, numbered as the tile patterns.
enum EMode : int32_t { Straight = 0, RowStagger = 1, ColumnStagger = 2, Herringbone = 3, Herringbone45 = 4 };

// Sane limits: tile sides 1 cm .. 100 m, grout up to 1 m, cut height up to 1 km.
inline constexpr float MinTileSize = 1.0f;
inline constexpr float MaxTileSize = 10000.0f;
inline constexpr float MaxGroutWidth = 100.0f;
inline constexpr float MaxCutHeight = 100000.0f;

// Value clamped to Lo..Hi; a value that is not finite becomes Fallback (itself clamped).
float ClampFinite(double Value, float Lo, float Hi, float Fallback);
float ClampTileSize(double Size);    // not finite: 1
float ClampGroutWidth(double Width); // not finite: 0
float ClampCutHeight(double Height); // not finite: 0
float ClampStagger(double Stagger);  // 0..1; not finite: 0.5
int32_t ClampLayoutMode(int64_t Mode);

// Surface coordinates (cm along U and V from the origin); U mirrored on faces whose
// normal would show it running right-to-left.
FVector2D SurfaceCoords(const FVector& WorldPos, const FVector& Origin, const FVector& AxisU, const FVector& AxisV,
                        const FVector& FaceNormal);

FDunivo2TileLayoutSample Evaluate(float U, float V, float TileSizeU, float TileSizeV, float Grout, int32_t Mode,
                                  float Stagger);

// Image of a set a tile shows (SetMode 0 one, 1 rows, 2 in order, 3 random); Rows: eight row counts.
int32_t ImageCell(int32_t TileX, int32_t TileY, int32_t SetMode, int32_t Count, float Seed, const float Rows[8]);
uint32_t Hash(int32_t TileX, int32_t TileY, float Seed);
int32_t QuarterTurns2x2(int32_t TileX, int32_t TileY);
}  // namespace Dunivo2TileLayout
