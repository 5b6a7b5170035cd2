#pragma once
// The frame loop. One frame:
//   begin-frame hooks (window events, queued travel)
//   game-thread queue drained (work posted back from other threads)
//   core ticker
//   one pending -ExecCmds command (once the world hook says a level is loaded)
//   world tick hook, render hook
//   CollectGarbage()
// The world, ui and render layers plug into the hooks; none is required.
#include <deque>
#include <functional>
#include <vector>

#include "engine/app/EngineOptions.h"
#include "engine/core/CoreTypes.h"

class UWorld;

struct FEngineHooks {
  using FOrderedInit = std::pair<int32, std::function<bool()>>;
  using FOrderedCall = std::pair<int32, std::function<void()>>;
  using FOrderedFrame = std::pair<int32, std::function<void(float DeltaSeconds)>>;

  // Run by Init in ascending order; a false return aborts start-up.
  std::vector<FOrderedInit> Init;
  // Run by Exit in descending order.
  std::vector<FOrderedCall> Shutdown;
  // Run first in every frame, ascending order.
  std::vector<FOrderedFrame> BeginFrame;

  std::function<void(float DeltaSeconds)> OnWorldTick;
  std::function<void(float DeltaSeconds)> OnRender;
  // The world console lines run in (null until there is one).
  std::function<UWorld*()> GetWorld;
  // True once the first level has loaded; -ExecCmds wait for it. Unset: ready after start-up.
  std::function<bool()> IsWorldReady;
  // "open <level>": false with a message when the travel cannot start.
  std::function<bool(const FString& Level, FString& OutMessage)> OnTravel;
  // "screenshot <file.png>": the composited viewport into a file.
  std::function<bool(const FString& File, FString& OutMessage)> OnScreenshot;
};

class FEngineLoop {
 public:
  // Hook slots, safe to fill from static initialisers.
  static FEngineHooks& Hooks();
  static void AddInitHook(int32 Order, std::function<bool()> Hook);
  static void AddShutdownHook(int32 Order, std::function<void()> Hook);
  static void AddBeginFrameHook(int32 Order, std::function<void(float)> Hook);

  // The loop between Init and Exit, else null.
  static FEngineLoop* Get();

  FEngineLoop() = default;
  ~FEngineLoop();
  FEngineLoop(const FEngineLoop&) = delete;
  FEngineLoop& operator=(const FEngineLoop&) = delete;

  // Reads the command line (argv[0] excluded). Returns 0, or the exit code to leave with.
  int32 PreInit(int Argc, const char* const* Argv);
  int32 PreInit(const std::vector<FString>& Args);
  // Starts the modules and the init hooks; false when start-up failed.
  bool Init();
  void Tick();
  void Exit();

  // PreInit, Init, Tick until exit is requested, Exit; the process exit code.
  static int32 Run(int Argc, const char* const* Argv);

  void RequestExit(int32 ExitCode = 0);
  bool IsExitRequested() const { return bExitRequested; }
  int32 GetExitCode() const { return ExitCode; }

  const FEngineOptions& GetOptions() const { return Options; }
  // Commands still waiting to run (front first).
  const std::deque<FString>& GetPendingExecCmds() const { return PendingExecCmds; }
  uint64 GetFrameCounter() const { return FrameCounter; }
  float GetDeltaSeconds() const { return DeltaSeconds; }
  // A fixed step drives the engine clock: every frame is StepSeconds long and
  // FPlatformTime::Seconds() moves by exactly that. 0 goes back to real time.
  void SetFixedStep(float StepSeconds);

 private:
  void RunNextExecCmd();
  void LimitFrameRate(double FrameStart);

  FEngineOptions Options;
  std::deque<FString> PendingExecCmds;
  uint64 FrameCounter = 0;
  float DeltaSeconds = 0.f;
  float FixedStep = 0.f;
  double LastFrameTime = 0.0;
  bool bInitialised = false;
  bool bDrivesClock = false;
  bool bExitRequested = false;
  int32 ExitCode = 0;
};
