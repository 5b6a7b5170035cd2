/*
 * Runs real child processes through FPlatformProcess and checks what comes back: arguments, exit
 * codes, captured output, limits and executable lookup. Most cases hand a short script to the
 * shell and then inspect the returned result, which keeps a failed start, a timeout and a
 * cancellation apart from an ordinary exit code. The lookup test changes PATH and the working
 * directory, which belong to the whole process, so both are put back afterwards.
 */
#include "engine/os/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {
const FString Sh = "/bin/sh";

// A fresh folder under the system temp dir, removed afterwards.
struct FTempDir {
  std::filesystem::path Path;
  FTempDir() {
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a string literal.
    char Template[] = "/tmp/d2procXXXXXX";
    Path = mkdtemp(Template);
  }
  ~FTempDir() { std::filesystem::remove_all(Path); }
  FString File(const char* Name, const char* Text, bool bExecutable) const {
    const std::filesystem::path P = Path / Name;
    std::ofstream(P) << Text;
    // An explicit chmod makes the mode exact, whatever umask the test runs under. The unnamed
    // stream above is already closed by then, so the text is on file.
    chmod(P.c_str(), bExecutable ? 0755 : 0644);
    return P.string();
  }
};

struct FScopedPath {
  FString Old;
  explicit FScopedPath(const FString& Value) {
    if (const char* P = std::getenv("PATH")) Old = P;
    setenv("PATH", Value.c_str(), 1);
  }
  ~FScopedPath() { setenv("PATH", Old.c_str(), 1); }
};
}  // namespace

TEST(Process, ArgumentsReachTheChildIntactWithoutAShell) {
  // printf repeats its format for every remaining argument, so each one comes back followed by a
  // bar. The empty argument shows up as two bars in a row.
  const std::vector<FString> Args = {"%s|", "with space", "quo\"te's", "$HOME;rm -rf x", "", "*", "a\\b"};
  const FProcResult R = FPlatformProcess::Run("/usr/bin/printf", Args);
  ASSERT_TRUE(R.Succeeded()) << R.StdErr;
  EXPECT_EQ(R.StdOut, "with space|quo\"te's|$HOME;rm -rf x||*|a\\b|");
}

TEST(Process, StdinIsDevNullAndExitCodesComeBack) {
  // With no arguments cat reads its input until the end, so it would wait forever if stdin were
  // left open.
  const FProcResult Cat = FPlatformProcess::Run("/bin/cat", {});
  EXPECT_TRUE(Cat.Succeeded());
  EXPECT_EQ(Cat.StdOut, "");

  const FProcResult Fail = FPlatformProcess::Run(Sh, {"-c", "echo oops >&2; exit 7"});
  EXPECT_TRUE(Fail.bStarted);
  EXPECT_EQ(Fail.ExitCode, 7);
  EXPECT_EQ(Fail.StdErr, "oops\n");
  EXPECT_FALSE(Fail.Succeeded());

  // The shell kills itself, and a death by signal is reported the way shells do it, as 128 plus
  // the signal number.
  const FProcResult Signalled = FPlatformProcess::Run(Sh, {"-c", "kill -9 $$"});
  EXPECT_EQ(Signalled.ExitCode, 128 + 9);

  const FProcResult Missing = FPlatformProcess::Run("/nonexistent/tool", {"x"});
  EXPECT_FALSE(Missing.bStarted);
  EXPECT_EQ(Missing.ExitCode, -1);
  EXPECT_FALSE(Missing.StartError.empty());

  // Starting at 5 proves that the failed start really writes -1.
  int32 Code = 5;
  FString Out;
  FString Err;
  EXPECT_FALSE(FPlatformProcess::ExecProcess("/nonexistent/tool", {}, &Code, &Out, &Err));
  EXPECT_EQ(Code, -1);
  // ExecProcess returns true although the exit code is 2: it tells whether the child ran, unlike
  // Succeeded.
  EXPECT_TRUE(FPlatformProcess::ExecProcess(Sh, {"-c", "printf a; printf b >&2; exit 2"}, &Code, &Out, &Err));
  EXPECT_EQ(Code, 2);
  EXPECT_EQ(Out, "a");
  EXPECT_EQ(Err, "b");
}

