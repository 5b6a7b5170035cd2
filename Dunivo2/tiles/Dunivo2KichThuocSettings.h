#pragma once
// Tile layout of one surface: which surfaces, grout, tile size, stagger,
// laying pattern and cut height. Saved with a project as BuildSettings.
#include "engine/core/math/MathReflection.h"

enum class EDunivo2TilePattern : uint8 { Straight = 0, HorizontalStagger = 1, VerticalStagger = 2, Herringbone = 3, Herringbone45 = 4 };
D2_ENUM(EDunivo2TilePattern, Straight, HorizontalStagger, VerticalStagger, Herringbone, Herringbone45)

struct FDunivo2KichThuocSettings {
  D2_STRUCT(FDunivo2KichThuocSettings)
  FName WallTag = "Tuong";                 // "Tuong" walls, "San" floors
  float Spacing = 1.f;                     // grout width, cm
  FVector2D TileSize = FVector2D(30, 60);  // cm: X along U, Y along V
  float HorizontalStagger = 1.f;           // 1 = no row stagger
  float VerticalStagger = 1.f;             // 1 = no column stagger
  EDunivo2TilePattern Pattern = EDunivo2TilePattern::Straight;
  float MaxSurfaceHeight = 0.f;            // cut height, 0 = none
};

// Layout mode and stagger the projected-tile material gets for a settings record:
// herringbone patterns choose themselves; otherwise the stagger values decide, the
// horizontal one first.
struct FDunivo2TileLayoutChoice {
  int32 Mode = 0;
  float Stagger = 0.5f;
};
FDunivo2TileLayoutChoice ChooseTileLayout(const FDunivo2KichThuocSettings& Settings);
