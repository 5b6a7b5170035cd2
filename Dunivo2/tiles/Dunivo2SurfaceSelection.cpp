// The two surface selections of the controller: the apply scope (names) and the
// selected regions (actors), the traces that toggle them and their texts.
#include <algorithm>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2SurfaceSelectionTrace.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/core/StringUtil.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
constexpr const char* NoRegionSelectedText = "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng";

// Compares live pointers, so an entry whose actor is gone reads as null and never matches an
// existing actor. The iterator is returned for use with erase.
auto FindRegion(std::vector<TWeakObjectPtr<AActor>>& Regions, const AActor* Actor) {
  return std::find_if(Regions.begin(), Regions.end(),
                      [Actor](const TWeakObjectPtr<AActor>& R) { return R.Get() == Actor; });
}
}  // namespace

namespace Dunivo2Selection {
// OutHits is emptied first, so without a world the caller sees no hits rather than old ones.
// Length is a true distance only when Direction is a unit vector.
void TraceAlong(const ADunivo2PlayerController& Controller, const FVector& Origin, const FVector& Direction,
                double Length, const FName& TraceTag, std::vector<FHitResult>& OutHits) {
  OutHits.clear();
  const UWorld* World = Controller.GetWorld();
  if (!World) return;
  const FCollisionQueryParams Params(TraceTag, /*bInTraceComplex=*/true, Controller.GetPawn());
  World->LineTraceMultiByChannel(OutHits, Origin, Origin + Direction * Length, ECC_Visibility, Params);
}

// True means that a trace was made, not that it hit something; callers still have to test OutHits
// for being empty.
bool TraceFromScreen(const ADunivo2PlayerController& Controller, const FVector2D& ScreenPosition, double Length,
                     const FName& TraceTag, std::vector<FHitResult>& OutHits) {
  OutHits.clear();
  FVector Origin, Direction;
  if (!Controller.DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, Origin, Direction)) return false;
  if (!Controller.GetWorld()) return false;
  TraceAlong(Controller, Origin, Direction, Length, TraceTag, OutHits);
  return true;
}
}  // namespace Dunivo2Selection

// Toggles the clicked surface in the apply scope and brings the selected regions into line with
// it. Each failure returns false with a reason in OutStatus before either selection is changed;
// true means a surface was found and handled.
bool ADunivo2PlayerController::ToggleApplyScopeAtScreenPosition(const FVector2D& ScreenPosition, uint8 SurfaceFilter,
                                                                 FString& OutStatus) {
  OutStatus.clear();
  if (InteractionMode != EDunivo2InteractionMode::Design) {
    OutStatus = "Bật chế độ Thiết kế trên toolbar để click chọn vùng.";
    return false;
  }
  // Deprojection and world are checked here one by one, and not through TraceFromScreen, because
  // its single false could not tell which message to show.
  FVector Origin, Direction;
  if (!DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, Origin, Direction)) {
    OutStatus = "Không đọc được vị trí click.";
    return false;
  }
  UWorld* World = GetWorld();
  if (!World) {
    OutStatus = "Không có world.";
    return false;
  }
  std::vector<FHitResult> Hits;
  Dunivo2Selection::TraceAlong(*this, Origin, Direction, Dunivo2Selection::SurfaceTraceLength, "Dunivo2ApplyScopeTrace",
                               Hits);
  if (Hits.empty()) {
    OutStatus = "Click không trúng bề mặt — thử click trực tiếp tường/sàn.";
    return false;
  }
  // Takes the first hit that fits the filter and looks past those that do not. With the floor
  // filter, a ray that meets a wall and then a floor therefore selects the floor.
  AActor* Taken = nullptr;
  for (const FHitResult& Hit : Hits) {
    AActor* Actor = Hit.GetActor();
    // A highlight clone is passed over completely, so the surface behind it can still be taken.
    if (Actor && Actor->ActorHasTag("Dunivo2HighlightClone")) continue;
    if (ActorMatchesSurfaceFilter(Actor, SurfaceFilter)) {
      Taken = Actor;
      break;
    }
    // A generated tile never passes the filter itself, so the hit is traced back to the surface it
    // was laid on. That lookup may return null, which the filter test rejects.
    AActor* Source = FindTileWallSourceActorForHit(World, Hit);
    if (ActorMatchesSurfaceFilter(Source, SurfaceFilter)) {
      Taken = Source;
      break;
    }
  }
  if (!Taken) {
    OutStatus = "Không trúng tường/sàn phù hợp bộ lọc — đổi Tường/Sàn hoặc click mặt scene.";
    return false;
  }

  const FString Name = Taken->GetName();
  bool bRemoved = false;
  if (!Name.empty()) {
    // The erase doubles as the membership test: a count of 1 means the surface was in scope and is
    // now out, 0 means it has to be added. The panels are refreshed only after the set has
    // changed.
    bRemoved = ApplyScopeSurfaceNames.erase(Name) > 0;
    if (!bRemoved) ApplyScopeSurfaceNames.insert(Name);
    RefreshTileImagePanels();
    RefreshSurfacePanels();
  }
  const bool bInScope = ApplyScopeSurfaceNames.count(Name) > 0;
  // The actor list follows the name set, and each branch acts only when the two disagree, so no
  // actor is listed twice. After the erase Listed is invalid, but bInScope is then false and the
  // second condition stops before reading it.
  const auto Listed = FindRegion(SelectedRegionActors, Taken);
  if (!bInScope && Listed != SelectedRegionActors.end()) SelectedRegionActors.erase(Listed);
  if (bInScope && Listed == SelectedRegionActors.end()) SelectedRegionActors.emplace_back(Taken);

  RefreshSelectionOutline();
  // Built after the toggle, so the counts in the summary already include the change.
  OutStatus = GetApplyScopeSummaryText() + (bRemoved ? " — đã bỏ vùng." : " — đã thêm vùng.");
  // Removing a region only reports the status to this widget. Adding one also runs
  // ApplySonRecipeToScope, and any text it gives is appended to OutStatus.
  if (IsSonWidgetOpen()) {
    if (bRemoved) {
      SetSonApplyStatusText(OutStatus);
    } else {
      FString PaintStatus;
      ApplySonRecipeToScope(PaintStatus);
      if (!PaintStatus.empty()) OutStatus += " " + PaintStatus;
    }
  }
  return true;
}

