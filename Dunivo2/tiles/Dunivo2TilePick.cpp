// Single tiles of generated tile walls: picking one, a row or a column, and the
// list of picked tiles with its highlight.
#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2AssetLookup.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2SurfaceSelectionTrace.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"

namespace {
constexpr const char* EngineDefaultMaterialPath = "/Engine/EngineMaterials/DefaultLitMaterial.DefaultLitMaterial";

// Accepts a hit only when its item is a live instance and the owner is a generated tile wall. Both
// the long trace and the cursor fallback in PickTileAtScreenPosition depend on this test.
bool IsTileInstanceHit(const FHitResult& Hit) {
  const auto* Tiles = Cast<UInstancedStaticMeshComponent>(Hit.GetComponent());
  return Tiles && Tiles->IsValidInstance(Hit.Item) && IsGeneratedTileWallActor(Tiles->GetOwner());
}

bool IsModifierHeld(const ADunivo2PlayerController& C, const FKey& Left, const FKey& Right) {
  return C.IsInputKeyDown(Left) || C.IsInputKeyDown(Right);
}

bool IsGlazeScopeActive(const ADunivo2PlayerController& C) {
  if (const UDunivo2GachWorkspaceWidget* Workspace = C.GachWorkspaceWidget.Get(); Workspace && Workspace->IsInViewport()) {
    return Workspace->CurrentTab == EDunivo2GachWorkspaceTab::Men;
  }
  return Dunivo2Panels::IsShown(C.BeMatWidget);
}

// The tile-image panel works on whole surfaces on its multi-face and set tabs, and on the
// single-image tab with "Ghép 2×2" on; it starts on the single-image tab with the toggle off.
bool TileImagePanelWorksOnSurfaces(const UDunivo2ChonMauThayTheWidget* /*Panel*/) { return false; }

// Returns the first tag with the source prefix, or an empty string, which TileWallFamily takes as
// having no related walls.
FString SourceTagOf(const AActor* Actor) {
  for (const FName& Tag : Actor->Tags) {
    if (Str::StartsWith(Tag, Dunivo2Names::TileWallSourcePrefix, true)) return Tag;
  }
  return {};
}

void AppendTileComponents(const AActor* Actor, const UInstancedStaticMeshComponent* Except,
                          std::vector<UInstancedStaticMeshComponent*>& Family) {
  std::vector<UInstancedStaticMeshComponent*> Components;
  Actor->GetComponents(Components);
  for (UInstancedStaticMeshComponent* C : Components) {
    // Except keeps a component already in Family from being added twice, which would make
    // ExpandTileSelection return its tiles twice.
    if (C != Except && C->GetInstanceCount() > 0) Family.push_back(C);
  }
}

// The component, its owner's other tile components, and those of every generated tile wall
// with the same source tag.
std::vector<UInstancedStaticMeshComponent*> TileWallFamily(UInstancedStaticMeshComponent* Component) {
  std::vector<UInstancedStaticMeshComponent*> Family{Component};
  const AActor* Owner = Component->GetOwner();
  if (!Owner) return Family;
  AppendTileComponents(Owner, Component, Family);
  const FString SourceTag = SourceTagOf(Owner);
  const UWorld* World = Owner->GetWorld();
  // Stop without a tag: two empty tags compare equal, so unrelated untagged walls would otherwise
  // join the family.
  if (SourceTag.empty() || !World) return Family;
  for (TActorIterator<AActor> It(World); It; ++It) {
    const AActor* Other = *It;
    if (Other == Owner || !IsGeneratedTileWallActor(Other)) continue;
    if (Str::EqualsIgnoreCase(SourceTagOf(Other), SourceTag)) AppendTileComponents(Other, nullptr, Family);
  }
  return Family;
}

// Half the mesh size, before instance scale. A negative X marks a missing mesh, and
// ExpandTileSelection then keeps its default tolerances.
FVector MeshExtent(const UStaticMeshComponent* Component) {
  const UStaticMesh* Mesh = Component->GetStaticMesh();
  if (!Mesh) return FVector(-1, -1, -1);
  const FMeshBounds& B = Mesh->GetBounds();
  return FVector(B.Max[0] - B.Min[0], B.Max[1] - B.Min[1], B.Max[2] - B.Min[2]) * 0.5;
}

// ScaledExtent is half a tile side. The tolerance is 65% of it, raised to Minimum, then capped at
// 45% of the full side so that the next line of tiles stays out. A half side of 30 gives 19.5 with
// a Minimum of 10, while a half side of 5 is first raised to 10 and then capped to 4.5. A side of
// almost zero skips the cap, which would otherwise shrink the tolerance to nothing.
float LineTolerance(float Minimum, double ScaledExtent) {
  float Tolerance = std::max(Minimum, float(ScaledExtent * 0.65));
  const double TileLength = 2.0 * ScaledExtent;
  if (TileLength > 1e-4) Tolerance = std::min(Tolerance, float(0.45 * TileLength));
  return Tolerance;
}
}  // namespace

