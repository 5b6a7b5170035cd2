#pragma once
// A component that spawns an actor of a class attached to itself and destroys it with itself.
#include "engine/world/SceneComponent.h"

class AActor;

class UChildActorComponent : public USceneComponent {
  D2_CLASS(UChildActorComponent, USceneComponent)
 public:
  // Replaces the child actor (at once when registered).
  void SetChildActorClass(UClass* InClass);
  UClass* GetChildActorClass() const { return ChildActorClass; }
  AActor* GetChildActor() const { return ChildActor.Get(); }
  void CreateChildActor();
  void DestroyChildActor();

 protected:
  void OnRegister() override;
  void OnUnregister() override;
  void OnTransformUpdated() override;

 private:
  UClass* ChildActorClass = nullptr;
  TObjectPtr<AActor> ChildActor;
};
