#pragma once
// What the snapshot apply needs from tools that own their operations (tile-image
// atlases and derived maps, glaze normal texture, paint). Each owner installs its
// function here when it is built; an empty one makes the apply skip that step.
// Also the process-wide timings of the last apply, for "Dunivo2.ApplyTiming".
#include <functional>
#include <vector>

#include "Dunivo2/finishes/Dunivo2PaintTypes.h"
#include "engine/core/CoreTypes.h"

class AActor;
class ADunivo2PlayerController;
class FDunivo2AssetMap;
class UMaterialInterface;
class UMaterialInstanceDynamic;
class UTexture2D;
class UWorld;
struct FDunivo2CaptureContext;
struct FDunivo2ProjectSaveData;
struct FDunivo2RecordChanges;

struct FDunivo2AtlasBuildTimings {
  double PixelCopyMs = 0;
  double TextureCreateMs = 0;
};

struct FDunivo2SnapshotSeams {
  // Tile images: atlases of up to eight images (cell limit AtlasSize), and the
  // normal or roughness map derived from a colour image.
  std::function<UTexture2D*(ADunivo2PlayerController&, const std::vector<UTexture2D*>& Images, int32 AtlasSize)>
      BuildColorAtlas, BuildNormalAtlas, BuildRoughnessAtlas;
  std::function<UTexture2D*(ADunivo2PlayerController&, UTexture2D* ColorImage)> GenerateNormalMap, GenerateRoughnessMap;
  std::function<void()> ResetAtlasBuildTimings;
  std::function<FDunivo2AtlasBuildTimings()> GetAtlasBuildTimings;
  // Glaze: the ceramic normal texture.
  std::function<UTexture2D*()> LoadCeramicNormalTexture;
  // Paint: on projected tiles, and the paint material on an ordinary surface.
  std::function<bool(AActor*, const FDunivo2PaintRecipe&, bool bPresetFinish, bool bGrout)> ApplyPaintRecipeToGachChieu;
  std::function<UMaterialInterface*(ADunivo2PlayerController&)> GetSonPaintMaterial;
  std::function<UMaterialInstanceDynamic*(ADunivo2PlayerController&, const FDunivo2PaintRecipe&, bool bPresetFinish)>
      CreateSonPaintMaterial;
  std::function<int32(ADunivo2PlayerController&, AActor*, UMaterialInterface*)> AssignMaterialToActor;
};
FDunivo2SnapshotSeams& Dunivo2SnapshotSeams();

// Stages of the capture and apply that belong to the folders owning the state.
// Projected tiles and the replaced images of generated tile walls
// (Dunivo2/tiles/Dunivo2TileSnapshotStages.cpp):
void CaptureTileSurfaces(const FDunivo2CaptureContext& Ctx, ADunivo2PlayerController& Controller, const UWorld& World,
                         FDunivo2ProjectSaveData& Out);
// Projected tiles off the surfaces the design laid them on, and their image records dropped.
void TakeOffRecordedGachChieu(ADunivo2PlayerController& Controller, UWorld* World);
// Apply stage 5: without a previous record the surfaces wait to be laid one per frame.
void ApplyTileSurfaces(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                       const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous,
                       const FDunivo2RecordChanges& Changed);
// Lighting and paint (Dunivo2/finishes/Dunivo2FinishSnapshotSeams.cpp):
// apply stage 1; a record without a sun or without a group of its own has the level's.
void ApplyRecordedLighting(ADunivo2PlayerController& Controller, const FDunivo2ProjectSaveData& Data,
                           const FDunivo2ProjectSaveData* Previous, const FDunivo2RecordChanges& Changed);
// Apply stage 4.
void ApplyRecordedPaint(ADunivo2PlayerController& Controller, UWorld* World, const FDunivo2ProjectSaveData& Data,
                        const FDunivo2AssetMap& Assets, const FDunivo2ProjectSaveData* Previous);

// Milliseconds of the five apply stages and of laying projected tiles, and the
// atlases built; reset at the start of every apply.
struct FDunivo2ApplyTimings {
  double StageMs[5] = {0, 0, 0, 0, 0};
  double ApplyGachChieuMs = 0;
  int32 AtlasBuilds = 0;
  void Reset() { *this = FDunivo2ApplyTimings(); }
};
FDunivo2ApplyTimings& Dunivo2ApplyTimings();