// Toggles the clicked surface in the actor list only; the names in the apply scope stay as they
// are. The kind of surface comes from the size panel's settings, or is "Tuong" when there is no
// panel.
bool ADunivo2PlayerController::ToggleSelectedRegionAtScreenPosition(const FVector2D& ScreenPosition) {
  UDunivo2KichThuocWidget* SizePanel = KichThuocWidget.Get();
  const FString TagText = SizePanel ? FString(SizePanel->CurrentSettings.WallTag) : FString("Tuong");
  std::vector<FHitResult> Hits;
  if (!Dunivo2Selection::TraceFromScreen(*this, ScreenPosition, Dunivo2Selection::SurfaceTraceLength,
                                         "Dunivo2SelectionTrace", Hits) ||
      Hits.empty()) {
    return false;
  }
  AActor* Taken = nullptr;
  for (const FHitResult& Hit : Hits) {
    AActor* Actor = Hit.GetActor();
    // Generated tile walls stand for their source surface, never for themselves.
    if (!IsGeneratedTileWallActor(Actor) && ActorHasSurfaceTag(Actor, TagText)) {
      Taken = Actor;
      break;
    }
    // Passing TagText makes the lookup return null for a source of the wrong kind, so the loop
    // goes on to the next hit.
    if (AActor* Source = FindTileWallSourceActorForHit(GetWorld(), Hit, &TagText)) {
      Taken = Source;
      break;
    }
  }
  if (!Taken) return false;
  const auto Listed = FindRegion(SelectedRegionActors, Taken);
  if (Listed != SelectedRegionActors.end()) {
    SelectedRegionActors.erase(Listed);
  } else {
    SelectedRegionActors.emplace_back(Taken);
  }
  // Outline and panel text are both derived from SelectedRegionActors, so they are refreshed after
  // the list has changed.
  RefreshSelectionOutline();
  if (SizePanel) SizePanel->RefreshSelectionInfo();
  return true;
}

// Destination is overwritten even when the result is false; an empty scope leaves it empty.
bool ADunivo2PlayerController::CopyApplyScope(std::set<FString, FCaseInsensitiveLess>& Destination) const {
  Destination = ApplyScopeSurfaceNames;
  return !Destination.empty();
}

// Empties the name set but leaves SelectedRegionActors and its outline alone. The panels are
// refreshed even if the scope was already empty.
void ADunivo2PlayerController::ClearApplyScope() {
  if (!ApplyScopeSurfaceNames.empty()) ApplyScopeSurfaceNames.clear();
  RefreshTileImagePanels();
  RefreshSurfacePanels();
}

