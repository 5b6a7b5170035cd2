// Paint and grout on the apply scope, the paint backups and their restore.
#include <set>

#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"

namespace {
using FScopeNames = std::set<FString, FCaseInsensitiveLess>;

// The materials the projected tiles of Component's actor will give back to it, or null.
std::vector<TObjectPtr<UMaterialInterface>>* FindTileBackupSlots(UPrimitiveComponent* Component) {
  UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(Component->GetOwner());
  if (!Registry) return nullptr;
  const auto Saved = Registry->SavedMaterials.find(TWeakObjectPtr<AActor>(Component->GetOwner()));
  if (Saved == Registry->SavedMaterials.end()) return nullptr;
  for (FDunivo2GachChieuMeshBackup& Backup : Saved->second) {
    if (Backup.Component.Get() == Component) return &Backup.SlotMaterials;
  }
  return nullptr;
}

// Components without material slots are left out, since they give nothing to back up or to paint.
void CollectPrimitivesWithSlots(AActor* Actor, std::vector<UPrimitiveComponent*>& Out) {
  std::vector<UPrimitiveComponent*> All;
  Actor->GetComponents(All);
  for (UPrimitiveComponent* Component : All) {
    if (Component && Component->GetNumMaterials() > 0) Out.push_back(Component);
  }
}
}  // namespace

// The material set on the controller wins over the asset at SonRuntimeMaterialPath. The quiet load
// can yield null; ApplyPaintRecipeToScope then skips ordinary surfaces but still handles projected
// tiles.
UMaterialInterface* ADunivo2PlayerController::GetSonPaintMaterial() {
  if (DefaultSonPaintMaterial) return DefaultSonPaintMaterial.Get();
  return LoadObject<UMaterialInterface>(nullptr, SonRuntimeMaterialPath, /*bQuiet=*/true);
}

// Returns the number of slots set over all components: two components with 2 and 1 slots give 3.
// Zero means a null argument or an actor without slots, and the caller then records no assignment.
int32 ADunivo2PlayerController::AssignMaterialToActor(AActor* Actor, UMaterialInterface* Material) {
  if (!Actor || !Material) return 0;
  std::vector<UPrimitiveComponent*> Components;
  CollectPrimitivesWithSlots(Actor, Components);

  // The backup keeps the materials from before the first painting.
  const FString Key = Actor->GetName();
  // RestoreSurfacePaint leaves the entry in place, so repainting a restored surface does not take
  // a second backup. Without this check a second painting would save the first paint as the
  // original. An actor without slots gets no entry, so a later call can still record one.
  if (!SurfacePaintBackups.count(Key) && !Components.empty()) {
    FDunivo2SurfacePaintActorBackup Backup;
    for (UPrimitiveComponent* Component : Components) {
      FDunivo2SurfacePaintMeshBackup Mesh;
      Mesh.Component = Component;
      for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot) {
        // A null material is stored too, which keeps the list index equal to the slot number that
        // the restore relies on.
        Mesh.SlotMaterials.push_back(Component->GetMaterial(Slot));
      }
      Backup.MeshBackups.push_back(std::move(Mesh));
    }
    SurfacePaintBackups[Key] = std::move(Backup);
  }

  int32 Set = 0;
  for (UPrimitiveComponent* Component : Components) {
    for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot, ++Set) Component->SetMaterial(Slot, Material);
  }
  return Set;
}

// Paints every actor that is in the scope and passes the filter, and returns true when at least
// one surface changed. The recipe and filter are stored before the first check that can fail, so
// the controller holds them even after a false result; ShowApplyResult counts on this when it
// clears the panel's pending mark.
bool ADunivo2PlayerController::ApplyPaintRecipeToScope(const FDunivo2PaintRecipe& Recipe, EDunivo2BeMatPanelTab Tab,
                                                       uint8 SurfaceFilter, FString& OutStatus) {
  ActivePaintRecipe = Recipe;
  PaintSurfaceFilter = SurfaceFilter;
  const bool bPresetFinish = Tab == EDunivo2BeMatPanelTab::DefaultFinish;
  const bool bGrout = PaintTarget == 1;

  FScopeNames Scope;
  if (!CopyApplyScope(Scope)) {
    OutStatus = "Chọn vùng: click tường/sàn hoặc chọn trong WB_KichThuoc trước khi áp dụng";
    return false;
  }
  UWorld* World = GetWorld();
  if (!World) {
    OutStatus = "Không có world";
    return false;
  }

  UMaterialInterface* PaintMaterial = GetSonPaintMaterial();
  int32 Count = 0;
  for (TActorIterator<AActor> It(World); It; ++It) {
    AActor* Actor = *It;
    // Actors tagged TileWallToolGenerated are passed over even when their name is in the scope.
    if (Actor->ActorHasTag("TileWallToolGenerated") || !Scope.count(Actor->GetName()) ||
        !SurfaceActorMatchesFilter(Actor, SurfaceFilter)) {
      continue;
    }
    // Projected tiles keep their material and only get new parameter values, so this branch
    // records neither a backup nor an assignment.
    if (HasGachChieuMaterial(Actor)) {
      if (ApplyPaintRecipeToGachChieu(Actor, Recipe, bPresetFinish, bGrout)) ++Count;
      continue;
    }
    if (bGrout || !PaintMaterial) continue;  // grout needs projected tiles
    // Each actor gets an instance of its own, made only after the earlier checks have passed.
    UMaterialInstanceDynamic* Instance = CreateSonPaintMaterial(this, Recipe, bPresetFinish);
    if (Instance && AssignMaterialToActor(Actor, Instance) > 0) {
      SurfacePaintAssignments[Actor->GetName()] = Recipe;
      ++Count;
    }
  }

  // Count is in surfaces, not slots, and the design is marked dirty only when something changed.
  if (Count > 0) {
    OutStatus = bGrout ? Printf("Đã đổi màu ron cho %d bề mặt", Count) : Printf("Đã sơn %d bề mặt", Count);
    MarkDesignDirty("Sơn bề mặt");
    return true;
  }
  // Grout is tested first because it does not use the paint material, so a missing material must
  // not be blamed for it.
  if (bGrout) OutStatus = "Màu ron: chưa có tường/sàn ốp gạch trong phạm vi";
  else if (PaintMaterial) OutStatus = "Không có tường/sàn scene trong phạm vi";
  else OutStatus = "Thiếu material M_Son_Runtime — chạy Scripts/CreateSonRuntimeMaterial.py rồi mở lại Editor.";
  return false;
}

