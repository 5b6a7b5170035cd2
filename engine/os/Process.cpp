#include "engine/os/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <linux/close_range.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/io/paths/Paths.h"

extern char** environ;

namespace {
using FClock = std::chrono::steady_clock;

// Appends to a capped buffer that keeps the tail of the stream.
void AppendCapped(FString& Buffer, const char* Data, size_t Size, int64 Cap, bool& bTruncated) {
  Buffer.append(Data, Size);
  const size_t Limit = Cap > 0 ? size_t(Cap) : 0;
  // Lets the buffer grow well past the limit before cutting, so that the costly erase at the front
  // is rare. With a cap of 1000, it is cut to its last 1000 bytes once it exceeds 6096; TrimToCap
  // makes the final cut.
  if (Buffer.size() > Limit * 2 + 4096) {
    Buffer.erase(0, Buffer.size() - Limit);
    bTruncated = true;
  }
}

void TrimToCap(FString& Buffer, int64 Cap, bool& bTruncated) {
  const size_t Limit = Cap > 0 ? size_t(Cap) : 0;
  if (Buffer.size() > Limit) {
    Buffer.erase(0, Buffer.size() - Limit);
    bTruncated = true;
  }
}

// Has no destructor, so Run must close the ends on each way out. -1 marks a closed end, which
// makes repeated closing harmless.
struct FPipe {
  int Read = -1;
  int Write = -1;
  bool Open() {
    int Fds[2];
    // Close-on-exec keeps the pipe ends themselves out of the started program; the copies that
    // Spawn makes as descriptors 1 and 2 do not carry the flag and stay open.
    if (pipe2(Fds, O_CLOEXEC) != 0) return false;
    Read = Fds[0];
    Write = Fds[1];
    return true;
  }
  void CloseRead() {
    if (Read >= 0) close(Read);
    Read = -1;
  }
  void CloseWrite() {
    if (Write >= 0) close(Write);
    Write = -1;
  }
};

int32 ExitCodeOf(int Status) {
  if (WIFEXITED(Status)) return int32(WEXITSTATUS(Status));
  // Follows the shell convention: a child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(Status)) return 128 + int32(WTERMSIG(Status));
  return -1;
}

// Starts the child in its own process group; returns its pid or -1 with errno's text.
pid_t Spawn(const FString& Executable, const std::vector<FString>& Args, const FProcRunOptions& Options,
            FPipe& Out, FPipe& Err, FString& OutError) {
  // Holds pointers into Executable and Args, which must stay unchanged until posix_spawn returns.
  std::vector<char*> Argv;
  Argv.reserve(Args.size() + 2);
  Argv.push_back(const_cast<char*>(Executable.c_str()));
  for (const FString& Arg : Args) Argv.push_back(const_cast<char*>(Arg.c_str()));
  Argv.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  // A child that reads its input gets end of file at once instead of waiting on ours.
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&Actions, Out.Write, 1);
  posix_spawn_file_actions_adddup2(&Actions, Err.Write, 2);
  if (!Options.WorkingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&Actions, Options.WorkingDirectory.c_str());
  }

  posix_spawnattr_t Attr;
  posix_spawnattr_init(&Attr);
  sigset_t NoSignals;
  sigemptyset(&NoSignals);
  sigset_t Defaults;
  sigemptyset(&Defaults);
  sigaddset(&Defaults, SIGPIPE);
  sigaddset(&Defaults, SIGINT);
  sigaddset(&Defaults, SIGTERM);
  // Blocked and ignored signals are inherited through exec, so both are reset here; otherwise a
  // child of a program that ignores SIGPIPE would ignore it too.
  posix_spawnattr_setsigmask(&Attr, &NoSignals);
  posix_spawnattr_setsigdefault(&Attr, &Defaults);
  // 0 makes the child the leader of a new group whose id is its pid, which the group kill in Run
  // depends on.
  posix_spawnattr_setpgroup(&Attr, 0);
  posix_spawnattr_setflags(&Attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t Pid = -1;
  const int Error = posix_spawn(&Pid, Executable.c_str(), &Actions, &Attr, Argv.data(), environ);
  posix_spawnattr_destroy(&Attr);
  posix_spawn_file_actions_destroy(&Actions);
  if (Error != 0) {
    OutError = std::strerror(Error);
    return -1;
  }
  return Pid;
}
}  // namespace

