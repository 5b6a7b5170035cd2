#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"

#include <regex>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"
#include "engine/render/Material.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
struct FCaptureContext {
  FDunivo2TextureCaches& Caches;
  FDunivo2AssetMap& Assets;
  bool bWithImageBytes;

  FString Key(UTexture* Texture) const {
    return Dunivo2TextureKeys::CaptureTextureKey(Caches, Assets, bWithImageBytes, Texture);
  }
  // Only a roughness map that was registered before: a map made on the fly
  // without a key is not worth its bytes.
  FString RoughKey(UTexture* Texture) const {
    return Dunivo2TextureKeys::HasKeptImage(Caches, Texture) ? Key(Texture) : FString();
  }
};

FDunivo2SaveBeMatSettings ToSaved(const FDunivo2BeMatSettings& Settings) {
  FDunivo2SaveBeMatSettings Out;
  Out.TileBody = static_cast<uint8>(Settings.TileBody);
  Out.TileRoughness = Settings.TileRoughness;
  Out.TileGlossiness = Settings.TileGlossiness;
  Out.TileSpecular = Settings.TileSpecular;
  Out.TileMetallic = Settings.TileMetallic;
  Out.ActivePreset = static_cast<uint8>(Settings.ActivePreset);
  return Out;
}

void CaptureImages(const FCaptureContext& Ctx, const FDunivo2GachChieuAppliedTexState* Applied,
                   const UMaterialInstanceDynamic& Instance, FDunivo2SaveGachChieuSurface& Surface) {
  if (Applied && !Applied->Entries.empty()) {
    Surface.SetMode = Applied->SetMode;
    Surface.SetSeed = Applied->SetSeed;
    Surface.bRot2x2 = Applied->bRot2x2;
    for (const FDunivo2TileTextureSetEntry& Image : Applied->Entries) {
      FDunivo2SaveGachChieuEntry Entry;
      Entry.TextureKey = Ctx.Key(Image.Texture.Get());
      Entry.NormalKey = Ctx.Key(Image.NormalTexture.Get());
      Entry.RowCount = Image.RowCount < 1 ? 1 : Image.RowCount;
      Entry.RoughKey = Ctx.RoughKey(Image.RoughnessTexture.Get());
      if (!Entry.TextureKey.empty()) Surface.Entries.push_back(std::move(Entry));
    }
    return;
  }
  if (FString ColorKey = Ctx.Key(Instance.K2_GetTextureParameterValue("GachColorMap")); !ColorKey.empty()) {
    FDunivo2SaveGachChieuEntry Entry;
    Entry.TextureKey = std::move(ColorKey);
    Surface.Entries.push_back(std::move(Entry));
  }
  Surface.bRot2x2 = Instance.K2_GetScalarParameterValue("Rot2x2") > 0.5f;
}

void CaptureMaterialValues(const FCaptureContext& Ctx, const UMaterialInstanceDynamic& Mi,
                           FDunivo2SaveGachChieuSurface& S) {
  S.KhuonChayAmount = Mi.K2_GetScalarParameterValue("NormalAmount");
  S.TileRoughness = Mi.K2_GetScalarParameterValue("TileRoughness");
  S.TileMetallic = Mi.K2_GetScalarParameterValue("TileMetallic");
  S.TileSpecular = Mi.K2_GetScalarParameterValue("TileSpecular");
  S.MenNormalScale = Mi.K2_GetScalarParameterValue("MenNormalScale");
  S.MenNormalAmount = Mi.K2_GetScalarParameterValue("MenNormalAmount");
  S.MenClearCoat = Mi.K2_GetScalarParameterValue("MenClearCoat");
  S.MenClearCoatRough = Mi.K2_GetScalarParameterValue("MenClearCoatRough");
  S.MenGlint = Mi.K2_GetScalarParameterValue("MenGlint");
  S.GroutColor = Mi.K2_GetVectorParameterValue("GroutColor");
  S.GroutRoughness = Mi.K2_GetScalarParameterValue("GroutRoughness");
  S.PaintColor = Mi.K2_GetVectorParameterValue("PaintColor");
  S.PaintRoughness = Mi.K2_GetScalarParameterValue("PaintRoughness");
  S.PaintMetallic = Mi.K2_GetScalarParameterValue("PaintMetallic");
  S.PaintUseTexture = Mi.K2_GetScalarParameterValue("PaintUseTexture");
  S.PaintRepeatCm = Mi.K2_GetScalarParameterValue("PaintRepeatCm");
  if (UTexture* PaintMap = Mi.K2_GetTextureParameterValue("PaintColorMap"); PaintMap && S.PaintUseTexture > 0.5f) {
    S.PaintTextureKey = Cast<UTexture2D>(PaintMap) ? Ctx.Key(PaintMap) : FString();
  }
  if (UTexture* PaintNormal = Mi.K2_GetTextureParameterValue("PaintNormalMap");
      PaintNormal && Mi.K2_GetScalarParameterValue("PaintNormalAmount") > 0.f) {
    S.PaintNormalKey = Ctx.Key(PaintNormal);
  }
}

