/*
 * Runs a lay or a removal over the selected regions that carry a tag, and keeps the caller's
 * selection, per-actor settings and status text in step. Both operations start with CollectTagged,
 * then call the per-actor function for each hit. A successful lay empties the selection, while a
 * removal keeps it.
 */
#include "Dunivo2/tiles/Dunivo2GachChieuRegions.h"

#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/world/Actor.h"

namespace {
// Live regions carrying the tag, last selected first; vanished actors are dropped.
std::vector<AActor*> CollectTagged(std::vector<TWeakObjectPtr<AActor>>& Regions, const FString& Tag) {
  std::vector<AActor*> Tagged;
  // Walks backwards so that erasing an entry does not shift those still to be visited. With A, a
  // vanished actor and B selected, and both A and B tagged, Regions ends as A, B and the result is
  // B, A.
  for (size_t I = Regions.size(); I-- > 0;) {
    AActor* Actor = Regions[I].Get();
    if (!Actor || Actor->IsActorBeingDestroyed()) {
      Regions.erase(Regions.begin() + std::ptrdiff_t(I));
      continue;
    }
    if (HasTagContaining(Actor, Tag)) Tagged.push_back(Actor);
  }
  return Tagged;
}
}  // namespace

FDunivo2LayResult LayGachChieuOnRegions(std::vector<TWeakObjectPtr<AActor>>& Regions,
                                        const FDunivo2KichThuocSettings& Settings, UTexture* ColorTexture,
                                        FDunivo2GachChieuBuildSettings& BuildSettings, const FDunivo2MarkDirty& MarkDirty,
                                        FString& OutStatus) {
  FDunivo2LayResult Result;
  const std::vector<AActor*> Tagged = CollectTagged(Regions, Settings.WallTag);
  if (Tagged.empty()) {
    OutStatus = Printf("Chua chon actor %s", Settings.WallTag.c_str());
    return Result;
  }
  Result.bMatched = true;
  const FDunivo2TileLayoutChoice Layout = ChooseTileLayout(Settings);
  for (AActor* Actor : Tagged) {
    // A surface with no slot to cover returns 0; it is not counted and its recorded settings stay
    // as they were.
    if (ApplyGachChieuToActor(Actor, Settings.TileSize, Settings.Spacing, Layout.Mode, Layout.Stagger,
                              Settings.MaxSurfaceHeight, ColorTexture) > 0) {
      BuildSettings[Actor->GetName()] = Settings;
      ++Result.SurfaceCount;
    }
  }
  OutStatus = Printf("Da op gach chieu cho %d actor %s", Result.SurfaceCount, Settings.WallTag.c_str());
  Result.bLaid = Result.SurfaceCount > 0;
  if (Result.bLaid) {
    // Drops the whole selection, including regions without the tag that took no tiles. This
    // precedes MarkDirty, so the callback meets the final state.
    Regions.clear();
    if (MarkDirty) MarkDirty("Ốp gạch");
  }
  return Result;
}

int32 RemoveGachChieuFromRegions(std::vector<TWeakObjectPtr<AActor>>& Regions, const FName& WallTag,
                                 FDunivo2GachChieuBuildSettings& BuildSettings, const FDunivo2MarkDirty& MarkDirty,
                                 FString& OutStatus) {
  const std::vector<AActor*> Tagged = CollectTagged(Regions, WallTag);
  if (Tagged.empty()) {
    OutStatus = Printf("Chua chon actor %s", WallTag.c_str());
    return 0;
  }
  int32 Restored = 0;
  for (AActor* Actor : Tagged) {
    Restored += RestoreGachChieuOriginalMaterials(Actor);
    // The settings go even when the actor had nothing to restore.
    BuildSettings.erase(Actor->GetName());
  }
  OutStatus = Printf("Da xoa %d nhom gach", Restored);
  if (Restored > 0 && MarkDirty) MarkDirty("Gỡ gạch");
  return Restored;
}