// Only adds: names already in scope stay, and since the set ignores case, repeated calls create no
// duplicates. Regions whose actor no longer exists are skipped.
void ADunivo2PlayerController::AddSelectedRegionsToApplyScope() {
  for (const TWeakObjectPtr<AActor>& Region : SelectedRegionActors) {
    if (const AActor* Actor = Region.Get()) ApplyScopeSurfaceNames.insert(Actor->GetName());
  }
  RefreshTileImagePanels();
  RefreshSurfacePanels();
}

// Counterpart of ClearApplyScope for the actor list; the scope names remain. With no regions left
// there is nothing to rebuild, so the overlay is cleared directly.
void ADunivo2PlayerController::ClearSelectedRegions() {
  SelectedRegionActors.clear();
  ClearSelectionOverlay();
  if (UDunivo2KichThuocWidget* SizePanel = KichThuocWidget.Get()) SizePanel->RefreshSelectionInfo();
}

// Looks each name up in the world and counts it as floor or wall, so two walls and one floor give
// "Đã chọn 2 vùng Tường, 1 vùng Sàn". Names without a live actor are left out of these counts.
// Each lookup scans the world's actors, so the cost grows with names times actors.
FString ADunivo2PlayerController::GetApplyScopeSummaryText() const {
  if (ApplyScopeSurfaceNames.empty()) return NoRegionSelectedText;
  int32 Walls = 0, Floors = 0;
  if (const UWorld* World = GetWorld()) {
    for (const FString& Name : ApplyScopeSurfaceNames) {
      const AActor* Actor = FindWorldActorByName(World, Name);
      if (!Actor) continue;
      if (IsFloorSurfaceActor(Actor)) {
        ++Floors;
      } else if (HasTagContaining(Actor, "Tuong")) {
        ++Walls;
      }
    }
  }
  // Names exist but none could be classified, so the plain number of names is shown instead.
  if (Walls + Floors == 0) return Printf("Đã chọn %d vùng", int32(ApplyScopeSurfaceNames.size()));
  std::vector<FString> Parts;
  if (Walls > 0) Parts.push_back(Printf("%d vùng Tường", Walls));
  if (Floors > 0) Parts.push_back(Printf("%d vùng Sàn", Floors));
  return Printf("Đã chọn %s", Str::Join(Parts, ", ").c_str());
}

// Lists only selected actors that carry WallTag, and the heading counts those lines, not the whole
// selection. A region 400 by 10 by 300 cm reads "X 400  Y 10  Z 300 cm" after its name.
FString ADunivo2PlayerController::GetSelectedRegionsInfoText(const FName& WallTag) const {
  const FString Word = Str::EqualsIgnoreCase(WallTag, "San") ? "Sàn" : "Tường";
  std::vector<FString> Lines;
  for (const TWeakObjectPtr<AActor>& Region : SelectedRegionActors) {
    const AActor* Actor = Region.Get();
    if (!Actor || !HasTagContaining(Actor, WallTag)) continue;
    const FBox Box = Actor->GetComponentsBoundingBox(/*bNonColliding=*/true, /*bIncludeFromChildActors=*/true);
    // An actor without usable bounds is still listed, with zero sizes.
    const FVector Size = Box.IsValid ? Box.GetSize() : FVector(0, 0, 0);
    Lines.push_back(Printf("%s  |  X %.0f  Y %.0f  Z %.0f cm", Actor->GetName().c_str(), Size.X, Size.Y, Size.Z));
  }
  if (Lines.empty()) return NoRegionSelectedText;
  return Printf("Đã chọn %d vùng %s:\n", int32(Lines.size()), Word.c_str()) + Str::Join(Lines, "\n");
}

// True when the workspace is on screen with its Mau tab current, or when the separate panel is on
// screen.
bool ADunivo2PlayerController::IsTileImageScopeActive() const {
  if (const UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get()) {
    if (Workspace->IsInViewport() && Workspace->CurrentTab == EDunivo2GachWorkspaceTab::Mau) return true;
  }
  const UDunivo2ChonMauThayTheWidget* Panel = ChonMauThayTheWidget.Get();
  return Panel && Panel->IsInViewport();
}

// Prefers the panel hosted in the workspace. Unlike IsTileImageScopeActive it does not check the
// viewport, so the result may be off screen, and it is null when neither panel exists.
UDunivo2ChonMauThayTheWidget* ADunivo2PlayerController::GetActiveTileImagePanel() const {
  if (const UDunivo2GachWorkspaceWidget* Workspace = GachWorkspaceWidget.Get(); Workspace && Workspace->HostedChonMau) {
    return Workspace->HostedChonMau.Get();
  }
  return ChonMauThayTheWidget.Get();
}
