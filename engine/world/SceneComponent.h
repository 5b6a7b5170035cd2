#pragma once
// Components with a transform: attachment, relative and world transforms,
// visibility, mobility and bounds.
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/world/ActorComponent.h"

struct FHitResult;

class USceneComponent : public UActorComponent {
  D2_CLASS(USceneComponent, UActorComponent)
 public:
  // Relative to the attach parent (or the world when there is none).
  const FVector& GetRelativeLocation() const { return RelativeLocation; }
  const FRotator& GetRelativeRotation() const { return RelativeRotation; }
  const FVector& GetRelativeScale3D() const { return RelativeScale3D; }
  FTransform GetRelativeTransform() const;
  void SetRelativeLocation(const FVector& Location);
  void SetRelativeRotation(const FRotator& Rotation);
  void SetRelativeScale3D(const FVector& Scale);
  void SetRelativeTransform(const FTransform& Transform);
  void SetRelativeLocationAndRotation(const FVector& Location, const FRotator& Rotation);

  const FTransform& GetComponentTransform() const { return ComponentToWorld; }
  FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
  FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
  FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
  FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
  FVector GetForwardVector() const;
  FVector GetRightVector() const;
  FVector GetUpVector() const;

  // World-space setters. With bSweep the owner's collision moves along (primitive components only).
  bool SetWorldLocation(const FVector& Location, bool bSweep = false, FHitResult* OutSweepHit = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
  void SetWorldRotation(const FRotator& Rotation);
  void SetWorldRotation(const FQuat& Rotation);
  void K2_SetWorldRotation(const FRotator& Rotation, bool bSweep, FHitResult& OutSweepHit, bool bTeleport);
  void SetWorldScale3D(const FVector& Scale);
  void SetWorldTransform(const FTransform& Transform);
  void SetWorldLocationAndRotation(const FVector& Location, const FRotator& Rotation);
  void SetWorldLocationAndRotation(const FVector& Location, const FQuat& Rotation);
  void AddWorldOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHit = nullptr);

  // Moves by Delta and turns to NewRotation; with bSweep stops at the first blocking hit
  // along the way. Returns false when blocked.
  virtual bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                             ETeleportType Teleport = ETeleportType::None);

  // Attachment. SetupAttachment before registration, AttachToComponent any time.
  void SetupAttachment(USceneComponent* Parent, FName SocketName = NAME_None);
  bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName = NAME_None);
  void DetachFromComponent(const FDetachmentTransformRules& Rules);
  USceneComponent* GetAttachParent() const { return AttachParent.Get(); }
  const std::vector<TWeakObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
  void GetChildrenComponents(bool bIncludeAllDescendants, std::vector<USceneComponent*>& Out) const;

  // Visibility of this component (and optionally its children); hidden in game hides it for rendering.
  void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
  bool IsVisible() const { return bVisible && !bHiddenInGame; }
  bool GetVisibleFlag() const { return bVisible; }
  void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
  bool bHiddenInGame = false;

  EComponentMobility::Type Mobility = EComponentMobility::Movable;
  void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
  bool IsMovable() const { return Mobility == EComponentMobility::Movable; }

  // World bounds (updated with the transform).
  const FBoxSphereBounds& GetBounds() const { return Bounds; }
  virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
  void UpdateBounds();

  // Rendering is rebuilt from the components every frame; kept for callers.
  void MarkRenderStateDirty() {}

  void UpdateComponentToWorld();

 protected:
  void OnRegister() override;
  void OnUnregister() override;
  // After the world transform (and bounds) changed.
  virtual void OnTransformUpdated() {}

 private:
  void PropagateTransform();
  FTransform ParentToWorld() const;

  FVector RelativeLocation;
  FRotator RelativeRotation;
  FVector RelativeScale3D = FVector::OneVector;
  FTransform ComponentToWorld;
  FBoxSphereBounds Bounds;
  TWeakObjectPtr<USceneComponent> AttachParent;
  std::vector<TWeakObjectPtr<USceneComponent>> AttachChildren;
  bool bVisible = true;
};
