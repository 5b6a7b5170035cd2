// The glaze and paint operations the snapshot apply calls.
#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "engine/render/Material.h"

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
}  // namespace
