/*
 * Keeps a tree of components placed in the world, where each one stores a transform relative to
 * its parent and caches the world transform and bounds worked out from it. Relative setters write
 * their fields and call UpdateComponentToWorld, which refreshes the component and then walks down
 * through its children. World setters convert their target to relative values first, so both kinds
 * end in the same update. Links are weak pointers held on both sides, and attaching or detaching
 * has to change the parent pointer and the parent's child list together.
 */
#include "engine/world/SceneComponent.h"

#include <algorithm>

#include "engine/world/Actor.h"
#include "engine/world/collision/CollisionTypes.h"

FTransform USceneComponent::GetRelativeTransform() const {
  return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::ParentToWorld() const {
  const USceneComponent* Parent = AttachParent.Get();
  return Parent ? Parent->GetComponentTransform() : FTransform::Identity;
}

void USceneComponent::UpdateComponentToWorld() {
  // The relative transform is applied first, then the parent's. With no rotation or scale, a child
  // at X=10 under a parent at X=100 lands at X=110. The order of steps matters: bounds and the
  // hook read the new ComponentToWorld, and children read it through ParentToWorld, so they come
  // last.
  ComponentToWorld = GetRelativeTransform() * ParentToWorld();
  UpdateBounds();
  OnTransformUpdated();
  PropagateTransform();
}

void USceneComponent::PropagateTransform() {
  // Recurses through UpdateComponentToWorld, so the links must form no loop. Expired children are
  // skipped but stay in the list. An OnTransformUpdated override must not attach to or detach from
  // this parent, since that would change the list being walked.
  for (const auto& Child : AttachChildren) {
    if (USceneComponent* C = Child.Get()) C->UpdateComponentToWorld();
  }
}

void USceneComponent::UpdateBounds() { Bounds = CalcBounds(ComponentToWorld); }

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const {
  // A plain component has no size, so its bounds are a point at its location. Overrides that have
  // geometry return a real box.
  return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

void USceneComponent::SetRelativeLocation(const FVector& Location) {
  RelativeLocation = Location;
  UpdateComponentToWorld();
}
void USceneComponent::SetRelativeRotation(const FRotator& Rotation) {
  RelativeRotation = Rotation;
  UpdateComponentToWorld();
}
void USceneComponent::SetRelativeScale3D(const FVector& Scale) {
  RelativeScale3D = Scale;
  UpdateComponentToWorld();
}
void USceneComponent::SetRelativeLocationAndRotation(const FVector& Location, const FRotator& Rotation) {
  RelativeLocation = Location;
  RelativeRotation = Rotation;
  UpdateComponentToWorld();
}
void USceneComponent::SetRelativeTransform(const FTransform& Transform) {
  // All three parts are stored before the one update, so the hook and the children don't see a
  // half-changed transform.
  RelativeLocation = Transform.GetLocation();
  RelativeRotation = Transform.Rotator();
  RelativeScale3D = Transform.GetScale3D();
  UpdateComponentToWorld();
}

FVector USceneComponent::GetForwardVector() const { return ComponentToWorld.GetRotation().RotateVector(FVector::ForwardVector); }
FVector USceneComponent::GetRightVector() const { return ComponentToWorld.GetRotation().RotateVector(FVector::RightVector); }
FVector USceneComponent::GetUpVector() const { return ComponentToWorld.GetRotation().RotateVector(FVector::UpVector); }

void USceneComponent::SetWorldTransform(const FTransform& Transform) {
  // Undoes the multiplication in UpdateComponentToWorld: for a target of X=130 under an unrotated,
  // unscaled parent at X=100, the stored relative X is 30. Without a parent, world and relative
  // are the same.
  const FTransform Relative = AttachParent.Get() ? Transform.GetRelativeTransform(ParentToWorld()) : Transform;
  SetRelativeTransform(Relative);
}

bool USceneComponent::SetWorldLocation(const FVector& Location, bool bSweep, FHitResult* OutSweepHit, ETeleportType Teleport) {
  // Goes through the virtual MoveComponent as an offset, so an override can sweep and report a
  // block. The rotation and scale setters below write the transform directly instead.
  return MoveComponent(Location - GetComponentLocation(), GetComponentQuat(), bSweep, OutSweepHit, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& Rotation) { SetWorldRotation(Rotation.Quaternion()); }

void USceneComponent::SetWorldRotation(const FQuat& Rotation) {
  FTransform T = ComponentToWorld;
  T.SetRotation(Rotation);
  SetWorldTransform(T);
}

void USceneComponent::K2_SetWorldRotation(const FRotator& Rotation, bool bSweep, FHitResult& OutSweepHit, bool bTeleport) {
  (void)bTeleport;
  // A zero offset turns the component in place while still passing through the virtual move,
  // unlike SetWorldRotation.
  MoveComponent(FVector::ZeroVector, Rotation.Quaternion(), bSweep, &OutSweepHit);
}

void USceneComponent::SetWorldScale3D(const FVector& Scale) {
  FTransform T = ComponentToWorld;
  T.SetScale3D(Scale);
  SetWorldTransform(T);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation) {
  SetWorldLocationAndRotation(Location, Rotation.Quaternion());
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& Location, const FQuat& Rotation) {
  FTransform T = ComponentToWorld;
  T.SetLocation(Location);
  T.SetRotation(Rotation);
  SetWorldTransform(T);
}

void USceneComponent::AddWorldOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHit) {
  MoveComponent(Delta, GetComponentQuat(), bSweep, OutSweepHit);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                    ETeleportType Teleport) {
  (void)bSweep;
  (void)Teleport;
  // Filled before the move, because GetComponentLocation returns the new place afterwards. This
  // base version tests no collision, so it goes the full Delta and returns true.
  if (OutHit) *OutHit = FHitResult(GetComponentLocation(), GetComponentLocation() + Delta);
  FTransform T = ComponentToWorld;
  T.SetLocation(T.GetLocation() + Delta);
  T.SetRotation(NewRotation);
  SetWorldTransform(T);
  return true;
}

void USceneComponent::SetupAttachment(USceneComponent* Parent, FName SocketName) {
  (void)SocketName;
  if (Parent == this) return;
  // Removing the old entry first means that attaching again to the same parent leaves one entry,
  // not two. A null Parent just detaches. Relative values are kept and now read in the new
  // parent's space, so the component may jump. Parent must not be a descendant; AttachToComponent
  // checks that, this method doesn't.
  if (USceneComponent* Old = AttachParent.Get()) std::erase(Old->AttachChildren, TWeakObjectPtr<USceneComponent>(this));
  AttachParent = Parent;
  if (Parent) Parent->AttachChildren.emplace_back(this);
  UpdateComponentToWorld();
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName) {
  if (!Parent || Parent == this) return false;
  for (const USceneComponent* P = Parent; P; P = P->GetAttachParent()) {
    if (P == this) return false;  // would make a loop
  }
  // Saved before SetupAttachment, which recomputes ComponentToWorld under the new parent and would
  // lose the old placement.
  const FTransform World = ComponentToWorld;
  SetupAttachment(Parent, SocketName);
  const FTransform ParentWorld = Parent->GetComponentTransform();
  // Location, rotation and scale follow their own rules. From world X=130 to a plain parent at
  // X=100, KeepWorld stores 30 and SnapToTarget stores 0; with neither, the existing relative
  // value stays.
  FVector Location = RelativeLocation, Scale = RelativeScale3D;
  FRotator Rotation = RelativeRotation;
  const FTransform KeepWorld = World.GetRelativeTransform(ParentWorld);
  if (Rules.LocationRule == EAttachmentRule::KeepWorld) Location = KeepWorld.GetLocation();
  if (Rules.LocationRule == EAttachmentRule::SnapToTarget) Location = FVector::ZeroVector;
  if (Rules.RotationRule == EAttachmentRule::KeepWorld) Rotation = KeepWorld.Rotator();
  if (Rules.RotationRule == EAttachmentRule::SnapToTarget) Rotation = FRotator::ZeroRotator;
  if (Rules.ScaleRule == EAttachmentRule::KeepWorld) Scale = KeepWorld.GetScale3D();
  if (Rules.ScaleRule == EAttachmentRule::SnapToTarget) Scale = FVector::OneVector;
  RelativeLocation = Location;
  RelativeRotation = Rotation;
  RelativeScale3D = Scale;
  UpdateComponentToWorld();
  return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules) {
  USceneComponent* Old = AttachParent.Get();
  if (!Old) return;
  const FTransform World = ComponentToWorld;
  std::erase(Old->AttachChildren, TWeakObjectPtr<USceneComponent>(this));
  // The parent must be cleared before the update, so that ParentToWorld gives identity and the
  // saved world transform can be stored as the relative one. Without KeepWorld, the old relative
  // values become the world placement.
  AttachParent.Reset();
  if (Rules.Rule == EDetachmentRule::KeepWorld) {
    SetRelativeTransform(World);
  } else {
    UpdateComponentToWorld();
  }
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, std::vector<USceneComponent*>& Out) const {
  Out.clear();
  // An explicit stack replaces recursion. Siblings are listed together, then the last sibling's
  // branch is opened first: children A and B with one child each give A, B, B's child, A's child.
  // The component itself is not listed.
  std::vector<const USceneComponent*> Todo{this};
  while (!Todo.empty()) {
    const USceneComponent* C = Todo.back();
    Todo.pop_back();
    for (const auto& Child : C->AttachChildren) {
      if (USceneComponent* Ch = Child.Get()) {
        Out.push_back(Ch);
        if (bIncludeAllDescendants) Todo.push_back(Ch);
      }
    }
  }
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren) {
  bVisible = bNewVisibility;
  if (!bPropagateToChildren) return;
  std::vector<USceneComponent*> Children;
  GetChildrenComponents(true, Children);
  // IsVisible looks at a component's own flags and not at its parent's, so the value has to be
  // copied to each descendant.
  for (USceneComponent* C : Children) C->bVisible = bNewVisibility;
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren) {
  bHiddenInGame = bNewHidden;
  if (!bPropagateToChildren) return;
  std::vector<USceneComponent*> Children;
  GetChildrenComponents(true, Children);
  for (USceneComponent* C : Children) C->bHiddenInGame = bNewHidden;
}

void USceneComponent::OnRegister() {
  // Components made without a parent hang under the owner's root.
  if (!AttachParent.Get()) {
    AActor* Owner = GetOwner();
    USceneComponent* Root = Owner ? Owner->GetRootComponent() : nullptr;
    // The root has no parent either, so the test against this keeps it from attaching to itself.
    if (Root && Root != this) SetupAttachment(Root);
  }
  // Still needed when nothing was attached above, so that a component with a parent already set,
  // or with no root to use, starts with a current world transform.
  UpdateComponentToWorld();
}

void USceneComponent::OnUnregister() {}
