#pragma once
// Components with geometry: material slots, overlay material, custom depth,
// shadows and collision (enabled, responses per channel, profiles).
#include <vector>

#include "engine/render/Material.h"
#include "engine/world/SceneComponent.h"
#include "engine/world/collision/CollisionTypes.h"

struct FCollisionRay;
struct FCollisionSweep;

class UPrimitiveComponent : public USceneComponent {
  D2_CLASS(UPrimitiveComponent, USceneComponent)
 public:
  // Material slots: overrides first, then the geometry's own materials.
  virtual int32 GetNumMaterials() const { return int32(OverrideMaterials.size()); }
  virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
  // Takes effect at once; an index beyond the slots grows the override list.
  virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
  void SetMaterialByName(const FName& SlotName, UMaterialInterface* Material);
  virtual int32 GetMaterialIndex(const FName& SlotName) const { (void)SlotName; return -1; }
  // A dynamic instance of the slot's material (transient owner), set on the slot; null when the slot has none.
  UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32 ElementIndex);
  UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr,
                                                          FName OptionalName = NAME_None);
  const std::vector<TObjectPtr<UMaterialInterface>>& GetOverrideMaterials() const { return OverrideMaterials; }
  void EmptyOverrideMaterials() { OverrideMaterials.clear(); }

  void SetOverlayMaterial(UMaterialInterface* Material) { OverlayMaterial = Material; }
  UMaterialInterface* GetOverlayMaterial() const { return OverlayMaterial.Get(); }

  void SetRenderCustomDepth(bool bValue) { bRenderCustomDepth = bValue; }
  void SetCustomDepthStencilValue(int32 Value) { CustomDepthStencilValue = Value; }
  bool bRenderCustomDepth = false;
  int32 CustomDepthStencilValue = 0;

  void SetCastShadow(bool bValue) { CastShadow = bValue; }
  bool CastShadow = true;
  void SetGenerateOverlapEvents(bool bValue) { bGenerateOverlapEvents = bValue; }
  bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
  bool bGenerateOverlapEvents = true;

  // Collision.
  void SetCollisionEnabled(ECollisionEnabled::Type NewType);
  ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
  bool IsQueryCollisionEnabled() const;
  void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response);
  void SetCollisionResponseToAllChannels(ECollisionResponse Response);
  ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return Responses.GetResponse(Channel); }
  void SetCollisionObjectType(ECollisionChannel Channel) { ObjectType = Channel; }
  ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
  // Profiles: "NoCollision", "BlockAll", "BlockAllDynamic", "OverlapAll", "Pawn", "Spectator", "IgnoreOnlyPawn";
  // an unknown name is logged and changes nothing.
  void SetCollisionProfileName(const FName& ProfileName);
  const FName& GetCollisionProfileName() const { return CollisionProfileName; }

  // Collision geometry queries in world space, used by the world's traces.
  // Number of separately hit bodies (instances); 1 for plain primitives.
  virtual int32 GetNumCollisionBodies() const { return 1; }
  virtual FBox GetCollisionBodyBounds(int32 Body) const { (void)Body; return GetBounds().GetBox(); }
  // Nearest hit of a ray or a swept sphere on one body; false when none.
  virtual bool RaycastBody(int32 Body, const FCollisionRay& Ray, FHitResult& OutHit) const;
  virtual bool SweepBody(int32 Body, const FCollisionSweep& Sweep, FHitResult& OutHit) const;

 protected:
  void OnRegister() override;
  void OnUnregister() override;
  void OnTransformUpdated() override;
  // The collision geometry changed (mesh, instances): the world rebuilds its search tree.
  void MarkCollisionDirty();

  std::vector<TObjectPtr<UMaterialInterface>> OverrideMaterials;
  TObjectPtr<UMaterialInterface> OverlayMaterial;

 private:
  ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
  ECollisionChannel ObjectType = ECC_WorldStatic;
  FCollisionResponseContainer Responses;
  FName CollisionProfileName = "BlockAll";
};

// Base of mesh components (the outline and selection code looks for these).
class UMeshComponent : public UPrimitiveComponent {
  D2_CLASS(UMeshComponent, UPrimitiveComponent)
};
