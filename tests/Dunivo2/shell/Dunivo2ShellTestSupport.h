#pragma once
// The application on a level, ticked with a fixed step, with its saved data in a
// fresh temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

struct FDunivo2ShellTest : ::testing::Test {
  static constexpr float Step = 1.f / 60.f;
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  std::string SavedDir;
  std::vector<std::string> Lines;  // every log line, "Category: message"
  Log::FSink PreviousSink;

  void SetUp() override;
  void TearDown() override;
  void Start(const FString& Level);
  void Frames(int32 Count = 1);
  UWorld* World() const { return GEngine ? GEngine->GetCurrentWorld() : nullptr; }
  ADunivo2PlayerController* PC() const;
  FInputSystem& Input() const { return FInputSystem::Get(); }
  bool Logged(const std::string& Part) const;
};
