/*
 * Runs an actor's life and passes its transform calls on to the root component. Play begins with
 * the components and then the actor, and ends in the opposite order; Destroy ends play,
 * unregisters the components and only then marks the actor as garbage. The flags for begun play,
 * dispatched end and destruction make these steps safe to re-enter, and UActorComponent reads the
 * first and last of them when it registers. Loops that call into components mostly run over a copy
 * of OwnedComponents, because such a call may add or remove entries.
 */
#include "engine/world/Actor.h"

#include <algorithm>

#include "engine/world/GameInstance.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"
#include "engine/world/components/ChildActorComponent.h"

AActor::AActor() = default;

void AActor::BeginDestroy() {
  // Marked as garbage without Destroy (world teardown, outer freed): components go too.
  bActorIsBeingDestroyed = true;
  // The flag set above makes RegisterComponent refuse, so an OnUnregister override can't bring a
  // component back while this runs. EndPlay isn't dispatched on this path.
  UnregisterAllComponents();
  for (auto& C : OwnedComponents) {
    if (UActorComponent* Comp = C.GetRaw()) Comp->MarkAsGarbage();
  }
  Super::BeginDestroy();
}

UWorld* AActor::GetWorld() const { return Cast<UWorld>(GetOuter()); }

UGameInstance* AActor::GetGameInstance() const {
  UWorld* World = GetWorld();
  return World ? World->GetGameInstance() : nullptr;
}

FTimerManager& AActor::GetWorldTimerManager() const {
  UWorld* World = GetWorld();
  // Being static, this one manager is shared by all actors without a world; it exists so that a
  // reference can be returned.
  static FTimerManager Orphan;  // actors outside a world get a manager nobody ticks
  return World ? World->GetTimerManager() : Orphan;
}

bool AActor::ActorHasTag(const FName& Tag) const {
  if (Tag.empty()) return false;
  for (const FName& T : Tags) {
    if (T == Tag) return true;
  }
  return false;
}

void AActor::AddOwnedComponent(UActorComponent* Component) {
  // Adding the same component twice leaves a single entry, so loops over the list don't register
  // or tick it twice.
  for (const auto& C : OwnedComponents) {
    if (C.GetRaw() == Component) return;
  }
  OwnedComponents.emplace_back(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component) {
  std::erase_if(OwnedComponents, [Component](const TObjectPtr<UActorComponent>& C) { return C.GetRaw() == Component; });
  // Removing the root leaves the actor without a transform: the getters below then return their
  // defaults and the setters do nothing or return false.
  if (RootComponent.GetRaw() == Component) RootComponent = nullptr;
}

bool AActor::SetRootComponent(USceneComponent* NewRoot) {
  // The root must have this actor as its owner. Null is accepted and clears the root.
  if (NewRoot && NewRoot->GetOwner() != this) return false;
  RootComponent = NewRoot;
  return true;
}

void AActor::GetComponents(const UClass* Class, std::vector<UActorComponent*>& Out, bool bIncludeFromChildActors) const {
  Out.clear();
  for (const auto& C : OwnedComponents) {
    UActorComponent* Comp = C.Get();
    if (Comp && Comp->IsA(Class)) Out.push_back(Comp);
  }
  if (!bIncludeFromChildActors) return;
  for (const auto& C : OwnedComponents) {
    if (auto* Child = Cast<UChildActorComponent>(C.Get())) {
      if (AActor* ChildActor = Child->GetChildActor()) {
        // The recursive call clears its output vector first, so it needs one of its own; passing
        // Out would lose what was gathered so far. The result lists this actor's components, then
        // those of each child actor, nested ones included.
        std::vector<UActorComponent*> More;
        ChildActor->GetComponents(Class, More, true);
        Out.insert(Out.end(), More.begin(), More.end());
      }
    }
  }
}

UActorComponent* AActor::FindComponentByClass(const UClass* Class) const {
  for (const auto& C : OwnedComponents) {
    UActorComponent* Comp = C.Get();
    if (Comp && Comp->IsA(Class)) return Comp;
  }
  return nullptr;
}

std::vector<UActorComponent*> AActor::GetComponentsByTag(const UClass* Class, const FName& Tag) const {
  std::vector<UActorComponent*> All, Out;
  // A null Class means components of any class. An empty Tag matches nothing, since
  // ComponentHasTag rejects it.
  GetComponents(Class ? Class : UActorComponent::StaticClass(), All);
  for (UActorComponent* C : All) {
    if (C->ComponentHasTag(Tag)) Out.push_back(C);
  }
  return Out;
}

void AActor::RegisterAllComponents() {
  // The root first, so the others attach under it.
  if (USceneComponent* Root = GetRootComponent()) Root->RegisterComponent();
  // The root is in this list as well; its second RegisterComponent call returns early if the first
  // succeeded. The copy keeps the loop valid when OnRegister creates or destroys components.
  const std::vector<TObjectPtr<UActorComponent>> Components = OwnedComponents;
  for (const auto& C : Components) {
    if (UActorComponent* Comp = C.Get()) Comp->RegisterComponent();
  }
}

void AActor::UnregisterAllComponents() {
  const std::vector<TObjectPtr<UActorComponent>> Components = OwnedComponents;
  for (const auto& C : Components) {
    if (UActorComponent* Comp = C.GetRaw()) Comp->UnregisterComponent();
  }
}

// Without a root the getters fall back to the identity transform, so the scale is one rather than
// zero.
FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }
FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }
FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }
FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }
FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }
FVector AActor::GetActorForwardVector() const { return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector; }
FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }
FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHit, ETeleportType Teleport) {
  if (!RootComponent) return false;
  // MoveComponent takes an offset, not a target: going from X = 100 to X = 250 passes 150. The
  // current rotation is passed along so that it stays unchanged.
  return RootComponent->MoveComponent(NewLocation - GetActorLocation(), GetActorQuat(), bSweep, OutSweepHit, Teleport);
}

