#pragma once
// Actors: components, tags, transform through the root component, lifetime.
//
// Destroy() ends play at once (EndPlay, components unregistered), marks the actor
// pending kill (weak references and iteration skip it) and leaves the memory to
// the end of the frame, when the world drops it and garbage collection frees it.
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/world/SceneComponent.h"

class UActorComponent;
class UGameInstance;
class UPrimitiveComponent;
class FTimerManager;
struct FHitResult;

class AActor : public UObject {
  D2_CLASS(AActor, UObject)
 public:
  AActor();
  void BeginDestroy() override;
  UWorld* GetWorld() const override;
  UGameInstance* GetGameInstance() const;
  FTimerManager& GetWorldTimerManager() const;

  // Creates a component owned by this actor (for constructors; also usable later, then register it).
  template <class T>
  T* CreateDefaultSubobject(const FName& Name) {
    return NewObject<T>(this, Name);
  }

  // Tags: engine names, compared ignoring case.
  std::vector<FName> Tags;
  bool ActorHasTag(const FName& Tag) const;

  // Components.
  USceneComponent* GetRootComponent() const { return RootComponent.Get(); }
  bool SetRootComponent(USceneComponent* NewRoot);
  const std::vector<TObjectPtr<UActorComponent>>& GetOwnedComponents() const { return OwnedComponents; }
  void GetComponents(const UClass* Class, std::vector<UActorComponent*>& Out, bool bIncludeFromChildActors = false) const;
  template <class T>
  void GetComponents(std::vector<T*>& Out, bool bIncludeFromChildActors = false) const {
    std::vector<UActorComponent*> All;
    GetComponents(T::StaticClass(), All, bIncludeFromChildActors);
    Out.clear();
    for (UActorComponent* C : All) Out.push_back(static_cast<T*>(C));
  }
  UActorComponent* FindComponentByClass(const UClass* Class) const;
  template <class T>
  T* FindComponentByClass() const {
    return static_cast<T*>(FindComponentByClass(T::StaticClass()));
  }
  UActorComponent* GetComponentByClass(const UClass* Class) const { return FindComponentByClass(Class); }
  std::vector<UActorComponent*> GetComponentsByTag(const UClass* Class, const FName& Tag) const;
  // Registers every owned component not yet registered (spawning does this).
  void RegisterAllComponents();
  void UnregisterAllComponents();

  // Transform (through the root component; identity without one).
  FVector GetActorLocation() const;
  FRotator GetActorRotation() const;
  FQuat GetActorQuat() const;
  FVector GetActorScale3D() const;
  FTransform GetActorTransform() const;
  FVector GetActorForwardVector() const;
  FVector GetActorRightVector() const;
  FVector GetActorUpVector() const;
  bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHit = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
  bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
  bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
  bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false,
                                   FHitResult* OutSweepHit = nullptr, ETeleportType Teleport = ETeleportType::None);
  bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHit = nullptr,
                         ETeleportType Teleport = ETeleportType::None);
  void SetActorScale3D(const FVector& NewScale);
  void AddActorWorldOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHit = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
  void AddActorWorldRotation(const FRotator& Delta);

  // Bounds of the registered primitive components (all of them, or the colliding ones only).
  void GetActorBounds(bool bOnlyCollidingComponents, FVector& OutOrigin, FVector& OutBoxExtent,
                      bool bIncludeFromChildActors = false) const;
  FBox GetComponentsBoundingBox(bool bNonColliding = false, bool bIncludeFromChildActors = false) const;

  // Visibility and collision of the whole actor.
  void SetActorHiddenInGame(bool bNewHidden);
  bool IsHidden() const { return bHidden; }
  void SetActorEnableCollision(bool bNewEnable);
  bool GetActorEnableCollision() const { return bActorEnableCollision; }

  // Ownership.
  void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
  AActor* GetOwner() const { return Owner.Get(); }
  // The actor whose child actor component spawned this one.
  AActor* GetParentActor() const { return ParentActor.Get(); }
  void AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules);
  void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules);
  void DetachFromActor(const FDetachmentTransformRules& Rules);

  // Play.
  virtual void BeginPlay() {}
  virtual void EndPlay(EEndPlayReason Reason) { (void)Reason; }
  virtual void Tick(float DeltaSeconds) { (void)DeltaSeconds; }
  // Called by the world; runs BeginPlay once (components first).
  void DispatchBeginPlay();
  void DispatchEndPlay(EEndPlayReason Reason);
  void TickActor(float DeltaSeconds);
  bool HasActorBegunPlay() const { return bActorHasBegunPlay; }

  struct FActorTick {
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bTickEnabled = true;
    float TickInterval = 0.f;
  } PrimaryActorTick;
  void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.bTickEnabled = bEnabled; }
  bool IsActorTickEnabled() const { return PrimaryActorTick.bCanEverTick && PrimaryActorTick.bTickEnabled; }

  // Ends play and marks pending kill (see the file comment). False when already being destroyed.
  virtual bool Destroy();
  bool K2_DestroyActor() { return Destroy(); }
  bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

 private:
  friend class UActorComponent;
  friend class UWorld;
  friend class UChildActorComponent;
  void AddOwnedComponent(UActorComponent* Component);
  void RemoveOwnedComponent(UActorComponent* Component);

  TObjectPtr<USceneComponent> RootComponent;
  std::vector<TObjectPtr<UActorComponent>> OwnedComponents;
  TWeakObjectPtr<AActor> Owner;
  TWeakObjectPtr<AActor> ParentActor;
  bool bHidden = false;
  bool bActorEnableCollision = true;
  bool bActorHasBegunPlay = false;
  bool bActorIsBeingDestroyed = false;
  bool bEndPlayDispatched = false;
};
