/*
 * Sets up and tears down the surroundings of a shell test. SetUp prepares the saved folder, clock,
 * input and log sink, Start then opens a level, and Frames advances it by fixed steps. The log
 * sink fills Lines, which Logged searches.
 */
#include "Dunivo2ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "engine/world/framework/GameModeBase.h"
#include "tests/support/AppFrame.h"

void FDunivo2ShellTest::SetUp() {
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

void FDunivo2ShellTest::TearDown() {
  // The engine goes down while the sink and the driven clock are still in place, so messages from
  // shutdown and garbage collection still reach Lines.
  UEngine::Shutdown();
  CollectGarbage();
  AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass());
  FInputSystem::Get().Reset();
  Log::SetSink(PreviousSink);
  Clock.reset();
  // With an error code, a folder that cannot be removed does not throw out of TearDown.
  std::error_code Ec;
  std::filesystem::remove_all(SavedDir, Ec);
  ::unsetenv("DUNIVO2_SAVED_DIR");
}

void FDunivo2ShellTest::Start(const FString& Level) {
  UEngine::Init(Level);
  ASSERT_NE(GEngine, nullptr);
  GEngine->GameViewport()->SetViewportSize(FVector2D(1600, 900));
}

void FDunivo2ShellTest::Frames(int32 Count) {
  for (int32 I = 0; I < Count; ++I) RunAppFrame(Step);
}

ADunivo2PlayerController* FDunivo2ShellTest::PC() const {
  return World() ? Cast<ADunivo2PlayerController>(World()->GetFirstPlayerController()) : nullptr;
}

bool FDunivo2ShellTest::Logged(const std::string& Part) const {
  for (const auto& L : Lines) {
    if (L.find(Part) != std::string::npos) return true;
  }
  return false;
}
