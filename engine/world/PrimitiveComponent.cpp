/*
 * Holds the material overrides and collision settings of components with geometry, and keeps the
 * world's collision scene informed about them. Registering adds the component to the scene and
 * unregistering removes it; moves and geometry changes are reported only in between. Profiles are
 * presets that write the enabled state, object type and channel responses together.
 */
#include "engine/world/PrimitiveComponent.h"

#include "engine/core/Log.h"
#include "engine/world/Actor.h"
#include "engine/world/World.h"
#include "engine/world/collision/CollisionGeometry.h"
#include "engine/world/collision/WorldCollisionScene.h"

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const {
  // An index outside the override list, negative ones included, gives null.
  if (ElementIndex < 0 || ElementIndex >= int32(OverrideMaterials.size())) return nullptr;
  return OverrideMaterials[ElementIndex].Get();
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {
  if (ElementIndex < 0) return;
  // With one slot, setting index 3 grows the list to four and leaves slots 1 and 2 empty.
  if (ElementIndex >= int32(OverrideMaterials.size())) OverrideMaterials.resize(ElementIndex + 1);
  OverrideMaterials[ElementIndex] = Material;
}

void UPrimitiveComponent::SetMaterialByName(const FName& SlotName, UMaterialInterface* Material) {
  const int32 Index = GetMaterialIndex(SlotName);
  // The base GetMaterialIndex returns -1 for each name, so this does nothing unless a subclass
  // maps slot names.
  if (Index >= 0) SetMaterial(Index, Material);
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial,
                                                                             FName OptionalName) {
  // A given source replaces the slot first, even if a dynamic instance was there. Without one, an
  // existing dynamic instance is returned as it is, which keeps its parameters and ignores
  // OptionalName; repeated calls therefore do not stack instances.
  if (SourceMaterial) SetMaterial(ElementIndex, SourceMaterial);
  UMaterialInterface* Current = GetMaterial(ElementIndex);
  if (!Current) return nullptr;
  if (auto* Existing = Cast<UMaterialInstanceDynamic>(Current)) return Existing;
  UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Current, this, OptionalName);
  if (Instance) SetMaterial(ElementIndex, Instance);
  return Instance;
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateAndSetMaterialInstanceDynamic(int32 ElementIndex) {
  return CreateDynamicMaterialInstance(ElementIndex);
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }

bool UPrimitiveComponent::IsQueryCollisionEnabled() const {
  const AActor* Owner = GetOwner();
  // The owning actor's switch overrides the component's own setting; a component without an owner
  // goes by its own setting alone.
  if (Owner && !Owner->GetActorEnableCollision()) return false;
  return ECollisionEnabled::IsQueryEnabled(CollisionEnabled);
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse Response) {
  Responses.SetResponse(Channel, Response);
  // The responses may no longer match a named profile, so the name stops claiming one.
  CollisionProfileName = "Custom";
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse Response) {
  Responses.SetAllChannels(Response);
  CollisionProfileName = "Custom";
}

void UPrimitiveComponent::SetCollisionProfileName(const FName& ProfileName) {
  struct FProfile {
    const char* Name;
    ECollisionEnabled::Type Enabled;
    ECollisionChannel ObjectType;
    ECollisionResponse All;
  };
  // The last column is the response given to all channels; the exceptions for single channels are
  // applied in the loop below.
  static const FProfile Profiles[] = {
      {"NoCollision", ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore},
      {"BlockAll", ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block},
      {"BlockAllDynamic", ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block},
      {"OverlapAll", ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap},
      {"OverlapAllDynamic", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap},
      {"Pawn", ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block},
      {"Spectator", ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Ignore},
      {"IgnoreOnlyPawn", ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block},
  };
  for (const FProfile& P : Profiles) {
    if (!Str::EqualsIgnoreCase(P.Name, ProfileName)) continue;
    CollisionEnabled = P.Enabled;
    ObjectType = P.ObjectType;
    // This must come before the exceptions, since it overwrites every channel. "Spectator" first
    // ignores everything and then blocks WorldStatic and WorldDynamic; "IgnoreOnlyPawn" blocks
    // everything and then ignores Pawn and Vehicle.
    Responses.SetAllChannels(P.All);
    if (Str::EqualsIgnoreCase(P.Name, "Pawn")) Responses.SetResponse(ECC_Visibility, ECR_Ignore);
    if (Str::EqualsIgnoreCase(P.Name, "Spectator")) {
      Responses.SetResponse(ECC_WorldStatic, ECR_Block);
      Responses.SetResponse(ECC_WorldDynamic, ECR_Block);
    }
    if (Str::EqualsIgnoreCase(P.Name, "IgnoreOnlyPawn")) {
      Responses.SetResponse(ECC_Pawn, ECR_Ignore);
      Responses.SetResponse(ECC_Vehicle, ECR_Ignore);
    }
    // Stores the table's spelling, so "pawn" is remembered as "Pawn".
    CollisionProfileName = P.Name;
    return;
  }
  D2_LOG(LogCollision, Warning, "Unknown collision profile '%s' on %s", ProfileName.c_str(), GetName().c_str());
}

// The base class has no shape to test, so traces miss it until a subclass overrides these; OutHit
// is left alone.
bool UPrimitiveComponent::RaycastBody(int32, const FCollisionRay&, FHitResult&) const { return false; }
bool UPrimitiveComponent::SweepBody(int32, const FCollisionSweep&, FHitResult&) const { return false; }

void UPrimitiveComponent::OnRegister() {
  Super::OnRegister();
  if (UWorld* World = GetWorld()) World->GetCollisionScene().AddComponent(this);
}

void UPrimitiveComponent::OnUnregister() {
  // Mirrors OnRegister: the component leaves the scene before the base class undoes its part.
  if (UWorld* World = GetWorld()) World->GetCollisionScene().RemoveComponent(this);
  Super::OnUnregister();
}

void UPrimitiveComponent::OnTransformUpdated() {
  // An unregistered component has no entry in the scene to update; OnRegister adds it later.
  if (!IsRegistered()) return;
  if (UWorld* World = GetWorld()) World->GetCollisionScene().ComponentMoved(this);
}

void UPrimitiveComponent::MarkCollisionDirty() {
  if (!IsRegistered()) return;
  // Marks the scene as a whole, not this one component, so several changes can be made before it
  // is rebuilt.
  if (UWorld* World = GetWorld()) World->GetCollisionScene().MarkDirty();
}
