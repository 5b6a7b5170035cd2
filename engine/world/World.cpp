#include "engine/world/World.h"

#include "engine/core/Log.h"
#include "engine/world/GameInstance.h"
#include "engine/world/collision/WorldCollisionScene.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/PlayerController.h"

// The constructor and destructor live here because the header only forward-declares
// FWorldCollisionScene, and unique_ptr needs the complete type to delete it.
UWorld::UWorld() : TimerManager(std::make_unique<FTimerManager>()), CollisionScene(std::make_unique<FWorldCollisionScene>()) {}

UWorld::~UWorld() {
  // Before the members go: every component leaves the collision scene here.
  if (!bTornDown) TearDown(EEndPlayReason::Quit);
}

UGameInstance* UWorld::GetGameInstance() const { return OwningGameInstance.Get(); }
void UWorld::SetGameInstance(UGameInstance* GameInstance) { OwningGameInstance = GameInstance; }
AGameModeBase* UWorld::GetAuthGameMode() const { return GameMode.Get(); }
void UWorld::SetGameMode(AGameModeBase* InGameMode) { GameMode = InGameMode; }

FString UWorld::GetMapName() const {
  const size_t Slash = PackageName.rfind('/');
  // A name without a slash comes back whole; one that ends in a slash gives an empty string.
  return Slash == FString::npos ? PackageName : PackageName.substr(Slash + 1);
}

APlayerController* UWorld::GetFirstPlayerController() const {
  // The list holds weak pointers, so an entry may have expired; the first one still alive wins, in
  // the order they were added.
  for (const auto& PC : PlayerControllers) {
    APlayerController* Controller = PC.Get();
    if (Controller && !Controller->IsActorBeingDestroyed()) return Controller;
  }
  return nullptr;
}

void UWorld::AddPlayerController(APlayerController* Controller) {
  if (Controller) PlayerControllers.emplace_back(Controller);
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& Params) {
  FTransform T;
  if (Location) T.SetLocation(*Location);
  if (Rotation) T.SetRotation(Rotation->Quaternion());
  // T is passed even when both pointers are null, so the root is then placed by a default
  // transform rather than keeping its own.
  return SpawnActor(Class, &T, Params);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& Params) {
  if (bTornDown) return nullptr;
  if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->IsAbstract()) {
    D2_LOG(LogWorld, Warning, "SpawnActor: not a spawnable actor class: %s", Class ? Class->GetName().c_str() : "null");
    return nullptr;
  }
  AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, this, Params.Name, Params.ObjectFlags));
  if (!Actor) return nullptr;
  // Listed before registration and BeginPlay, so code run by either already finds the actor
  // through GetActors.
  Actors.emplace_back(Actor);
  if (Params.Owner) Actor->SetOwner(Params.Owner);
  if (USceneComponent* Root = Actor->GetRootComponent()) {
    // Location and rotation replace the root's own, but scale multiplies: a root scale of 2
    // spawned with a scale of 3 ends at 6.
    if (Transform) Root->SetRelativeTransform(FTransform(Transform->GetRotation(), Transform->GetLocation(), Root->GetRelativeScale3D() * Transform->GetScale3D()));
  }
  Actor->RegisterAllComponents();
  if (bBegunPlay) Actor->DispatchBeginPlay();
  return Actor;
}

AActor* UWorld::FindActorByName(const FName& Name, const UClass* Class) const {
  for (const auto& Ptr : Actors) {
    AActor* A = Ptr.Get();
    if (A && !A->IsActorBeingDestroyed() && (!Class || A->IsA(Class)) && Str::EqualsIgnoreCase(A->GetName(), Name)) return A;
  }
  return nullptr;
}

void UWorld::BeginPlay() {
  if (bBegunPlay || bTornDown) return;
  bBegunPlay = true;
  // By index: actors spawned during BeginPlay begin play as they are spawned.
  for (size_t I = 0; I < Actors.size(); ++I) {
    if (AActor* A = Actors[I].Get()) A->DispatchBeginPlay();
  }
}

void UWorld::Tick(float InDeltaSeconds) {
  if (bTornDown) return;
  DeltaSeconds = InDeltaSeconds;
  TimeSeconds += InDeltaSeconds;
  RealTimeSeconds += InDeltaSeconds;
  if (bBegunPlay) {
    const size_t Count = Actors.size();  // actors spawned this tick start ticking next frame
    // The second bound matters because a ticking actor can shrink the list, for instance by
    // tearing the world down.
    for (size_t I = 0; I < Count && I < Actors.size(); ++I) {
      AActor* A = Actors[I].Get();
      if (A && !A->IsActorBeingDestroyed()) A->TickActor(InDeltaSeconds);
      // Leaves before the timers run if an actor's tick ended this world.
      if (bTornDown) return;
    }
  }
  TimerManager->Tick(InDeltaSeconds);
}

void UWorld::CleanupDestroyedActors() {
  // Erasing shifts later actors down, so calling this from inside Tick's loop would make it skip
  // some.
  std::erase_if(Actors, [](const TObjectPtr<AActor>& A) { return !A.Get() || A.Get()->IsActorBeingDestroyed(); });
  std::erase_if(PlayerControllers, [](const TWeakObjectPtr<APlayerController>& P) { return !P.IsValid(); });
}

void UWorld::TearDown(EEndPlayReason Reason) {
  if (bTornDown) return;
  bTornDown = true;
  TimerManager->ClearAllTimers();
  const std::vector<TObjectPtr<AActor>> Snapshot = Actors;
  for (const auto& Ptr : Snapshot) {
    if (AActor* A = Ptr.Get()) A->DispatchEndPlay(Reason);
  }
  for (const auto& Ptr : Snapshot) {
    if (AActor* A = Ptr.GetRaw()) {
      A->UnregisterAllComponents();
      A->MarkAsGarbage();
    }
  }
  TimerManager->ClearAllTimers();
  Actors.clear();
  PlayerControllers.clear();
  GameMode = nullptr;
  for (auto& S : Subsystems) {
    if (UWorldSubsystem* Sub = S.Get()) Sub->MarkAsGarbage();
  }
  Subsystems.clear();
}

UWorld* UWorldSubsystem::GetWorld() const { return Cast<UWorld>(GetOuter()); }

UWorldSubsystem* UWorld::FindOrCreateSubsystem(const UClass* Class) {
  if (!Class) return nullptr;
  for (const auto& S : Subsystems) {
    if (UWorldSubsystem* Sub = S.Get(); Sub && Sub->GetClass() == Class) return Sub;
  }
  if (bTornDown) return nullptr;
  auto* Sub = NewObject<UWorldSubsystem>(this, Class, Class->GetName());
  if (Sub) Subsystems.emplace_back(Sub);
  return Sub;
}
