/*
 * Describes the settings record to the reflection system and reduces it to one layout mode with
 * its stagger.
 */
#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"

#include <cmath>

D2_DEFINE_STRUCT(FDunivo2KichThuocSettings, D2_FIELD(WallTag), D2_FIELD(Spacing), D2_FIELD(TileSize),
                 D2_FIELD(HorizontalStagger), D2_FIELD(VerticalStagger), D2_FIELD(Pattern),
                 D2_FIELD(MaxSurfaceHeight))

FDunivo2TileLayoutChoice ChooseTileLayout(const FDunivo2KichThuocSettings& Settings) {
  if (Settings.Pattern == EDunivo2TilePattern::Herringbone) return {3, 0.5f};
  if (Settings.Pattern == EDunivo2TilePattern::Herringbone45) return {4, 0.5f};
  // A stagger of 1 means none, so 0.5 here gives mode 1 with 0.5, whatever VerticalStagger holds.
  if (std::abs(Settings.HorizontalStagger - 1.0f) > 1e-8f) return {1, Settings.HorizontalStagger};
  if (std::abs(Settings.VerticalStagger - 1.0f) > 1e-8f) return {2, Settings.VerticalStagger};
  return {0, 0.5f};
}
