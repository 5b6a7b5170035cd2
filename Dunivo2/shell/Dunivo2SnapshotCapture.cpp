#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"

#include <regex>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
// Enums are stored as their number, so reordering TileBody or ActivePreset values would change
// what existing records mean.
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

void CaptureSurfaceFinishes(const FDunivo2CaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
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
  // Turns "/Game/Maps/UEDPIE_0_Loft" into "/Game/Maps/Loft", so a capture during play names the
  // same level as one in the editor. The static pattern is compiled once.
  static const std::regex PlayInEditorPrefix("UEDPIE_[0-9]+_");
  return std::regex_replace(World->GetPackageName(), PlayInEditorPrefix, "");
}

void CaptureProjectState(ADunivo2PlayerController* Controller, FDunivo2ProjectSaveData& OutData,
                         FDunivo2AssetMap& OutAssets, bool bWithImageBytes) {
  OutData = FDunivo2ProjectSaveData();
  OutData.SchemaVersion = FDunivo2ProjectSaveData::CurrentSchemaVersion;
  OutAssets.Empty();
  if (!Controller) return;
  const FDunivo2CaptureContext Ctx{Controller->TextureCaches, OutAssets, bWithImageBytes};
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
  CaptureTileSurfaces(Ctx, *Controller, *World, OutData);
  CaptureSurfaceFinishes(Ctx, *Controller, *World, OutData);
}