bool AActor::SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport) {
  return SetActorRotation(NewRotation.Quaternion(), Teleport);
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport) {
  if (!RootComponent) return false;
  return RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, Teleport);
}

bool AActor::SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep,
                                         FHitResult* OutSweepHit, ETeleportType Teleport) {
  if (!RootComponent) return false;
  return RootComponent->MoveComponent(NewLocation - GetActorLocation(), NewRotation.Quaternion(), bSweep, OutSweepHit, Teleport);
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHit, ETeleportType Teleport) {
  if (!RootComponent) return false;
  const bool bMoved = RootComponent->MoveComponent(NewTransform.GetLocation() - GetActorLocation(), NewTransform.GetRotation(),
                                                   bSweep, OutSweepHit, Teleport);
  // The scale is set after the move, so a sweep runs with the old scale. It is applied whatever
  // the move returned, and the return value speaks for the move alone.
  RootComponent->SetWorldScale3D(NewTransform.GetScale3D());
  return bMoved;
}

void AActor::SetActorScale3D(const FVector& NewScale) {
  if (RootComponent) RootComponent->SetWorldScale3D(NewScale);
}

void AActor::AddActorWorldOffset(const FVector& Delta, bool bSweep, FHitResult* OutSweepHit, ETeleportType Teleport) {
  if (RootComponent) RootComponent->MoveComponent(Delta, GetActorQuat(), bSweep, OutSweepHit, Teleport);
}

void AActor::AddActorWorldRotation(const FRotator& Delta) {
  // With Delta on the left, the turn is about the world axes and comes after the current rotation;
  // the reverse order would turn about the actor's own axes.
  if (RootComponent) RootComponent->SetWorldRotation(Delta.Quaternion() * GetActorQuat());
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding, bool bIncludeFromChildActors) const {
  FBox Box;
  std::vector<UPrimitiveComponent*> Prims;
  GetComponents(Prims, bIncludeFromChildActors);
  for (UPrimitiveComponent* P : Prims) {
    if (!P->IsRegistered()) continue;
    // Unregistered primitives are left out in either mode; bNonColliding only lets in those
    // without query collision. If nothing qualifies, the box stays as default-constructed.
    if (!bNonColliding && !P->IsQueryCollisionEnabled()) continue;
    Box += P->GetBounds().GetBox();
  }
  return Box;
}

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& OutOrigin, FVector& OutBoxExtent,
                            bool bIncludeFromChildActors) const {
  // The flag is inverted because the two methods ask opposite questions: bOnlyCollidingComponents
  // = true becomes bNonColliding = false.
  const FBox Box = GetComponentsBoundingBox(!bOnlyCollidingComponents, bIncludeFromChildActors);
  if (Box.IsValid) {
    Box.GetCenterAndExtents(OutOrigin, OutBoxExtent);
  } else {
    OutOrigin = FVector::ZeroVector;
    OutBoxExtent = FVector::ZeroVector;
  }
}

