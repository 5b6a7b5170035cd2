/*
 * Static helpers that let gameplay code reach the level, actors and players from any object that
 * knows its world. The queries turn the context object into a world first and give an empty result
 * when there is none, while level travel goes straight to the engine's queue.
 */
#include "engine/world/GameplayStatics.h"

#include "engine/core/Log.h"
#include "engine/world/Engine.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

namespace {
// Gives null for a null or invalid context, so callers need only test the result.
UWorld* WorldOf(const UObject* Context) {
  if (UWorld* W = IsValid(Context) ? Context->GetWorld() : nullptr) return W;
  return nullptr;
}
}  // namespace

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, const FName& LevelName, bool bAbsolute, const FString& Options) {
  (void)WorldContextObject;
  (void)bAbsolute;
  (void)Options;
  if (!GEngine) {
    D2_LOG(LogWorld, Warning, "OpenLevel %s: no engine", LevelName.c_str());
    return;
  }
  // The result is dropped because SetClientTravel logs a refusal itself. The current level keeps
  // running until the queue is processed.
  GEngine->SetClientTravel(LevelName);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString) {
  UWorld* World = WorldOf(WorldContextObject);
  if (!World) return {};
  FString Name = World->GetMapName();
  // The prefix is 9 characters long, so "UEDPIE_0_LV_Menu" becomes "LV_Menu".
  if (bRemovePrefixString && Str::StartsWith(Name, "UEDPIE_0_", true)) Name = Name.substr(9);
  return Name;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, std::vector<AActor*>& OutActors) {
  // Cleared before the checks, so the caller gets an empty list and not old entries when there is
  // no world or class.
  OutActors.clear();
  UWorld* World = WorldOf(WorldContextObject);
  if (!World || !ActorClass) return;
  for (TActorIterator<AActor> It(World, ActorClass); It; ++It) OutActors.push_back(*It);
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, const FName& Tag, std::vector<AActor*>& OutActors) {
  OutActors.clear();
  UWorld* World = WorldOf(WorldContextObject);
  if (!World) return;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (It->ActorHasTag(Tag)) OutActors.push_back(*It);
  }
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass) {
  UWorld* World = WorldOf(WorldContextObject);
  if (!World || !ActorClass) return nullptr;
  // Stops at the first match instead of collecting them all, so it is the cheaper choice when one
  // actor is enough.
  TActorIterator<AActor> It(World, ActorClass);
  return It ? *It : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject) {
  UWorld* World = WorldOf(WorldContextObject);
  return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject) {
  UWorld* World = WorldOf(WorldContextObject);
  return World ? World->GetAuthGameMode() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex) {
  UWorld* World = WorldOf(WorldContextObject);
  if (!World || PlayerIndex < 0) return nullptr;
  int32 Index = 0;
  for (const auto& PC : World->GetPlayerControllers()) {
    APlayerController* C = PC.Get();
    // Index++ is reached only for a live controller, so dead entries do not use up a number. With
    // one being destroyed followed by A and B, PlayerIndex 1 skips the first, counts A as 0 and
    // returns B.
    if (C && !C->IsActorBeingDestroyed() && Index++ == PlayerIndex) return C;
  }
  return nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex) {
  APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
  return PC ? PC->GetPawn() : nullptr;
}

bool UGameplayStatics::DeprojectScreenToWorld(APlayerController* Player, const FVector2D& ScreenPosition,
                                              FVector& OutWorldPosition, FVector& OutWorldDirection) {
  // With a null Player this returns false and leaves both outputs unwritten, so check the result
  // before using them.
  return Player && Player->DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, OutWorldPosition, OutWorldDirection);
}
