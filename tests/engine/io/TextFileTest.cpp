/*
 * Checks how text becomes bytes on disk and how bytes become text again. Saving chooses the
 * encoding from the content, and loading recognises it by the byte order mark, taking unmarked
 * bytes as UTF-8. The decoding cases work on memory alone, and the other tests use the fixture's
 * folder.
 */
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/file/FileHelper.h"

using TextFile = FIoTempDirTest;

TEST_F(TextFile, AutoDetectWritesAsciiAsBytesAndOthersAsUtf16Le) {
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::SaveStringToFile("{\r\n}", Path("a.json")));
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Path("a.json")));
  // No byte order mark is added, and the CR LF pair is kept.
  EXPECT_EQ(Bytes, (std::vector<uint8>{'{', '\r', '\n', '}'}));

  ASSERT_TRUE(FFileHelper::SaveStringToFile("Gạch😀", Path("b.json")));
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Path("b.json")));
  // FF FE marks little-endian UTF-16. U+1EA1 is stored as A1 1E, and U+1F600 needs the surrogate
  // pair D83D DE00, stored as 3D D8 00 DE.
  EXPECT_EQ(Bytes, (std::vector<uint8>{0xFF, 0xFE, 'G', 0, 0xA1, 0x1E, 'c', 0, 'h', 0, 0x3D, 0xD8, 0x00, 0xDE}));
  FString Back;
  ASSERT_TRUE(FFileHelper::LoadFileToString(Back, Path("b.json")));
  EXPECT_EQ(Back, "Gạch😀");
}

TEST(TextDecode, ByteOrderMarks) {
  struct FCase {
    std::vector<uint8> Bytes;
    FString Text;
  };
  // The first three cases are the same letter in UTF-8, UTF-16LE and UTF-16BE.
  const FCase Cases[] = {
      {{0xEF, 0xBB, 0xBF, 0xC3, 0xA9}, "é"},
      {{0xFF, 0xFE, 0xE9, 0x00}, "é"},
      {{0xFE, 0xFF, 0x00, 0xE9}, "é"},
      {{0xC3, 0xA9, 'x'}, "éx"},
      {{'a', 0xFF, 'b'}, "a\xEF\xBF\xBD" "b"},      // invalid UTF-8 becomes U+FFFD
      {{0xFF, 0xFE, 0x00, 0xD8}, "\xEF\xBF\xBD"},  // lone surrogate
      {{0xFF, 0xFE, 'a'}, ""},                       // odd trailing byte dropped
      {{}, ""},
  };
  for (const FCase& Case : Cases) {
    EXPECT_EQ(FFileHelper::DecodeText(Case.Bytes.data(), Case.Bytes.size()), Case.Text);
  }
}

TEST_F(TextFile, FailedLoadsAndAtomicReplace) {
  FString Text = "old";
  EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Path("none.txt")));
  // A failed load empties the output and does not keep the old text.
  EXPECT_TRUE(Text.empty());
  ASSERT_TRUE(FFileHelper::SaveStringToFile("one", Path("x.txt")));
  ASSERT_TRUE(FFileHelper::SaveStringToFile("two", Path("x.txt")));
  ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Path("x.txt")));
  EXPECT_EQ(Text, "two");
  // The target is a folder: the write fails and the folder stays.
  std::filesystem::create_directories(Path("dir.txt"));
  EXPECT_FALSE(FFileHelper::SaveStringToFile("three", Path("dir.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir.txt")));
}
