/*
 * Keeps at most one spawned actor attached to this component. Registration creates it,
 * unregistration destroys it, and a class change while registered rebuilds it.
 */
#include "engine/world/components/ChildActorComponent.h"

#include "engine/world/World.h"

void UChildActorComponent::SetChildActorClass(UClass* InClass) {
  // Null or a class not derived from AActor is stored as null, so when registered the old child
  // goes and nothing replaces it.
  ChildActorClass = InClass && InClass->IsChildOf(AActor::StaticClass()) ? InClass : nullptr;
  if (IsRegistered()) CreateChildActor();
}

void UChildActorComponent::CreateChildActor() {
  // Runs before the early return, so a rebuild that cannot spawn still clears the previous child.
  DestroyChildActor();
  UWorld* World = GetWorld();
  if (!World || !ChildActorClass) return;
  FActorSpawnParameters Params;
  Params.Owner = GetOwner();
  Params.Name = GetOwner() ? GetOwner()->GetName() + "_" + GetName() + "_CAV" : FName();
  const FTransform Transform = GetComponentTransform();
  AActor* Child = World->SpawnActor(ChildActorClass, &Transform, Params);
  if (!Child) return;
  Child->ParentActor = GetOwner();
  ChildActor = Child;
  if (USceneComponent* Root = Child->GetRootComponent()) Root->AttachToComponent(this, FAttachmentTransformRules::SnapToTargetIncludingScale);
}

void UChildActorComponent::DestroyChildActor() {
  if (AActor* Child = ChildActor.Get()) Child->Destroy();
  ChildActor = nullptr;
}

void UChildActorComponent::OnRegister() {
  Super::OnRegister();
  // Covers a class chosen before registration, without replacing a living child.
  if (ChildActorClass && !ChildActor.Get()) CreateChildActor();
}

void UChildActorComponent::OnUnregister() {
  DestroyChildActor();
  Super::OnUnregister();
}

void UChildActorComponent::OnTransformUpdated() {}
