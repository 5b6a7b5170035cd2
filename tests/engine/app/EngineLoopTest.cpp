#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/EngineLoop.h"
#include "engine/app/ModuleManager.h"
#include "engine/core/console/AutoConsole.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/core/time/Ticker.h"

namespace {
// Only the ExecCmds test reads this value, and it counts on the starting 0.
TAutoConsoleVariable<int32> CVarAppTestValue("Test.App.Value", 0, "Set by the loop tests.");

// Global because the module has no link to the fixture. The test that compares it clears it first,
// as loops started by other tests may have added events.
std::vector<std::string> GModuleEvents;
class FTestModule : public IModuleInterface {
 public:
  void StartupModule() override { GModuleEvents.push_back("startup"); }
  void ShutdownModule() override { GModuleEvents.push_back("shutdown"); }
};
IMPLEMENT_MODULE(FTestModule, EngineLoopTestModule);

// Each test gets empty hooks (no world, ui or renderer) and a driven clock.
struct FEngineLoopFixture : testing::Test {
  FEngineHooks SavedHooks;
  FEngineLoop Loop;
  std::vector<std::string> Events;
  void SetUp() override {
    SavedHooks = FEngineLoop::Hooks();
    FEngineLoop::Hooks() = FEngineHooks();
    FGameThreadQueue::Drain();
  }
  void TearDown() override {
    Loop.Exit();
    FEngineLoop::Hooks() = SavedHooks;
  }
  void Start(const std::vector<FString>& Args, float Step = 0.1f) {
    ASSERT_EQ(Loop.PreInit(Args), 0);
    ASSERT_TRUE(Loop.Init());
    Loop.SetFixedStep(Step);
  }
};

TEST_F(FEngineLoopFixture, OneFrameRunsItsStepsInOrderAndMovesTheClockByTheStep) {
  FEngineLoop::AddBeginFrameHook(10, [&](float) { Events.push_back("begin-late"); });
  FEngineLoop::AddBeginFrameHook(0, [&](float) { Events.push_back("begin"); });
  FEngineLoop::Hooks().OnWorldTick = [&](float Delta) { Events.push_back("world " + std::to_string(Delta)); };
  FEngineLoop::Hooks().OnRender = [&](float) { Events.push_back("render"); };
  FEngineLoop::Hooks().GetWorld = []() { return static_cast<UWorld*>(nullptr); };
  FTSTicker::FDelegateHandle Ticker =
      FTSTicker::GetCoreTicker().AddTicker([&](float) { return Events.push_back("ticker"), true; });
  FAutoConsoleCommand Command("Test.App.Record", "Records.",
                              FConsoleCommandDelegate([&]() { Events.push_back("exec"); }));
  Start({"-ExecCmds=Test.App.Record"}, 0.1f);
  AsyncTask(ENamedThreads::GameThread, [&]() { Events.push_back("queue"); });

  const double Before = FPlatformTime::Seconds();
  Loop.Tick();
  FTSTicker::RemoveTicker(Ticker);
  EXPECT_EQ(Events, (std::vector<std::string>{"begin", "begin-late", "queue", "ticker", "exec",
                                              "world " + std::to_string(0.1f), "render"}));
  EXPECT_NEAR(FPlatformTime::Seconds() - Before, 0.1, 1e-6);
  EXPECT_FLOAT_EQ(Loop.GetDeltaSeconds(), 0.1f);
  EXPECT_EQ(Loop.GetFrameCounter(), 1u);
}

TEST_F(FEngineLoopFixture, GameThreadQueueIsDrainedOnceAFrameInOrder) {
  Start({});
  std::vector<int> Ran;
  AsyncTask(ENamedThreads::GameThread, [&]() {
    Ran.push_back(1);
    AsyncTask(ENamedThreads::GameThread, [&]() { Ran.push_back(3); });
  });
  AsyncTask(ENamedThreads::GameThread, [&]() { Ran.push_back(2); });
  Loop.Tick();
  EXPECT_EQ(Ran, (std::vector<int>{1, 2}));
  Loop.Tick();
  EXPECT_EQ(Ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(FEngineLoopFixture, ExecCmdsRunOnePerFrameOnceTheWorldIsReadyAndQuitEndsTheLoop) {
  bool bWorldReady = false;
  FEngineLoop::Hooks().IsWorldReady = [&]() { return bWorldReady; };
  Start({"--headless", "-ExecCmds=Test.App.Value 1, Test.App.Value 2, quit, Test.App.Value 3"});
  EXPECT_TRUE(FApp::IsHeadless());
  ASSERT_EQ(Loop.GetPendingExecCmds().size(), 4u);
  Loop.Tick();
  Loop.Tick();
  EXPECT_EQ(CVarAppTestValue.GetValueOnGameThread(), 0);  // no level yet
  bWorldReady = true;
  Loop.Tick();
  EXPECT_EQ(CVarAppTestValue.GetValueOnGameThread(), 1);
  Loop.Tick();
  EXPECT_EQ(CVarAppTestValue.GetValueOnGameThread(), 2);
  EXPECT_FALSE(Loop.IsExitRequested());
  Loop.Tick();
  EXPECT_TRUE(Loop.IsExitRequested());
  EXPECT_EQ(Loop.GetExitCode(), 0);
  Loop.Tick();  // nothing after quit runs
  EXPECT_EQ(CVarAppTestValue.GetValueOnGameThread(), 2);
}

TEST_F(FEngineLoopFixture, OpenAndScreenshotAnswerUntilTheirLayersAreHooked) {
  Start({});
  IConsoleManager& Console = IConsoleManager::Get();
  FConsoleOutput Out;
  Console.ProcessUserConsoleInput("open /Game/LevelMap/LV_Menu", nullptr, &Out);
  EXPECT_EQ(Out.GetLines().back(), "open /Game/LevelMap/LV_Menu: not available, no world exists yet");
  Console.ProcessUserConsoleInput("screenshot menu.png", nullptr, &Out);
  EXPECT_EQ(Out.GetLines().back(), "screenshot menu.png: no renderer exists");
  Console.ProcessUserConsoleInput("open", nullptr, &Out);
  EXPECT_EQ(Out.GetLines().back(), "open: usage: open <level>");

  FString Travelled, Shot;
  FEngineLoop::Hooks().OnTravel = [&](const FString& Level, FString&) { return Travelled = Level, true; };
  FEngineLoop::Hooks().OnScreenshot = [&](const FString& File, FString& Message) {
    Shot = File;
    Message = "cannot write " + File;
    return false;
  };
  Console.ProcessUserConsoleInput("open \"/Game/LevelMap/LV Room\"", nullptr, &Out);
  EXPECT_EQ(Travelled, "/Game/LevelMap/LV Room");
  Console.ProcessUserConsoleInput("screenshot out.png", nullptr, &Out);
  EXPECT_EQ(Shot, "out.png");
  EXPECT_EQ(Out.GetLines().back(), "cannot write out.png");
}

TEST_F(FEngineLoopFixture, InitAndShutdownHooksRunInOrderAndAFailedInitEndsWithCodeOne) {
  FEngineLoop::AddInitHook(20, [&]() { return Events.push_back("init 20"), true; });
  FEngineLoop::AddInitHook(10, [&]() { return Events.push_back("init 10"), true; });
  FEngineLoop::AddShutdownHook(10, [&]() { Events.push_back("down 10"); });
  FEngineLoop::AddShutdownHook(20, [&]() { Events.push_back("down 20"); });
  GModuleEvents.clear();
  Start({});
  EXPECT_EQ(FEngineLoop::Get(), &Loop);
  Loop.Exit();
  EXPECT_EQ(FEngineLoop::Get(), nullptr);
  EXPECT_EQ(Events, (std::vector<std::string>{"init 10", "init 20", "down 20", "down 10"}));
  EXPECT_EQ(GModuleEvents, (std::vector<std::string>{"startup", "shutdown"}));

  FEngineLoop::AddInitHook(15, []() { return false; });
  FEngineLoop Failing;
  ASSERT_EQ(Failing.PreInit({}), 0);
  EXPECT_FALSE(Failing.Init());
  EXPECT_EQ(Failing.GetExitCode(), 1);
  Failing.Exit();
}

TEST(EngineOptions, CommandLineSwitches) {
  struct FCase {
    std::vector<FString> Args;
    bool bOk;
    bool bHeadless;
    int32 Width;
    int32 Height;
    size_t NumCmds;
  };
  const FCase Cases[] = {
      {{}, true, false, 1920, 1080, 0},
      {{"--headless", "--size", "1600x900"}, true, true, 1600, 900, 0},
      {{"-HEADLESS", "--size=800X600", "-execcmds=\"a, b\""}, true, true, 800, 600, 2},
      {{"/Game/LevelMap/LV_Menu", "-saveddir=/tmp/x"}, true, false, 1920, 1080, 0},
      // A value holding quotes keeps all its commands; a project file is never a switch.
      {{"-ExecCmds=screenshot \"a b.png\", quit"}, true, false, 1920, 1080, 2},
      {{"/p/-ExecCmds=quit, --size=1x1.dunivo2", "-headless.dunivo2"}, true, false, 1920, 1080, 0},
      {{"--size"}, false, false, 1920, 1080, 0},
      {{"--size", "0x100"}, false, false, 1920, 1080, 0},
      {{"--size", "100x"}, false, false, 1920, 1080, 0},
      {{"--size", "99999x100"}, false, false, 1920, 1080, 0},
  };
  for (const FCase& C : Cases) {
    FEngineOptions Options;
    Options.bHeadless = false;
    FString Error;
    const bool bOk = ParseEngineOptions(C.Args, Options, Error);
    EXPECT_EQ(bOk, C.bOk) << C.Args.size();
    if (!bOk) {
      EXPECT_NE(Error.find("--size"), FString::npos) << C.Args.size();
      continue;
    }
    if (C.bHeadless) {
      EXPECT_TRUE(Options.bHeadless) << C.Args.size();
    }
    EXPECT_EQ(Options.ViewportWidth, C.Width) << C.Args.size();
    EXPECT_EQ(Options.ViewportHeight, C.Height) << C.Args.size();
    EXPECT_EQ(Options.ExecCmds.size(), C.NumCmds) << C.Args.size();
  }
  FEngineLoop Loop;
  EXPECT_EQ(Loop.PreInit({"--size", "nonsense"}), 2);
}
}  // namespace
