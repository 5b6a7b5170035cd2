/*
 * Shared fixture for the world tests, together with the pawn and game mode it uses by default. A
 * test calls Start with a level, queues input or changes the world, advances it with Frames and
 * then inspects the result through World and PC.
 */
#pragma once
// A running engine on a level, ticked with a fixed step.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

// A flying view pawn like the application's: capsule 16/16, camera at its centre.
class ATestViewPawn : public ACharacter {
  D2_CLASS(ATestViewPawn, ACharacter)
 public:
  ATestViewPawn();
};

class ATestGameMode : public AGameModeBase {
  D2_CLASS(ATestGameMode, AGameModeBase)
 public:
  ATestGameMode() { DefaultPawnClass = ATestViewPawn::StaticClass(); }
};

struct FWorldTest : ::testing::Test {
  static constexpr float Step = 1.f / 60.f;
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  std::vector<std::string> Warnings;
  // The sink that was active before the test, held so that TearDown can put it back.
  Log::FSink PreviousSink;

  void SetUp() override;
  void TearDown() override;
  void Start(const FString& Level);
  void Frames(int32 Count = 1);
  // Null before Start and after the engine has shut down; PC relies on this check.
  UWorld* World() const { return GEngine ? GEngine->GetCurrentWorld() : nullptr; }
  APlayerController* PC() const { return World() ? World()->GetFirstPlayerController() : nullptr; }
  bool Logged(const std::string& Part) const;
};
