/*
 * Ties a component's life to the actor that is its outer. It joins the actor's list during
 * construction, is registered once the actor is in a world, and enters play when the actor does,
 * or on registration if the actor is already playing. Registration and play are separate flags, so
 * unregistering alone doesn't end play.
 */
#include "engine/world/ActorComponent.h"

#include "engine/world/Actor.h"
#include "engine/world/WorldTypes.h"

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Starts from the snap rule and then changes ScaleRule alone, so the component keeps its world
// scale.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale = [] {
  FAttachmentTransformRules R(EAttachmentRule::SnapToTarget, false);
  R.ScaleRule = EAttachmentRule::KeepWorld;
  return R;
}();
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform{EDetachmentRule::KeepRelative};
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform{EDetachmentRule::KeepWorld};

void UActorComponent::PostInitProperties() {
  Super::PostInitProperties();
  if (AActor* Owner = GetOwner()) Owner->AddOwnedComponent(this);
}

void UActorComponent::BeginDestroy() {
  if (bRegistered) UnregisterComponent();
  Super::BeginDestroy();
}

AActor* UActorComponent::GetOwner() const { return Cast<AActor>(GetOuter()); }

UWorld* UActorComponent::GetWorld() const {
  AActor* Owner = GetOwner();
  return Owner ? Owner->GetWorld() : Super::GetWorld();
}

bool UActorComponent::ComponentHasTag(const FName& Tag) const {
  if (Tag.empty()) return false;
  for (const FName& T : ComponentTags) {
    if (T == Tag) return true;
  }
  return false;
}

void UActorComponent::RegisterComponent() {
  if (bRegistered || IsGarbage() || bBeingDestroyed) return;
  AActor* Owner = GetOwner();
  // Returns without an error when there is no owner or world yet, so a component made too early
  // must be registered again later.
  if (!Owner || !Owner->GetWorld() || Owner->IsActorBeingDestroyed()) return;
  bRegistered = true;
  OnRegister();
  // Covers components added after the actor began play. One that was unregistered without EndPlay
  // still has bHasBegunPlay set, so registering it again doesn't run BeginPlay twice.
  if (Owner->HasActorBegunPlay() && !bHasBegunPlay) BeginPlay();
}

void UActorComponent::UnregisterComponent() {
  if (!bRegistered) return;
  // Cleared before the callback, so a nested UnregisterComponent call from OnUnregister returns at
  // once.
  bRegistered = false;
  OnUnregister();
}

void UActorComponent::EndPlay(EEndPlayReason Reason) {
  (void)Reason;
  bHasBegunPlay = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren) {
  (void)bPromoteChildren;
  if (bBeingDestroyed) return;
  // Set first to stop re-entry and to block registration from the callbacks below. EndPlay then
  // runs while the component is still registered and listed by its owner.
  bBeingDestroyed = true;
  if (bHasBegunPlay) EndPlay(EEndPlayReason::Destroyed);
  UnregisterComponent();
  if (AActor* Owner = GetOwner()) Owner->RemoveOwnedComponent(this);
  MarkAsGarbage();
}
