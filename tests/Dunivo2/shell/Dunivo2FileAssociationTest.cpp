#include <filesystem>
#include <optional>

#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/settings/CommandLine.h"
#include "tests/support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {
struct FFileAssociationTest : FDunivo2ShellTest {
  fs::path Root;
  std::optional<FScopedEnv> DataHome, ConfigHome;
  void SetUp() override {
    FDunivo2ShellTest::SetUp();
    Root = fs::path(SavedDir) / "tree";
    fs::create_directories(Root);
  }
  void TearDown() override {
    FCommandLine::SetArgs({});
    DataHome.reset();
    ConfigHome.reset();
    FDunivo2ShellTest::TearDown();
  }
  static void Touch(const fs::path& Path) {
    fs::create_directories(Path.parent_path());
    ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Path.string()));
  }
};

TEST_F(FFileAssociationTest, InstalledExecutableIsFoundUpToFiveFoldersAbove) {
  // The Update file marks app as an installation root; current/dunivo2 is the executable that
  // should be preferred there.
  Touch(Root / "app/Update");
  Touch(Root / "app/current/dunivo2");
  const struct {
    fs::path Running;
    fs::path Expected;
  } Cases[] = {
      {Root / "app/x/dunivo2", Root / "app/current/dunivo2"},
      {Root / "app/1/2/3/4/5/dunivo2", Root / "app/current/dunivo2"},
      {Root / "app/1/2/3/4/5/6/dunivo2", Root / "app/1/2/3/4/5/6/dunivo2"},  // six above: not searched
      {Root / "other/dunivo2", Root / "other/dunivo2"},                      // no installation
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(UDunivo2ProjectSaveSubsystem::ResolveAssociatedExecutable(C.Running.string()), C.Expected.string())
        << C.Running;
  }
  // An installation root without the installed executable keeps the running one.
  fs::remove(Root / "app/current/dunivo2");
  EXPECT_EQ(UDunivo2ProjectSaveSubsystem::ResolveAssociatedExecutable((Root / "app/x/dunivo2").string()),
            (Root / "app/x/dunivo2").string());
}

TEST_F(FFileAssociationTest, RegistrationWritesTheXdgFilesForTheRunningExecutable) {
  DataHome.emplace("XDG_DATA_HOME", (Root / "data").string());
  ConfigHome.emplace("XDG_CONFIG_HOME", (Root / "config").string());
  Touch(Root / "config/mimeapps.list");
  ASSERT_TRUE(FFileHelper::SaveStringToFile("[Default Applications]\nimage/png=gimp.desktop;\n",
                                            (Root / "config/mimeapps.list").string()));
  // A start with redirected saved data leaves the desktop alone.
  Start("LV_Menu");
  EXPECT_FALSE(fs::exists(Root / "data/applications/Dunivo2.Project.desktop"));

  UDunivo2ProjectSaveSubsystem::RegisterFileAssociation();
  FString Entry, List;
  ASSERT_TRUE(FFileHelper::LoadFileToString(Entry, (Root / "data/applications/Dunivo2.Project.desktop").string()));
  const FString Exe = fs::read_symlink("/proc/self/exe").string();
  EXPECT_NE(Entry.find("Exec=\"" + Exe + "\" %f\n"), FString::npos) << Entry;
  EXPECT_NE(Entry.find("MimeType=application/x-dunivo2;\n"), FString::npos);
  EXPECT_NE(Entry.find("Comment=Thiet ke Dunivo2\n"), FString::npos);
  EXPECT_TRUE(fs::exists(Root / "data/mime/packages/Dunivo2.Project.xml"));
  ASSERT_TRUE(FFileHelper::LoadFileToString(List, (Root / "config/mimeapps.list").string()));
  EXPECT_NE(List.find("image/png=gimp.desktop;\n"), FString::npos);
  EXPECT_NE(List.find("application/x-dunivo2=Dunivo2.Project.desktop;\n"), FString::npos);
}

TEST_F(FFileAssociationTest, StartupPathIsTheFirstExistingProjectTokenMadeAbsolute) {
  Touch(Root / "Nha Mau.dunivo2");
  Touch(Root / "B.DUNIVO2");
  const FString Spaced = (Root / "Nha Mau.dunivo2").string();
  const FString Upper = (Root / "B.DUNIVO2").string();
  const FString Missing = (Root / "missing.dunivo2").string();
  const struct {
    std::vector<FString> Args;
    FString Expected;
  } Cases[] = {
      {{"-log", Spaced}, Spaced},
      {{Missing, Upper, Spaced}, Upper},
      {{"-log", Missing}, ""},
      {{"Dunivo2UpdateFeed=https://x/y.dunivo2"}, ""},
      {{}, ""},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(UDunivo2ProjectSaveSubsystem::FindStartupProjectPath(C.Args), C.Expected) << C.Expected;
  }
  const fs::path Cwd = fs::current_path();
  fs::current_path(Root);
  EXPECT_EQ(UDunivo2ProjectSaveSubsystem::FindStartupProjectPath({"B.DUNIVO2"}), Upper);
  fs::current_path(Cwd);
}

TEST_F(FFileAssociationTest, ProjectNamedOnTheCommandLineOpensFromTheStartMenuOnce) {
  FDunivo2ProjectSaveData Data;
  Data.BaseLevelPackagePath = "/Game/LevelMap/LV_TestBox.LV_TestBox";
  FString Status;
  const FString Path = (Root / "Mo Dau.dunivo2").string();
  ASSERT_TRUE(Dunivo2ProjectFile::WriteProjectFile(Data, {}, Path, Status));
  FCommandLine::SetArgs({Path});
  Start("LV_Menu");
  Frames(3);
  EXPECT_EQ(World()->GetMapName(), "LV_TestBox");
  auto* Files = FindProjectSaveSubsystem(PC());
  ASSERT_NE(Files, nullptr);
  EXPECT_EQ(Files->GetActiveFilePath(), Path);
  EXPECT_TRUE(Files->TakeStartupProjectPath().empty());  // handed out once
}
}  // namespace
