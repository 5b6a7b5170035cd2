/*
 * Places a mesh in the world, once or as many instances, and answers ray and sweep queries against
 * its triangles. The single component is one collision body; the instanced one has a body per
 * instance and passes that instance's placement to the same RaycastMesh and SweepMesh. Rays are
 * taken into mesh space, while sweeps bring candidate triangles out to world space. The triangle
 * tree and the world-to-mesh frames are caches filled on first use, so code that changes the mesh,
 * an instance or the component's transform must drop or refresh them.
 */
#include "engine/world/StaticMeshComponent.h"

#include "engine/world/Actor.h"
#include "engine/world/collision/CollisionGeometry.h"
#include "engine/world/collision/MeshBVH.h"

namespace {
FBox MeshBox(const UStaticMesh* Mesh) {
  // An invalid box stands for "nothing to place", and callers test IsValid before using it.
  if (!Mesh || Mesh->GetNumTriangles() == 0) return FBox();
  const FMeshBounds& B = Mesh->GetBounds();
  return FBox(FVector(B.Min[0], B.Min[1], B.Min[2]), FVector(B.Max[0], B.Max[1], B.Max[2]));
}

}  // namespace

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh) {
  if (StaticMesh.Get() == NewMesh) return false;
  StaticMesh = NewMesh;
  CachedBVH.reset();
  // Bounds come from the virtual CalcBounds, so on an instanced component this covers all the
  // instances with the new mesh.
  UpdateBounds();
  MarkCollisionDirty();
  return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const {
  const int32 MeshSlots = StaticMesh ? StaticMesh->GetNumMaterials() : 0;
  // Overrides may reach past the mesh's own slots: 2 mesh slots and 3 override entries give 3.
  return std::max(MeshSlots, int32(OverrideMaterials.size()));
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const {
  // An override wins, and the mesh's own material is the fallback for slots without one.
  if (UMaterialInterface* Override = Super::GetMaterial(ElementIndex)) return Override;
  return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetMaterialIndex(const FName& SlotName) const {
  if (!StaticMesh) return -1;
  for (int32 I = 0; I < StaticMesh->GetNumMaterials(); ++I) {
    // Case is ignored and the first match wins; -1 means no mesh or no such slot.
    if (Str::EqualsIgnoreCase(StaticMesh->StaticMaterials[I].MaterialSlotName, SlotName)) return I;
  }
  return -1;
}

std::vector<FName> UStaticMeshComponent::GetMaterialSlotNames() const {
  std::vector<FName> Names;
  if (StaticMesh) {
    for (const FStaticMaterial& M : StaticMesh->StaticMaterials) Names.push_back(M.MaterialSlotName);
  }
  return Names;
}

FBox UStaticMeshComponent::GetLocalMeshBox() const { return MeshBox(StaticMesh.Get()); }

FBoxSphereBounds UStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const {
  const FBox Box = GetLocalMeshBox();
  if (!Box.IsValid) return Super::CalcBounds(LocalToWorld);
  return FBoxSphereBounds(Box.TransformBy(LocalToWorld));
}

const FMeshBVH* UStaticMeshComponent::GetMeshBVH() const {
  const UStaticMesh* Mesh = StaticMesh.Get();
  if (!Mesh) return nullptr;
  // IsBuiltFrom is asked on each call, so a tree that no longer matches the mesh is replaced even
  // when SetStaticMesh was not called. The returned pointer is borrowed from CachedBVH and must
  // not be kept past a mesh change.
  if (!CachedBVH || !CachedBVH->IsBuiltFrom(*Mesh)) CachedBVH = FMeshBVH::Get(*Mesh);
  return CachedBVH.get();
}

bool UStaticMeshComponent::RaycastMesh(const FCollisionFrame& WorldToBody, const FCollisionRay& Ray, FHitResult& OutHit) const {
  const FMeshBVH* BVH = GetMeshBVH();
  if (!BVH) return false;
  // The ray's fraction is the same in mesh space under an affine transform.
  const FVector LocalStart = WorldToBody.ToBody(Ray.Start);
  // Taken as the difference of two mapped points, so that translation cancels out and only
  // rotation and scale act on the direction.
  const FVector LocalDelta = WorldToBody.ToBody(Ray.Start + Ray.Delta) - LocalStart;
  double T;
  FVector Normal;
  int32 Triangle = -1;
  if (!BVH->Raycast(LocalStart, LocalDelta, 1.0, T, Normal, Triangle)) return false;
  OutHit.Time = float(T);
  // T is a fraction of Delta, not a distance: T=0.25 on a 200-unit ray is a hit 50 units from the
  // start. OutHit is left untouched on a miss.
  OutHit.ImpactPoint = Ray.Start + Ray.Delta * T;
  OutHit.Location = OutHit.ImpactPoint;
  FVector WorldNormal = WorldToBody.NormalToWorld(Normal);
  // Triangles can be hit from either side, so the normal is turned to face against the ray.
  if (WorldNormal.Dot(Ray.Delta) > 0) WorldNormal = -WorldNormal;
  OutHit.ImpactNormal = WorldNormal;
  OutHit.Normal = WorldNormal;
  OutHit.FaceIndex = Triangle;
  return true;
}

bool UStaticMeshComponent::SweepMesh(const FTransform& BodyToWorld, const FCollisionSweep& Sweep, FHitResult& OutHit) const {
  const FMeshBVH* BVH = GetMeshBVH();
  if (!BVH) return false;
  // The box spans both ends of the sweep and grows by the radius plus a small margin. It is moved
  // to mesh space just to pick candidates; the exact test stays in world space, because a sphere
  // would not remain a sphere under uneven scale.
  FBox WorldBox(Sweep.Start, Sweep.Start);
  WorldBox += Sweep.Start + Sweep.Delta;
  WorldBox = WorldBox.ExpandBy(Sweep.Radius + 0.01);
  const FBox LocalBox = WorldBox.TransformBy(BodyToWorld.Inverse());
  bool bHit = false;
  CollisionGeometry::FSweepHit Best;
  Best.T = 1.0;
  BVH->ForEachTriangleInBox(LocalBox, [&](int32 Tri) {
    FVector A, B, C;
    BVH->GetTriangle(Tri, A, B, C);
    A = BodyToWorld.TransformPosition(A);
    B = BodyToWorld.TransformPosition(B);
    C = BodyToWorld.TransformPosition(C);
    CollisionGeometry::FSweepHit Hit;
    // Best.T is passed as the limit. It starts at 1, the full sweep, and shrinks as closer hits
    // are found.
    if (!CollisionGeometry::SweepSphereTriangle(Sweep, A, B, C, Best.T, Hit)) return true;
    // Among start overlaps keep the deepest, so the push-out clears the worst one first.
    if (bHit && Best.bStartPenetrating && Hit.bStartPenetrating && Hit.PenetrationDepth <= Best.PenetrationDepth) return true;
    Best = Hit;
    bHit = true;
    // Written together with Best so that the face index belongs to the hit that is finally
    // reported.
    OutHit.FaceIndex = Tri;
    return true;
  });
  if (!bHit) return false;
  OutHit.Time = float(Best.T);
  OutHit.bStartPenetrating = Best.bStartPenetrating;
  OutHit.PenetrationDepth = float(Best.PenetrationDepth);
  // Location is the sphere's centre at contact, while ImpactPoint is the point touched. With Delta
  // 100 long and T=0.4, the centre has moved 40.
  OutHit.Location = Sweep.Start + Sweep.Delta * Best.T;
  OutHit.ImpactPoint = Best.ImpactPoint;
  OutHit.Normal = Best.Normal;
  OutHit.ImpactNormal = Best.Normal;
  return true;
}

bool UStaticMeshComponent::RaycastBody(int32, const FCollisionRay& Ray, FHitResult& OutHit) const {
  // A single mesh has one body, so the index is ignored. The frame is built by the first ray after
  // a move and shared by later ones until OnTransformUpdated clears the flag.
  if (!bCachedFrameValid) {
    CachedFrame = FCollisionFrame::WorldToBody(GetComponentTransform());
    bCachedFrameValid = true;
  }
  return RaycastMesh(CachedFrame, Ray, OutHit);
}

bool UStaticMeshComponent::SweepBody(int32, const FCollisionSweep& Sweep, FHitResult& OutHit) const {
  return SweepMesh(GetComponentTransform(), Sweep, OutHit);
}

void UStaticMeshComponent::OnTransformUpdated() {
  bCachedFrameValid = false;
  Super::OnTransformUpdated();
}

// Instanced meshes.

FTransform UInstancedStaticMeshComponent::InstanceToWorld(int32 Index) const {
  // The index is not checked here; callers must pass a valid one.
  return Instances[Index] * GetComponentTransform();
}

const FCollisionFrame& UInstancedStaticMeshComponent::GetInstanceFrame(int32 Index) const {
  // InstanceFrames is either empty or matched one to one with Instances, and a size difference is
  // the sole sign that it needs building. A change that keeps the count must therefore update the
  // frame itself or clear the list.
  if (InstanceFrames.size() != Instances.size()) {
    InstanceFrames.resize(Instances.size());
    for (size_t I = 0; I < Instances.size(); ++I) InstanceFrames[I] = FCollisionFrame::WorldToBody(InstanceToWorld(int32(I)));
  }
  return InstanceFrames[Index];
}

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace) {
  // Stored relative to the component in both cases: world X=130 with a plain component at X=100 is
  // kept as 30.
  Instances.push_back(bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform);
  // Adds a frame when the list was complete before the push; otherwise the list stays unbuilt for
  // GetInstanceFrame to fill.
  if (InstanceFrames.size() + 1 == Instances.size()) InstanceFrames.push_back(FCollisionFrame::WorldToBody(InstanceToWorld(GetInstanceCount() - 1)));
  UpdateBounds();
  MarkCollisionDirty();
  return int32(Instances.size()) - 1;
}

std::vector<int32> UInstancedStaticMeshComponent::AddInstances(const std::vector<FTransform>& Transforms,
                                                               bool bShouldReturnIndices, bool bWorldSpace) {
  std::vector<int32> Indices;
  // A batch drops the frames and refreshes bounds and collision once at the end, rather than for
  // each instance.
  InstanceFrames.clear();
  for (const FTransform& T : Transforms) {
    Instances.push_back(bWorldSpace ? T.GetRelativeTransform(GetComponentTransform()) : T);
    if (bShouldReturnIndices) Indices.push_back(int32(Instances.size()) - 1);
  }
  UpdateBounds();
  MarkCollisionDirty();
  return Indices;
}

bool UInstancedStaticMeshComponent::RemoveInstance(int32 InstanceIndex) {
  if (!IsValidInstance(InstanceIndex)) return false;
  Instances.erase(Instances.begin() + InstanceIndex);
  // Instances is already one shorter here, so 4 frames against 3 instances means the list was
  // complete, and erasing the same position keeps the two aligned.
  if (InstanceFrames.size() == Instances.size() + 1) {
    InstanceFrames.erase(InstanceFrames.begin() + InstanceIndex);
  } else {
    InstanceFrames.clear();
  }
  UpdateBounds();
  MarkCollisionDirty();
  return true;
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutTransform, bool bWorldSpace) const {
  if (!IsValidInstance(InstanceIndex)) return false;
  OutTransform = bWorldSpace ? InstanceToWorld(InstanceIndex) : Instances[InstanceIndex];
  return true;
}

bool UInstancedStaticMeshComponent::UpdateInstanceTransform(int32 InstanceIndex, const FTransform& NewTransform, bool bWorldSpace,
                                                            bool, bool) {
  if (!IsValidInstance(InstanceIndex)) return false;
  Instances[InstanceIndex] = bWorldSpace ? NewTransform.GetRelativeTransform(GetComponentTransform()) : NewTransform;
  // The count doesn't change, so a built frame must be replaced here or rays would go on using the
  // old placement.
  if (InstanceFrames.size() == Instances.size()) InstanceFrames[InstanceIndex] = FCollisionFrame::WorldToBody(InstanceToWorld(InstanceIndex));
  UpdateBounds();
  MarkCollisionDirty();
  return true;
}

void UInstancedStaticMeshComponent::ClearInstances() {
  Instances.clear();
  InstanceFrames.clear();
  UpdateBounds();
  MarkCollisionDirty();
}

FBoxSphereBounds UInstancedStaticMeshComponent::CalcBounds(const FTransform& LocalToWorld) const {
  const FBox Local = GetLocalMeshBox();
  FBox Box;
  if (Local.IsValid) {
    // Uses the LocalToWorld passed in, not the component's current transform, so the result fits
    // whatever placement the caller asks about. With no mesh or no instances the box stays invalid
    // and the bounds shrink to a point.
    for (const FTransform& I : Instances) Box += Local.TransformBy(I * LocalToWorld);
  }
  if (!Box.IsValid) return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
  return FBoxSphereBounds(Box);
}

FBox UInstancedStaticMeshComponent::GetCollisionBodyBounds(int32 Body) const {
  const FBox Local = GetLocalMeshBox();
  if (!Local.IsValid || !IsValidInstance(Body)) return FBox();
  return Local.TransformBy(InstanceToWorld(Body));
}

bool UInstancedStaticMeshComponent::RaycastBody(int32 Body, const FCollisionRay& Ray, FHitResult& OutHit) const {
  // The index test comes first because GetInstanceFrame indexes without checking. Item tells the
  // caller which instance was hit.
  if (!IsValidInstance(Body) || !RaycastMesh(GetInstanceFrame(Body), Ray, OutHit)) return false;
  OutHit.Item = Body;
  return true;
}

bool UInstancedStaticMeshComponent::SweepBody(int32 Body, const FCollisionSweep& Sweep, FHitResult& OutHit) const {
  if (!IsValidInstance(Body) || !SweepMesh(InstanceToWorld(Body), Sweep, OutHit)) return false;
  OutHit.Item = Body;
  return true;
}

void UInstancedStaticMeshComponent::OnTransformUpdated() {
  // Every instance moves with the component: the search tree holds per-instance boxes.
  InstanceFrames.clear();
  MarkCollisionDirty();
}