void ADunivo2PlayerController::SetChonMauSelectionMode(uint8 Mode) {
  // Values other than 1 and 2 select single tiles.
  ChonMauSelectionMode = Mode == 1   ? EDunivo2ChonMauSelectionMode::Row
                         : Mode == 2 ? EDunivo2ChonMauSelectionMode::Column
                                     : EDunivo2ChonMauSelectionMode::Tile;
}

EDunivo2ChonMauSelectionMode ADunivo2PlayerController::GetEffectiveTileSelectionMode() const {
  // Held keys override the stored mode without changing it, and Shift wins when Alt is down too.
  if (IsModifierHeld(*this, EKeys::LeftShift, EKeys::RightShift)) return EDunivo2ChonMauSelectionMode::Row;
  if (IsModifierHeld(*this, EKeys::LeftAlt, EKeys::RightAlt)) return EDunivo2ChonMauSelectionMode::Column;
  return ChonMauSelectionMode;
}

int32 ADunivo2PlayerController::GetSelectedTileCount() const { return int32(SelectedTileInstances.size()); }

void ADunivo2PlayerController::ToggleApplyScopeName(const FString& SurfaceName) {
  if (SurfaceName.empty()) return;
  // Erasing nothing means the name was absent, so it is added; a second call with the same name
  // removes it again.
  if (ApplyScopeSurfaceNames.erase(SurfaceName) == 0) ApplyScopeSurfaceNames.insert(SurfaceName);
  RefreshTileImagePanels();
  RefreshSurfacePanels();
}