void CaptureGachChieuSurfaces(const FCaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
                              FDunivo2ProjectSaveData& Out) {
  for (const auto& [ActorName, Settings] : Controller.GachChieuBuildSettingsByActor) {
    AActor* Actor = FindSurfaceActor(&World, ActorName);
    UMaterialInstanceDynamic* Instance = Actor ? FindGachChieuMaterial(Actor) : nullptr;
    if (!Instance) continue;  // tiles removed since
    FDunivo2SaveGachChieuSurface Surface;
    Surface.SourceActorName = Actor->GetName();
    Surface.SurfaceTag = GetSurfaceKey(Actor);
    Surface.BuildSettings = Settings;
    const auto Applied = Controller.AppliedGachChieuTexByActor.find(Actor->GetName());
    CaptureImages(Ctx, Applied != Controller.AppliedGachChieuTexByActor.end() ? &Applied->second : nullptr, *Instance,
                  Surface);
    CaptureMaterialValues(Ctx, *Instance, Surface);
    Out.GachChieuSurfaces.push_back(std::move(Surface));
  }
}

void CaptureSurfaceFinishes(const FCaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
                            FDunivo2ProjectSaveData& Out) {
  for (const auto& [ActorName, Assignment] : Controller.SurfaceBeMatAssignments) {
    AActor* Actor = FindSurfaceActor(&World, ActorName);
    if (!Actor) continue;
    FDunivo2SaveBeMatSurfaceAssignment Saved;
    Saved.SurfaceTag = GetSurfaceKey(Actor);
    Saved.SourceActorName = Actor->GetName();
    Saved.MenSettings = ToSaved(Assignment.MenSettings);
    Saved.ActiveTab = static_cast<uint8>(Assignment.ActiveTab);
    Out.BeMatSurfaces.push_back(std::move(Saved));
  }
  Out.BeMatTileOverrides = Controller.SavedTileOverrides;
  for (const auto& [ActorName, Recipe] : Controller.SurfacePaintAssignments) {
    AActor* Actor = FindSurfaceActor(&World, ActorName);
    if (!Actor) continue;
    FDunivo2SavePaintSurface Saved;
    Saved.SurfaceTag = GetSurfaceKey(Actor);
    Saved.SourceActorName = Actor->GetName();
    Saved.Recipe.ColorInput.Source = static_cast<uint8>(Recipe.ColorInput.Source);
    Saved.Recipe.ColorInput.SolidColor = Recipe.ColorInput.SolidColor;
    Saved.Recipe.ColorInput.TextureKey = Ctx.Key(Recipe.ColorInput.ImageTexture.Get());
    Saved.Recipe.FinishSettings = ToSaved(Recipe.FinishSettings);
    Saved.Recipe.ActiveTab = static_cast<uint8>(Recipe.ActiveTab);
    Saved.Recipe.PaintTextureRepeatCm = Recipe.PaintTextureRepeatCm;
    Out.PaintSurfaces.push_back(std::move(Saved));
  }
}
}  // namespace

FString GetBaseLevelPackagePath(const UWorld* World) {
  if (!World) return FString();
  static const std::regex PlayInEditorPrefix("UEDPIE_[0-9]+_");
  return std::regex_replace(World->GetPackageName(), PlayInEditorPrefix, "");
}

void CaptureProjectState(ADunivo2PlayerController* Controller, FDunivo2ProjectSaveData& OutData,
                         FDunivo2AssetMap& OutAssets, bool bWithImageBytes) {
  OutData = FDunivo2ProjectSaveData();
  OutData.SchemaVersion = FDunivo2ProjectSaveData::CurrentSchemaVersion;
  OutAssets.Empty();
  if (!Controller) return;
  const FCaptureContext Ctx{Controller->TextureCaches, OutAssets, bWithImageBytes};
  const UWorld* World = Controller->GetWorld();
  OutData.BaseLevelPackagePath = GetBaseLevelPackagePath(World);

  if (Controller->bHasActiveSunSky) {
    OutData.bHasSunSky = true;
    OutData.SunSky = Controller->ActiveSunSky;
  }
  for (const auto& [Role, State] : Controller->ActiveLightGroups) {
    FDunivo2SaveLightGroup Group;
    Group.RoleTag = Role;
    Group.bEnabled = State.bEnabled;
    Group.IntensityScale = State.IntensityScale;
    Group.Temperature = State.Temperature;
    Group.bUseTemperature = State.bUseTemperature;
    Group.AttenuationRadius = State.AttenuationRadius;
    Group.bCastShadows = State.bCastShadows;
    OutData.LightGroups.push_back(std::move(Group));
  }
  OutData.QualityTier = static_cast<int32>(Controller->CurrentQualityTier);
  if (!World) {
    OutData.BeMatTileOverrides = Controller->SavedTileOverrides;
    return;
  }
  CaptureGachChieuSurfaces(Ctx, *Controller, *World, OutData);
  OutData.TileSurfaces = Dunivo2GeometryTiles::Capture(*Controller, [&Ctx](UTexture* T) { return Ctx.Key(T); });
  CaptureSurfaceFinishes(Ctx, *Controller, *World, OutData);
}
