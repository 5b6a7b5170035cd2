#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <set>
#include <cstring>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "engine/io/archive/Archive.h"
#include "engine/io/file/AtomicFile.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/json/JsonObjectConverter.h"
#include "engine/io/IoTestUtil.h"

using namespace Dunivo2ProjectFile;

namespace {
// Builds container bytes entry by entry, for files our writer would never make.
struct FFileBytes {
  std::vector<uint8> Bytes;
  // Writes into Bytes, so Bytes has to be declared before it: members are initialised in that
  // order.
  FMemoryWriter Ar{Bytes};
  FFileBytes(int32 Version, int32 Count, int32 MagicValue = Magic) { Ar << MagicValue << Version << Count; }
  FFileBytes& Entry(FString Name, const std::string& Content) { return Entry(std::move(Name), int32(Content.size()), Content); }
  // Takes the stated size apart from the content, so a case can claim -1 or 1000 bytes and supply
  // fewer.
  FFileBytes& Entry(FString Name, int32 Size, const std::string& Content) {
    Ar << Name << Size;
    Ar.Serialize(const_cast<char*>(Content.data()), int64(Content.size()));
    return *this;
  }
  FFileBytes& Raw(const std::vector<uint8>& More) {
    Bytes.insert(Bytes.end(), More.begin(), More.end());
    return *this;
  }
};

// Thirty-two equal digits, a shape of image key that the reader keeps under assets/.
FString ImageKey(char Digit) { return FString(32, Digit); }

// Stores bytes under their own key, as capture does.
FString AddImage(FDunivo2AssetMap& Assets, std::vector<uint8> Bytes) {
  const FString Key = Dunivo2TextureKeys::MakeImageKey(Bytes);
  Assets.Add(Key, std::move(Bytes));
  return Key;
}
FString KeyOf(const std::string& Bytes) {
  return Dunivo2TextureKeys::MakeImageKey(reinterpret_cast<const uint8*>(Bytes.data()), Bytes.size());
}

class Dunivo2ProjectFileTest : public FIoTempDirTest {
 protected:
  FString Put(const std::vector<uint8>& Bytes, const char* Name = "p.dunivo2") {
    const FString P = Path(Name);
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(Bytes, P));
    return P;
  }
  // Reads Path and returns the status text ("" on success).
  FString Read(const FString& P, FDunivo2ProjectSaveData& Data, FDunivo2AssetMap& Assets) {
    FString Status;
    const bool bOk = ReadProjectFile(P, Data, Assets, Status);
    EXPECT_EQ(bOk, Status.empty()) << Status;
    return Status;
  }
  FString ReadStatus(const std::vector<uint8>& Bytes) {
    FDunivo2ProjectSaveData Data;
    FDunivo2AssetMap Assets;
    return Read(Put(Bytes), Data, Assets);
  }
};

FString PrettyJson(const FDunivo2ProjectSaveData& Data) {
  FString Json;
  FJsonObjectConverter::UStructToJsonObjectString(Data, Json, true);
  return Json;
}
}  // namespace

// The header holds little-endian 32-bit numbers: magic, version 2, one entry, then the name length
// 13, which is the 12 characters of project.json plus the closing NUL. That makes 29 bytes, so the
// JSON length sits at offset 29 and the text starts at 33.
TEST_F(Dunivo2ProjectFileTest, FileWithoutImagesHasThePinnedHeader) {
  FDunivo2ProjectSaveData Data;
  Data.SchemaVersion = 3;
  FDunivo2AssetMap Assets;
  Assets.Add("asset:/Game/T/Gach01.Gach01", std::vector<uint8>{1});  // packaged: no entry
  FString Status = "kept";
  ASSERT_TRUE(WriteProjectFile(Data, Assets, Path("a.dunivo2"), Status));
  EXPECT_EQ(Status, "kept");
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Path("a.dunivo2")));
  const std::vector<uint8> Header = {0x32, 0x56, 0x4E, 0x44, 2, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0,
                                     'p', 'r', 'o', 'j', 'e', 'c', 't', '.', 'j', 's', 'o', 'n', 0};
  ASSERT_GT(Bytes.size(), Header.size() + 4);
  EXPECT_EQ(std::vector<uint8>(Bytes.begin(), Bytes.begin() + Header.size()), Header);
  const FString Json = PrettyJson(Data);
  uint32 Length = 0;
  // Offset 29 is not a multiple of four, so the number is copied out instead of being read through
  // a cast pointer.
  std::memcpy(&Length, &Bytes[Header.size()], 4);
  EXPECT_EQ(Length, Json.size());
  EXPECT_EQ(FString(Bytes.begin() + Header.size() + 4, Bytes.end()), Json);  // no BOM, no NUL
}

