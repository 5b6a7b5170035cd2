// The glaze and paint operations the snapshot apply calls, and its lighting and paint
// stages (declared in Dunivo2/shell/Dunivo2SnapshotSeams.h).
#include <set>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "engine/render/Material.h"
#include "engine/world/Actor.h"

namespace {
// Hands the snapshot apply the glaze normal texture and the paint operations.
const bool GSnapshotSeamsInstalled = [] {
  FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  Seams.LoadCeramicNormalTexture = &LoadCeramicNormalTexture;
  Seams.ApplyPaintRecipeToGachChieu = &ApplyPaintRecipeToGachChieu;
  Seams.GetSonPaintMaterial = [](ADunivo2PlayerController& C) { return C.GetSonPaintMaterial(); };
  Seams.CreateSonPaintMaterial = [](ADunivo2PlayerController& C, const FDunivo2PaintRecipe& Recipe, bool bPreset) {
    return CreateSonPaintMaterial(&C, Recipe, bPreset);
  };
  Seams.AssignMaterialToActor = [](ADunivo2PlayerController& C, AActor* Actor, UMaterialInterface* Material) {
    return C.AssignMaterialToActor(Actor, Material);
  };
  return true;
}();

using FNameSet = std::set<FString, FCaseInsensitiveLess>;

FDunivo2BeMatSettings FromSaved(const FDunivo2SaveBeMatSettings& S) {
  FDunivo2BeMatSettings Out;
  Out.TileBody = static_cast<EDunivo2TileBodyType>(S.TileBody);
  Out.TileRoughness = S.TileRoughness;
  Out.TileGlossiness = S.TileGlossiness;
  Out.TileSpecular = S.TileSpecular;
  Out.TileMetallic = S.TileMetallic;
  Out.ActivePreset = static_cast<EDunivo2BeMatFinishPreset>(S.ActivePreset);
  return Out;
}
}  // namespace

// Stage 1. A record without a sun or without a group of its own has the level's.
void ApplyRecordedLighting(ADunivo2PlayerController& Controller, const FDunivo2ProjectSaveData& Data,
                           const FDunivo2ProjectSaveData* Previous, const FDunivo2RecordChanges& Changed) {
  const bool bHadSunSky = Previous ? Previous->bHasSunSky : Controller.bHasActiveSunSky;
  if (Data.bHasSunSky && Changed.bSunSky) {
    ApplySunSkySettings(&Controller, Data.SunSky);
    Controller.bHasActiveSunSky = true;
    Controller.ActiveSunSky = Data.SunSky;
  } else if (!Data.bHasSunSky && bHadSunSky) {
    RestoreDefaultSunSky(&Controller);
    Controller.bHasActiveSunSky = false;
    Controller.ActiveSunSky = MakeBuiltInSunSky();
  }
  if (!Changed.bLightGroups) return;
  std::vector<FString> ChangedRoles;
  if (Previous) {
    for (const FDunivo2SaveLightGroup& Group : Previous->LightGroups) ChangedRoles.push_back(Group.RoleTag);
  } else {
    for (const auto& [Role, State] : Controller.ActiveLightGroups) ChangedRoles.push_back(Role);
  }
  for (const FString& Role : ChangedRoles) {
    if (!Role.empty()) RestoreLightGroupDefaults(&Controller, Role);
  }
  Controller.ActiveLightGroups.clear();
  for (const FDunivo2SaveLightGroup& Group : Data.LightGroups) {
    if (Group.RoleTag.empty()) continue;
    const FDunivo2LightGroupState State{Group.bEnabled,        Group.IntensityScale,    Group.Temperature,
                                        Group.bUseTemperature, Group.AttenuationRadius, Group.bCastShadows};
    ApplyLightGroupSettings(&Controller, Group.RoleTag, State);
    Controller.ActiveLightGroups[Group.RoleTag] = State;
  }
}

// Paint goes through the seams, which tests may replace.
void ApplyRecordedPaint(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                        const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous) {
  if (Previous) {
    FNameSet Kept;
    for (const auto& Surface : Data.PaintSurfaces) Kept.insert(Surface.SourceActorName);
    for (const auto& Surface : Previous->PaintSurfaces) {
      if (!Surface.SourceActorName.empty() && !Kept.contains(Surface.SourceActorName)) {
        // Under projected tiles too: the record has no paint there.
        Controller.RestorePaintBackupOf(Surface.SourceActorName, /*bUnderTiles=*/true);
      }
    }
  }
  const FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  for (const FDunivo2SavePaintSurface& Surface : Data.PaintSurfaces) {
    AActor* Actor = FindSurfaceOrNamedActor(World, Surface.SurfaceTag, Surface.SourceActorName);
    if (!Actor) continue;
    const FDunivo2SavePaintRecipe& Saved = Surface.Recipe;
    FDunivo2PaintRecipe Recipe;
    Recipe.ColorInput.Source = static_cast<EDunivo2PaintColorSource>(Saved.ColorInput.Source);
    Recipe.ColorInput.SolidColor = Saved.ColorInput.SolidColor;
    Recipe.FinishSettings = FromSaved(Saved.FinishSettings);
    Recipe.ActiveTab = static_cast<EDunivo2BeMatPanelTab>(Saved.ActiveTab);
    Recipe.PaintTextureRepeatCm = Saved.PaintTextureRepeatCm;
    if (!Saved.ColorInput.TextureKey.empty()) {
      Recipe.ColorInput.ImageTexture =
          Dunivo2TextureKeys::ResolveTextureKey(Controller.TextureCaches, Saved.ColorInput.TextureKey, Assets, false);
    }
    const bool bPresetFinish = Saved.ActiveTab == 0;
    if (HasGachChieuMaterial(Actor)) {
      if (Seams.ApplyPaintRecipeToGachChieu) {
        Seams.ApplyPaintRecipeToGachChieu(Actor, Recipe, bPresetFinish, Controller.PaintTarget == 1);
      }
      // Painted before its tiles were laid: the surface stays listed, so that the
      // next capture still holds it.
      Controller.SurfacePaintAssignments[Actor->GetName()] = Recipe;
      continue;
    }
    if (!Seams.GetSonPaintMaterial || !Seams.CreateSonPaintMaterial || !Seams.AssignMaterialToActor) continue;
    if (!Seams.GetSonPaintMaterial(Controller)) continue;
    UMaterialInstanceDynamic* Paint = Seams.CreateSonPaintMaterial(Controller, Recipe, bPresetFinish);
    if (Paint && Seams.AssignMaterialToActor(Controller, Actor, Paint) > 0) {
      Controller.SurfacePaintAssignments[Actor->GetName()] = Recipe;
    }
  }
}
