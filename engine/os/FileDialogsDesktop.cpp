/*
 * Shows a request through zenity and blocks until it ends, turning its exit code and output into a
 * path. Without a display it does not even look for the tool. The result is false for a cancel and
 * for a failure alike, and only the log tells them apart.
 */
#include "engine/os/FileDialogsDesktop.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/os/Process.h"

namespace {
bool HasDisplay() {
  // A variable that is set but empty counts as no display.
  const char* X = std::getenv("DISPLAY");
  const char* Wayland = std::getenv("WAYLAND_DISPLAY");
  return (X && *X) || (Wayland && *Wayland);
}
}  // namespace

namespace FileDialogsDesktop {
bool Show(const FFileDialogRequest& Request, FString& OutPath) {
  const FString Zenity = HasDisplay() ? FPlatformProcess::FindExecutable("zenity") : FString();
  if (Zenity.empty()) {
    D2_LOG(LogDialogs, Warning, "No desktop file dialog available; \"%s\" counts as cancelled.",
           Request.Title.c_str());
    return false;
  }
  const FProcResult Result = FPlatformProcess::Run(Zenity, FFileDialogs::MakeZenityArguments(Request));
  if (!Result.bStarted) {
    D2_LOG(LogDialogs, Warning, "zenity did not start: %s", Result.StartError.c_str());
    return false;
  }
  // Exit code 1 is the user's cancel; others are failures, logged.
  if (Result.ExitCode != 0) {
    if (Result.ExitCode != 1) D2_LOG(LogDialogs, Warning, "zenity ended with %d: %s", Result.ExitCode, Result.StdErr.c_str());
    return false;
  }
  // Only line ends at the very end are stripped; those between paths stay, as ShowMultiple splits
  // on them.
  FString Path = Result.StdOut;
  while (!Path.empty() && (Path.back() == '\n' || Path.back() == '\r')) Path.pop_back();
  if (Path.empty()) return false;
  OutPath = Path;
  return true;
}
}  // namespace FileDialogsDesktop
