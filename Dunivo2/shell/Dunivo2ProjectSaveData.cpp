#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"

#include <algorithm>
#include <chrono>

// A field added to the struct but not to its list would be missing from saved files, and a change
// to it alone would look like no change when an undo step is applied: two records with SolarTime
// 13 and 15 differ only because SolarTime is listed. A renamed field no longer matches the key in
// files already written.
D2_DEFINE_STRUCT(FDunivo2SaveSunSky, D2_FIELD(SolarTime), D2_FIELD(TimeZone), D2_FIELD(bDaylightSaving),
                 D2_FIELD(NorthOffset), D2_FIELD(Latitude), D2_FIELD(Longitude), D2_FIELD(Year), D2_FIELD(Month),
                 D2_FIELD(Day), D2_FIELD(SunIntensityScale), D2_FIELD(SunTemperature), D2_FIELD(bSunUseTemperature),
                 D2_FIELD(SkyLightIntensityScale), D2_FIELD(FogIntensityScale))

D2_DEFINE_STRUCT(FDunivo2SaveLightGroup, D2_FIELD(RoleTag), D2_FIELD(bEnabled), D2_FIELD(IntensityScale),
                 D2_FIELD(Temperature), D2_FIELD(bUseTemperature), D2_FIELD(AttenuationRadius),
                 D2_FIELD(bCastShadows))

D2_DEFINE_STRUCT(FDunivo2SaveTileMaterialOverride, D2_FIELD(Location), D2_FIELD(Normal), D2_FIELD(Scale),
                 D2_FIELD(TextureKey))

D2_DEFINE_STRUCT(FDunivo2SaveTileSurface, D2_FIELD(SurfaceTag), D2_FIELD(SourceActorName), D2_FIELD(BuildSettings),
                 D2_FIELD(TextureKey), D2_FIELD(MaterialOverrides))

D2_DEFINE_STRUCT(FDunivo2SaveBeMatSettings, D2_FIELD(TileBody), D2_FIELD(TileRoughness), D2_FIELD(TileGlossiness),
                 D2_FIELD(TileSpecular), D2_FIELD(TileMetallic), D2_FIELD(ActivePreset))

D2_DEFINE_STRUCT(FDunivo2SaveBeMatSurfaceAssignment, D2_FIELD(SurfaceTag), D2_FIELD(SourceActorName),
                 D2_FIELD(MenSettings), D2_FIELD(ActiveTab))

D2_DEFINE_STRUCT(FDunivo2SaveBeMatTileOverride, D2_FIELD(Location), D2_FIELD(Normal), D2_FIELD(Scale),
                 D2_FIELD(MenSettings), D2_FIELD(ActiveTab))

D2_DEFINE_STRUCT(FDunivo2SavePaintColorInput, D2_FIELD(Source), D2_FIELD(SolidColor), D2_FIELD(TextureKey))

D2_DEFINE_STRUCT(FDunivo2SavePaintRecipe, D2_FIELD(ColorInput), D2_FIELD(FinishSettings), D2_FIELD(ActiveTab),
                 D2_FIELD(PaintTextureRepeatCm))

D2_DEFINE_STRUCT(FDunivo2SavePaintSurface, D2_FIELD(SurfaceTag), D2_FIELD(SourceActorName), D2_FIELD(Recipe))

D2_DEFINE_STRUCT(FDunivo2SaveGachChieuEntry, D2_FIELD(TextureKey), D2_FIELD(NormalKey), D2_FIELD(RoughKey),
                 D2_FIELD(RowCount))

D2_DEFINE_STRUCT(FDunivo2SaveGachChieuSurface, D2_FIELD(SurfaceTag), D2_FIELD(SourceActorName),
                 D2_FIELD(BuildSettings), D2_FIELD(SetMode), D2_FIELD(SetSeed), D2_FIELD(bRot2x2), D2_FIELD(Entries),
                 D2_FIELD(KhuonChayAmount), D2_FIELD(TileRoughness), D2_FIELD(TileMetallic), D2_FIELD(TileSpecular),
                 D2_FIELD(MenNormalScale), D2_FIELD(MenNormalAmount), D2_FIELD(MenClearCoat),
                 D2_FIELD(MenClearCoatRough), D2_FIELD(MenGlint), D2_FIELD(GroutColor), D2_FIELD(GroutRoughness),
                 D2_FIELD(PaintColor), D2_FIELD(PaintRoughness), D2_FIELD(PaintMetallic), D2_FIELD(PaintUseTexture),
                 D2_FIELD(PaintRepeatCm), D2_FIELD(PaintTextureKey), D2_FIELD(PaintNormalKey))

D2_DEFINE_STRUCT(FDunivo2ProjectSaveData, D2_FIELD(SchemaVersion), D2_FIELD(DisplayName),
                 D2_FIELD(BaseLevelPackagePath), D2_FIELD(CreatedAt), D2_FIELD(UpdatedAt), D2_FIELD(bHasSunSky),
                 D2_FIELD(SunSky), D2_FIELD(LightGroups), D2_FIELD(TileSurfaces), D2_FIELD(BeMatSurfaces),
                 D2_FIELD(BeMatTileOverrides), D2_FIELD(PaintSurfaces), D2_FIELD(QualityTier),
                 D2_FIELD(GachChieuSurfaces))

FString Dunivo2SaveTimeNow() { return FormatLocalTime(Dunivo2SaveTimeFormat); }

void ClampSunSkyDate(FDunivo2SaveSunSky& SunSky) {
  SunSky.Year = std::clamp(SunSky.Year, 1, 9999);
  SunSky.Month = std::clamp(SunSky.Month, 1, 12);
  const std::chrono::year_month_day_last Last(std::chrono::year(SunSky.Year),
                                              std::chrono::month_day_last(std::chrono::month(unsigned(SunSky.Month))));
  SunSky.Day = std::clamp(SunSky.Day, 1, int32(unsigned(Last.day())));
}
