#pragma once
// Static meshes placed in the world, once or as many instances.
#include <memory>
#include <vector>

#include "engine/render/StaticMesh.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/collision/CollisionGeometry.h"

class FMeshBVH;

class UStaticMeshComponent : public UMeshComponent {
  D2_CLASS(UStaticMeshComponent, UMeshComponent)
 public:
  // False when the mesh is the same already.
  virtual bool SetStaticMesh(UStaticMesh* NewMesh);
  UStaticMesh* GetStaticMesh() const { return StaticMesh.Get(); }

  int32 GetNumMaterials() const override;
  UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
  int32 GetMaterialIndex(const FName& SlotName) const override;
  std::vector<FName> GetMaterialSlotNames() const;

  FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
  // The mesh's own box in mesh space (invalid without a mesh).
  FBox GetLocalMeshBox() const;

  bool RaycastBody(int32 Body, const FCollisionRay& Ray, FHitResult& OutHit) const override;
  bool SweepBody(int32 Body, const FCollisionSweep& Sweep, FHitResult& OutHit) const override;

 protected:
  // Shared by single and instanced meshes: a hit on the mesh placed by BodyToWorld.
  bool RaycastMesh(const FCollisionFrame& WorldToBody, const FCollisionRay& Ray, FHitResult& OutHit) const;
  bool SweepMesh(const FTransform& BodyToWorld, const FCollisionSweep& Sweep, FHitResult& OutHit) const;
  const FMeshBVH* GetMeshBVH() const;
  void OnTransformUpdated() override;

  TObjectPtr<UStaticMesh> StaticMesh;

 private:
  mutable std::shared_ptr<const FMeshBVH> CachedBVH;
  // World-to-mesh map of the component, rebuilt after a move.
  mutable FCollisionFrame CachedFrame;
  mutable bool bCachedFrameValid = false;
};

class UInstancedStaticMeshComponent : public UStaticMeshComponent {
  D2_CLASS(UInstancedStaticMeshComponent, UStaticMeshComponent)
 public:
  // Instance transforms are relative to the component unless bWorldSpace.
  int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
  std::vector<int32> AddInstances(const std::vector<FTransform>& Transforms, bool bShouldReturnIndices,
                                  bool bWorldSpace = false);
  // Later instances move down by one; false for an index out of range.
  bool RemoveInstance(int32 InstanceIndex);
  bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutTransform, bool bWorldSpace = false) const;
  bool UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewTransform, bool bWorldSpace = false,
                               bool bMarkRenderStateDirty = false, bool bTeleport = false);
  int32 GetInstanceCount() const { return int32(Instances.size()); }
  bool IsValidInstance(int32 InstanceIndex) const { return InstanceIndex >= 0 && InstanceIndex < GetInstanceCount(); }
  void ClearInstances();
  const std::vector<FTransform>& GetInstanceTransforms() const { return Instances; }

  FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
  int32 GetNumCollisionBodies() const override { return GetInstanceCount(); }
  FBox GetCollisionBodyBounds(int32 Body) const override;
  bool RaycastBody(int32 Body, const FCollisionRay& Ray, FHitResult& OutHit) const override;
  bool SweepBody(int32 Body, const FCollisionSweep& Sweep, FHitResult& OutHit) const override;

 protected:
  void OnTransformUpdated() override;

 private:
  FTransform InstanceToWorld(int32 InstanceIndex) const;
  const FCollisionFrame& GetInstanceFrame(int32 InstanceIndex) const;
  std::vector<FTransform> Instances;
  // World-to-mesh maps of the instances, kept with Instances once built; cleared when the component moves.
  mutable std::vector<FCollisionFrame> InstanceFrames;
};