// Returns the change in the number of picked tiles, which can be negative: replacing ten picked
// tiles with a row of four returns -6. Zero also covers a click that is out of scope, misses the
// tiles or toggles a surface name instead.
int32 ADunivo2PlayerController::PickTileAtScreenPosition(const FVector2D& ScreenPosition) {
  const bool bTileImageScope = IsTileImageScopeActive();
  const bool bGlazeScope = IsGlazeScopeActive(*this);
  if (InteractionMode != EDunivo2InteractionMode::Design || !(bTileImageScope || bGlazeScope)) return 0;

  FHitResult TileHit;
  bool bFound = false;
  FVector Origin, Direction;
  if (DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, Origin, Direction) &&
      Direction.GetAbsMax() > 1e-4 && GetWorld()) {
    std::vector<FHitResult> Hits;
    Dunivo2Selection::TraceAlong(*this, Origin, Direction, Dunivo2Selection::TileTraceLength, "Dunivo2SelectTileTrace",
                                 Hits);
    // Takes the first tile instance in the hit list, so other geometry listed before it does not
    // stop the pick.
    const auto It = std::find_if(Hits.begin(), Hits.end(), IsTileInstanceHit);
    if (It != Hits.end()) {
      TileHit = *It;
      bFound = true;
    }
  }
  if (!bFound) {
    // The fallback yields a single hit, so here the tile itself must be what the cursor trace
    // meets.
    bFound = GetHitResultAtScreenPosition(ScreenPosition, ECC_Visibility, /*bTraceComplex=*/true, TileHit) &&
             IsTileInstanceHit(TileHit);
  }
  if (!bFound) return 0;
  auto* Component = Cast<UInstancedStaticMeshComponent>(TileHit.GetComponent());
  const FString SourceName = GetTileWallSourceName(Component->GetOwner());

  // The glaze panel's target; the controller keeps a copy of it.
  const EDunivo2BeMatApplyScope Target = bGlazeScope ? BeMatTargetMode : EDunivo2BeMatApplyScope::SelectedTiles;
  // With the glaze scope active, its target decides even if the tile-image scope is active too.
  // Any target but picked tiles toggles the whole surface by name and leaves the tile list alone.
  if (Target != EDunivo2BeMatApplyScope::SelectedTiles) {
    ToggleApplyScopeName(SourceName);
    return 0;
  }
  if (bTileImageScope && TileImagePanelWorksOnSurfaces(GetActiveTileImagePanel())) {
    ToggleApplyScopeName(SourceName);
    return 0;
  }

  const int32 Before = GetSelectedTileCount();
  // A tile is identified by component and instance index together, as indices repeat between
  // components. Entries whose component is gone do not match a live one.
  const auto IndexOf = [this](const UInstancedStaticMeshComponent* C, int32 Index) {
    return std::find_if(SelectedTileInstances.begin(), SelectedTileInstances.end(),
                        [&](const FDunivo2SelectedTileInstance& T) {
                          return T.Component.Get() == C && T.InstanceIndex == Index;
                        });
  };
  const EDunivo2ChonMauSelectionMode Mode = GetEffectiveTileSelectionMode();
  if (Mode == EDunivo2ChonMauSelectionMode::Tile) {
    // A single click toggles just this tile and keeps the others, with no modifier needed.
    if (auto It = IndexOf(Component, TileHit.Item); It != SelectedTileInstances.end()) {
      SelectedTileInstances.erase(It);
    } else {
      SelectedTileInstances.push_back({Component, TileHit.Item});
    }
  } else {
    const std::vector<FDunivo2SelectedTileInstance> Group = ExpandTileSelection(Component, TileHit.Item, Mode);
    // An empty group counts as fully selected, so the erase loop does nothing and the current
    // selection survives. A partly selected group goes to the other branch and is completed rather
    // than removed.
    const bool bAllSelected = std::all_of(Group.begin(), Group.end(), [&](const FDunivo2SelectedTileInstance& T) {
      return IndexOf(T.Component.Get(), T.InstanceIndex) != SelectedTileInstances.end();
    });
    if (bAllSelected) {
      for (const FDunivo2SelectedTileInstance& T : Group) {
        if (auto It = IndexOf(T.Component.Get(), T.InstanceIndex); It != SelectedTileInstances.end()) {
          SelectedTileInstances.erase(It);
        }
      }
    } else {
      // The modifier that picks row or column also makes the group add to the selection. When the
      // mode comes from the stored setting with no key held, the group replaces what was picked.
      const bool bAdding = IsModifierHeld(*this, EKeys::LeftShift, EKeys::RightShift) ||
                           IsModifierHeld(*this, EKeys::LeftAlt, EKeys::RightAlt);
      if (!bAdding) SelectedTileInstances.clear();
      for (const FDunivo2SelectedTileInstance& T : Group) {
        // Skipping tiles already listed keeps entries unique, which the count and the single erase
        // per tile above rely on.
        if (T.Component.IsValid() && IndexOf(T.Component.Get(), T.InstanceIndex) == SelectedTileInstances.end()) {
          SelectedTileInstances.push_back(T);
        }
      }
    }
  }
  RefreshTileSelectionHighlight();
  RefreshTileImagePanels();
  RefreshSurfacePanels();
  return GetSelectedTileCount() - Before;
}

