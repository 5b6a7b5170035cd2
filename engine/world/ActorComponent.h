#pragma once
// Components of actors: registration, tags, tick, lifetime.
// A component whose outer is an actor belongs to that actor (it is listed in
// the actor's components from construction on); it is registered with the
// world when the actor is spawned, or by RegisterComponent when made later.
#include <vector>

#include "engine/world/WorldTypes.h"

class AActor;

class UActorComponent : public UObject {
  D2_CLASS(UActorComponent, UObject)
 public:
  void PostInitProperties() override;
  void BeginDestroy() override;

  AActor* GetOwner() const;
  UWorld* GetWorld() const override;

  std::vector<FName> ComponentTags;
  // Tags compare ignoring case, as engine names do.
  bool ComponentHasTag(const FName& Tag) const;

  void RegisterComponent();
  void UnregisterComponent();
  bool IsRegistered() const { return bRegistered; }
  // Unregisters, leaves the owner and ends the component's life.
  void DestroyComponent(bool bPromoteChildren = false);
  bool IsBeingDestroyed() const { return bBeingDestroyed; }

  bool HasBegunPlay() const { return bHasBegunPlay; }
  virtual void BeginPlay() { bHasBegunPlay = true; }
  virtual void EndPlay(EEndPlayReason Reason);
  virtual void TickComponent(float DeltaTime) { (void)DeltaTime; }

  struct FComponentTick {
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bTickEnabled = true;
  } PrimaryComponentTick;
  void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.bTickEnabled = bEnabled; }
  bool IsComponentTickEnabled() const { return PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.bTickEnabled; }

  bool bAutoActivate = true;
  bool IsActive() const { return bActive; }
  void Activate() { bActive = true; }
  void Deactivate() { bActive = false; }

 protected:
  virtual void OnRegister() {}
  virtual void OnUnregister() {}

 private:
  friend class AActor;
  bool bRegistered = false;
  bool bHasBegunPlay = false;
  bool bBeingDestroyed = false;
  bool bActive = true;
};
