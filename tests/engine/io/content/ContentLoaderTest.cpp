/*
 * Loads JSON files from a temporary content folder as assets and checks that a path stands for one
 * object until the cache is cleared. The Class entry in the file selects the type, and its members
 * are filled either by a registered reader function or through the reflected properties. The
 * loader is shared by the whole process, so the fixture points it at the folder before each test
 * and clears both the cache and the folder setting afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/object/Reflection.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/content/DataAsset.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/io/content/SoftObjectPath.h"

namespace {
// Declares no reflected properties, so Note is filled by the reader registered in SetUp.
class UTestNoteAsset : public UDataAsset {
  D2_CLASS(UTestNoteAsset, UDataAsset)
 public:
  FString Note;
};

class ContentLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    Root = std::filesystem::temp_directory_path() / ("d2content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Root / "Game/Notes");
    // The Class entry leaves out the U prefix of the C++ name.
    Write("Game/Notes/Hello.json", R"({"Class": "TestNoteAsset", "Note": "Xin chào"})");
    Write("Game/Notes/Broken.json", R"({"Class": "TestNoteAsset", "Note": )");
    Write("Game/Notes/NoClass.json", R"({"Note": "x"})");
    FContentLoader::Get().SetContentDir(Root.string());
    RegisterJsonAssetReader(UTestNoteAsset::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString&) {
      static_cast<UTestNoteAsset*>(Asset)->Note = Json.value("Note", "");
      return true;
    });
  }
  void TearDown() override {
    // Every test uses the same asset paths, so a cached object would otherwise reach the next
    // test.
    FContentLoader::Get().ClearCache();
    FContentLoader::Get().SetContentDir({});
    std::filesystem::remove_all(Root);
  }
  void Write(const std::string& Rel, const std::string& Text) { std::ofstream(Root / Rel) << Text; }
  std::filesystem::path Root;
};
}  // namespace

TEST_F(ContentLoaderTest, OnePathIsOneObject) {
  UTestNoteAsset* A = LoadObject<UTestNoteAsset>(nullptr, "/Game/Notes/Hello.Hello");
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->Note, "Xin chào");
  EXPECT_EQ(A->GetPathName(), "/Game/Notes/Hello.Hello");
  // The short form without the object name leads to the same object.
  EXPECT_EQ(LoadObject<UTestNoteAsset>(nullptr, "/Game/Notes/Hello"), A);
  // Nothing in this test roots A, so resolving it afterwards shows that a loaded asset outlives a
  // collection.
  CollectGarbage();
  EXPECT_EQ(FSoftObjectPath("/Game/Notes/Hello.Hello").ResolveObject(), A);
}

TEST_F(ContentLoaderTest, AfterClearingTheCacheAPathResolvesToTheFreshCopy) {
  UTestNoteAsset* Old = LoadObject<UTestNoteAsset>(nullptr, "/Game/Notes/Hello.Hello");
  ASSERT_NE(Old, nullptr);
  Old->AddToRoot();  // still held by someone
  // The changed text makes it possible to tell a real second load from a reused object.
  Write("Game/Notes/Hello.json", R"({"Class": "TestNoteAsset", "Note": "Tạm biệt"})");
  FContentLoader::Get().ClearCache();

  UTestNoteAsset* Fresh = LoadObject<UTestNoteAsset>(nullptr, "/Game/Notes/Hello.Hello");
  ASSERT_NE(Fresh, nullptr);
  EXPECT_NE(Fresh, Old);
  EXPECT_EQ(Fresh->Note, "Tạm biệt");
  EXPECT_EQ(Fresh->GetPathName(), "/Game/Notes/Hello.Hello");
  // Both copies are alive at this point, and the path must lead to the newer one.
  EXPECT_EQ(FSoftObjectPath("/Game/Notes/Hello.Hello").ResolveObject(), Fresh);
  EXPECT_EQ(Old->Note, "Xin chào");  // the held copy keeps working
  Old->RemoveFromRoot();
}

TEST_F(ContentLoaderTest, MissingBrokenAndInvalidPathsLoadAsNull) {
  // The first three are well-formed paths whose file is missing, broken or lacks a class. The rest
  // are refused for their form, such as "..", a double slash, an unknown root, a backslash or a
  // second dot.
  for (const char* Path : {"/Game/Notes/Missing.Missing", "/Game/Notes/Broken.Broken", "/Game/Notes/NoClass.NoClass",
                           "/Game/../etc/passwd", "/Game//Notes/Hello", "/Other/Notes/Hello", "/Game/Notes/Hello.Hello?x",
                           "/Game/Notes\\Hello", "/Game/Notes/Hello.A.B", ""}) {
    EXPECT_EQ(StaticLoadObject(nullptr, nullptr, Path, /*bQuiet=*/true), nullptr) << Path;
  }
  // Neither asset is in the temporary folder: the form of the path is what counts here.
  EXPECT_TRUE(IsValidContentPath("/Engine/EngineFonts/Roboto.Roboto"));
  EXPECT_TRUE(IsValidContentPath("/Game/LevelMap/LV_Menu"));
}

TEST_F(ContentLoaderTest, WrongClassIsNull) {
  // The file itself is good, but its class does not derive from the one requested.
  EXPECT_EQ(LoadObject<UPrimaryDataAsset>(nullptr, "/Game/Notes/Hello.Hello", true), nullptr);
}

namespace {
// Has no reader function: its members are filled through the properties defined below.
class UTestReflectedAsset : public UPrimaryDataAsset {
  D2_CLASS(UTestReflectedAsset, UPrimaryDataAsset)
 public:
  FString Title;
  std::vector<int32> Orders;
};
}  // namespace
D2_DEFINE_CLASS_PROPERTIES(UTestReflectedAsset, D2_FIELD(Title), D2_FIELD(Orders));

TEST_F(ContentLoaderTest, DataAssetMembersComeFromTheirJson) {
  // The keys match in either case, title as well as Orders, and the array keeps its order.
  Write("Game/Notes/Catalog.json", R"({"Class": "TestReflectedAsset", "title": "Nhà ở", "Orders": [2, 1]})");
  auto* Asset = LoadObject<UTestReflectedAsset>(nullptr, "/Game/Notes/Catalog.Catalog");
  ASSERT_NE(Asset, nullptr);
  EXPECT_EQ(Asset->Title, "Nhà ở");
  EXPECT_EQ(Asset->Orders, (std::vector<int32>{2, 1}));
}
