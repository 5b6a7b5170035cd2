// The application opens its window on a virtual X display, takes a screenshot
// through the console and quits. Runs only where xvfb-run exists.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {
// Tries the PATH entries in order and returns the first executable match, or an empty path if
// there is none. Empty and relative entries are skipped, so a result is always absolute.
std::filesystem::path FindOnPath(const char* Name) {
  const char* Path = std::getenv("PATH");
  std::string Entries = Path ? Path : "";
  size_t Start = 0;
  // With "/a:/b" the entries end at 2 and 5, and Start moves 0, 3, 6, which ends the loop. A
  // search that finds no further colon is clamped to the length, 5.
  while (Start <= Entries.size()) {
    const size_t End = std::min(Entries.find(':', Start), Entries.size());
    const std::filesystem::path Dir = Entries.substr(Start, End - Start);
    if (Dir.is_absolute() && access((Dir / Name).c_str(), X_OK) == 0) return Dir / Name;
    Start = End + 1;
  }
  return {};
}

// The application binary of this build tree: <build>/Dunivo2/dunivo2 beside <build>/tests.
std::filesystem::path ApplicationBinary() {
  std::error_code Error;
  const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
  if (Error) return {};
  return Self.parent_path().parent_path() / "Dunivo2" / "dunivo2";
}

// Returns the child's exit code, or -1 if it could not be started, could not be waited for or was
// ended by a signal.
int RunAndWait(const std::vector<std::string>& Args, const std::vector<std::string>& Environment) {
  // These hold pointers into the caller's strings, which must stay alive until the spawn; both
  // arrays need a closing null.
  std::vector<char*> Argv, Envp;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  for (const std::string& E : Environment) Envp.push_back(const_cast<char*>(E.c_str()));
  Envp.push_back(nullptr);
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t Pid = 0;
  // posix_spawn does not search PATH, so the first argument has to be a full path, as FindOnPath
  // gives.
  const int Spawned = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data());
  posix_spawn_file_actions_destroy(&Actions);
  if (Spawned != 0) return -1;
  int Status = 0;
  if (waitpid(Pid, &Status, 0) != Pid) return -1;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}
}  // namespace

TEST(WindowedRun, OpensTheWindowOnTheMenuTakesAScreenshotAndQuits) {
  const std::filesystem::path Xvfb = FindOnPath("xvfb-run");
  if (Xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::filesystem::path App = ApplicationBinary();
  if (!std::filesystem::exists(App)) GTEST_SKIP() << "the application is not built: " << App;
  const std::filesystem::path Dir =
      std::filesystem::temp_directory_path() / ("d2_windowed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Dir);
  const std::filesystem::path Shot = Dir / "menu.png";

  // The window, not the headless target: the test environment's DUNIVO2_HEADLESS is left out.
  std::vector<std::string> Environment;
  // The equals sign in each prefix limits the match to exactly that name. DISPLAY is dropped too,
  // as xvfb-run supplies its own.
  for (char** E = environ; *E; ++E) {
    const std::string Entry = *E;
    if (Entry.rfind("DUNIVO2_HEADLESS=", 0) != 0 && Entry.rfind("DISPLAY=", 0) != 0) Environment.push_back(Entry);
  }
  // The -a switch picks a free display number and -s passes the screen size to the X server. The
  // command list is a single argument, split at its comma, so the screenshot is requested before
  // quit. xvfb-run hands on the application's exit code.
  const int Code = RunAndWait({Xvfb.string(), "-a", "-s", "-screen 0 1920x1080x24", App.string(),
                               "-saveddir=" + (Dir / "Saved").string(), "-ExecCmds=screenshot " + Shot.string() + ", quit"},
                              Environment);
  EXPECT_EQ(Code, 0);
  ASSERT_TRUE(std::filesystem::exists(Shot));
  std::ifstream File(Shot, std::ios::binary);
  char Magic[8] = {};
  File.read(Magic, 8);
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(std::string(Magic + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(Shot), 10000u);  // a drawn menu, not an empty frame
  // The one-time window set-up ran on the real window and remembered it.
  std::ifstream Settings(Dir / "Saved" / "Config" / "GameUserSettings.ini");
  // The extra parentheses stop the line from being parsed as a function declaration.
  const std::string Text((std::istreambuf_iterator<char>(Settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(Text.find("bDaChuyenCheDoCuaSo=True"), std::string::npos) << Text;
  EXPECT_NE(Text.find("FullscreenMode=2"), std::string::npos) << Text;
  std::filesystem::remove_all(Dir);
}