TEST_F(Dunivo2ProjectFileTest, RecordAndImagesRoundTripInOrder) {
  FDunivo2ProjectSaveData Data;
  Data.SchemaVersion = 3;
  Data.DisplayName = "Nhà bếp";
  Data.QualityTier = 3;
  Data.GachChieuSurfaces.emplace_back().SurfaceTag = "Tuong_1";
  FDunivo2AssetMap Assets;
  for (char Digit : {'F', '0', '7'}) AddImage(Assets, std::vector<uint8>(size_t(Digit) * 100, uint8(Digit)));
  AddImage(Assets, std::vector<uint8>());  // an empty entry is written as size 0
  FString Status;
  ASSERT_TRUE(WriteProjectFile(Data, Assets, Path("b.dunivo2"), Status)) << Status;

  FDunivo2ProjectSaveData Read;
  FDunivo2AssetMap ReadAssets;
  ReadAssets.Add(ImageKey('1'), std::vector<uint8>{9});  // emptied first
  EXPECT_EQ(this->Read(Path("b.dunivo2"), Read, ReadAssets), "");
  EXPECT_EQ(PrettyJson(Read), PrettyJson(Data));
  ASSERT_EQ(ReadAssets.Num(), 4);
  for (int32 I = 0; I < 4; ++I) {
    EXPECT_EQ(ReadAssets.GetEntries()[I].first, Assets.GetEntries()[I].first);
    EXPECT_EQ(*ReadAssets.GetEntries()[I].second, *Assets.GetEntries()[I].second);
  }
}

TEST_F(Dunivo2ProjectFileTest, SunDatesAreMadeRealOnRead) {
  const struct {
    int32 Year, Month, Day;
    int32 WantYear, WantMonth, WantDay;
  } Cases[] = {
      {2147483647, 13, 99, 9999, 12, 31}, {-2147483647 - 1, 0, -5, 1, 1, 1}, {2023, 2, 29, 2023, 2, 28},
      {2024, 2, 29, 2024, 2, 29},         {2024, 4, 31, 2024, 4, 30},         {2024, 6, 21, 2024, 6, 21},
  };
  for (const auto& C : Cases) {
    FDunivo2ProjectSaveData Data;
    Data.SunSky.Year = C.Year;
    Data.SunSky.Month = C.Month;
    Data.SunSky.Day = C.Day;
    FString Status;
    ASSERT_TRUE(WriteProjectFile(Data, {}, Path("date.dunivo2"), Status)) << Status;
    FDunivo2ProjectSaveData Read;
    FDunivo2AssetMap Assets;
    EXPECT_EQ(this->Read(Path("date.dunivo2"), Read, Assets), "");
    EXPECT_EQ(Read.SunSky.Year, C.WantYear) << C.Year;
    EXPECT_EQ(Read.SunSky.Month, C.WantMonth) << C.Month;
    EXPECT_EQ(Read.SunSky.Day, C.WantDay) << C.Day;
  }
}

TEST_F(Dunivo2ProjectFileTest, BrokenFilesAreRefusedWithTheirMessage) {
  const std::string Json = "{\"schemaVersion\": 3}";
  const FString Broken = "File .dunivo2 hong (kich thuoc entry khong hop le).";
  const FString Missing = "File .dunivo2 thieu du lieu du an.";
  const FString Unreadable = "Khong doc duoc noi dung du an trong file.";
  struct FCase { const char* What; std::vector<uint8> Bytes; FString Status; };
  const std::vector<FCase> Cases = {
      {"empty file", {}, "File khong phai dinh dang .dunivo2."},
      {"other magic", FFileBytes(2, 1, 0x444E5631).Entry("project.json", Json).Bytes, "File khong phai dinh dang .dunivo2."},
      {"version 3", FFileBytes(3, 1).Entry("project.json", Json).Bytes,
       "Phien ban file .dunivo2 (3) khong duoc ho tro (can 1-2)."},
      {"version 0", FFileBytes(0, 1).Bytes, "Phien ban file .dunivo2 (0) khong duoc ho tro (can 1-2)."},
      {"no entries", FFileBytes(2, 0).Bytes, Missing},
      {"negative count", FFileBytes(2, -5).Bytes, Missing},
      {"size -1", FFileBytes(2, 1).Entry("project.json", -1, "").Bytes, Broken},
      {"size above 256 MiB", FFileBytes(2, 1).Entry("project.json", MaxEntryBytes + 1, "").Bytes, Broken},
      {"ends inside an entry", FFileBytes(2, 1).Entry("project.json", 1000, Json).Bytes, Broken},
      {"ends inside a name", FFileBytes(2, 1).Raw({40, 0, 0, 0, 'p', 'r'}).Bytes, Broken},
      {"fewer entries than counted", FFileBytes(2, 2).Entry("project.json", Json).Bytes, Broken},
      {"only an image", FFileBytes(2, 1).Entry("assets/" + ImageKey('A'), "png").Bytes, Missing},
      {"project is not an object", FFileBytes(2, 1).Entry("project.json", "[1, 2]").Bytes, Unreadable},
      {"project is not JSON", FFileBytes(2, 1).Entry("project.json", "{\"schema").Bytes, Unreadable},
      {"a second project is not JSON", FFileBytes(2, 2).Entry("project.json", Json).Entry("PROJECT.JSON", "[").Bytes,
       Unreadable},
  };
  for (const FCase& C : Cases) EXPECT_EQ(ReadStatus(C.Bytes), C.Status) << C.What;

  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  EXPECT_EQ(Read(Path("nowhere/none.dunivo2"), Data, Assets), "Khong mo duoc file: " + Path("nowhere/none.dunivo2"));
}

