// Project files with hostile names, opened by the real executable: from the command line
// (one argv element) and by double-click (the registered desktop entry run by GIO, as a
// file manager does). Each opens as one exact path and nothing in its name runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "Dunivo2/shell/Dunivo2RecentProjects.h"
#include "Dunivo2LaunchSupport.h"
#include "engine/os/Process.h"
#include "tests/support/ScopedEnv.h"

namespace {
namespace fs = std::filesystem;
using namespace Dunivo2Launch;

const std::vector<std::string>& HostileNames() {
  static const std::vector<std::string> Names{
      "a\"\" -ExecCmds=\"screenshot pwn.png, quit\" b.dunivo2",
      "it\"s.dunivo2",
      "new\nline -saveddir=elsewhere.dunivo2",
      "-ExecCmds=screenshot pwn.png, quit.dunivo2",
      "50% %f %u %%.dunivo2",
      "a; touch pwned; b.dunivo2",
      "$(touch pwned).dunivo2",
      "`touch pwned`.dunivo2",
  };
  return Names;
}

std::string ReadText(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

struct FHostileNameLaunchTest : testing::Test {
  fs::path Root, Projects;
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Dunivo2Binary())) << "build the dunivo2 target first: " << Dunivo2Binary();
    std::string Template = (fs::temp_directory_path() / "dunivo2-hostile-XXXXXX").string();
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    Root = Template;
    Projects = Root / "projects";
    fs::create_directories(Projects);
    FDunivo2ProjectSaveData Data;
    Data.BaseLevelPackagePath = "/Game/LevelMap/LV_TestBox.LV_TestBox";
    for (const std::string& Name : HostileNames()) {
      FString Status;
      ASSERT_TRUE(Dunivo2ProjectFile::WriteProjectFile(Data, {}, (Projects / Name).string(), Status)) << Status;
    }
  }
  void TearDown() override { fs::remove_all(Root); }

  // The newest entry of the recent list in SavedDir ("" when there is none).
  static std::string NewestRecent(const fs::path& SavedDir) {
    if (!fs::exists(SavedDir / Dunivo2RecentProjects::ListFileName)) return {};
    const FScopedEnv Saved("DUNIVO2_SAVED_DIR", SavedDir.string());
    FDunivo2RecentProjectList List;
    Dunivo2RecentProjects::LoadRecentProjects(List);
    return List.Entries.empty() ? std::string() : List.Entries.front().FilePath;
  }
  // Nothing the names hold ran: no screenshot, no shell command, no other saved folder.
  void ExpectNothingRan(const fs::path& Cwd) const {
    for (const fs::path& Dir : {Cwd, Projects, Root})
      for (const char* Trace : {"pwn.png", "pwned", "elsewhere.dunivo2"})
        EXPECT_FALSE(fs::exists(Dir / Trace)) << (Dir / Trace);
  }
};

TEST_F(FHostileNameLaunchTest, CommandLineArgumentOpensThatExactFile) {
  const fs::path Saved = Root / "saved";
  for (const std::string& Name : HostileNames()) {
    FRunOptions Options;
    Options.TimeoutSeconds = 60;
    Options.WorkingDirectory = Projects.string();  // the name as typed, relative
    const FRunResult R = RunProgram(Dunivo2Binary().string(),
                                    {"--headless", "-saveddir=" + Saved.string(), Name,
                                     "-ExecCmds=Dunivo2.ApplyTiming 0, Dunivo2.ApplyTiming 0, Dunivo2.ApplyTiming 0, "
                                     "Dunivo2.ApplyTiming 0, quit"},
                                    Options);
    EXPECT_EQ(R.ExitCode, 0) << Name << "\n" << R.Output;
    EXPECT_EQ(NewestRecent(Saved), (Projects / Name).string()) << Name << "\n" << R.Output;
    EXPECT_EQ(R.Output.find("screenshot"), std::string::npos) << Name << "\n" << R.Output;
    ExpectNothingRan(Projects);
  }
}

// The processes that carry Mark in their environment (the double-clicked instances).
std::vector<pid_t> MarkedProcesses(const std::string& Mark) {
  std::vector<pid_t> Found;
  for (const auto& Entry : fs::directory_iterator("/proc")) {
    const std::string Name = Entry.path().filename().string();
    if (Name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string Env = ReadText(Entry.path() / "environ");
    if (Env.find(std::string("\0", 1) + Mark + '\0') == std::string::npos && Env.rfind(Mark + '\0', 0) != 0)
      continue;
    const std::string Stat = ReadText(Entry.path() / "stat");
    const size_t Close = Stat.rfind(')');
    if (Close != std::string::npos && Close + 2 < Stat.size() && Stat[Close + 2] == 'Z') continue;
    Found.push_back(static_cast<pid_t>(std::stoi(Name)));
  }
  return Found;
}

TEST_F(FHostileNameLaunchTest, DoubleClickThroughTheDesktopEntryOpensThatExactFile) {
  const FString Gio = FPlatformProcess::FindExecutableOnPath("gio");
  if (Gio.empty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  FRunOptions Desktop;
  Desktop.TimeoutSeconds = 60;
  Desktop.SetEnv = {"XDG_DATA_HOME=" + (Root / "data").string(), "XDG_CONFIG_HOME=" + (Root / "config").string(),
                    "DUNIVO2_HEADLESS=1"};
  Desktop.UnsetEnv = {"DUNIVO2_SAVED_DIR"};
  // An ordinary start registers the file type in these (redirected) XDG folders.
  const FRunResult Registered = RunProgram(Dunivo2Binary().string(), {"-ExecCmds=quit"}, Desktop);
  ASSERT_EQ(Registered.ExitCode, 0) << Registered.Output;
  const std::string Entry = ReadText(Root / "data/applications/Dunivo2.Project.desktop");
  ASSERT_NE(Entry.find("Exec=\"" + Dunivo2Binary().string() + "\" %f\n"), std::string::npos) << Entry;
  ASSERT_NE(ReadText(Root / "config/mimeapps.list").find("application/x-dunivo2=Dunivo2.Project.desktop;"),
            std::string::npos);

  const fs::path Saved = Root / "data/Dunivo2/Saved";
  const std::string Mark = "D2_DOUBLE_CLICK_MARK=" + Root.string();
  Desktop.SetEnv.push_back(Mark);
  Desktop.WorkingDirectory = Projects.string();
  Desktop.OutputFile = (Root / "gio.log").string();
  for (const std::string& Name : HostileNames()) {
    const std::string Path = (Projects / Name).string();
    const FRunResult Opened = RunProgram(Gio, {"open", Path}, Desktop);
    EXPECT_EQ(Opened.ExitCode, 0) << Name << "\n" << ReadText(Desktop.OutputFile);
    // The opened instance keeps running like a real window would; wait for it to take the file.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (NewestRecent(Saved) != Path && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(NewestRecent(Saved), Path) << Name;
    const std::vector<pid_t> Launched = MarkedProcesses(Mark);
    EXPECT_EQ(Launched.size(), 1u) << Name;
    for (pid_t Pid : Launched) kill(Pid, SIGKILL);
    for (int I = 0; I < 500 && !MarkedProcesses(Mark).empty(); ++I)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ExpectNothingRan(Projects);
  }
}
}  // namespace
