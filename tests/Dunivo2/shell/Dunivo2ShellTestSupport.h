#pragma once
// The application on a level, ticked with a fixed step, with its saved data in a
// fresh temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/framework/GameModeBase.h"
#include "tests/support/AppFrame.h"
#include "tests/support/UserDriver.h"

struct FDunivo2ShellTest : ::testing::Test {
  // Length of one frame in seconds, so Frames(60) covers about one second.
  static constexpr float Step = 1.f / 60.f;
  std::unique_ptr<FEngineClock::FScopedDriven> Clock;
  std::string SavedDir;
  std::vector<std::string> Lines;  // every log line, "Category: message"
  // Must be put back in TearDown, because the installed sink captures this object.
  Log::FSink PreviousSink;

  void SetUp() override {
    char Template[] = "/tmp/dunivo2-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    SavedDir = Template;
    ::setenv("DUNIVO2_SAVED_DIR", SavedDir.c_str(), 1);
    Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
    FInputSystem::Get().Reset();
    AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass());
    ADunivo2GameMode::ResetWindowSetupForTesting();
    PreviousSink = Log::SetSink([this](ELogVerbosity, const std::string& Category, const std::string& Message) {
      Lines.push_back(Category + ": " + Message);
    });
  }
  void TearDown() override {
    UEngine::Shutdown();
    CollectGarbage();
    AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass());
    FInputSystem::Get().Reset();
    Log::SetSink(PreviousSink);
    Clock.reset();
    std::error_code Ec;
    std::filesystem::remove_all(SavedDir, Ec);
    ::unsetenv("DUNIVO2_SAVED_DIR");
  }
  void Start(const FString& Level) {
    UEngine::Init(Level);
    ASSERT_NE(GEngine, nullptr);
    GEngine->GameViewport()->SetViewportSize(FVector2D(1600, 900));
  }
  void Frames(int32 Count = 1) {
    for (int32 I = 0; I < Count; ++I) RunAppFrame(Step);
  }
  UWorld* World() const { return GEngine ? GEngine->GetCurrentWorld() : nullptr; }
  ADunivo2PlayerController* PC() const {
    return World() ? Cast<ADunivo2PlayerController>(World()->GetFirstPlayerController()) : nullptr;
  }
  FInputSystem& Input() const { return FInputSystem::Get(); }
  FUserDriver User;  // clicks, drags and keys as a person makes them
  bool Logged(const std::string& Part) const {
    for (const auto& L : Lines) {
      if (L.find(Part) != std::string::npos) return true;
    }
    return false;
  }
};