void AActor::SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }
void AActor::SetActorEnableCollision(bool bNewEnable) { bActorEnableCollision = bNewEnable; }

void AActor::AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules) {
  // Attaching joins root to root, so if either actor lacks one, nothing happens and the caller
  // isn't told.
  if (Parent && RootComponent && Parent->GetRootComponent()) RootComponent->AttachToComponent(Parent->GetRootComponent(), Rules);
}

void AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules) {
  if (Parent && RootComponent) RootComponent->AttachToComponent(Parent, Rules);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& Rules) {
  if (RootComponent) RootComponent->DetachFromComponent(Rules);
}

void AActor::DispatchBeginPlay() {
  if (bActorHasBegunPlay || bActorIsBeingDestroyed || IsGarbage()) return;
  // Set before the loop so that a component registered from another's BeginPlay starts its own
  // play in RegisterComponent. It isn't in the copy, and the HasBegunPlay test keeps components
  // that have already started from starting again.
  bActorHasBegunPlay = true;
  const std::vector<TObjectPtr<UActorComponent>> Components = OwnedComponents;
  for (const auto& C : Components) {
    UActorComponent* Comp = C.Get();
    if (Comp && Comp->IsRegistered() && !Comp->HasBegunPlay()) Comp->BeginPlay();
  }
  BeginPlay();
}

void AActor::DispatchEndPlay(EEndPlayReason Reason) {
  if (bEndPlayDispatched) return;
  // Marked even when play never began, so later calls return at once and EndPlay runs at most once
  // per actor.
  bEndPlayDispatched = true;
  if (!bActorHasBegunPlay) return;
  // The actor ends first, while its components are still in play and registered.
  EndPlay(Reason);
  const std::vector<TObjectPtr<UActorComponent>> Components = OwnedComponents;
  for (const auto& C : Components) {
    UActorComponent* Comp = C.GetRaw();
    if (Comp && Comp->HasBegunPlay()) Comp->EndPlay(Reason);
  }
}

void AActor::TickActor(float DeltaSeconds) {
  if (!bActorHasBegunPlay || bActorIsBeingDestroyed) return;
  // Switching off the actor's tick skips only its own Tick; components follow their own tick
  // settings.
  if (IsActorTickEnabled()) Tick(DeltaSeconds);
  const std::vector<TObjectPtr<UActorComponent>> Components = OwnedComponents;
  for (const auto& C : Components) {
    // Tick or an earlier component may have called Destroy, so the flag is checked again before
    // each component.
    if (bActorIsBeingDestroyed) return;
    UActorComponent* Comp = C.Get();
    if (Comp && Comp->IsRegistered() && Comp->IsComponentTickEnabled()) Comp->TickComponent(DeltaSeconds);
  }
}

bool AActor::Destroy() {
  if (bActorIsBeingDestroyed || IsGarbage()) return false;
  // Set before any callback: a Destroy call from within EndPlay returns false instead of
  // recursing, and components can no longer register.
  bActorIsBeingDestroyed = true;
  DispatchEndPlay(EEndPlayReason::Destroyed);
  // Child actors go with their parent.
  for (const auto& C : std::vector<TObjectPtr<UActorComponent>>(OwnedComponents)) {
    if (auto* Child = Cast<UChildActorComponent>(C.Get())) Child->DestroyChildActor();
  }
  UnregisterAllComponents();
  // Done after EndPlay and unregistering, so timers those callbacks set for this actor are cleared
  // too.
  if (UWorld* World = GetWorld()) World->GetTimerManager().ClearAllTimersForObject(this);
  MarkAsGarbage();
  return true;
}