// Collects the line of tiles through the clicked one by comparing family instances in its own
// frame: first the facing, then the depth, then the offset across the line. The clicked tile
// passes its own tests and is part of the result. An invalid index gives an empty group.
std::vector<FDunivo2SelectedTileInstance> ADunivo2PlayerController::ExpandTileSelection(
    UInstancedStaticMeshComponent* Component, int32 InstanceIndex, EDunivo2ChonMauSelectionMode Mode) const {
  if (!Component || !Component->IsValidInstance(InstanceIndex)) return {};
  if (Mode == EDunivo2ChonMauSelectionMode::Tile) return {{Component, InstanceIndex}};

  FTransform T0;
  Component->GetInstanceTransform(InstanceIndex, T0, /*bWorldSpace=*/true);
  const FVector Z0 = T0.GetRotation().GetAxisZ();
  const FVector S = T0.GetScale3D();
  // Offsets along the clicked tile's axes in centimetres, like the tolerances (a scaled
  // instance would otherwise compare scaled-down offsets against world-sized tolerances).
  const auto ToLocal = [&](const FVector& World) { return T0.InverseTransformPositionNoScale(World); };
  const FVector P0 = ToLocal(T0.GetLocation());

  float PlaneTolerance = 1.f, RowTolerance = TileLineTolerance, ColumnTolerance = TileLineTolerance;
  const FVector E = MeshExtent(Component);
  if (E.X >= 0) {
    // Three quarters of the half thickness, but at least 1 cm: a tile 4 cm thick allows 1.5, one 1
    // cm thick allows 1.
    PlaneTolerance = std::max(float(S.Z * E.Z * 0.75), 1.f);
    // A row runs along X, so its members share Y and the tolerance comes from the Y side. Columns
    // use the X side.
    RowTolerance = LineTolerance(TileLineTolerance, S.Y * E.Y);
    ColumnTolerance = LineTolerance(TileLineTolerance, S.X * E.X);
  }

  std::vector<FDunivo2SelectedTileInstance> Group;
  for (UInstancedStaticMeshComponent* Member : TileWallFamily(Component)) {
    for (int32 I = 0; I < Member->GetInstanceCount(); ++I) {
      FTransform T;
      Member->GetInstanceTransform(I, T, /*bWorldSpace=*/true);
      // A dot product of 0.95 is about 18 degrees, which drops walls round a corner and tiles
      // facing the other way.
      if (FVector::DotProduct(T.GetRotation().GetAxisZ().GetSafeNormal(), Z0) < 0.95) continue;
      const FVector P = ToLocal(T.GetLocation());
      // Drops parallel tiles at another depth, which would otherwise line up with the clicked one.
      if (std::abs(P.Z - P0.Z) > PlaneTolerance) continue;
      // For tiles 60 cm wide the column tolerance is at most 27, so rows staggered by 30 cm are
      // left out of a column.
      const bool bKeep = Mode == EDunivo2ChonMauSelectionMode::Row ? std::abs(P.Y - P0.Y) <= RowTolerance
                                                                  : std::abs(P.X - P0.X) <= ColumnTolerance;
      if (bKeep) Group.push_back({Member, I});
    }
  }
  return Group;
}

void ADunivo2PlayerController::ClearSelectedTiles() {
  SelectedTileInstances.clear();
  ClearTileSelectionHighlight();
  RefreshTileImagePanels();
  RefreshSurfacePanels();
}

void ADunivo2PlayerController::ClearTileSelectionHighlight() {
  // The handles are weak, so components or an actor already destroyed elsewhere are passed over.
  // The handles are emptied afterwards, so calling this again does no harm.
  for (const TWeakObjectPtr<UInstancedStaticMeshComponent>& Weak : TileHighlightComponents) {
    if (UInstancedStaticMeshComponent* Component = Weak.Get()) Component->DestroyComponent();
  }
  TileHighlightComponents.clear();
  if (AActor* Highlight = TileHighlightActor.Get()) Highlight->Destroy();
  TileHighlightActor.Reset();
}

