/*
 * Creates the game-instance subsystems, finds them by class and shuts them down, and keeps a link
 * to the current world. Start-up walks the registered classes, and a subsystem may pull in another
 * from its own Initialize, which comes back through the same creation path. What has been created
 * is kept in one list that lookup and shutdown share.
 */
#include "engine/world/GameInstance.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/world/framework/PlayerController.h"

UObject* FSubsystemCollectionBase::InitializeDependency(UClass* SubsystemClass) {
  if (!Owner || !SubsystemClass) return nullptr;
  if (UGameInstanceSubsystem* Existing = Owner->GetSubsystemBase(SubsystemClass)) return Existing;
  return Owner->CreateSubsystem(SubsystemClass);
}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }

UWorld* UGameInstanceSubsystem::GetWorld() const {
  UGameInstance* GI = GetGameInstance();
  return GI ? GI->GetWorld() : nullptr;
}

UGameInstance::UGameInstance() : TimerManager(std::make_unique<FTimerManager>()) {}

UGameInstanceSubsystem* UGameInstance::CreateSubsystem(UClass* Class) {
  if (std::find(Initializing.begin(), Initializing.end(), Class) != Initializing.end()) {
    D2_LOG(LogWorld, Error, "Subsystem dependency loop at %s", Class->GetName().c_str());
    return nullptr;
  }
  // The class default object answers ShouldCreateSubsystem, so a subsystem can decline before an
  // instance is made.
  auto* CDO = Cast<UGameInstanceSubsystem>(Class->GetDefaultObject());
  if (!CDO || !CDO->ShouldCreateSubsystem(this)) return nullptr;
  auto* Subsystem = NewObject<UGameInstanceSubsystem>(this, Class, Class->GetName());
  if (!Subsystem) return nullptr;
  // Stored before Initialize runs, so lookups made from inside Initialize already find it.
  Subsystems.emplace_back(Subsystem);
  Initializing.push_back(Class);
  FSubsystemCollectionBase Collection;
  Collection.Owner = this;
  Subsystem->Initialize(Collection);
  std::erase(Initializing, Class);
  return Subsystem;
}

void UGameInstance::Init() {
  if (bInitialized) return;
  bInitialized = true;
  for (UClass* Class : UClass::GetAllClasses()) {
    // The last test skips a class that an earlier subsystem already brought in as a dependency.
    if (Class == UGameInstanceSubsystem::StaticClass() || !Class->IsChildOf(UGameInstanceSubsystem::StaticClass()) ||
        Class->IsAbstract() || GetSubsystemBase(Class)) {
      continue;
    }
    CreateSubsystem(Class);
  }
}

void UGameInstance::Shutdown() {
  if (!bInitialized) return;
  bInitialized = false;
  // Two passes: each subsystem is deinitialised, last stored first, before one is marked as
  // garbage, so Deinitialize can still look up the others.
  for (auto It = Subsystems.rbegin(); It != Subsystems.rend(); ++It) {
    if (UGameInstanceSubsystem* S = It->Get()) S->Deinitialize();
  }
  for (auto& S : Subsystems) {
    if (UGameInstanceSubsystem* Sub = S.Get()) Sub->MarkAsGarbage();
  }
  Subsystems.clear();
  TimerManager->ClearAllTimers();
}

UGameInstanceSubsystem* UGameInstance::GetSubsystemBase(const UClass* Class) const {
  // An exact class match wins over a subclass wherever it sits in the list; only then does a
  // request for a base class get the first stored subsystem derived from it.
  for (const auto& S : Subsystems) {
    UGameInstanceSubsystem* Sub = S.Get();
    if (Sub && Sub->GetClass() == Class) return Sub;
  }
  for (const auto& S : Subsystems) {
    UGameInstanceSubsystem* Sub = S.Get();
    if (Sub && Sub->IsA(Class)) return Sub;
  }
  return nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController() const {
  UWorld* World = GetWorld();
  return World ? World->GetFirstPlayerController() : nullptr;
}

// The world is held weakly, so the game instance does not keep it alive.
UWorld* UGameInstance::GetWorld() const { return CurrentWorld.Get(); }
void UGameInstance::SetWorld(UWorld* World) { CurrentWorld = World; }
