#pragma once
// The game engine object: owns the game instance and the current world, does
// level travel, and runs the world part of a frame. GEngine is null until Init.
//
// Frame order (the frame loop calls these; RunFrame does all of them for tests):
//   BeginFrame(): input events applied (widgets first), queued travel happens
//   Tick(dt):     game-instance timers, world tick (actors, then world timers)
//   EndFrame():   destroyed actors dropped (garbage collection frees them after)
#include <functional>

#include "engine/core/console/ConsoleManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/Delegates.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"
#include "engine/world/WorldTypes.h"

class UGameInstance;
class UGameViewportClient;

enum class EGetWorldErrorMode : uint8 { ReturnNull, LogAndReturnNull, Assert };

struct FWorldDelegates {
  // Before a world's actors end play (travel, shutdown): the UI removes that world's widgets.
  static TMulticastDelegate<void(UWorld*)>& OnWorldBeginTearDown();
  // After a level has loaded and begun play.
  static TMulticastDelegate<void(UWorld*)>& OnPostWorldBeginPlay();
};

// The viewport the player looks through: its size in pixels (set by the window or the headless target).
class UGameViewportClient : public UObject {
  D2_CLASS(UGameViewportClient, UObject)
 public:
  void GetViewportSize(FVector2D& OutSize) const { OutSize = ViewportSize; }
  FVector2D GetViewportSize() const { return ViewportSize; }
  void SetViewportSize(const FVector2D& Size) { ViewportSize = Size; }
  float GetDPIScale() const { return DPIScale; }
  void SetDPIScale(float Scale) { DPIScale = Scale > 0.01f ? Scale : 0.01f; }
  bool IsHeadless() const { return bHeadless; }
  void SetHeadless(bool b) { bHeadless = b; }

 private:
  FVector2D ViewportSize{1920, 1080};
  float DPIScale = 1.f;
  bool bHeadless = true;
};

class UEngine : public UObject {
  D2_CLASS(UEngine, UObject)
 public:
  // Creates GEngine with its game instance (of GameInstanceClass, else UGameInstance) and
  // viewport, initialises the game instance and loads StartLevel (LV_Menu when empty).
  static UEngine* Init(const FString& StartLevel = FString(), UClass* GameInstanceClass = nullptr);
  // Tears the world down, shuts the game instance down and clears GEngine.
  static void Shutdown();

  UGameInstance* GetGameInstance() const { return GameInstance.Get(); }
  UWorld* GetCurrentWorld() const;
  UGameViewportClient* GameViewport() const { return Viewport.Get(); }

  // The world an object belongs to.
  UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode = EGetWorldErrorMode::ReturnNull) const;

  // Queues travel to a level for the start of the next frame. The name is a package path
  // ("/Game/LevelMap/LV_Phong1"), an object path ("/Game/LevelMap/LV_Phong1.LV_Phong1") or a
  // bare level name (looked up under /Game/LevelMap/). False (nothing queued) when it is not
  // a valid package name.
  bool SetClientTravel(const FString& LevelName, FString* OutError = nullptr);
  bool HasPendingTravel() const { return !PendingTravel.empty(); }
  // Loads the queued level now (start of a frame). A missing or unreadable level is logged and
  // LV_Menu is loaded instead.
  void ProcessPendingTravel();
  // Loads a level at once (start-up, tests); same fallback.
  UWorld* LoadMap(const FString& PackageName);

  void BeginFrame();
  void Tick(float DeltaSeconds);
  void EndFrame();
  // BeginFrame, Tick, EndFrame and garbage collection, with the engine clock advanced by DeltaSeconds when driven.
  void RunFrame(float DeltaSeconds);

  // Runs a console line in a world (variables, commands, then the player's exec functions).
  bool Exec(UWorld* World, const FString& Command, FConsoleOutput* Out = nullptr);

  // The menu level that failed travel falls back to.
  static const char* const MenuLevelPackage;  // "/Game/LevelMap/LV_Menu"
  // Resolves a level name to a package path; empty when the name is not acceptable.
  static FString ResolveLevelPackage(const FString& LevelName, FString* OutError = nullptr);

 private:
  void DestroyCurrentWorld();
  TObjectPtr<UGameInstance> GameInstance;
  TObjectPtr<UGameViewportClient> Viewport;
  TObjectPtr<UWorld> World;
  FString PendingTravel;
};

extern UEngine* GEngine;
