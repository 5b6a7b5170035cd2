#pragma once
// A world: one loaded level with its actors, timers, time and collision.
#include <memory>
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/core/time/TimerManager.h"
#include "engine/world/Actor.h"
#include "engine/world/WorldSubsystem.h"
#include "engine/world/collision/CollisionTypes.h"

class AGameModeBase;
class APlayerController;
class UGameInstance;
class FWorldCollisionScene;

namespace ESpawnActorCollisionHandlingMethod {
enum Type : uint8 { Undefined, AlwaysSpawn, AdjustIfPossibleButAlwaysSpawn, AdjustIfPossibleButDontSpawnIfColliding, DontSpawnIfColliding };
}

struct FActorSpawnParameters {
  // Empty: "ClassName_N". A taken name gets a numeric suffix.
  FName Name;
  AActor* Owner = nullptr;
  ESpawnActorCollisionHandlingMethod::Type SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
  uint32 ObjectFlags = RF_Transient;
};

class UWorld : public UObject {
  D2_CLASS(UWorld, UObject)
 public:
  UWorld();
  ~UWorld() override;
  UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

  // "LV_Menu": the level's short name; GetPackageName() gives "/Game/LevelMap/LV_Menu".
  FString GetMapName() const;
  const FString& GetPackageName() const { return PackageName; }
  void SetPackageName(const FString& InPackageName) { PackageName = InPackageName; }

  UGameInstance* GetGameInstance() const;
  void SetGameInstance(UGameInstance* GameInstance);
  AGameModeBase* GetAuthGameMode() const;
  APlayerController* GetFirstPlayerController() const;

  // Spawning. The actor's components are registered and, once the world has
  // begun play, BeginPlay runs before SpawnActor returns.
  AActor* SpawnActor(UClass* Class, const FTransform* Transform = nullptr,
                     const FActorSpawnParameters& Params = FActorSpawnParameters());
  AActor* SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                     const FActorSpawnParameters& Params = FActorSpawnParameters());
  template <class T>
  T* SpawnActor(const FActorSpawnParameters& Params = FActorSpawnParameters()) {
    return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), Params));
  }
  template <class T>
  T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& Params = FActorSpawnParameters()) {
    return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Transform, Params));
  }
  template <class T>
  T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                const FActorSpawnParameters& Params = FActorSpawnParameters()) {
    return Cast<T>(SpawnActor(Class ? Class : T::StaticClass(), &Location, &Rotation, Params));
  }
  template <class T>
  T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& Params = FActorSpawnParameters()) {
    return SpawnActor<T>(T::StaticClass(), Location, Rotation, Params);
  }
  bool DestroyActor(AActor* Actor) { return Actor && Actor->Destroy(); }

  // Every actor in spawn order, including those being destroyed this frame.
  const std::vector<TObjectPtr<AActor>>& GetActors() const { return Actors; }
  // First live actor of a class whose object name matches ignoring case, or null.
  AActor* FindActorByName(const FName& Name, const UClass* Class = nullptr) const;

  // Play.
  bool HasBegunPlay() const { return bBegunPlay; }
  void BeginPlay();
  // Actors, then the world's timers; destroyed actors are dropped at the end.
  void Tick(float DeltaSeconds);
  // Drops destroyed actors (end of frame).
  void CleanupDestroyedActors();
  // Ends play for every actor, clears timers and ends the life of the world's objects.
  void TearDown(EEndPlayReason Reason = EEndPlayReason::LevelTransition);
  bool IsTornDown() const { return bTornDown; }

  FTimerManager& GetTimerManager() const { return *TimerManager; }
  float GetDeltaSeconds() const { return DeltaSeconds; }
  double GetTimeSeconds() const { return TimeSeconds; }
  double GetRealTimeSeconds() const { return RealTimeSeconds; }
  double GetUnpausedTimeSeconds() const { return TimeSeconds; }
  float DeltaSeconds = 0.f;

  // The world's T, made on first request and ended at the end of TearDown (none is made once
  // TearDown has begun).
  template <class T>
  T* GetSubsystem() {
    return static_cast<T*>(FindOrCreateSubsystem(T::StaticClass()));
  }
  // The T of the context's world; null without a world.
  template <class T>
  static T* GetSubsystem(const UObject* WorldContextObject) {
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    return World ? World->GetSubsystem<T>() : nullptr;
  }

  // Collision queries (see WorldCollision.cpp for the rules).
  bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                                const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
  bool LineTraceMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                               ECollisionChannel Channel,
                               const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
  bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
                            ECollisionChannel Channel, const FCollisionShape& Shape,
                            const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
  FWorldCollisionScene& GetCollisionScene() const { return *CollisionScene; }

  // Game framework set-up of a loaded level: game mode, player controller, pawn at the first player start.
  void SetGameMode(AGameModeBase* InGameMode);
  void AddPlayerController(APlayerController* Controller);
  const std::vector<TWeakObjectPtr<APlayerController>>& GetPlayerControllers() const { return PlayerControllers; }

 private:
  friend class AActor;
  UWorldSubsystem* FindOrCreateSubsystem(const UClass* Class);
  std::vector<TObjectPtr<UWorldSubsystem>> Subsystems;
  FString PackageName;
  std::vector<TObjectPtr<AActor>> Actors;
  std::vector<TWeakObjectPtr<APlayerController>> PlayerControllers;
  TWeakObjectPtr<UGameInstance> OwningGameInstance;
  TObjectPtr<AGameModeBase> GameMode;
  std::unique_ptr<FTimerManager> TimerManager;
  std::unique_ptr<FWorldCollisionScene> CollisionScene;
  double TimeSeconds = 0.0;
  double RealTimeSeconds = 0.0;
  bool bBegunPlay = false;
  bool bTornDown = false;
};

// Live actors of a class in spawn order; actors being destroyed are skipped.
// Actors spawned while iterating are visited too.
template <class T>
class TActorIterator {
 public:
  explicit TActorIterator(const UWorld* InWorld, const UClass* InClass = T::StaticClass())
      : World(InWorld), Class(InClass) {
    Advance();
  }
  explicit operator bool() const { return World && Index < World->GetActors().size(); }
  T* operator*() const { return static_cast<T*>(World->GetActors()[Index].Get()); }
  T* operator->() const { return **this; }
  TActorIterator& operator++() {
    ++Index;
    Advance();
    return *this;
  }

 private:
  void Advance() {
    if (!World) return;
    const auto& All = World->GetActors();
    while (Index < All.size()) {
      AActor* A = All[Index].Get();
      if (A && !A->IsActorBeingDestroyed() && A->IsA(Class)) return;
      ++Index;
    }
  }
  const UWorld* World = nullptr;
  const UClass* Class = nullptr;
  size_t Index = 0;
};
