#pragma once
// The gameplay helper library: level travel, actor queries, players, saved-game slots.
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/io/savegame/SaveGame.h"
#include "engine/world/WorldTypes.h"

class AActor;
class AGameModeBase;
class APawn;
class APlayerController;
class UGameInstance;

class UGameplayStatics : public FSaveGameSystem {
 public:
  // Queues travel for the start of the next frame (absolute travel; options are ignored).
  // An invalid package name is refused with a log line; a level that does not load falls back to LV_Menu.
  static void OpenLevel(const UObject* WorldContextObject, const FName& LevelName, bool bAbsolute = true,
                        const FString& Options = FString());
  static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

  // Live actors of a class in the world's actor order (actors being destroyed skipped).
  static void GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, std::vector<AActor*>& OutActors);
  static void GetAllActorsWithTag(const UObject* WorldContextObject, const FName& Tag, std::vector<AActor*>& OutActors);
  static AActor* GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass);

  static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
  static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
  static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
  static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);

  static bool DeprojectScreenToWorld(APlayerController* Player, const FVector2D& ScreenPosition,
                                     FVector& OutWorldPosition, FVector& OutWorldDirection);
};