bool ADunivo2PlayerController::RestoreSurfacePaint(uint8 SurfaceFilter, FString& OutStatus) {
  FScopeNames Scope;
  if (!CopyApplyScope(Scope)) {
    OutStatus = "Chọn vùng cần khôi phục trước";
    return false;
  }
  UWorld* World = GetWorld();
  if (!World) {
    OutStatus = "Không có world";
    return false;
  }

  int32 Count = 0;
  for (const FString& Name : Scope) {
    if (!SurfacePaintBackups.count(Name)) continue;
    AActor* Actor = FindWorldActorByName(World, Name);
    if (!Actor || !SurfaceActorMatchesFilter(Actor, SurfaceFilter)) continue;
    // Paint under projected tiles laid since is not shown, so it stays with them.
    if (RestorePaintBackupOf(Name, /*bUnderTiles=*/false) > 0) {
      SurfacePaintAssignments.erase(Name);
      ++Count;
    }
  }

  if (Count == 0) {
    OutStatus = "Không có sơn để khôi phục trong vùng này";
    return false;
  }
  OutStatus = Printf("Đã khôi phục %d bề mặt về texture gốc", Count);
  MarkDesignDirty("Xoá sơn");
  return true;
}

int32 ADunivo2PlayerController::RestorePaintBackupOf(const FString& ActorName, bool bUnderTiles) {
  const auto Backup = SurfacePaintBackups.find(ActorName);
  if (Backup == SurfacePaintBackups.end()) return 0;
  int32 Set = 0;
  for (const FDunivo2SurfacePaintMeshBackup& Mesh : Backup->second.MeshBackups) {
    UPrimitiveComponent* Component = Mesh.Component.Get();
    if (!Component) continue;  // destroyed since the backup
    std::vector<TObjectPtr<UMaterialInterface>>* TileBackup = bUnderTiles ? FindTileBackupSlots(Component) : nullptr;
    const int32 Slots = std::min<int32>(Component->GetNumMaterials(), int32(Mesh.SlotMaterials.size()));
    for (int32 Slot = 0; Slot < Slots; ++Slot) {
      UMaterialInterface* Material = Mesh.SlotMaterials[Slot].Get();
      if (!Material) continue;
      // Slots that show something else since (projected tiles laid over the paint) stay.
      if (IsSonPaintInstance(this, Component->GetMaterial(Slot))) {
        Component->SetMaterial(Slot, Material);
        ++Set;
      }
      if (TileBackup && Slot < int32(TileBackup->size()) && IsSonPaintInstance(this, (*TileBackup)[size_t(Slot)].Get())) {
        (*TileBackup)[size_t(Slot)] = Material;
      }
    }
  }
  return Set;
}

// Counts scope names that have an assignment, so a restored surface no longer counts even though
// its backup remains.
int32 ADunivo2PlayerController::CountPaintedSurfacesInScope(uint8 SurfaceFilter) const {
  UWorld* World = GetWorld();
  if (!World) return 0;
  int32 Count = 0;
  for (const FString& Name : ApplyScopeSurfaceNames) {
    if (!SurfacePaintAssignments.count(Name)) continue;
    // The lookup may give null for a name that is no longer in the world; the filter answers false
    // for null, so no check is needed here.
    if (SurfaceActorMatchesFilter(FindWorldActorByName(World, Name), SurfaceFilter)) ++Count;
  }
  return Count;
}
