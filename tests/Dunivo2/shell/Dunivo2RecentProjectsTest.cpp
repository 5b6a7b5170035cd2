/*
 * Runs the recent-projects list through its real JSON file: tests add, save or corrupt entries on
 * disk and check what is read back. LoadRecentProjects returns the stored entries as they are,
 * while GetRecentProjects also drops those whose file is gone and writes the shorter list back.
 * That difference lets most tests use invented paths, with real files made where existence counts.
 * The fixture's temporary folder serves as the project's saved folder, so each test starts without
 * a list.
 */
#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2RecentProjects.h"
#include "engine/core/Log.h"
#include "engine/io/IoTestUtil.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/paths/Paths.h"

using namespace Dunivo2RecentProjects;

namespace {
class Dunivo2RecentProjectsTest : public FIoTempDirTest {
 protected:
  // A project file that exists.
  FString Project(const FString& Name) {
    // The single byte just makes the file exist. A failed save is reported with EXPECT because the
    // fatal ASSERT macros cannot be used in a function that returns a value.
    const FString P = Path(Name);
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(std::vector<uint8>{1}, P));
    return P;
  }
  // Reads the stored list without the existence check, so made-up paths such as "/p/01.dunivo2"
  // stay in it and their order can be compared.
  std::vector<FString> Paths() {
    FDunivo2RecentProjectList List;
    LoadRecentProjects(List);
    std::vector<FString> Out;
    for (const auto& E : List.Entries) Out.push_back(E.FilePath);
    return Out;
  }
};
}  // namespace

TEST_F(Dunivo2RecentProjectsTest, ListLivesInTheSavedFolder) {
  EXPECT_EQ(GetListFilePath(), FPaths::Combine(FPaths::ProjectSavedDir(), "Dunivo2RecentProjects.json"));
  EXPECT_EQ(FPaths::GetPath(GetListFilePath()), FPaths::NormalizeDirectoryName(Dir));
}

TEST_F(Dunivo2RecentProjectsTest, NewestFirstWithoutDuplicatePaths) {
  // The list grows as x, then b and x, then X and b once the third add replaces the first entry,
  // and finally the forward-slash path in front of both. Case is ignored when paths are compared,
  // separators are not.
  AddRecentProject("C:\\A\\x.dunivo2", "");
  AddRecentProject("/home/u/b.dunivo2", "Bếp");
  AddRecentProject("c:\\a\\X.DUNIVO2", "Lại");  // same file, other case: moves to the front
  AddRecentProject("C:/A/x.dunivo2", "");        // other separators: another file
  EXPECT_EQ(Paths(), (std::vector<FString>{"C:/A/x.dunivo2", "c:\\a\\X.DUNIVO2", "/home/u/b.dunivo2"}));

  FDunivo2RecentProjectList List;
  LoadRecentProjects(List);
  EXPECT_EQ(List.Entries[0].DisplayName, "x");  // base name without folder and extension
  EXPECT_EQ(List.Entries[1].DisplayName, "Lại");
  for (const auto& E : List.Entries) {
    // A date of 10 characters, a space and a time of 8 make 19. The size check is fatal because
    // the next line reads index 10.
    ASSERT_EQ(E.SavedAt.size(), 19u) << E.SavedAt;
    EXPECT_EQ(E.SavedAt[10], ' ');
  }
}

TEST_F(Dunivo2RecentProjectsTest, SavingAgainRefreshesTheTime) {
  const FString A = Project("a.dunivo2");
  FDunivo2RecentProjectList Old;
  // Dates far in the past make a refreshed time visible without waiting for the clock to move on.
  Old.Entries.push_back({A, "a", "2000-01-01 00:00:00"});
  Old.Entries.push_back({Project("b.dunivo2"), "b", "2000-01-02 00:00:00"});
  SaveRecentProjects(Old);
  AddRecentProject(A, "a");
  FDunivo2RecentProjectList List;
  LoadRecentProjects(List);
  // Still two entries, so adding a known path replaces its entry.
  ASSERT_EQ(List.Entries.size(), 2u);
  EXPECT_EQ(List.Entries[0].FilePath, A);
  EXPECT_NE(List.Entries[0].SavedAt, "2000-01-01 00:00:00");
}

TEST_F(Dunivo2RecentProjectsTest, TwentyFirstFilePushesOutTheOldest) {
  for (int32 I = 0; I < 21; ++I) AddRecentProject(Printf("/p/%02d.dunivo2", I), "");
  const std::vector<FString> List = Paths();
  ASSERT_EQ(List.size(), 20u);
  EXPECT_EQ(List.front(), "/p/20.dunivo2");
  EXPECT_EQ(List.back(), "/p/01.dunivo2");
}

