/*
 * Tests the level catalogue from two sides: as objects built in memory, for stems, menu names,
 * grouping and sort order, and as a JSON file and a PNG read from a temporary content directory.
 * The in-memory tests build their input with Entry and MakeCatalog and compare what the library's
 * static functions return. The file tests share a fixture that points the process-wide content
 * loader at a directory of its own and clears the cache before and after. A catalogue that can't
 * be read comes back as null, and the sorting and grouping functions turn null into an empty list,
 * so callers can chain them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "engine/io/content/ContentLoader.h"

namespace {
// Uses the one name for both halves of the object path and for the label: "LV_A" gives
// /Game/LevelMap/LV_A.LV_A with display name LV_A. Tests can therefore tell entries apart by
// DisplayName.
FDunivo2LevelCatalogEntry Entry(const char* Name, const char* Category, int32 Order) {
  FDunivo2LevelCatalogEntry E;
  E.LevelPath = FSoftObjectPath(Printf("/Game/LevelMap/%s.%s", Name, Name));
  E.DisplayName = Name;
  E.Category = Category;
  E.CategoryOrder = Order;
  return E;
}

// The entries stay in the order given, so a test can pass them unsorted and see the library do the
// sorting.
UDunivo2LevelCatalogDataAsset* MakeCatalog(std::vector<FDunivo2LevelCatalogEntry> Levels) {
  auto* Catalog = NewObject<UDunivo2LevelCatalogDataAsset>();
  Catalog->Levels = std::move(Levels);
  return Catalog;
}

// Reduces the groups to their labels, so one comparison checks both their number and their order.
std::vector<std::string> Labels(const std::vector<FDunivo2LevelCatalogGroup>& Groups) {
  std::vector<std::string> Out;
  for (const auto& G : Groups) Out.push_back(G.CategoryLabel);
  return Out;
}
}  // namespace

TEST(Dunivo2LevelCatalog, LevelStems) {
  // Outer blanks are dropped and the .umap ending goes in either case. The object name after the
  // dot is cut only if the path has a slash and the dot follows the last one.
  const std::pair<const char*, const char*> Cases[] = {
      {"/Game/LevelMap/LV_PhongKhach.LV_PhongKhach", "LV_PhongKhach"},
      {"/Game/LevelMap/LV_PhongKhach", "LV_PhongKhach"},
      {"  /Game/LevelMap/LV_PhongKhach.umap ", "LV_PhongKhach"},
      {"/Game/Level.Map/LV_Bep", "LV_Bep"},  // the dot lies in a folder name
      {"LV_Bep.UMAP", "LV_Bep"},
      {"LV_Bep.LV_Bep", "LV_Bep.LV_Bep"},  // no "/": not cut at the dot
      {"", ""},
  };
  for (const auto& [Path, Stem] : Cases) {
    EXPECT_EQ(UDunivo2LevelCatalogLibrary::GetLevelStemFromPackagePath(Path), Stem) << Path;
  }
}

TEST(Dunivo2LevelCatalog, MenuLevelNames) {
  // The comparison ignores case, and drops a folder path and the UEDPIE_0_ prefix first.
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::IsMenuLevel(FString("uedpie_0_lv_menu")));
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::IsMenuLevel(FString("LV_Menu")));
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::IsMenuLevel(FString("/Game/LevelMap/UEDPIE_0_LV_Menu")));
  // The whole name has to match, so a longer name fails, and so does the prefix of another
  // instance number.
  EXPECT_FALSE(UDunivo2LevelCatalogLibrary::IsMenuLevel(FString("LV_Menu2")));
  EXPECT_FALSE(UDunivo2LevelCatalogLibrary::IsMenuLevel(FString("UEDPIE_1_LV_Menu")));
  // The cast picks the overload that takes a world. A null world doesn't count as the menu.
  EXPECT_FALSE(UDunivo2LevelCatalogLibrary::IsMenuLevel(static_cast<const UWorld*>(nullptr)));
}

TEST(Dunivo2LevelCatalog, GroupsFollowOrderThenCategoryWithEmptyAsKhac) {
  // The entries are listed so that neither the given order nor a sort by name alone would produce
  // the expected groups.
  auto* Catalog = MakeCatalog({Entry("LV_C", "Nhà ở", 2), Entry("LV_B", "Bếp", 1), Entry("LV_A", "", 1),
                               Entry("LV_D", "nhà ở", 2), Entry("LV_E", "Ánh sáng", 1)});
  const auto Groups = UDunivo2LevelCatalogLibrary::GroupCatalogEntries(Catalog);
  // Within order 1 the empty category first; "Ánh sáng" sorts with A, before "Bếp";
  // categories differing only in case share one group, labelled with the first sorted
  // entry's text (lower case sorts before upper case).
  EXPECT_EQ(Labels(Groups), (std::vector<std::string>{"Khac", "Ánh sáng", "Bếp", "nhà ở"}));
  // ASSERT instead of EXPECT, because the indexing below would run past the end if the count were
  // wrong.
  ASSERT_EQ(Groups.size(), 4u);
  ASSERT_EQ(Groups[3].Entries.size(), 2u);
  // LV_D comes before LV_C because the category text is compared before the display name.
  EXPECT_EQ(Groups[3].Entries[0].DisplayName, "LV_D");
  EXPECT_EQ(Groups[3].Entries[1].DisplayName, "LV_C");
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::GroupCatalogEntries(nullptr).empty());
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::GetSortedCatalogEntries(nullptr).empty());
}

TEST(Dunivo2LevelCatalog, SortIsStableForEqualKeys) {
  // Category, order and display name are equal, so these two entries tie in the sort. Their paths
  // are replaced afterwards to tell them apart.
  auto First = Entry("LV_X", "Nhà ở", 1), Second = Entry("LV_X", "Nhà ở", 1);
  First.LevelPath = FSoftObjectPath("/Game/LevelMap/LV_First");
  Second.LevelPath = FSoftObjectPath("/Game/LevelMap/LV_Second");
  // LV_A has order 0 and stands between the two, so the sort has to move entries and still keep
  // First ahead of Second.
  auto* Catalog = MakeCatalog({First, Entry("LV_A", "Nhà ở", 0), Second});
  const auto Sorted = UDunivo2LevelCatalogLibrary::GetSortedCatalogEntries(Catalog);
  ASSERT_EQ(Sorted.size(), 3u);
  EXPECT_EQ(Sorted[1].LevelPath.ToString(), "/Game/LevelMap/LV_First");
  EXPECT_EQ(Sorted[2].LevelPath.ToString(), "/Game/LevelMap/LV_Second");
}

class Dunivo2LevelCatalogFiles : public ::testing::Test {
 protected:
  std::filesystem::path Dir;
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char Template[] = "/tmp/dunivo2-catalog-XXXXXX";
    ASSERT_NE(::mkdtemp(Template), nullptr);
    Dir = Template;
    // Creates the parent folders too, which WriteCatalog relies on for Game/LevelMap.
    std::filesystem::create_directories(Dir / "Game/LevelMap/Previews");
    FContentLoader::Get().ClearCache();
    FContentLoader::Get().SetContentDir(Dir.string());
  }
  void TearDown() override {
    FContentLoader::Get().ClearCache();
    FContentLoader::Get().SetContentDir("");
    std::filesystem::remove_all(Dir);
  }
  // Clears the cache first, or a later load could return the catalogue parsed from the previous
  // text. The temporary stream closes at the end of its statement, so the file is complete before
  // the caller loads it.
  void WriteCatalog(const std::string& Text) {
    FContentLoader::Get().ClearCache();
    std::ofstream(Dir / "Game/LevelMap/DA_LevelCatalog.json", std::ios::binary) << Text;
  }
};

TEST_F(Dunivo2LevelCatalogFiles, ReadsEntriesAndLeavesOutBadLevelPaths) {
  WriteCatalog(R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [
      {"LevelPath": "/Game/LevelMap/LV_A.LV_A", "DisplayName": "Phòng A", "Category": "Nhà ở", "CategoryOrder": 2,
       "PreviewTextureOverride": ""},
      {"LevelPath": "/Game/../etc/passwd", "DisplayName": "Xấu"},
      {"LevelPath": "/Game/LevelMap/LV_B", "DisplayName": "Phòng B"}]})");
  UDunivo2LevelCatalogDataAsset* Catalog = UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog();
  ASSERT_NE(Catalog, nullptr);
  // Three entries are listed and two remain: the path with ".." is dropped alone, which moves LV_B
  // up to index 1.
  ASSERT_EQ(Catalog->Levels.size(), 2u);
  EXPECT_EQ(Catalog->Levels[0].DisplayName, "Phòng A");
  EXPECT_EQ(Catalog->Levels[0].Category, "Nhà ở");
  EXPECT_EQ(Catalog->Levels[0].CategoryOrder, 2);
  EXPECT_TRUE(Catalog->Levels[0].PreviewTextureOverride.IsNull());
  EXPECT_EQ(Catalog->Levels[1].LevelPath.ToString(), "/Game/LevelMap/LV_B");
  // LV_B gives no CategoryOrder, which reads as 0.
  EXPECT_EQ(Catalog->Levels[1].CategoryOrder, 0);
}

TEST_F(Dunivo2LevelCatalogFiles, MissingTruncatedOrMalformedCatalogueLoadsAsNone) {
  EXPECT_EQ(UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog(), nullptr);  // missing
  EXPECT_TRUE(UDunivo2LevelCatalogLibrary::GroupCatalogEntries(UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog()).empty());
  // Each text has one defect: cut off inside a string, an object in place of the array, an order
  // that is text, fractional or too large for int32, a numeric path, a numeric entry. Each rejects
  // the whole catalogue, whereas a bad level path costs just its own entry.
  const char* Broken[] = {
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": "/Game/Lev)",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": {"LevelPath": "/Game/LevelMap/LV_A"}})",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": "/Game/LevelMap/LV_A", "CategoryOrder": "1"}]})",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": "/Game/LevelMap/LV_A", "CategoryOrder": 1.5}]})",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": 7}]})",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [3]})",
      R"({"Class": "Dunivo2LevelCatalogDataAsset", "Levels": [{"LevelPath": "/Game/LevelMap/LV_A", "CategoryOrder": 1e12}]})",
  };
  for (const char* Text : Broken) {
    WriteCatalog(Text);
    EXPECT_EQ(UDunivo2LevelCatalogLibrary::LoadDefaultLevelCatalog(), nullptr) << Text;
  }
}

TEST_F(Dunivo2LevelCatalogFiles, PreviewFallsBackToTheStemInThePreviewsFolder) {
  // A PNG of one pixel named after the level's stem.
  const unsigned char Png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                               0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
                               0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
                               0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00,
                               0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  std::ofstream(Dir / "Game/LevelMap/Previews/LV_A_Preview.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(Png), sizeof(Png));
  // No preview override is set, so the lookup has to build the file name from the stem: LV_A gives
  // LV_A_Preview.
  FDunivo2LevelCatalogEntry WithPreview = Entry("LV_A", "", 0);
  UTexture2D* Texture = UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(WithPreview);
  ASSERT_NE(Texture, nullptr);
  EXPECT_EQ(Texture->GetPathName(), "/Game/LevelMap/Previews/LV_A_Preview.LV_A_Preview");
  FDunivo2LevelCatalogEntry PlainPackage = WithPreview;
  PlainPackage.LevelPath = FSoftObjectPath("/Game/LevelMap/LV_A.umap");
  // The .umap path has the same stem, and the pointers are compared, so the second lookup must
  // return the same texture object and not another copy.
  EXPECT_EQ(UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(PlainPackage), Texture);
  // No preview file exists for this stem, and that gives null. So does the entry without a level
  // path below.
  EXPECT_EQ(UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(Entry("LV_None", "", 0)), nullptr);
  FDunivo2LevelCatalogEntry NoPath;
  EXPECT_EQ(UDunivo2LevelCatalogLibrary::ResolvePreviewTexture(NoPath), nullptr);
}
