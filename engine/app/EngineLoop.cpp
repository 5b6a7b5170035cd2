#include "engine/app/EngineLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/app/ModuleManager.h"
#include "engine/core/Log.h"
#include "engine/core/console/AutoConsole.h"
#include "engine/core/object/Object.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/core/time/Ticker.h"
#include "engine/io/settings/CommandLine.h"

namespace {
FEngineLoop* GRunningLoop = nullptr;

TAutoConsoleVariable<float> CVarMaxFPS("t.MaxFPS", 0.f, "Caps the frame rate (0 = no cap).");

template <class TList>
void SortByOrder(TList& List) {
  // Only the order number is compared, and the stable sort keeps hooks with equal numbers in the
  // order they were added.
  std::stable_sort(List.begin(), List.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
}
}  // namespace

FEngineHooks& FEngineLoop::Hooks() {
  // A function-local static is built on first use, so a static initialiser in another source file
  // can add hooks whatever order those files are initialised in.
  static FEngineHooks Instance;
  return Instance;
}

void FEngineLoop::AddInitHook(int32 Order, std::function<bool()> Hook) {
  Hooks().Init.emplace_back(Order, std::move(Hook));
  SortByOrder(Hooks().Init);
}

void FEngineLoop::AddShutdownHook(int32 Order, std::function<void()> Hook) {
  Hooks().Shutdown.emplace_back(Order, std::move(Hook));
  SortByOrder(Hooks().Shutdown);
}

void FEngineLoop::AddBeginFrameHook(int32 Order, std::function<void(float)> Hook) {
  Hooks().BeginFrame.emplace_back(Order, std::move(Hook));
  SortByOrder(Hooks().BeginFrame);
}

FEngineLoop* FEngineLoop::Get() { return GRunningLoop; }

FEngineLoop::~FEngineLoop() {
  // Covers a loop destroyed without an explicit Exit; after one, the flag is already clear and
  // nothing runs twice.
  if (bInitialised) Exit();
}

int32 FEngineLoop::PreInit(int Argc, const char* const* Argv) {
  FCommandLine::SetFromArgs(Argc, Argv);
  return PreInit(FCommandLine::GetArgs());
}

int32 FEngineLoop::PreInit(const std::vector<FString>& Args) {
  FString Error;
  if (!ParseEngineOptions(Args, Options, Error)) {
    D2_LOG(LogInit, Error, "%s", Error.c_str());
    return 2;
  }
  FApp::SetHeadless(Options.bHeadless);
  PendingExecCmds.assign(Options.ExecCmds.begin(), Options.ExecCmds.end());
  return 0;
}

bool FEngineLoop::Init() {
  if (GRunningLoop && GRunningLoop != this) {
    D2_LOG(LogInit, Error, "Another engine loop is already running");
    return false;
  }
  // Registered before any module or hook starts, because init hooks look the loop up through Get()
  // to read its options.
  GRunningLoop = this;
  bInitialised = true;
  bExitRequested = false;
  ExitCode = 0;
  D2_LOG(LogInit, Display, "%s starting (%s, %dx%d)", FApp::GetProjectName().c_str(),
         Options.bHeadless ? "headless" : "windowed", Options.ViewportWidth, Options.ViewportHeight);
  FModuleManager::Get().StartupModules();
  // Copy: a hook may add hooks.
  const std::vector<FEngineHooks::FOrderedInit> InitHooks = Hooks().Init;
  for (const auto& [Order, Hook] : InitHooks) {
    if (Hook && !Hook()) {
      D2_LOG(LogInit, Error, "Start-up failed (init step %d)", Order);
      // The remaining init hooks are skipped, yet Exit still runs all the shutdown hooks. A
      // shutdown hook must therefore cope with its init step never having run.
      RequestExit(1);
      return false;
    }
  }
  // Taken after the init hooks, so the first frame's delta does not include the start-up time.
  LastFrameTime = FPlatformTime::Seconds();
  return true;
}

void FEngineLoop::SetFixedStep(float StepSeconds) {
  FixedStep = StepSeconds > 0.f ? StepSeconds : 0.f;
  // The driven clock starts from the current time, so Seconds() does not jump. If something else
  // already drives the clock, bDrivesClock stays false and this loop will not end that drive.
  if (FixedStep > 0.f && !FEngineClock::IsDriven()) {
    FEngineClock::BeginDriven(FPlatformTime::Seconds());
    bDrivesClock = true;
  } else if (FixedStep == 0.f && bDrivesClock) {
    FEngineClock::EndDriven();
    bDrivesClock = false;
  }
  LastFrameTime = FPlatformTime::Seconds();
}

void FEngineLoop::Tick() {
  // Real time, unlike the engine clock below, which stands still between steps when it is driven.
  const double FrameStart = FPlatformTime::RealSeconds();
  ++FrameCounter;
  if (FixedStep > 0.f) {
    FEngineClock::Advance(FixedStep);
    DeltaSeconds = FixedStep;
  } else {
    const double Now = FPlatformTime::Seconds();
    // A clock that moved backwards gives a delta of 0 rather than a negative one.
    DeltaSeconds = static_cast<float>(std::max(0.0, Now - LastFrameTime));
  }
  LastFrameTime = FPlatformTime::Seconds();

  FEngineHooks& H = Hooks();
  // Iterates over a copy, because a hook that adds another would grow and re-sort the live list.
  // The new hook first runs in the next frame.
  const std::vector<FEngineHooks::FOrderedFrame> BeginFrame = H.BeginFrame;
  for (const auto& Entry : BeginFrame) {
    if (Entry.second) Entry.second(DeltaSeconds);
  }
  FGameThreadQueue::Drain();
  FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
  RunNextExecCmd();
  if (H.OnWorldTick) H.OnWorldTick(DeltaSeconds);
  if (H.OnRender) H.OnRender(DeltaSeconds);
  CollectGarbage();
  LimitFrameRate(FrameStart);
}

void FEngineLoop::RunNextExecCmd() {
  // Commands behind a quit stay in the queue: with "quit, open Town" the level is never opened.
  if (PendingExecCmds.empty() || bExitRequested) return;
  const FEngineHooks& H = Hooks();
  if (H.IsWorldReady && !H.IsWorldReady()) return;
  const FString Command = std::move(PendingExecCmds.front());
  PendingExecCmds.pop_front();
  D2_LOG(LogInit, Display, "ExecCmds: %s", Command.c_str());
  IConsoleManager::Get().ProcessUserConsoleInput(Command, H.GetWorld ? H.GetWorld() : nullptr);
}

void FEngineLoop::LimitFrameRate(double FrameStart) {
  const float MaxFps = CVarMaxFPS.GetValueOnGameThread();
  // Written as a negation so that NaN also means no cap. With a driven clock frames run as fast as
  // they can, since their length does not depend on real time.
  if (!(MaxFps > 0.f) || FEngineClock::IsDriven()) return;
  // With a cap of 50 a frame may take 0.020 s; if its work took 0.012 s, the thread sleeps for the
  // remaining 0.008 s.
  const double Remaining = FrameStart + 1.0 / MaxFps - FPlatformTime::RealSeconds();
  if (Remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(Remaining));
}

void FEngineLoop::RequestExit(int32 InExitCode) {
  // The first request wins, so a later one cannot replace its exit code.
  if (bExitRequested) return;
  bExitRequested = true;
  ExitCode = InExitCode;
}

void FEngineLoop::Exit() {
  if (!bInitialised) return;
  // Cleared before the hooks run, so a nested call to Exit returns at once.
  bInitialised = false;
  const std::vector<FEngineHooks::FOrderedCall> ShutdownHooks = Hooks().Shutdown;
  // Walks the ascending list backwards; hooks with equal numbers run last added first.
  for (auto It = ShutdownHooks.rbegin(); It != ShutdownHooks.rend(); ++It) {
    if (It->second) It->second();
  }
  FModuleManager::Get().ShutdownModules();
  FQueuedThreadPool::Shutdown();
  JoinAllWorkerThreads();
  CollectGarbage();
  // Only a drive that this loop began is ended here.
  if (bDrivesClock) {
    FEngineClock::EndDriven();
    bDrivesClock = false;
  }
  if (GRunningLoop == this) GRunningLoop = nullptr;
  D2_LOG(LogExit, Display, "Exiting with code %d", ExitCode);
}

int32 FEngineLoop::Run(int Argc, const char* const* Argv) {
  FEngineLoop Loop;
  if (const int32 Code = Loop.PreInit(Argc, Argv)) return Code;
  // A failed Init skips the frames but still falls through to Exit, and the exit code is then the
  // one recorded by RequestExit.
  if (Loop.Init()) {
    while (!Loop.IsExitRequested()) Loop.Tick();
  }
  Loop.Exit();
  return Loop.GetExitCode();
}
