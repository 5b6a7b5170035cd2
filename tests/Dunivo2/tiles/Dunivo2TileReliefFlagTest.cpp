// "HasNormalMap" on the projected tiles: 1 exactly while a relief map or atlas is bound, so
// the material skips the relief fetch on surfaces without one, through laying, image changes,
// undo and save/open.
#include <gtest/gtest.h>

#include <filesystem>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "Dunivo2TileImageOpsFixture.h"
#include "engine/io/file/FileHelper.h"
#include "tests/support/TestTempDir.h"

namespace {
using FTileReliefFlagTest = FDunivo2TileImageOpsTest;

float Flag(const char* Surface) { return FTileReliefFlagTest::Scalar(Surface, "HasNormalMap"); }

TEST_F(FTileReliefFlagTest, FollowsTheBoundReliefMap) {
  Lay("Tuong_1");
  Lay("Tuong_2");
  EXPECT_EQ(Flag("Tuong_1"), 0.f) << "fresh tiles have no relief map";
  Scope({"Tuong_1"});
  FString Status;

  // A single image: its stored map; without one it shows flat and nothing is bound.
  PC()->ChonMauPreviewTexture = Image(FColor(90, 60, 30));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
  EXPECT_EQ(Flag("Tuong_1"), 0.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.f);
  PC()->ChonMauPreviewNormalTexture = Image(FColor(128, 128, 255));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
  EXPECT_EQ(Flag("Tuong_1"), 1.f);
  EXPECT_EQ(Flag("Tuong_2"), 0.f) << "outside the scope";

  // Laying afresh drops the image with its relief.
  Lay("Tuong_1");
  EXPECT_EQ(Flag("Tuong_1"), 0.f);

  // Multi-face images: the relief atlas.
  PC()->ChonMauMultiPreviewTextures = {Image(FColor::Red), Image(FColor::Blue)};
  PC()->ChonMauMultiPreviewNormalTextures = {Image(FColor(128, 128, 255))};
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status)) << Status;
  EXPECT_EQ(Flag("Tuong_1"), 1.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalIsAtlas"), 1.f);
  Lay("Tuong_1");
  EXPECT_EQ(Flag("Tuong_1"), 0.f);
}

TEST_F(FTileReliefFlagTest, UndoPutsBackTheFlagOfEachStep) {
  Lay("Tuong_1");
  Scope({"Tuong_1"});
  FString Status;
  PC()->ChonMauSetPreviewTextures = {{Image(FColor(200, 0, 0)), nullptr, Image(FColor(128, 128, 255)), 2}};
  ASSERT_TRUE(PC()->ApplyTileImageSets(0, Status)) << Status;
  ASSERT_EQ(Flag("Tuong_1"), 1.f);
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch (theo bộ)");
  Lay("Tuong_1");
  PC()->MarkDesignDirty("Lat gach");
  ASSERT_EQ(Flag("Tuong_1"), 0.f);
  LastUndoLabel();

  ASSERT_TRUE(Undo()->Undo(PC()));
  FlushPendingGachChieuSurfaces(PC());
  EXPECT_EQ(Flag("Tuong_1"), 1.f) << "the set's relief atlas is rebuilt";
  ASSERT_TRUE(Undo()->Redo(PC()));
  FlushPendingGachChieuSurfaces(PC());
  // The default image comes back flat: no map of its own, none derived.
  EXPECT_EQ(Scalar("Tuong_1", "SetMode"), 0.f);
  EXPECT_EQ(Flag("Tuong_1"), 0.f);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 0.f);
}

struct FTileReliefFlagRoomTest : FDunivo2TileImageOpsTest {
  void SetUp() override { StartRoom("/Game/LevelMap/LV_PhongKhach"); }
  UTexture2D* FromFile(const std::filesystem::path& Dir, const char* Name, FColor Color) {
    FImage Pixels;
    Pixels.Width = Pixels.Height = 16;
    for (int32 P = 0; P < 256; ++P) Pixels.BGRA.insert(Pixels.BGRA.end(), {Color.B, Color.G, Color.R, 255});
    std::vector<uint8> Png;
    EXPECT_TRUE(FImageCodecs::EncodePNG(Pixels, Png));
    const FString Path = (Dir / Name).string();
    EXPECT_TRUE(FFileHelper::SaveArrayToFile(Png, Path));
    UTexture2D* Texture = nullptr;
    EXPECT_TRUE(LoadTextureFromImageFile(PC(), Path, Texture, true));
    return Texture;
  }
};

// Saved and opened in a fresh session: a wall whose image has its own relief map gets it
// (and the flag) back; a wall whose image has none stays flat and is saved again without one.
TEST_F(FTileReliefFlagRoomTest, SurvivesSaveAndOpen) {
  const auto Dir = TestTempDir("dunivo2-relief-flag");
  std::filesystem::create_directories(Dir);
  Lay("Tuong_1");
  Lay("Tuong_3");
  FString Status;
  Scope({"Tuong_1"});
  PC()->ChonMauPreviewTexture = FromFile(Dir, "gach.png", FColor(90, 60, 30));
  PC()->ChonMauPreviewNormalTexture = FromFile(Dir, "gach_n.png", FColor(128, 128, 255));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
  Scope({"Tuong_3"});
  PC()->ChonMauPreviewNormalTexture = nullptr;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
  std::filesystem::remove_all(Dir);
  ASSERT_EQ(Flag("Tuong_1"), 1.f);
  ASSERT_EQ(Flag("Tuong_3"), 0.f) << "no map of its own: none derived";

  FDunivo2ProjectSaveData Saved;
  FDunivo2AssetMap Assets;
  CaptureProjectState(PC(), Saved, Assets, true);
  for (const char* Wall : {"Tuong_1", "Tuong_3"}) RestoreGachChieuOriginalMaterials(Actor(Wall));
  PC()->TextureCaches = FDunivo2TextureCaches();
  TileAtlasCacheOf(PC())->Entries.clear();
  ASSERT_TRUE(ApplyProjectState(PC(), Saved, Assets, nullptr));
  FlushPendingGachChieuSurfaces(PC());
  ASSERT_NE(Tiles("Tuong_1"), nullptr);
  EXPECT_EQ(Flag("Tuong_1"), 1.f);
  EXPECT_NE(TextureOf("Tuong_1", "GachNormalMap"), nullptr);
  EXPECT_EQ(Scalar("Tuong_1", "NormalAmount"), 1.f);
  EXPECT_EQ(Flag("Tuong_3"), 0.f) << "still flat, no map derived on opening";
  EXPECT_EQ(Scalar("Tuong_3", "NormalAmount"), 0.f);
  // Only the image's own map is its own after opening: saved again, the flat wall holds none.
  EXPECT_EQ(PC()->AppliedGachChieuTexByActor.at("Tuong_3").Entries[0].NormalTexture.Get(), nullptr);
  FDunivo2ProjectSaveData Again;
  CaptureProjectState(PC(), Again, Assets, true);
  for (const FDunivo2SaveGachChieuSurface& Surface : Again.GachChieuSurfaces) {
    ASSERT_FALSE(Surface.Entries.empty());
    EXPECT_EQ(Surface.Entries[0].NormalKey.empty(), Surface.SourceActorName == "Tuong_3") << Surface.SourceActorName;
  }
}
}  // namespace
