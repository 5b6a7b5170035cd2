#include "Dunivo2/shell/Dunivo2SnapshotApply.h"

#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/world/Actor.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

FDunivo2SnapshotSeams& Dunivo2SnapshotSeams() {
  static FDunivo2SnapshotSeams Seams;
  return Seams;
}

FDunivo2ApplyTimings& Dunivo2ApplyTimings() {
  static FDunivo2ApplyTimings Timings;
  return Timings;
}

namespace {
// Lists equal element by element in condensed JSON, ignoring ASCII case.
template <class T>
bool Dunivo2SnapshotListsEqual(const std::vector<T>& A, const std::vector<T>& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    if (!Str::EqualsIgnoreCase(Dunivo2CondensedJson(A[I]), Dunivo2CondensedJson(B[I]))) return false;
  }
  return true;
}

using FNameSet = std::set<FString, FCaseInsensitiveLess>;

double NowMs() { return FPlatformTime::RealSeconds() * 1000.0; }

struct FChangedKinds {
  bool bSunSky = true, bLightGroups = true, bQuality = true, bGlaze = true, bPaint = true, bTileImages = true;
};

FChangedKinds CompareKinds(const FDunivo2ProjectSaveData& New, const FDunivo2ProjectSaveData* Old) {
  FChangedKinds C;
  if (!Old) return C;
  C.bSunSky = New.bHasSunSky != Old->bHasSunSky ||
              !Str::EqualsIgnoreCase(Dunivo2CondensedJson(New.SunSky), Dunivo2CondensedJson(Old->SunSky));
  C.bLightGroups = !Dunivo2SnapshotListsEqual(New.LightGroups, Old->LightGroups);
  C.bQuality = New.QualityTier != Old->QualityTier;
  C.bGlaze = !Dunivo2SnapshotListsEqual(New.BeMatSurfaces, Old->BeMatSurfaces) ||
             !Dunivo2SnapshotListsEqual(New.BeMatTileOverrides, Old->BeMatTileOverrides);
  C.bPaint = !Dunivo2SnapshotListsEqual(New.PaintSurfaces, Old->PaintSurfaces);
  C.bTileImages = !Dunivo2SnapshotListsEqual(New.TileSurfaces, Old->TileSurfaces);
  return C;
}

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

// Opening a project over a design of this room starts from the room as its level made it:
// projected tiles off, then the materials from before the first paint.
void ResetSurfacesToLevelStart(ADunivo2PlayerController& Controller, UWorld* World) {
  for (const auto& [Name, Settings] : Controller.GachChieuBuildSettingsByActor) {
    if (AActor* Actor = FindSurfaceActor(World, Name); Actor && HasGachChieuMaterial(Actor)) {
      RestoreGachChieuOriginalMaterials(Actor);
    }
  }
  Controller.AppliedGachChieuTexByActor.clear();
  for (const auto& [Name, Backup] : Controller.SurfacePaintBackups) Controller.RestorePaintBackupOf(Name, true);
}

