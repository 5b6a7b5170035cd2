// The snapshot's stages of projected tiles and of the replaced images of generated
// tile walls (declared in Dunivo2/shell/Dunivo2SnapshotSeams.h).
#include <set>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachChieuSavedValues.h"
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"
#include "engine/core/StringUtil.h"
#include "engine/render/Material.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
using FNameSet = std::set<FString, FCaseInsensitiveLess>;

void CaptureImages(const FDunivo2CaptureContext& Ctx, const FDunivo2GachChieuAppliedTexState* Applied,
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

void CaptureMaterialValues(const FDunivo2CaptureContext& Ctx, const UMaterialInstanceDynamic& Mi,
                           FDunivo2SaveGachChieuSurface& S) {
  S.KhuonChayAmount = Mi.K2_GetScalarParameterValue("NormalAmount");
  for (const auto& [Name, Field] : Dunivo2GachChieuSavedValues::Scalars) S.*Field = Mi.K2_GetScalarParameterValue(Name);
  for (const auto& [Name, Field] : Dunivo2GachChieuSavedValues::Colours) S.*Field = Mi.K2_GetVectorParameterValue(Name);
  if (UTexture* PaintMap = Mi.K2_GetTextureParameterValue("PaintColorMap"); PaintMap && S.PaintUseTexture > 0.5f) {
    S.PaintTextureKey = Cast<UTexture2D>(PaintMap) ? Ctx.Key(PaintMap) : FString();
  }
  if (UTexture* PaintNormal = Mi.K2_GetTextureParameterValue("PaintNormalMap");
      PaintNormal && Mi.K2_GetScalarParameterValue("PaintNormalAmount") > 0.f) {
    S.PaintNormalKey = Ctx.Key(PaintNormal);
  }
}

void CaptureGachChieuSurfaces(const FDunivo2CaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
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

void ApplyGachChieuSurfaces(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                            const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous,
                            const FDunivo2RecordChanges& Changed) {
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
}  // namespace

void CaptureTileSurfaces(const FDunivo2CaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
                         FDunivo2ProjectSaveData& Out) {
  CaptureGachChieuSurfaces(Ctx, Controller, World, Out);
  Out.TileSurfaces = Dunivo2GeometryTiles::Capture(Controller, [&Ctx](UTexture* T) { return Ctx.Key(T); });
}

// Projected tiles off the surfaces the design laid them on, and their image records dropped.
void TakeOffRecordedGachChieu(ADunivo2PlayerController& Controller, UWorld* World) {
  for (const auto& [Name, Settings] : Controller.GachChieuBuildSettingsByActor) {
    if (AActor* Actor = FindSurfaceActor(World, Name); Actor && HasGachChieuMaterial(Actor)) {
      RestoreGachChieuOriginalMaterials(Actor);
    }
  }
  Controller.AppliedGachChieuTexByActor.clear();
}

void ApplyTileSurfaces(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                       const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous,
                       const FDunivo2RecordChanges& Changed) {
  ApplyGachChieuSurfaces(Controller, World, Data, Assets, Previous, Changed);
  if (Changed.bTileImages) {
    Dunivo2GeometryTiles::Apply(Controller, Data.TileSurfaces, [&Controller, &Assets](const FString& Key) {
      return Dunivo2TextureKeys::ResolveTextureKey(Controller.TextureCaches, Key, Assets, /*bLinear=*/false);
    });
  }
}