namespace FPlatformProcess {
bool IsExecutableFile(const FString& Path) {
  struct stat Info;
  if (Path.empty() || stat(Path.c_str(), &Info) != 0) return false;
  return S_ISREG(Info.st_mode) && access(Path.c_str(), X_OK) == 0;
}

FString FindExecutableOnPath(const FString& Name) {
  if (Name.empty() || Name.find('/') != FString::npos) return {};
  const char* PathVar = std::getenv("PATH");
  if (!PathVar) return {};
  const std::string_view Entries(PathVar);
  size_t Start = 0;
  // The bound is inclusive so that Start can pass the end after the last entry. For
  // "/usr/bin:/bin", Start goes 0, 9, 14 and the loop stops, as the size is 13.
  while (Start <= Entries.size()) {
    size_t End = Entries.find(':', Start);
    if (End == std::string_view::npos) End = Entries.size();
    const std::string_view Dir = Entries.substr(Start, End - Start);
    // Relative entries (and the empty one, meaning ".") depend on the working directory: skipped.
    if (!Dir.empty() && Dir.front() == '/') {
      const FString Candidate = FPaths::Combine(Dir, Name);
      if (IsExecutableFile(Candidate)) return Candidate;
    }
    Start = End + 1;
  }
  return {};
}

// A name with a slash is taken as a path and not searched for. A plain name is looked for in the
// base folder first, so a tool there wins over one on PATH.
FString FindExecutable(const FString& Name) {
  if (Name.empty()) return {};
  if (Name.find('/') != FString::npos) {
    const FString Full = FPaths::ConvertRelativePathToFull(Name);
    return IsExecutableFile(Full) ? Full : FString();
  }
  const FString NextToUs = FPaths::Combine(FPaths::BaseDir(), Name);
  if (IsExecutableFile(NextToUs)) return FPaths::ConvertRelativePathToFull(NextToUs);
  return FindExecutableOnPath(Name);
}

FProcResult Run(const FString& Executable, const std::vector<FString>& Args, const FProcRunOptions& Options) {
  FProcResult Result;
  FPipe Out;
  FPipe Err;
  if (!Out.Open() || !Err.Open()) {
    // Read before the closes, which may change errno.
    Result.StartError = std::strerror(errno);
    Out.CloseRead();
    Out.CloseWrite();
    return Result;
  }
  const pid_t Pid = Spawn(Executable, Args, Options, Out, Err, Result.StartError);
  // Our copies of the write ends must go, or the reads would not see end of file when the child
  // exits.
  Out.CloseWrite();
  Err.CloseWrite();
  if (Pid < 0) {
    Out.CloseRead();
    Err.CloseRead();
    return Result;
  }
  Result.bStarted = true;

  const auto Start = FClock::now();
  bool bReaped = false;
  bool bKilled = false;
  int Status = 0;
  bool bStatusKnown = false;
  FClock::time_point ReapedAt;
  char Buffer[16384];
  while (true) {
    const bool bPipesOpen = Out.Read >= 0 || Err.Read >= 0;
    if (!bPipesOpen && bReaped) break;
    // A grandchild that keeps our pipes open must not hold us after the child ended.
    if (bReaped && FClock::now() - ReapedAt > std::chrono::milliseconds(500)) break;

    if (!bKilled) {
      const bool bCancel = Options.CancelFlag && Options.CancelFlag->load();
      const bool bTimeout = Options.TimeoutSeconds > 0 &&
                            std::chrono::duration<double>(FClock::now() - Start).count() > Options.TimeoutSeconds;
      if (bCancel || bTimeout) {
        // When both apply in the same round, cancel wins and the timeout is not reported.
        Result.bCancelled = bCancel;
        Result.bTimedOut = !bCancel && bTimeout;
        // The negative pid addresses the whole group, so the child's own helpers end as well. The
        // loop then goes on to drain the output and collect the status.
        kill(-Pid, SIGKILL);
        bKilled = true;
      }
    }

    if (bPipesOpen) {
      pollfd Fds[2];
      nfds_t Count = 0;
      if (Out.Read >= 0) Fds[Count++] = {Out.Read, POLLIN, 0};
      if (Err.Read >= 0) Fds[Count++] = {Err.Read, POLLIN, 0};
      // Waits at most 50 ms, so that a cancel, the timeout or the child's end is noticed even
      // while no output comes.
      const int Ready = poll(Fds, Count, 50);
      if (Ready < 0 && errno != EINTR) break;
      for (nfds_t I = 0; Ready > 0 && I < Count; ++I) {
        // A hang-up can arrive without POLLIN; it must still lead to a read, whose 0 closes the
        // pipe and ends its polling.
        if (!(Fds[I].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        FPipe& Pipe = Fds[I].fd == Out.Read ? Out : Err;
        const ssize_t N = read(Pipe.Read, Buffer, sizeof(Buffer));
        if (N > 0) {
          if (&Pipe == &Out) {
            AppendCapped(Result.StdOut, Buffer, size_t(N), Options.MaxOutputBytes, Result.bStdOutTruncated);
          } else {
            AppendCapped(Result.StdErr, Buffer, size_t(N), Options.MaxOutputBytes, Result.bStdErrTruncated);
          }
        } else if (N == 0 || (errno != EINTR && errno != EAGAIN)) {
          Pipe.CloseRead();
        }
      }
    } else {
      // Both pipes can close before the child ends; the short sleep keeps the loop from spinning
      // until then.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    if (!bReaped) {
      const pid_t Done = waitpid(Pid, &Status, WNOHANG);
      // ECHILD means there is no child left to wait for, for example because its status was
      // collected elsewhere. It counts as ended, but the exit code becomes -1.
      if (Done == Pid || (Done < 0 && errno == ECHILD)) {
        bStatusKnown = Done == Pid;
        bReaped = true;
        ReapedAt = FClock::now();
      }
    }
  }
  Out.CloseRead();
  Err.CloseRead();
  // Only a failed poll leaves the loop with the child still uncollected; this wait keeps it from
  // staying a zombie.
  if (!bReaped) {
    pid_t Done;
    while ((Done = waitpid(Pid, &Status, 0)) < 0 && errno == EINTR) {
    }
    bStatusKnown = Done == Pid;
  }
  TrimToCap(Result.StdOut, Options.MaxOutputBytes, Result.bStdOutTruncated);
  TrimToCap(Result.StdErr, Options.MaxOutputBytes, Result.bStdErrTruncated);
  Result.ExitCode = bStatusKnown ? ExitCodeOf(Status) : -1;
  return Result;
}

// True means that the program started, not that it succeeded: an exit code of 1 still returns
// true. Null output pointers are skipped.
bool ExecProcess(const FString& Executable, const std::vector<FString>& Args, int32* OutReturnCode,
                 FString* OutStdOut, FString* OutStdErr) {
  FProcResult Result = Run(Executable, Args);
  if (OutReturnCode) *OutReturnCode = Result.ExitCode;
  if (OutStdOut) *OutStdOut = std::move(Result.StdOut);
  if (OutStdErr) *OutStdErr = std::move(Result.StdErr);
  return Result.bStarted;
}

bool LaunchDetached(const FString& Executable, const std::vector<FString>& Args) {
  if (!IsExecutableFile(Executable)) return false;
  // Everything the children use is made before fork: only async-signal-safe calls follow it.
  std::vector<FString> Strings;
  Strings.reserve(Args.size() + 1);
  Strings.push_back(Executable);
  Strings.insert(Strings.end(), Args.begin(), Args.end());
  std::vector<char*> Argv;
  for (FString& S : Strings) Argv.push_back(S.data());
  Argv.push_back(nullptr);
  int Report[2];  // the intermediate child writes whether the exec started
  if (pipe2(Report, O_CLOEXEC) != 0) return false;

  const pid_t Middle = fork();
  if (Middle < 0) {
    close(Report[0]);
    close(Report[1]);
    return false;
  }
  if (Middle == 0) {
    setsid();
    int Exec[2];  // closed by a successful exec, else carries errno
    if (pipe2(Exec, O_CLOEXEC) != 0) _exit(1);
    const pid_t Child = fork();
    if (Child == 0) {
      const int Null = open("/dev/null", O_RDWR);
      if (Null >= 0) {
        dup2(Null, 0);
        dup2(Null, 1);
        dup2(Null, 2);
      }
      close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);  // no descriptor of ours reaches the opened program
      sigset_t None;
      sigemptyset(&None);
      sigprocmask(SIG_SETMASK, &None, nullptr);
      execv(Argv[0], Argv.data());
      const int Error = errno;
      (void)!write(Exec[1], &Error, sizeof(Error));
      _exit(127);
    }
    close(Exec[1]);
    int Error = 0;
    const bool bStarted = Child > 0 && read(Exec[0], &Error, sizeof(Error)) == 0;
    const char Answer = bStarted ? 1 : 0;
    (void)!write(Report[1], &Answer, 1);
    _exit(0);
  }
  close(Report[1]);
  char Answer = 0;
  const bool bRead = read(Report[0], &Answer, 1) == 1;
  close(Report[0]);
  int Status = 0;
  while (waitpid(Middle, &Status, 0) < 0 && errno == EINTR) {
  }
  return bRead && Answer == 1;
}

void Sleep(float Seconds) {
  // Zero and negative times return at once.
  if (Seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}
}  // namespace FPlatformProcess
