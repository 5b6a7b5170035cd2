#pragma once
// The game instance: one per process, owns the current world and the
// game-instance subsystems, which survive level travel.
#include <memory>
#include <vector>

#include "engine/core/time/TimerManager.h"
#include "engine/world/WorldTypes.h"

class APlayerController;
class UGameInstance;

class FSubsystemCollectionBase {
 public:
  // Initialises the subsystem of that class first (when it exists and is not yet initialised).
  UObject* InitializeDependency(UClass* SubsystemClass);
  template <class T>
  T* InitializeDependency() {
    return static_cast<T*>(InitializeDependency(T::StaticClass()));
  }

 private:
  friend class UGameInstance;
  UGameInstance* Owner = nullptr;
};

// Created for every registered non-abstract subclass (D2_AUTO_REGISTER_CLASS) when the game
// instance starts, in class-name order; deinitialised in reverse order when it shuts down.
class UGameInstanceSubsystem : public UObject {
  D2_CLASS(UGameInstanceSubsystem, UObject)
 public:
  virtual bool ShouldCreateSubsystem(UObject* Outer) const { (void)Outer; return true; }
  virtual void Initialize(FSubsystemCollectionBase& Collection) { (void)Collection; }
  virtual void Deinitialize() {}
  UGameInstance* GetGameInstance() const;
  UWorld* GetWorld() const override;
};

class UGameInstance : public UObject {
  D2_CLASS(UGameInstance, UObject)
 public:
  // Creates and initialises the subsystems.
  virtual void Init();
  // Deinitialises the subsystems (reverse order) and drops them.
  virtual void Shutdown();
  bool IsInitialized() const { return bInitialized; }

  UWorld* GetWorld() const override;
  void SetWorld(UWorld* World);

  UGameInstanceSubsystem* GetSubsystemBase(const UClass* Class) const;
  template <class T>
  T* GetSubsystem() const {
    return static_cast<T*>(GetSubsystemBase(T::StaticClass()));
  }
  template <class T>
  static T* GetSubsystem(const UGameInstance* GameInstance) {
    return GameInstance ? GameInstance->GetSubsystem<T>() : nullptr;
  }
  const std::vector<TObjectPtr<UGameInstanceSubsystem>>& GetSubsystems() const { return Subsystems; }

  // Timers that outlive levels (ticked every frame by the engine).
  FTimerManager& GetTimerManager() const { return *TimerManager; }
  APlayerController* GetFirstLocalPlayerController() const;

  UGameInstance();

 private:
  friend class FSubsystemCollectionBase;
  UGameInstanceSubsystem* CreateSubsystem(UClass* Class);
  TWeakObjectPtr<UWorld> CurrentWorld;
  std::vector<TObjectPtr<UGameInstanceSubsystem>> Subsystems;
  std::vector<UClass*> Initializing;
  std::unique_ptr<FTimerManager> TimerManager;
  bool bInitialized = false;
};
