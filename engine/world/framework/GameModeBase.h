#pragma once
// The game mode: which controller and pawn classes a level's player gets.
#include "engine/world/Actor.h"

class AController;
class APawn;
class APlayerController;
class APlayerStart;

class AGameModeBase : public AActor {
  D2_CLASS(AGameModeBase, AActor)
 public:
  AGameModeBase();
  UClass* PlayerControllerClass = nullptr;  // APlayerController when unset
  UClass* DefaultPawnClass = nullptr;       // no pawn when unset

  // The first player start of the world (actor order), or null.
  virtual AActor* FindPlayerStart(AController* Player) const;
  // Spawns the player controller and its pawn at the first player start, possessed (no BeginPlay yet
  // when the world has not begun play).
  virtual APlayerController* Login();
  virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
  virtual void RestartPlayer(AController* NewPlayer);

  // The class every level uses unless it names its own ("GameMode" in the level file).
  static void SetGlobalDefaultGameModeClass(UClass* Class);
  static UClass* GetGlobalDefaultGameModeClass();
};
