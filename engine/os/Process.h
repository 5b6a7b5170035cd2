#pragma once
// Child processes: found next to our executable or on the absolute entries of
// PATH, started with an argument vector (never through a shell), stdin from
// /dev/null, stdout and stderr drained concurrently into strings.
#include <atomic>
#include <vector>

#include "engine/core/CoreTypes.h"

struct FProcRunOptions {
  // Empty: the child starts in our working directory.
  FString WorkingDirectory;
  // Per stream; beyond it only the last MaxOutputBytes are kept.
  int64 MaxOutputBytes = int64(1) << 20;
  // 0 or less: wait as long as it takes. Steady clock, not the engine clock.
  double TimeoutSeconds = 0;
  // Set from any thread to kill the child; checked about every 50 ms.
  const std::atomic<bool>* CancelFlag = nullptr;
};

struct FProcResult {
  bool bStarted = false;
  // The exit status; 128 + signal when a signal ended it; -1 when it never started.
  int32 ExitCode = -1;
  FString StdOut;
  FString StdErr;
  bool bStdOutTruncated = false;
  bool bStdErrTruncated = false;
  bool bTimedOut = false;
  bool bCancelled = false;
  // Why the child did not start ("No such file or directory", ...).
  FString StartError;

  bool Succeeded() const { return bStarted && !bTimedOut && !bCancelled && ExitCode == 0; }
};

namespace FPlatformProcess {
// A regular file we may execute.
bool IsExecutableFile(const FString& Path);
// The first absolute PATH entry holding an executable Name; "" when none does.
FString FindExecutableOnPath(const FString& Name);
// Next to our executable first, then FindExecutableOnPath; "" when neither has it.
// A Name with a '/' is taken as a path and returned when it is executable.
FString FindExecutable(const FString& Name);

// Runs Executable (a path; no PATH search) with Args (without the program name)
// and waits for it to end.
FProcResult Run(const FString& Executable, const std::vector<FString>& Args, const FProcRunOptions& Options = {});

// The engine spelling: true when the child started; the exit code is -1 otherwise.
bool ExecProcess(const FString& Executable, const std::vector<FString>& Args, int32* OutReturnCode,
                 FString* OutStdOut, FString* OutStdErr);

// Starts Executable (a path) with Args in a session of its own, stdin and both outputs on
// /dev/null, and returns at once: the child is never waited for, killed or reaped by us
// (it is handed to init). False when it could not be started.
bool LaunchDetached(const FString& Executable, const std::vector<FString>& Args);

void Sleep(float Seconds);
}  // namespace FPlatformProcess
