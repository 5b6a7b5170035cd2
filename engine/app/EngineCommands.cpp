// Console commands of the engine itself: quit, open, screenshot.
#include "engine/app/EngineLoop.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/AutoConsole.h"

namespace {
using FHook = std::function<bool(const FString&, FString&)>;

// Hands the first word to a hook of the layer that does the work, or says why it cannot run.
void RunThroughHook(const char* Command, const char* Usage, const FHook& Hook, const char* Missing,
                    const std::vector<FString>& Args, FConsoleOutput& Out) {
  // Only the first word reaches the hook, so "open A B" opens A and ignores B. This check must
  // stay ahead of the rest, because the later messages and the call read Args[0].
  if (Args.empty()) {
    Out.Warn(Printf("%s: usage: %s", Command, Usage));
    return;
  }
  // Calling an empty std::function throws, so a slot that no layer has filled is reported here
  // instead.
  if (!Hook) {
    Out.Warn(Printf("%s %s: %s", Command, Args[0].c_str(), Missing));
    return;
  }
  FString Message;
  const bool bOk = Hook(Args[0], Message);
  // A hook that leaves its message empty still gets one line of output, such as "open Town: done".
  if (Message.empty()) Message = Printf("%s %s: %s", Command, Args[0].c_str(), bOk ? "done" : "failed");
  bOk ? Out.Log(Message) : Out.Warn(Message);
}

FAutoConsoleCommandWithOutput GQuitCommand(
    "quit", "Ends the application.", [](const std::vector<FString>&, UWorld*, FConsoleOutput& Out) {
      if (FEngineLoop* Loop = FEngineLoop::Get()) {
        Out.Log("quit: exiting");
        // This only raises a flag. The current frame runs to its end before Run leaves its loop.
        Loop->RequestExit(0);
      } else {
        Out.Warn("quit: the engine loop is not running");
      }
    });

FAutoConsoleCommandWithOutput GOpenCommand(
    "open", "Opens a level: open <level>", [](const std::vector<FString>& Args, UWorld*, FConsoleOutput& Out) {
      // The slot is read when the command runs, not when it is registered, so a layer may fill it
      // later.
      RunThroughHook("open", "open <level>", FEngineLoop::Hooks().OnTravel, "not available, no world exists yet",
                     Args, Out);
    });

FAutoConsoleCommandWithOutput GScreenshotCommand(
    "screenshot", "Writes the viewport with its widgets to a PNG file: screenshot <file.png>",
    [](const std::vector<FString>& Args, UWorld*, FConsoleOutput& Out) {
      RunThroughHook("screenshot", "screenshot <file.png>", FEngineLoop::Hooks().OnScreenshot,
                     "no renderer exists", Args, Out);
    });
}  // namespace