TEST_F(Dunivo2ProjectFileTest, ReaderAcceptsWhatTheFormatAllows) {
  // Version 1, the project in capitals, skipped and odd entries, a repeated key, a UTF-16 name.
  FFileBytes File(1, 8);
  File.Entry("thumbs/a.png", "thumb")
      .Entry("Assets/" + KeyOf("second"), "second")
      .Entry("PROJECT.JSON", "{\"DisplayName\": \"Phòng ngủ\", \"qualityTier\": 2}")
      .Entry("assets/" + KeyOf("second"), "second")
      .Entry("assets/../../etc/passwd", "x")
      .Entry("assets/asset:/Game/T/Gach01.Gach01", "y")
      .Entry("", "")
      .Entry("assets/ảnh", "z");
  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  EXPECT_EQ(Read(Put(File.Bytes), Data, Assets), "");
  EXPECT_EQ(Data.DisplayName, "Phòng ngủ");
  EXPECT_EQ(Data.QualityTier, 2);
  ASSERT_EQ(Assets.Num(), 1);  // only image keys are kept
  EXPECT_EQ(FString(Assets.Find(KeyOf("second"))->begin(), Assets.Find(KeyOf("second"))->end()), "second");
}

TEST_F(Dunivo2ProjectFileTest, ProjectEntriesMergeAndTheirTextDecodesAsUtf8) {
  // A later project entry goes on top of the earlier one; bytes that are not UTF-8 become U+FFFD.
  FFileBytes File(2, 3);
  File.Entry("project.json", "{\"displayName\": \"Ph\xF2ng\", \"qualityTier\": 2, \"schemaVersion\": 3}")
      .Entry("assets/" + KeyOf("png"), "png")
      .Entry("Project.json", "{\"qualityTier\": 1, \"baseLevelPackagePath\": \"/Game/LevelMap/LV_A\xC3\"}");
  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  EXPECT_EQ(Read(Put(File.Bytes), Data, Assets), "");
  EXPECT_EQ(Data.DisplayName, "Ph\uFFFDng");
  EXPECT_EQ(Data.SchemaVersion, 3);
  EXPECT_EQ(Data.QualityTier, 1);
  EXPECT_EQ(Data.BaseLevelPackagePath, "/Game/LevelMap/LV_A\uFFFD");
  EXPECT_EQ(Assets.Num(), 1);
}

TEST_F(Dunivo2ProjectFileTest, ImagesWhoseBytesDoNotMatchTheirKeyAreSkipped) {
  FFileBytes File(2, 4);
  File.Entry("project.json", "{\"displayName\": \"Bep\"}")
      .Entry("assets/" + KeyOf("good"), "good")
      .Entry("assets/" + KeyOf("good2"), "tampered")
      .Entry("assets/" + ImageKey('A'), "any");
  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  EXPECT_EQ(Read(Put(File.Bytes), Data, Assets), "");
  EXPECT_EQ(Data.DisplayName, "Bep");
  ASSERT_EQ(Assets.Num(), 1);
  EXPECT_EQ(Assets.GetEntries()[0].first, KeyOf("good"));
}

