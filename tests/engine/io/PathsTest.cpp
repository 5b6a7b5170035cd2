#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "tests/support/ScopedEnv.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/settings/CommandLine.h"

TEST(Paths, TextHelpers) {
  // Parts are joined by exactly one slash, and an empty part adds none.
  EXPECT_EQ(FPaths::Combine("/a/", "/b", "c.txt"), "/a/b/c.txt");
  EXPECT_EQ(FPaths::Combine("a", ""), "a");
  EXPECT_EQ(FPaths::GetCleanFilename("/x/y/c.tar.gz"), "c.tar.gz");
  // The split is at the last dot: c.tar.gz gives the base name c.tar and the extension gz.
  EXPECT_EQ(FPaths::GetBaseFilename("/x/y/c.tar.gz"), "c.tar");
  EXPECT_EQ(FPaths::GetBaseFilename("C:\\A\\x.dunivo2"), "x");
  EXPECT_EQ(FPaths::GetExtension("/x/y/c.tar.gz"), "gz");
  // A dot in a folder name does not start an extension.
  EXPECT_EQ(FPaths::GetExtension("/x.d/y", true), "");
  EXPECT_EQ(FPaths::GetPath("/x/y/c"), "/x/y");
  EXPECT_EQ(FPaths::GetPath("c"), "");
  EXPECT_EQ(FPaths::ConvertRelativePathToFull("/a/./b/../c/"), "/a/c/");
  // A ".." above the root stays at the root.
  EXPECT_EQ(FPaths::ConvertRelativePathToFull("/../.."), "/");
  EXPECT_FALSE(FPaths::IsRelative(FPaths::ConvertRelativePathToFull("rel/x")));
  EXPECT_EQ(FPaths::NormalizeDirectoryName("a\\\\b//"), "a/b");
  // The literal is split after \x01 because the hex escape would otherwise take the d as another
  // digit.
  EXPECT_EQ(FPaths::MakeValidFileName("a/b:c*?\"<>|\x01" "d.png"), "abcd.png");
  EXPECT_EQ(FPaths::MakeValidFileName("a/b", '_'), "a_b");
  EXPECT_TRUE(FPaths::IsValidFileName("Dunivo2CameraSettings"));
  for (const char* Bad : {"", ".", "..", "a/b", "a\\b", "x?"}) EXPECT_FALSE(FPaths::IsValidFileName(Bad)) << Bad;
}

TEST(CommandLine, ArgumentsStayAsReceived) {
  const std::vector<FString> Args{"/tmp/my room.dunivo2", "-saveddir=/tmp/a b", "DUNIVO2UPDATEFEED=https://x/y",
                                  "--Headless", "-n=12"};
  FString Value;
  EXPECT_TRUE(FParse::Value(Args, "saveddir=", Value));
  EXPECT_EQ(Value, "/tmp/a b");
  EXPECT_TRUE(FParse::Value(Args, "Dunivo2UpdateFeed=", Value));
  EXPECT_EQ(Value, "https://x/y");
  EXPECT_FALSE(FParse::Value(Args, "feed=", Value));  // only at an argument's start
  int32 N = 0;
  EXPECT_TRUE(FParse::Value(Args, "n=", N));
  EXPECT_EQ(N, 12);
  EXPECT_TRUE(FParse::Param(Args, "headless"));
  EXPECT_FALSE(FParse::Param(Args, "head"));

  // Quotes, blanks and newlines inside one element never make another switch.
  const char* Argv[] = {"exe", "a\" -ExecCmds=\"quit\" b", "it\"s", "-x=1", "line\n-saveddir=/evil"};
  FCommandLine::SetFromArgs(5, Argv);
  EXPECT_EQ(FCommandLine::GetArgs(),
            (std::vector<FString>{"a\" -ExecCmds=\"quit\" b", "it\"s", "-x=1", "line\n-saveddir=/evil"}));
  EXPECT_TRUE(FCommandLine::HasParam("x=1"));
  EXPECT_FALSE(FParse::Value(FCommandLine::GetArgs(), "ExecCmds=", Value));
  EXPECT_FALSE(FParse::Value(FCommandLine::GetArgs(), "saveddir=", Value));

  // A project file is a path even when its name looks like a switch.
  EXPECT_FALSE(FParse::Value({"-saveddir=x.dunivo2"}, "saveddir=", Value));
  EXPECT_FALSE(FParse::Param({"--headless.DUNIVO2"}, "headless.dunivo2"));
  FCommandLine::SetArgs({});
}

using Directories = FIoTempDirTest;

TEST_F(Directories, SavedDirOverridesAndFileOps) {
  EXPECT_EQ(FPaths::ProjectSavedDir(), Dir + "/");
  EXPECT_EQ(FPaths::ProjectConfigDir(), Dir + "/Config/");
  FCommandLine::SetArgs({"-saveddir=" + Dir + "/cmd"});
  EXPECT_EQ(FPaths::ProjectSavedDir(), Dir + "/cmd/");
  FCommandLine::SetArgs({});
  unsetenv("DUNIVO2_SAVED_DIR");
  {
    const FScopedEnv Data("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(FPaths::ProjectSavedDir(), "/xdg/Dunivo2/Saved/");
  }
  EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectContentDir()));

  IFileManager& Fm = IFileManager::Get();
  ASSERT_TRUE(Fm.MakeDirectory(Path("t/u/v"), true));
  ASSERT_TRUE(FFileHelper::SaveStringToFile("12345", Path("t/u/a.PNG")));
  ASSERT_TRUE(Fm.Copy(Path("t/b.png"), Path("t/u/a.PNG")));
  EXPECT_EQ(Fm.FileSize(Path("t/b.png")), 5);
  EXPECT_EQ(Fm.FileSize(Path("t/none")), -1);
  std::vector<FString> Names;
  Fm.FindFiles(Names, Path("t/u"), "png");
  EXPECT_EQ(Names, std::vector<FString>{"a.PNG"});
  Fm.FindDirectories(Names, Path("t/u"));
  EXPECT_EQ(Names, std::vector<FString>{"v"});
  EXPECT_TRUE(Fm.Delete(Path("t/b.png")));
  EXPECT_FALSE(Fm.Delete(Path("t/b.png")));
  EXPECT_FALSE(Fm.DeleteDirectory(Path("t/none"), true));
  EXPECT_TRUE(Fm.DeleteDirectory(Path("t"), true, true));
  EXPECT_FALSE(Fm.DirectoryExists(Path("t")));
}
