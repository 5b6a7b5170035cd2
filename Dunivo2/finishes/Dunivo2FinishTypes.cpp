// Structure descriptions of glaze settings and paint recipes.
#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "Dunivo2/finishes/Dunivo2PaintTypes.h"

// The members are listed by hand, so one added to FDunivo2BeMatSettings or to a paint struct is
// missing from its description until it gets its own D2_FIELD entry here.
D2_DEFINE_STRUCT(FDunivo2BeMatSettings, D2_FIELD(TileBody), D2_FIELD(NormalTexture), D2_FIELD(TileRoughness),
                 D2_FIELD(TileGlossiness), D2_FIELD(TileSpecular), D2_FIELD(TileMetallic), D2_FIELD(ActivePreset))
D2_DEFINE_STRUCT(FDunivo2PaintColorInput, D2_FIELD(Source), D2_FIELD(SolidColor), D2_FIELD(ImageTexture))
D2_DEFINE_STRUCT(FDunivo2PaintRecipe, D2_FIELD(ColorInput), D2_FIELD(FinishSettings), D2_FIELD(ActiveTab),
                 D2_FIELD(PaintTextureRepeatCm))