TEST_F(Dunivo2ProjectFileTest, WriteFailuresKeepTheOldFile) {
  FDunivo2ProjectSaveData Data;
  Data.DisplayName = "old";
  FString Status;
  const FString Target = Path("c.dunivo2");
  ASSERT_TRUE(WriteProjectFile(Data, {}, Target, Status));
  std::vector<uint8> Before;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Before, Target));

  // The disk refuses the bytes halfway: a file-size limit far below the image.
  FDunivo2AssetMap Big;
  Big.Add(ImageKey('C'), std::vector<uint8>(4 << 20, 7));
  Data.DisplayName = "new";
  rlimit Old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored the write fails with an error instead, which WriteProjectFile can report.
  const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Small = Old;
  // Just the soft limit is lowered, to 262144 bytes against an image of 4194304, so the old value
  // can be set again.
  Small.rlim_cur = 256 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  const bool bWritten = WriteProjectFile(Data, Big, Target, Status);
  // Limit and handler belong to the whole process, so both are put back before a failing check can
  // leave the test.
  setrlimit(RLIMIT_FSIZE, &Old);
  std::signal(SIGXFSZ, OldHandler);
  EXPECT_FALSE(bWritten);
  EXPECT_EQ(Status, "Khong ghi duoc file: " + Target);
  std::vector<uint8> After;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(After, Target));
  EXPECT_EQ(After, Before);
  std::vector<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(Dir)) Left.push_back(E.path().filename().string());
  EXPECT_EQ(Left, std::vector<std::string>{"c.dunivo2"});  // no temporary left behind

  // A folder that cannot be created: the open message.
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(std::vector<uint8>{1}, Path("file")));
  // A plain file stands where the folder would have to be. Status still holds the message of the
  // failed write, so it is cleared first.
  Status.clear();
  EXPECT_FALSE(WriteProjectFile(Data, {}, Path("file/d.dunivo2"), Status));
  EXPECT_EQ(Status, "Khong mo duoc file de ghi: " + Path("file/d.dunivo2"));
}

TEST_F(Dunivo2ProjectFileTest, SaveRemovesTemporariesOfAnEarlierSaveThatDied) {
  const FString Target = Path("c.dunivo2");
  const std::vector<uint8> Junk(64, 1);
  // Left by a save killed midway, a look-alike of another project, and one of a save still running.
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Junk, Path(".c.dunivo2.tmpAb12Cd")));
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Junk, Path(".d.dunivo2.tmpAb12Cd")));
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Junk, Path(".c.dunivo2.tmpAb12Cd.bak")));
  FAtomicFileWriter Running;
  ASSERT_TRUE(Running.Open(Target));

  FDunivo2ProjectSaveData Data;
  FString Status;
  ASSERT_TRUE(WriteProjectFile(Data, {}, Target, Status)) << Status;
  std::set<std::string> Left;
  for (const auto& E : std::filesystem::directory_iterator(Dir)) Left.insert(E.path().filename().string());
  EXPECT_FALSE(Left.contains(".c.dunivo2.tmpAb12Cd"));
  for (const char* Kept : {".c.dunivo2.tmpAb12Cd.bak", ".d.dunivo2.tmpAb12Cd", "c.dunivo2"}) {
    EXPECT_TRUE(Left.contains(Kept)) << Kept;
  }
  ASSERT_EQ(Left.size(), 4u);  // and the running save's own temporary

  ASSERT_TRUE(Running.Write("x", 1));
  EXPECT_TRUE(Running.Commit());  // the running save was not disturbed
}

TEST_F(Dunivo2ProjectFileTest, SavingThroughASymbolicLinkReplacesItsTarget) {
  std::filesystem::create_directories(Path("real"));
  FDunivo2ProjectSaveData Data;
  Data.DisplayName = "old";
  FString Status;
  ASSERT_TRUE(WriteProjectFile(Data, {}, Path("real/p.dunivo2"), Status));
  std::filesystem::create_symlink("real/p.dunivo2", Path("link.dunivo2"));
  std::filesystem::create_symlink(Path("link.dunivo2"), Path("link2.dunivo2"));  // a link to the link

  for (const char* Link : {"link.dunivo2", "link2.dunivo2"}) {
    Data.DisplayName = Link;
    ASSERT_TRUE(WriteProjectFile(Data, {}, Path(Link), Status)) << Status;
    EXPECT_TRUE(std::filesystem::is_symlink(Path(Link))) << Link;
    FDunivo2ProjectSaveData Read;
    FDunivo2AssetMap Assets;
    EXPECT_EQ(this->Read(Path("real/p.dunivo2"), Read, Assets), "");
    EXPECT_EQ(Read.DisplayName, Link);
  }
  // A link whose target is missing creates the target.
  std::filesystem::create_symlink("real/new.dunivo2", Path("dangling.dunivo2"));
  ASSERT_TRUE(WriteProjectFile(Data, {}, Path("dangling.dunivo2"), Status));
  EXPECT_TRUE(std::filesystem::is_symlink(Path("dangling.dunivo2")));
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("real/new.dunivo2")));
}
