// Runs the real dunivo2 executable as a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dunivo2LaunchSupport.h"

namespace {
namespace fs = std::filesystem;
using namespace Dunivo2Launch;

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

TEST_F(FDunivo2LaunchTest, ConsoleOpenSaysWhetherTheLevelLoads) {
  struct FCase {
    const char* Level;
    const char* Said;
    const char* NotSaid;
  };
  const FCase Cases[] = {
      {"/Game/LevelMap/LV_Menu", "open /Game/LevelMap/LV_Menu: done", "did not load"},
      {"/Game/LevelMap/LV_KhongCo",
       "open /Game/LevelMap/LV_KhongCo: no level /Game/LevelMap/LV_KhongCo, it did not load; opening "
       "/Game/LevelMap/LV_Menu instead",
       "LV_KhongCo: done"},
  };
  for (const FCase& C : Cases) {
    const FRunResult R =
        RunDunivo2({"--headless", SavedDirArg(), std::string("-ExecCmds=open ") + C.Level + ", quit"});
    EXPECT_EQ(R.ExitCode, 0) << R.Output;
    EXPECT_NE(R.Output.find(C.Said), std::string::npos) << R.Output;
    EXPECT_EQ(R.Output.find(C.NotSaid), std::string::npos) << R.Output;
    EXPECT_NE(R.Output.find("quit: exiting"), std::string::npos) << R.Output;  // the menu came up
  }
}

TEST_F(FDunivo2LaunchTest, BadViewportSizeEndsWithAnError) {
  const FRunResult R = RunDunivo2({"--headless", SavedDirArg(), "--size", "wide", "-ExecCmds=quit"});
  // The quit command would end with code 0, so a 2 shows that the bad size stopped the program
  // first.
  EXPECT_EQ(R.ExitCode, 2);
  EXPECT_NE(R.Output.find("--size expects"), std::string::npos) << R.Output;
}
}  // namespace
