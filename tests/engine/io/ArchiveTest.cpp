/*
 * Checks the byte layout of archived strings, the handling of damaged input and the replacement of
 * files on disk. Written and ReadBack pass a string through a memory writer and reader using the
 * same operator. Reading past the end sets an error on the reader, after which values come back
 * empty or zero. File writers build on the same calls, and Close decides whether the new content
 * takes the place of the old.
 */
#include <gtest/gtest.h>

#include "IoTestUtil.h"
#include "engine/io/archive/FileArchive.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/file/FileManager.h"

namespace {
std::vector<uint8> Written(FString Text) {
  std::vector<uint8> Bytes;
  FMemoryWriter Writer(Bytes);
  Writer << Text;
  return Bytes;
}

FString ReadBack(const std::vector<uint8>& Bytes, bool* bError = nullptr) {
  FMemoryReader Reader(Bytes);
  // Starts with text so that a failed read has to clear it; a string left untouched would show up
  // as "stale".
  FString Text = "stale";
  Reader << Text;
  if (bError) *bError = Reader.IsError();
  return Text;
}
}  // namespace

TEST(Archive, StringFormsAsWritten) {
  EXPECT_EQ(Written(""), (std::vector<uint8>{0, 0, 0, 0}));
  // The length counts the closing NUL, hence 3 for two letters. The empty string is the exception,
  // with length 0 and no NUL. In the wide form the count is in 16-bit units: 0xFFFFFFFD is -3.
  EXPECT_EQ(Written("ab"), (std::vector<uint8>{3, 0, 0, 0, 'a', 'b', 0}));
  // "é" is not below 128: UTF-16LE with the NUL, length negative.
  EXPECT_EQ(Written("aé"), (std::vector<uint8>{0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 0xE9, 0, 0, 0}));
  // A character outside the BMP takes a surrogate pair.
  EXPECT_EQ(Written("😀"), (std::vector<uint8>{0xFD, 0xFF, 0xFF, 0xFF, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}));
  for (const FString Text : {"", "project.json", "Ốp gạch", "😀x", "assets/ABC"}) {
    EXPECT_EQ(ReadBack(Written(Text)), Text);
  }
}

TEST(Archive, ReaderAcceptsLatin1AndRefusesBadLengths) {
  EXPECT_EQ(ReadBack({2, 0, 0, 0, 0xE9, 0}), "é");  // byte form is Latin-1
  struct FCase {
    std::vector<uint8> Bytes;
    const char* Why;
  };
  // Lengths are little-endian. 0xFFFFFFFE is -2 and needs 4 bytes where 2 remain. 0x80000000 has
  // no positive counterpart in an int32, so it cannot simply be negated.
  const FCase Cases[] = {
      {{5, 0, 0, 0, 'a', 'b'}, "length past the end"},
      {{0xFE, 0xFF, 0xFF, 0xFF, 'a', 0}, "wide length past the end"},
      {{0x00, 0x00, 0x00, 0x80}, "most negative length"},
      {{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, "huge length"},
      {{1, 0}, "truncated length"},
  };
  for (const FCase& Case : Cases) {
    bool bError = false;
    EXPECT_EQ(ReadBack(Case.Bytes, &bError), "") << Case.Why;
    EXPECT_TRUE(bError) << Case.Why;
  }
}

TEST(Archive, RawBytesNeverOverRead) {
  const std::vector<uint8> Bytes = {1, 0, 0, 0, 9, 9};
  FMemoryReader Reader(Bytes);
  int32 Value = 0;
  Reader << Value;
  std::vector<uint8> Out;
  // Two bytes remain after the integer and three are requested: the read fails as a whole and
  // hands out no partial data.
  Reader.SerializeBytes(Out, 3);
  EXPECT_EQ(Value, 1);
  EXPECT_TRUE(Out.empty());
  EXPECT_TRUE(Reader.IsError());
  Reader << Value;
  EXPECT_EQ(Value, 0);  // reads after an error yield zero
}

using FileArchive = FIoTempDirTest;

TEST_F(FileArchive, WriterReplacesOnlyOnSuccessfulClose) {
  const FString File = Path("a/b/data.bin");
  {
    auto Writer = IFileManager::Get().CreateFileWriter(File);
    ASSERT_TRUE(Writer);
    int32 Magic = 0x44564E32;
    FString Name = "project.json";
    std::vector<uint8> Payload(300000, 7);
    *Writer << Magic << Name;
    // With a count of 0 the full vector is still written. No length goes in front of it, so the
    // reader has to pass 300000 itself.
    Writer->SerializeBytes(Payload, 0);
    EXPECT_TRUE(Writer->Close());
  }
  // The number takes 4 bytes, the string length 4, and "project.json" 12 characters plus the NUL.
  EXPECT_EQ(IFileManager::Get().FileSize(File), 4 + 4 + 13 + 300000);
  {
    auto Reader = IFileManager::Get().CreateFileReader(File);
    ASSERT_TRUE(Reader);
    int32 Magic = 0;
    FString Name;
    std::vector<uint8> Payload;
    *Reader << Magic << Name;
    Reader->SerializeBytes(Payload, 300000);
    EXPECT_EQ(Magic, 0x44564E32);
    EXPECT_EQ(Name, "project.json");
    EXPECT_EQ(Payload.size(), 300000u);
    EXPECT_FALSE(Reader->IsError());
    // The reader stands exactly at the end of the file, so a single further byte is an error.
    Reader->SerializeBytes(Payload, 1);
    EXPECT_TRUE(Reader->IsError());
  }
  {
    auto Writer = IFileManager::Get().CreateFileWriter(File);
    int32 Junk = 1;
    *Writer << Junk;
    Writer->SetError();  // a failed write keeps the old file
    EXPECT_FALSE(Writer->Close());
  }
  // The old size shows that the 4 bytes written before the error never reached the real file.
  EXPECT_EQ(IFileManager::Get().FileSize(File), 4 + 4 + 13 + 300000);
  std::vector<FString> Names;
  IFileManager::Get().FindFiles(Names, Path("a/b"));
  EXPECT_EQ(Names, std::vector<FString>{"data.bin"});  // no temporary left behind
  EXPECT_FALSE(IFileManager::Get().CreateFileReader(Path("missing.bin")));
}