// Stage 1. A record without a sun or without a group of its own has the level's.
void ApplyLighting(ADunivo2PlayerController& Controller, const FDunivo2ProjectSaveData& Data,
                   const FDunivo2ProjectSaveData* Previous, const FChangedKinds& Changed) {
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

void ApplyPaintSurfaces(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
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

void ApplyGachChieuSurfaces(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                            const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous,
                            const FChangedKinds& Changed) {
  // Previous surfaces by tag and actor name (two surfaces may share a tag).
  using FSurfaceId = std::pair<FString, FString>;
  auto IdOf = [](const FDunivo2SaveGachChieuSurface& S) { return FSurfaceId(Str::ToLower(S.SurfaceTag), Str::ToLower(S.SourceActorName)); };
  std::map<FSurfaceId, FString> PreviousById;
  FNameSet ChangedActors;
  if (Previous) {
    for (const auto& Surface : Previous->GachChieuSurfaces) PreviousById[IdOf(Surface)] = Dunivo2CondensedJson(Surface);
    for (const FDunivo2ProjectSaveData* Record : {&Data, Previous}) {
      if (Changed.bPaint) {
        for (const auto& Surface : Record->PaintSurfaces) ChangedActors.insert(Surface.SourceActorName);
      }
      if (Changed.bGlaze) {
        for (const auto& Surface : Record->BeMatSurfaces) ChangedActors.insert(Surface.SourceActorName);
      }
    }
  }
  for (const FDunivo2SaveGachChieuSurface& Surface : Data.GachChieuSurfaces) {
    if (!Previous) {
      Controller.PendingGachChieuSurfaces.push_back(Surface);
      continue;
    }
    const auto Found = PreviousById.find(IdOf(Surface));
    const bool bUnchanged = Found != PreviousById.end() &&
                            Str::EqualsIgnoreCase(Found->second, Dunivo2CondensedJson(Surface)) &&
                            !ChangedActors.contains(Surface.SourceActorName);
    if (Found != PreviousById.end()) PreviousById.erase(Found);
    if (!bUnchanged) ApplyGachChieuSurfaceState(&Controller, World, Surface, Assets);
  }
  SchedulePendingGachChieuSurfaces(&Controller);
  for (const auto& [Id, Text] : PreviousById) {
    if (AActor* Actor = FindSurfaceOrNamedActor(World, Id.first, Id.second)) {
      RestoreGachChieuOriginalMaterials(Actor);
      Controller.GachChieuBuildSettingsByActor.erase(Actor->GetName());
    }
  }
}

void LogApplyTimings() {
  if (CVarDunivo2ApplyTiming.GetValueOnGameThread() != 1) return;
  const FDunivo2ApplyTimings& T = Dunivo2ApplyTimings();
  const FDunivo2AtlasBuildTimings Atlas =
      Dunivo2SnapshotSeams().GetAtlasBuildTimings ? Dunivo2SnapshotSeams().GetAtlasBuildTimings() : FDunivo2AtlasBuildTimings();
  const FDunivo2TextureKeyCounters& K = Dunivo2TextureKeyCounters();
  D2_LOG(LogDunivo2, Log,
         "apply timing: stage1 %.2f ms, stage2 %.2f ms, stage3 %.2f ms, stage4 %.2f ms, stage5 %.2f ms, "
         "ApplyGachChieuToActor %.2f ms, atlas builds %d (pixel copy %.2f ms, texture create %.2f ms), "
         "image cache hits %d, decodes %d (%.2f ms), derived maps %d (%.2f ms), derived cache hits %d",
         T.StageMs[0], T.StageMs[1], T.StageMs[2], T.StageMs[3], T.StageMs[4], T.ApplyGachChieuMs, T.AtlasBuilds,
         Atlas.PixelCopyMs, Atlas.TextureCreateMs, K.ResolveCacheHits, K.Decodes, K.DecodeMs, K.DerivedMaps,
         K.DerivedMapMs, K.DerivedMapCacheHits);
}

void ResetHistoryAfterOpen(ADunivo2PlayerController& Controller, const FDunivo2ProjectSaveData& Data) {
  const FString Label = Data.DisplayName.empty() ? FString("Mo du an") : Data.DisplayName;
  if (!Controller.PendingGachChieuSurfaces.empty()) {
    Controller.bDeferredHistoryReset = true;
    Controller.DeferredHistoryLabel = Label;
    return;
  }
  Controller.bDeferredHistoryReset = false;
  Controller.DeferredHistoryLabel.clear();
  UGameInstance* GameInstance = Controller.GetGameInstance();
  if (auto* Undo = GameInstance ? GameInstance->GetSubsystem<UDunivo2UndoSubsystem>() : nullptr) {
    Undo->ResetHistory(&Controller, Label);
  }
  Controller.RefreshHistoryWidget();
}
}  // namespace

bool ApplyProjectState(ADunivo2PlayerController* Controller, const FDunivo2ProjectSaveData& Data,
                       const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous) {
  UWorld* World = Controller ? Controller->GetWorld() : nullptr;
  if (!World) return false;
  Dunivo2ApplyTimings().Reset();
  Dunivo2TextureKeyCounters().Reset();
  if (const auto& ResetAtlas = Dunivo2SnapshotSeams().ResetAtlasBuildTimings) ResetAtlas();
  const double Start = NowMs();

  if (Previous) {
    FlushPendingGachChieuSurfaces(Controller);
  } else {
    Controller->PendingGachChieuSurfaces.clear();
    for (const auto& [Key, Bytes] : Assets.GetEntries()) Controller->TextureCaches.ImageBytesByKey.AddIfMissing(Key, Bytes);
  }
  const bool bWasApplying = Controller->bApplyingProjectState;
  Controller->bApplyingProjectState = true;
  const FChangedKinds Changed = CompareKinds(Data, Previous);
  double* StageMs = Dunivo2ApplyTimings().StageMs;

  if (!Previous) ResetSurfacesToLevelStart(*Controller, World);
  ApplyLighting(*Controller, Data, Previous, Changed);
  double Mark = NowMs();
  StageMs[0] = Mark - Start;

  // Stage 2: quality.
  if (Data.AppliesQualityTier() && Changed.bQuality) {
    Controller->ApplyQualityTier(static_cast<EDunivo2QualityTier>(Data.GetClampedQualityTier()));
  }
  StageMs[1] = NowMs() - Mark;
  Mark = NowMs();

  // Stage 3: glaze. The surfaces' glaze comes back with the projected-tile values.
  if (!Previous) Controller->GachChieuBuildSettingsByActor.clear();
  if (Changed.bGlaze) {
    Controller->SurfaceBeMatAssignments.clear();
    Controller->SavedTileOverrides.clear();
  }
  if (Changed.bPaint) Controller->SurfacePaintAssignments.clear();
  if (Changed.bGlaze) Controller->SavedTileOverrides = Data.BeMatTileOverrides;
  StageMs[2] = NowMs() - Mark;
  Mark = NowMs();

  // Stage 4: paint.
  if (Changed.bPaint) ApplyPaintSurfaces(*Controller, World, Data, Assets, Previous);
  StageMs[3] = NowMs() - Mark;
  Mark = NowMs();

  // Stage 5: projected tiles, and the replaced images of generated tile walls.
  ApplyGachChieuSurfaces(*Controller, World, Data, Assets, Previous, Changed);
  if (Changed.bTileImages) {
    Dunivo2GeometryTiles::Apply(*Controller, Data.TileSurfaces, [Controller, &Assets](const FString& Key) {
      return Dunivo2TextureKeys::ResolveTextureKey(Controller->TextureCaches, Key, Assets, /*bLinear=*/false);
    });
  }
  StageMs[4] = NowMs() - Mark;
  LogApplyTimings();

  Controller->bDesignDirty = false;
  if (!Previous) ResetHistoryAfterOpen(*Controller, Data);
  Controller->bApplyingProjectState = bWasApplying;
  return true;
}