TEST_F(Dunivo2RecentProjectsTest, MissingFilesAreDroppedAndTheListRewritten) {
  const FString Kept1 = Project("k1.dunivo2");
  const FString Gone = Project("gone.dunivo2");
  const FString Kept2 = Project("k2.dunivo2");
  // Added in reverse, so the list reads Kept1, Gone, Kept2. Removing the middle one shows that the
  // survivors keep their order.
  AddRecentProject(Kept2, "");
  AddRecentProject(Gone, "");
  AddRecentProject(Kept1, "");
  std::vector<FDunivo2RecentProjectEntry> Shown = GetRecentProjects();
  EXPECT_EQ(Shown.size(), 3u);

  std::filesystem::remove(Gone);
  Shown = GetRecentProjects();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].FilePath, Kept1);
  EXPECT_EQ(Shown[1].FilePath, Kept2);
  EXPECT_EQ(Paths(), (std::vector<FString>{Kept1, Kept2}));  // the file no longer names it
}

TEST_F(Dunivo2RecentProjectsTest, VietnameseNamesMakeAUtf16FileThatReadsBack) {
  const FString A = Project("a.dunivo2");
  AddRecentProject(A, "");
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, GetListFilePath()));
  ASSERT_GE(Bytes.size(), 2u);
  EXPECT_NE(Bytes[0], 0xFF);  // all ASCII: one byte per character
  // The expected text stops where the time value begins, since that differs from run to run. It
  // also pins the layout: CRLF line ends, tab indents and this field order.
  const FString Expected = "{\r\n\t\"entries\": [\r\n\t\t{\r\n\t\t\t\"filePath\": \"" + A +
                           "\",\r\n\t\t\t\"displayName\": \"a\",\r\n\t\t\t\"savedAt\": \"";
  EXPECT_EQ(FString(Bytes.begin(), Bytes.begin() + Expected.size()), Expected);

  AddRecentProject(Project("b.dunivo2"), "Phòng khách");
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, GetListFilePath()));
  ASSERT_GE(Bytes.size(), 4u);
  // One name outside ASCII switches the whole file to little-endian UTF-16: the mark FF FE, then
  // two bytes per unit, so '{' is followed by a zero byte.
  EXPECT_EQ(Bytes[0], 0xFF);
  EXPECT_EQ(Bytes[1], 0xFE);
  EXPECT_EQ(Bytes[2], '{');
  EXPECT_EQ(Bytes[3], 0);
  const std::vector<FDunivo2RecentProjectEntry> Shown = GetRecentProjects();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].DisplayName, "Phòng khách");
  EXPECT_EQ(Shown[1].FilePath, A);
}

TEST_F(Dunivo2RecentProjectsTest, UnreadableListsStartEmptyWithALoggedReason) {
  std::vector<std::string> Warnings;
  const Log::FSink Previous = Log::SetSink([&](ELogVerbosity V, const std::string&, const std::string& Message) {
    if (V <= ELogVerbosity::Warning) Warnings.push_back(Message);
  });
  FDunivo2RecentProjectList List;
  LoadRecentProjects(List);  // no file yet: quietly empty
  EXPECT_TRUE(List.Entries.empty());
  EXPECT_TRUE(Warnings.empty());

  // A truncated object, valid JSON whose root is an array, and plain text: each must give an empty
  // list and exactly one warning.
  for (const char* Corrupt : {"{\"entries\": [", "[]", "not json at all"}) {
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Corrupt, GetListFilePath()));
    Warnings.clear();
    // A leftover entry shows that a failed load clears the list it is given.
    List.Entries.push_back({"/x", "x", ""});
    LoadRecentProjects(List);
    EXPECT_TRUE(List.Entries.empty()) << Corrupt;
    EXPECT_EQ(Warnings.size(), 1u) << Corrupt;
  }
  // The sink refers to the local Warnings, so it has to be taken out before that vector goes away.
  Log::SetSink(Previous);

  // A corrupt list is replaced by the next add.
  AddRecentProject("/p/a.dunivo2", "");
  EXPECT_EQ(Paths(), std::vector<FString>{"/p/a.dunivo2"});

  // A UTF-8 list with a byte-order mark reads too.
  ASSERT_TRUE(FFileHelper::SaveStringToFile("{\"Entries\": [{\"FilePath\": \"/p/ü.dunivo2\"}]}", GetListFilePath(),
                                            FFileHelper::EEncodingOptions::ForceUTF8));
  // The names here start with capitals, while saving writes "filePath", so reading ignores their
  // case. An entry with nothing but a path is accepted as well.
  EXPECT_EQ(Paths(), std::vector<FString>{"/p/ü.dunivo2"});
}