TEST(Process, BothPipesDrainConcurrentlyAndCapsKeepTheTail) {
  // Far more than a pipe buffer on each stream, interleaved: a child blocked on one pipe would hang here.
  const char* Script =
      "i=0; while [ $i -lt 8000 ]; do echo out-line-$i; echo err-line-$i >&2; i=$((i+1)); done; echo last >&2";
  // The 8000 lines come to 110890 bytes on stdout, and the final word adds 5 more on stderr.
  const FProcResult Full = FPlatformProcess::Run(Sh, {"-c", Script});
  ASSERT_TRUE(Full.Succeeded());
  EXPECT_GT(Full.StdOut.size(), 100000u);
  EXPECT_GT(Full.StdErr.size(), 100000u);
  EXPECT_FALSE(Full.bStdErrTruncated);

  FProcRunOptions Capped;
  Capped.MaxOutputBytes = 100;
  const FProcResult Tail = FPlatformProcess::Run(Sh, {"-c", Script}, Capped);
  EXPECT_EQ(Tail.StdErr.size(), 100u);
  EXPECT_TRUE(Tail.bStdErrTruncated);
  // The script prints the same bytes each time, so the capped run must equal the last 100 bytes of
  // the full one.
  EXPECT_EQ(Tail.StdErr, Full.StdErr.substr(Full.StdErr.size() - 100));
}

TEST(Process, TimeoutAndCancelKillTheChildAndItsGroup) {
  FProcRunOptions Timed;
  Timed.TimeoutSeconds = 0.2;
  const auto Start = std::chrono::steady_clock::now();
  // The background sleep keeps the pipes open; killing the group ends it too.
  const FProcResult T = FPlatformProcess::Run(Sh, {"-c", "sleep 20 & sleep 20"}, Timed);
  // The bound lies far above the 0.2 second limit to allow for a slow machine, yet well below the
  // 20 second sleeps.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 5.0);
  EXPECT_TRUE(T.bTimedOut);
  EXPECT_FALSE(T.Succeeded());

  std::atomic<bool> Cancel{false};
  FProcRunOptions Cancellable;
  // Run is given a pointer, so the flag must outlive the call. It is atomic because another thread
  // sets it.
  Cancellable.CancelFlag = &Cancel;
  std::thread Canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Cancel = true;
  });
  const FProcResult C = FPlatformProcess::Run(Sh, {"-c", "sleep 20"}, Cancellable);
  // A thread that is destroyed while still joinable ends the program.
  Canceller.join();
  EXPECT_TRUE(C.bCancelled);
  EXPECT_FALSE(C.bTimedOut);
  EXPECT_FALSE(C.Succeeded());
}

TEST(Process, ChildThatLeavesABackgroundHolderOfThePipesStillReturns) {
  const auto Start = std::chrono::steady_clock::now();
  // The shell exits at once, but the sleep inherits its stdout and holds it open for 5 seconds.
  // Run therefore has to finish on the child's exit and not wait for the pipe to close, while
  // still collecting what was printed.
  const FProcResult R = FPlatformProcess::Run(Sh, {"-c", "sleep 5 & echo done"});
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 3.0);
  EXPECT_EQ(R.ExitCode, 0);
  EXPECT_EQ(R.StdOut, "done\n");
}

TEST(Process, WorkingDirectoryIsTheChildsOwn) {
  FTempDir Dir;
  FProcRunOptions Options;
  Options.WorkingDirectory = Dir.Path.string();
  const FProcResult R = FPlatformProcess::Run("/bin/pwd", {}, Options);
  // The temp folder may be reached through a symbolic link, so the expected path is resolved
  // first.
  EXPECT_EQ(R.StdOut, std::filesystem::canonical(Dir.Path).string() + "\n");
}

TEST(Process, FindExecutableUsesOnlyAbsolutePathEntriesWithRunnableFiles) {
  FTempDir Dir;
  Dir.File("d2tool", "#!/bin/sh\n", true);
  Dir.File("d2plain", "text", false);
  std::filesystem::create_directory(Dir.Path / "d2dir");
  const FString Abs = Dir.Path.string();

  // The empty entry between the two colons traditionally means the current directory, so it is
  // passed over like the relative one.
  FScopedPath Path("relative/bin::" + Abs);
  EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("d2tool"), Abs + "/d2tool");
  EXPECT_EQ(FPlatformProcess::FindExecutable("d2tool"), Abs + "/d2tool");
  EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("d2plain"), "");
  EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("d2dir"), "");
  EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("d2missing"), "");
  EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("../d2tool"), "");
  EXPECT_EQ(FPlatformProcess::FindExecutable(Abs + "/d2tool"), Abs + "/d2tool");
  // An absolute path skips the PATH search but must still name a file that can be executed.
  EXPECT_EQ(FPlatformProcess::FindExecutable(Abs + "/d2plain"), "");
  {
    // A relative PATH entry would make the answer depend on the working directory.
    FScopedPath Relative(".");
    const FString Cwd = std::filesystem::current_path().string();
    // The working directory now holds d2tool itself, so a lookup that honoured the dot would find
    // it.
    chdir(Abs.c_str());
    EXPECT_EQ(FPlatformProcess::FindExecutableOnPath("d2tool"), "");
    chdir(Cwd.c_str());
  }
}
