// Runs the real dunivo2 executable as a child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

// DUNIVO2_BINARY overrides the path. Otherwise it is derived from the test's own location, so the
// result does not depend on the working directory.
fs::path Dunivo2Binary() {
  if (const char* Override = std::getenv("DUNIVO2_BINARY")) return Override;
  // <build>/tests/test_dunivo2_shell -> <build>/Dunivo2/dunivo2
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Dunivo2" / "dunivo2";
}

struct FRunResult {
  int ExitCode = -1;  // -1: did not exit by itself
  std::string Output;  // stdout and stderr
};

// Starts the program, gathers its output through a pipe until the pipe closes or the time is up,
// then waits for the process. A failed start and a timeout both leave ExitCode at -1, so a test
// that expects a real code fails in either case.
FRunResult RunDunivo2(const std::vector<std::string>& Args, int TimeoutSeconds = 120) {
  FRunResult Result;
  const std::string Binary = Dunivo2Binary().string();
  std::vector<char*> Argv;
  // The array only borrows the strings; Binary and Args outlive the spawn call. By convention the
  // first entry is the program itself, and a null pointer has to end the list.
  Argv.push_back(const_cast<char*>(Binary.c_str()));
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);

  int Pipe[2];
  // Close-on-exec keeps the original pipe ends out of the child. The copies made by dup2 below
  // lose that flag, so the child's stdout and stderr stay open.
  if (pipe2(Pipe, O_CLOEXEC) != 0) return Result;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 2);
  pid_t Pid = -1;
  const int SpawnError = posix_spawn(&Pid, Binary.c_str(), &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  // The parent has to give up its write end, or read would never report the end of the output.
  close(Pipe[1]);
  if (SpawnError != 0) {
    close(Pipe[0]);
    return Result;
  }
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
  char Buffer[4096];
  for (;;) {
    pollfd Fd{Pipe[0], POLLIN, 0};
    // Waits at most 200 ms at a time, so the deadline is also checked while the child is silent.
    const int Ready = poll(&Fd, 1, 200);
    if (Ready > 0) {
      const ssize_t N = read(Pipe[0], Buffer, sizeof(Buffer));
      if (N <= 0) break;  // every writer has closed: the child is done
      Result.Output.append(Buffer, static_cast<size_t>(N));
    }
    if (std::chrono::steady_clock::now() > Deadline) {
      kill(Pid, SIGKILL);
      break;
    }
  }
  close(Pipe[0]);
  int Status = 0;
  // Reaps the child in either case, so a killed process does not stay behind as a zombie.
  waitpid(Pid, &Status, 0);
  // A killed child has not exited by itself and keeps the -1.
  if (WIFEXITED(Status) && std::chrono::steady_clock::now() <= Deadline) Result.ExitCode = WEXITSTATUS(Status);
  return Result;
}

// Gives each test a saved-data folder of its own, which reaches the child only if the test passes
// SavedDirArg.
struct FDunivo2LaunchTest : testing::Test {
  std::string SavedDir;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Dunivo2Binary())) << "build the dunivo2 target first: " << Dunivo2Binary();
    char Template[] = "/tmp/dunivo2-launch-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    SavedDir = Template;
  }
  void TearDown() override { fs::remove_all(SavedDir); }
  std::string SavedDirArg() const { return "-saveddir=" + SavedDir; }
};

// The switch wins wherever it stands: inside a longer argument, as in the fifth case, or after
// other options, as in the last. Empty output shows that the process ended before the normal
// startup message.
TEST_F(FDunivo2LaunchTest, InstallerSwitchesEndTheProcessAtOnceWithCodeZero) {
  const std::vector<std::vector<std::string>> Cases = {
      {"--veloapp-install"},
      {"--veloapp-updated"},
      {"--veloapp-obsolete"},
      {"--veloapp-uninstall"},
      {"--headless", "abc--veloapp-updated=1.2.3xyz", "-ExecCmds=NoSuchCommand"},
      {"--headless", "-ExecCmds=quit", "--veloapp-install"},
  };
  for (const auto& Args : Cases) {
    const FRunResult R = RunDunivo2(Args, 30);
    EXPECT_EQ(R.ExitCode, 0) << Args.back();
    EXPECT_EQ(R.Output, "") << Args.back();  // nothing started, nothing logged
  }
}

// The switch is matched with its case. The program starts normally here and ends only through the
// quit command, as the two log lines prove.
TEST_F(FDunivo2LaunchTest, UpperCaseSwitchDoesNotEndTheProcess) {
  const FRunResult R = RunDunivo2({"--headless", "--VELOAPP-UPDATED", SavedDirArg(), "-ExecCmds=quit"});
  EXPECT_EQ(R.ExitCode, 0);
  EXPECT_NE(R.Output.find("Dunivo2 starting (headless"), std::string::npos) << R.Output;
  EXPECT_NE(R.Output.find("Exiting with code 0"), std::string::npos) << R.Output;
}

TEST_F(FDunivo2LaunchTest, HeadlessRunExecutesTheCommandsOnePerFrameAndQuits) {
  const FRunResult R = RunDunivo2({"--headless", SavedDirArg(),
                            "-ExecCmds=Dunivo2.ApplyTiming 1, Dunivo2.ApplyTiming, NoSuchCommand 1, quit"});
  EXPECT_EQ(R.ExitCode, 0) << R.Output;
  // The position of each message in the output stands for its time, so comparing offsets checks
  // the order. The unknown command must be reported without stopping the ones after it.
  const size_t Set = R.Output.find("Dunivo2.ApplyTiming = \"1\"");
  const size_t Unknown = R.Output.find("Command not recognized: NoSuchCommand 1");
  const size_t Quit = R.Output.find("quit: exiting");
  ASSERT_NE(Set, std::string::npos) << R.Output;
  ASSERT_NE(Unknown, std::string::npos) << R.Output;
  ASSERT_NE(Quit, std::string::npos) << R.Output;
  EXPECT_LT(Set, Unknown);
  EXPECT_LT(Unknown, Quit);
}

TEST_F(FDunivo2LaunchTest, BadViewportSizeEndsWithAnError) {
  const FRunResult R = RunDunivo2({"--headless", SavedDirArg(), "--size", "wide", "-ExecCmds=quit"});
  // The quit command would end with code 0, so a 2 shows that the bad size stopped the program
  // first.
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Output.find("--size expects"), std::string::npos) << R.Output;
}
}  // namespace
