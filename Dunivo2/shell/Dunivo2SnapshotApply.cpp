#include "Dunivo2/shell/Dunivo2SnapshotApply.h"

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

// One shared set of hooks, built on the first call. A hook may be unset, so the callers here test
// each one before using it.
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
  // Order counts: the same entries in another order compare as different, and the whole kind is
  // applied again.
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    if (!Str::EqualsIgnoreCase(Dunivo2CondensedJson(A[I]), Dunivo2CondensedJson(B[I]))) return false;
  }
  return true;
}

double NowMs() { return FPlatformTime::RealSeconds() * 1000.0; }

FDunivo2RecordChanges CompareKinds(const FDunivo2ProjectSaveData& New, const FDunivo2ProjectSaveData* Old) {
  FDunivo2RecordChanges C;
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

// Opening a project over a design of this room starts from the room as its level made it:
// projected tiles off, then the materials from before the first paint.
void ResetSurfacesToLevelStart(ADunivo2PlayerController& Controller, UWorld* World) {
  TakeOffRecordedGachChieu(Controller, World);
  for (const auto& [Name, Backup] : Controller.SurfacePaintBackups) Controller.RestorePaintBackupOf(Name, true);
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
  if (auto* Undo = FindUndoService(&Controller)) {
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
  const FDunivo2RecordChanges Changed = CompareKinds(Data, Previous);
  double* StageMs = Dunivo2ApplyTimings().StageMs;

  if (!Previous) ResetSurfacesToLevelStart(*Controller, World);
  ApplyRecordedLighting(*Controller, Data, Previous, Changed);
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
  if (Changed.bPaint) ApplyRecordedPaint(*Controller, World, Data, Assets, Previous);
  StageMs[3] = NowMs() - Mark;
  Mark = NowMs();

  // Stage 5: projected tiles, and the replaced images of generated tile walls.
  ApplyTileSurfaces(*Controller, World, Data, Assets, Previous, Changed);
  StageMs[4] = NowMs() - Mark;
  LogApplyTimings();

  Controller->bDesignDirty = false;
  if (!Previous) ResetHistoryAfterOpen(*Controller, Data);
  Controller->bApplyingProjectState = bWasApplying;
  return true;
}
