#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"

D2_DEFINE_STRUCT(FDunivo2KichThuocSettings, D2_FIELD(WallTag), D2_FIELD(Spacing), D2_FIELD(TileSize),
                 D2_FIELD(HorizontalStagger), D2_FIELD(VerticalStagger), D2_FIELD(Pattern),
                 D2_FIELD(MaxSurfaceHeight))
