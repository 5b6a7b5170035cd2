#pragma once
// The saved form of a design: the root record FDunivo2ProjectSaveData and its
// nested records. It is the content of project files ("project.json") and of
// every undo step. Records hold no object references; images are named by
// texture keys (Dunivo2TextureKeys.h). JSON goes through FJsonObjectConverter:
// pretty for files, condensed for comparisons.
#include "engine/render/Texture.h"
#include <vector>

#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "engine/core/math/MathReflection.h"
#include "engine/io/time/DateTime.h"

struct FDunivo2SaveSunSky {
  D2_STRUCT(FDunivo2SaveSunSky)
  float SolarTime = 13.f;  // hours
  float TimeZone = 7.f;    // hours from UTC
  bool bDaylightSaving = false;
  float NorthOffset = 0.f;  // degrees
  float Latitude = 10.82f;
  float Longitude = 106.63f;
  int32 Year = 2024;
  int32 Month = 6;
  int32 Day = 21;
  float SunIntensityScale = 1.f;
  float SunTemperature = 6500.f;  // kelvin
  bool bSunUseTemperature = false;
  float SkyLightIntensityScale = 1.f;
  float FogIntensityScale = 1.f;
};

struct FDunivo2SaveLightGroup {
  D2_STRUCT(FDunivo2SaveLightGroup)
  FString RoleTag;  // the group's name; empty = no group
  bool bEnabled = true;
  float IntensityScale = 1.f;
  float Temperature = 6500.f;
  bool bUseTemperature = true;
  float AttenuationRadius = 0.f;
  bool bCastShadows = true;
};

struct FDunivo2SaveTileMaterialOverride {
  D2_STRUCT(FDunivo2SaveTileMaterialOverride)
  FVector Location = FVector(0, 0, 0);
  FVector Normal = FVector(0, 0, 1);
  FVector Scale = FVector(1, 1, 1);
  FString TextureKey;
};

// Surfaces tiled with tile meshes: kept as data only.
struct FDunivo2SaveTileSurface {
  D2_STRUCT(FDunivo2SaveTileSurface)
  FString SurfaceTag;
  FString SourceActorName;
  FDunivo2KichThuocSettings BuildSettings;
  FString TextureKey;
  std::vector<FDunivo2SaveTileMaterialOverride> MaterialOverrides;
};

// Glaze values without the normal texture.
struct FDunivo2SaveBeMatSettings {
  D2_STRUCT(FDunivo2SaveBeMatSettings)
  uint8 TileBody = 0;  // 0 Ceramic, 1 Porcelain
  float TileRoughness = 1.f;
  float TileGlossiness = 0.5f;
  float TileSpecular = 0.5f;
  float TileMetallic = 0.f;
  uint8 ActivePreset = 0;  // 0 None, 1 MenBong, 2 MenMatt, 3 MenSugar, 4 BongKieng
};

struct FDunivo2SaveBeMatSurfaceAssignment {
  D2_STRUCT(FDunivo2SaveBeMatSurfaceAssignment)
  FString SurfaceTag;
  FString SourceActorName;
  FDunivo2SaveBeMatSettings MenSettings;
  uint8 ActiveTab = 0;  // 0 DefaultFinish, 1 Custom
};

// Glaze of a single tile; passes unchanged from an opened file into later saves.
struct FDunivo2SaveBeMatTileOverride {
  D2_STRUCT(FDunivo2SaveBeMatTileOverride)
  FVector Location = FVector(0, 0, 0);
  FVector Normal = FVector(0, 0, 1);
  FVector Scale = FVector(1, 1, 1);
  FDunivo2SaveBeMatSettings MenSettings;
  uint8 ActiveTab = 0;
};

struct FDunivo2SavePaintColorInput {
  D2_STRUCT(FDunivo2SavePaintColorInput)
  uint8 Source = 0;  // 0 SolidColor, 1 ImageTexture
  FLinearColor SolidColor{1.f, 1.f, 1.f, 1.f};
  FString TextureKey;  // the paint image
};

struct FDunivo2SavePaintRecipe {
  D2_STRUCT(FDunivo2SavePaintRecipe)
  FDunivo2SavePaintColorInput ColorInput;
  FDunivo2SaveBeMatSettings FinishSettings;
  uint8 ActiveTab = 0;  // 0 DefaultFinish, 1 Custom
  float PaintTextureRepeatCm = 100.f;
};