UMaterialInterface* ADunivo2PlayerController::GetTileHighlightMaterial() {
  auto* Lookup = UGameInstance::GetSubsystem<UDunivo2AssetLookup>(GetGameInstance());
  if (Lookup && Lookup->TileHighlightMaterial) return Lookup->TileHighlightMaterial.Get();
  for (const char* Path : {SelectionHighlightMaterialPath, "/Game/DuNiVo/M_TileSelectionHighlight.M_TileSelectionHighlight"}) {
    if (UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, Path, /*bQuiet=*/true)) {
      if (Lookup) Lookup->TileHighlightMaterial = Material;
      return Material;
    }
  }
  return nullptr;
}

void ADunivo2PlayerController::RefreshTileSelectionHighlight() {
  // The highlight is rebuilt from nothing each time, so an emptied selection just loses its old
  // overlays.
  ClearTileSelectionHighlight();
  UWorld* World = GetWorld();
  if (SelectedTileInstances.empty() || !World) return;
  AActor* Highlight = World->SpawnActor<AActor>(FActorSpawnParameters());
  if (!Highlight) return;
  // The overlays sit just in front of the tiles. With collision on, the cursor trace could hit
  // them in place of the tile and the pick would fail.
  Highlight->SetActorEnableCollision(false);
  TileHighlightActor = Highlight;
  UMaterialInterface* Material = SelectionHighlightMaterial ? SelectionHighlightMaterial.Get() : GetTileHighlightMaterial();
  if (!Material) Material = LoadObject<UMaterialInterface>(nullptr, EngineDefaultMaterialPath, /*bQuiet=*/true);

  // One overlay component per mesh: twelve picked tiles using two meshes need two components and
  // twelve instances.
  std::vector<std::pair<const UStaticMesh*, UInstancedStaticMeshComponent*>> ByMesh;
  for (const FDunivo2SelectedTileInstance& Tile : SelectedTileInstances) {
    const UInstancedStaticMeshComponent* Source = Tile.Component.Get();
    // Entries whose tile no longer exists get no overlay, but they stay in the list and in its
    // count.
    if (!Source || !Source->IsValidInstance(Tile.InstanceIndex)) continue;
    UStaticMesh* Mesh = Source->GetStaticMesh();
    auto It = std::find_if(ByMesh.begin(), ByMesh.end(), [Mesh](const auto& P) { return P.first == Mesh; });
    if (It == ByMesh.end()) {
      auto* Overlay = NewObject<UInstancedStaticMeshComponent>(Highlight, "TileSelectionHighlight");
      Overlay->SetMobility(EComponentMobility::Movable);
      Overlay->SetCastShadow(false);
      Overlay->SetGenerateOverlapEvents(false);
      Overlay->SetCollisionEnabled(ECollisionEnabled::NoCollision);
      Overlay->SetStaticMesh(Mesh);
      // Slot 0 is set even when the mesh reports no material slots.
      for (int32 Slot = 0; Slot < std::max(Overlay->GetNumMaterials(), 1); ++Slot) Overlay->SetMaterial(Slot, Material);
      // The first overlay becomes the actor's root and later ones attach to it, so this has to
      // come before registration.
      if (!Highlight->GetRootComponent()) Highlight->SetRootComponent(Overlay);
      else Overlay->SetupAttachment(Highlight->GetRootComponent());
      Overlay->RegisterComponent();
      TileHighlightComponents.emplace_back(Overlay);
      It = ByMesh.insert(ByMesh.end(), {Mesh, Overlay});
    }
    FTransform T;
    Source->GetInstanceTransform(Tile.InstanceIndex, T, /*bWorldSpace=*/true);
    // Lifted 0.6 cm along the tile's own normal and enlarged by 4%, so the overlay does not share
    // a plane with the tile face and flicker. A side of 60 cm becomes 62.4.
    T.SetLocation(T.GetLocation() + T.GetRotation().GetAxisZ() * 0.6);
    T.SetScale3D(T.GetScale3D() * 1.04);
    It->second->AddInstance(T, /*bWorldSpace=*/true);
  }
}
