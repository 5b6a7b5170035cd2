/*
 * Checks path text handling, command-line parsing and file operations, which meet in the choice of
 * the saved-data folder. The first two tests work on strings, and the last one touches files
 * inside the fixture's temporary folder. The command line and the environment belong to the whole
 * process, so a test that sets the command line empties it again before it ends.
 */
#include <gtest/gtest.h>

#include "IoTestUtil.h"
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

TEST(CommandLine, TokensValuesAndParams) {
  const FString Line = R"(/tmp/my room.dunivo2 -saveddir="/tmp/a b" DUNIVO2UPDATEFEED=https://x/y --Headless -n=12)";
  // The unquoted space splits the first path into two tokens, while the quotes keep "/tmp/a b" in
  // one, which makes six.
  EXPECT_EQ(FParse::Tokens(Line).size(), 6u);
  FString Value;
  EXPECT_TRUE(FParse::Value(Line, "saveddir=", Value));
  EXPECT_EQ(Value, "/tmp/a b");
  EXPECT_TRUE(FParse::Value(Line, "Dunivo2UpdateFeed=", Value));
  EXPECT_EQ(Value, "https://x/y");
  EXPECT_FALSE(FParse::Value(Line, "feed=", Value));  // only at a token start
  int32 N = 0;
  EXPECT_TRUE(FParse::Value(Line, "n=", N));
  EXPECT_EQ(N, 12);
  EXPECT_TRUE(FParse::Param(Line, "headless"));
  // A param has to match the whole token, not just its beginning.
  EXPECT_FALSE(FParse::Param(Line, "head"));
  const char* Argv[] = {"exe", "a b", "-x=1"};
  FCommandLine::SetFromArgs(3, Argv);
  // The program name is dropped, and an argument containing a space still comes back as one token.
  EXPECT_EQ(FParse::Tokens(FCommandLine::Get()), (std::vector<FString>{"a b", "-x=1"}));
  EXPECT_TRUE(FCommandLine::HasParam("x=1"));
  FCommandLine::Set("");
}

using Directories = FIoTempDirTest;

TEST_F(Directories, SavedDirOverridesAndFileOps) {
  EXPECT_EQ(FPaths::ProjectSavedDir(), Dir + "/");
  EXPECT_EQ(FPaths::ProjectConfigDir(), Dir + "/Config/");
  // The environment variable is still set here, so this shows that the command line wins.
  FCommandLine::Set("-saveddir=" + Dir + "/cmd");
  EXPECT_EQ(FPaths::ProjectSavedDir(), Dir + "/cmd/");
  FCommandLine::Set("");
  // The override has to go before the XDG folder can take effect.
  unsetenv("DUNIVO2_SAVED_DIR");
  setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(FPaths::ProjectSavedDir(), "/xdg/Dunivo2/Saved/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectContentDir()));

  IFileManager& Fm = IFileManager::Get();
  ASSERT_TRUE(Fm.MakeDirectory(Path("t/u/v"), true));
  ASSERT_TRUE(FFileHelper::SaveStringToFile("12345", Path("t/u/a.PNG")));
  // The destination comes first and the source second.
  ASSERT_TRUE(Fm.Copy(Path("t/b.png"), Path("t/u/a.PNG")));
  EXPECT_EQ(Fm.FileSize(Path("t/b.png")), 5);
  EXPECT_EQ(Fm.FileSize(Path("t/none")), -1);
  std::vector<FString> Names;
  Fm.FindFiles(Names, Path("t/u"), "png");
  EXPECT_EQ(Names, std::vector<FString>{"a.PNG"});
  // Names still holds a.PNG from the search above, so the result also shows that the list is
  // replaced, not extended.
  Fm.FindDirectories(Names, Path("t/u"));
  EXPECT_EQ(Names, std::vector<FString>{"v"});
  EXPECT_TRUE(Fm.Delete(Path("t/b.png")));
  // A second delete reports failure because the file is already gone.
  EXPECT_FALSE(Fm.Delete(Path("t/b.png")));
  EXPECT_FALSE(Fm.DeleteDirectory(Path("t/none"), true));
  EXPECT_TRUE(Fm.DeleteDirectory(Path("t"), true, true));
  EXPECT_FALSE(Fm.DirectoryExists(Path("t")));
}