struct FDunivo2SavePaintSurface {
  D2_STRUCT(FDunivo2SavePaintSurface)
  FString SurfaceTag;
  FString SourceActorName;
  FDunivo2SavePaintRecipe Recipe;
};

// One tile image of a projected-tile surface.
struct FDunivo2SaveGachChieuEntry {
  D2_STRUCT(FDunivo2SaveGachChieuEntry)
  FString TextureKey;
  FString NormalKey;  // may be empty
  FString RoughKey;   // may be empty
  int32 RowCount = 1;  // rows of this image in set mode, at least 1
};

// A surface laid with projected tiles, with its material parameters.
struct FDunivo2SaveGachChieuSurface {
  D2_STRUCT(FDunivo2SaveGachChieuSurface)
  FString SurfaceTag;
  FString SourceActorName;
  FDunivo2KichThuocSettings BuildSettings;
  uint8 SetMode = 0;
  float SetSeed = 0.f;
  bool bRot2x2 = false;
  std::vector<FDunivo2SaveGachChieuEntry> Entries;
  float KhuonChayAmount = 1.f;  // "NormalAmount"
  float TileRoughness = 0.35f;
  float TileMetallic = 0.f;
  float TileSpecular = 0.5f;
  float MenNormalScale = 1.f;
  float MenNormalAmount = 0.f;
  float MenClearCoat = 0.f;
  float MenClearCoatRough = 0.25f;
  float MenGlint = 0.f;
  FLinearColor GroutColor{0.48f, 0.445f, 0.392f, 1.f};
  float GroutRoughness = 0.9f;
  FLinearColor PaintColor{0.823f, 0.792f, 0.739f, 1.f};
  float PaintRoughness = 0.72f;
  float PaintMetallic = 0.f;
  float PaintUseTexture = 0.f;  // above 0.5: the paint image is used
  float PaintRepeatCm = 100.f;
  FString PaintTextureKey;
  FString PaintNormalKey;
};

struct FDunivo2ProjectSaveData {
  D2_STRUCT(FDunivo2ProjectSaveData)
  // What capture writes; quality tiers are applied only above version 1.
  static constexpr int32 CurrentSchemaVersion = 3;
  static constexpr int32 MinQualitySchemaVersion = 2;
  static constexpr int32 MaxQualityTier = 3;

  int32 SchemaVersion = 0;
  FString DisplayName;
  FString BaseLevelPackagePath;
  FString CreatedAt;  // "%Y-%m-%d %H:%M:%S", local time
  FString UpdatedAt;
  bool bHasSunSky = false;
  FDunivo2SaveSunSky SunSky;
  std::vector<FDunivo2SaveLightGroup> LightGroups;
  std::vector<FDunivo2SaveTileSurface> TileSurfaces;
  std::vector<FDunivo2SaveBeMatSurfaceAssignment> BeMatSurfaces;
  std::vector<FDunivo2SaveBeMatTileOverride> BeMatTileOverrides;
  std::vector<FDunivo2SavePaintSurface> PaintSurfaces;
  int32 QualityTier = 0;  // 0 Thap, 1 Cao, 2 Epic, 3 Cinematic
  std::vector<FDunivo2SaveGachChieuSurface> GachChieuSurfaces;

  bool AppliesQualityTier() const { return SchemaVersion >= MinQualitySchemaVersion; }
  int32 GetClampedQualityTier() const { return QualityTier < 0 ? 0 : (QualityTier > MaxQualityTier ? MaxQualityTier : QualityTier); }
};

// One undo step; never written to a file.
struct FDunivo2UndoEntry {
  FDunivo2ProjectSaveData State;
  FString Label;
  FDateTime Time;  // local time of the step
  // The textures the design showed in this state (images, derived maps, atlases), kept alive
  // so that going back to it finds them by key instead of decoding or deriving them again.
  std::vector<TObjectPtr<UTexture>> KeptTextures;
};

// A date from outside made a real one: year 1..9999, month 1..12, a day the month has.
void ClampSunSkyDate(FDunivo2SaveSunSky& SunSky);

// The time text of the saved records: "%Y-%m-%d %H:%M:%S", local time.
inline constexpr const char* Dunivo2SaveTimeFormat = "%Y-%m-%d %H:%M:%S";
FString Dunivo2SaveTimeNow();
