#include <gtest/gtest.h>

#include <filesystem>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "Dunivo2TileImageOpsFixture.h"
#include "engine/io/file/FileHelper.h"
#include "tests/support/TestTempDir.h"

namespace {
using FTileImageRoundTripTest = FDunivo2TileImageOpsTest;

// The colour of each atlas cell, read at its centre.
std::vector<FColor> CellColors(const UTexture* Atlas, int32 Cells) {
  // A texture of another kind, or none, gives an empty list, which then fails the caller's
  // comparison instead of crashing here.
  const auto* T = Cast<UTexture2D>(Atlas);
  std::vector<FColor> Colors;
  if (!T) return Colors;
  const int32 CellHeight = T->GetSizeY() / Cells;
  for (int32 I = 0; I < Cells; ++I) {
    // For an atlas 512 high with two cells the rows read are 128 and 384, well away from the
    // borders between cells.
    Colors.push_back(FDunivo2TileImageOpsTest::PixelAt(T, T->GetSizeX() / 2, I * CellHeight + CellHeight / 2));
  }
  return Colors;
}

// Images may come back through a lossy encoding: each channel within a few steps.
void ExpectNear(const std::vector<FColor>& Actual, const std::vector<FColor>& Expected, const char* What) {
  // Sizes come first: a mismatch leaves this helper at once, so the loop cannot index past the
  // shorter list.
  ASSERT_EQ(Actual.size(), Expected.size()) << What;
  for (size_t I = 0; I < Actual.size(); ++I) {
    EXPECT_NEAR(Actual[I].R, Expected[I].R, 3) << What << " cell " << I;
    EXPECT_NEAR(Actual[I].G, Expected[I].G, 3) << What << " cell " << I;
    EXPECT_NEAR(Actual[I].B, Expected[I].B, 3) << What << " cell " << I;
  }
}

TEST_F(FTileImageRoundTripTest, UndoBringsBackTheImageSetsOfASurface) {
  Lay("Tuong_1");
  Scope({"Tuong_1"});
  // The two sets differ in colour, relief and row count, so a swapped or half-restored entry would
  // show.
  PC()->ChonMauSetPreviewTextures = {{Image(FColor(200, 0, 0)), nullptr, Image(FColor(128, 128, 255)), 2},
                                     {Image(FColor(0, 0, 200)), nullptr, nullptr, 3}};
  FString Status;
  ASSERT_TRUE(PC()->ApplyTileImageSets(0, Status));
  // Asking for the label commits the waiting change. Doing so between the two applies gives each
  // its own history step, so one undo goes back exactly to the sets.
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch (theo bộ)");
  PC()->ChonMauPreviewTexture = Image(FColor(0, 200, 0));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch");
  ASSERT_EQ(Scalar("Tuong_1", "SetMode"), 0.f);

  ASSERT_TRUE(Undo()->Undo(PC()));
  EXPECT_EQ(Scalar("Tuong_1", "SetMode"), 1.f);
  EXPECT_EQ(Scalar("Tuong_1", "SetCount"), 2.f);
  // Two sets use the first two places, 2 and 3 rows; the unused places hold 1.
  EXPECT_EQ(Tiles("Tuong_1")->K2_GetVectorParameterValue("SetRowsA"), FLinearColor(2, 3, 1, 1));
  EXPECT_EQ(CellColors(TextureOf("Tuong_1", "GachColorMap"), 2),
            (std::vector<FColor>{FColor(200, 0, 0), FColor(0, 0, 200)}));
  EXPECT_EQ(Scalar("Tuong_1", "NormalIsAtlas"), 1.f);
  // Only the first set has a normal map, and pixel 4, 4 lies in its cell.
  EXPECT_EQ(PixelAt(TextureOf("Tuong_1", "GachNormalAtlas"), 4, 4), FColor(128, 128, 255));
  const FDunivo2GachChieuAppliedTexState& Applied = PC()->AppliedGachChieuTexByActor.at("Tuong_1");
  EXPECT_EQ(Applied.SetMode, 1);
  ASSERT_EQ(Applied.Entries.size(), 2u);
  EXPECT_EQ(Applied.Entries[1].RowCount, 3);

  // Redo: the single image again.
  ASSERT_TRUE(Undo()->Redo(PC()));
  EXPECT_EQ(Scalar("Tuong_1", "SetMode"), 0.f);
  EXPECT_EQ(PixelAt(TextureOf("Tuong_1", "GachColorMap"), 1, 1), FColor(0, 200, 0));
}

// Undo and redo find what a state showed by key, also after the panel let go of the
// images and garbage was collected: no decode, no derived map, the same textures.
TEST_F(FTileImageRoundTripTest, UndoAndRedoReuseTheTexturesOfEachStateWithoutMakingThemAgain) {
  Lay("Tuong_1");
  Lay("Tuong_2");
  Undo()->ResetHistory(PC(), "Ban dau");  // the first entry: tiles without images
  Scope({"Tuong_1"});
  FString Status;
  PC()->ChonMauMultiPreviewTextures = {Image(FColor(200, 0, 0)), Image(FColor(0, 0, 200))};
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status));
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch (đa mặt)");
  Scope({"Tuong_2"});
  PC()->ChonMauPreviewTexture = Image(FColor(0, 200, 0));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch");
  PC()->ChonMauPreviewTexture = nullptr;
  PC()->ClearChonMauMultiImages();
  Frames(2);
  const TWeakObjectPtr<UTexture> Atlas(TextureOf("Tuong_1", "GachColorMap"));
  const TWeakObjectPtr<UTexture> Single(TextureOf("Tuong_2", "GachColorMap"));

  const auto ExpectNothingMade = [](const char* Step) {
    const FDunivo2TextureKeyCounters& Counters = Dunivo2TextureKeyCounters();
    EXPECT_EQ(Counters.Decodes, 0) << Step;
    EXPECT_EQ(Counters.DerivedMaps, 0) << Step;
  };
  ASSERT_TRUE(Undo()->JumpTo(PC(), 0));
  ExpectNothingMade("jump to the first entry");
  Frames(2);
  EXPECT_NE(TextureOf("Tuong_2", "GachColorMap"), Single.Get());
  ASSERT_TRUE(Undo()->JumpTo(PC(), 2));
  ExpectNothingMade("jump to the last entry");
  EXPECT_EQ(TextureOf("Tuong_1", "GachColorMap"), Atlas.Get());
  EXPECT_EQ(TextureOf("Tuong_2", "GachColorMap"), Single.Get());
  Frames(2);
  ASSERT_TRUE(Undo()->Undo(PC()));
  ExpectNothingMade("undo");
  Frames(2);
  ASSERT_TRUE(Undo()->Redo(PC()));
  ExpectNothingMade("redo");
  EXPECT_EQ(PixelAt(TextureOf("Tuong_2", "GachColorMap"), 1, 1), FColor(0, 200, 0));
  EXPECT_EQ(CellColors(TextureOf("Tuong_1", "GachColorMap"), 2),
            (std::vector<FColor>{FColor(200, 0, 0), FColor(0, 0, 200)}));

  // A new start of the history lets go of what only the old entries kept.
  Undo()->ResetHistory(PC(), "Ban dau");
  Scope({"Tuong_1", "Tuong_2"});
  PC()->ChonMauPreviewTexture = Image(FColor(9, 9, 9));
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  LastUndoLabel();
  Undo()->ResetHistory(PC(), "Ban dau");
  Frames(2);
  EXPECT_FALSE(Atlas.IsValid());
  EXPECT_FALSE(Single.IsValid());
}

struct FTileImageLivingRoomTest : FDunivo2TileImageOpsTest {
  // Starts the living room instead of calling the base SetUp, which would open the test box.
  // StartRoom does the shared preparation itself.
  void SetUp() override { StartRoom("/Game/LevelMap/LV_PhongKhach"); }
};

// The whole path on a furnished room: tiles laid on the selected walls, multi-face
// images picked from files, drawn, saved with their bytes and opened again.
TEST_F(FTileImageLivingRoomTest, MultiFaceImagesFromFilesSurviveSaveAndOpen) {
  ADunivo2PlayerController* C = PC();
  C->SelectedRegionActors = {Actor("Tuong_1"), Actor("Tuong_3")};
  C->AddSelectedRegionsToApplyScope();
  FString Status;
  ASSERT_TRUE(C->LayGachChieuOnSelectedRegions(FDunivo2KichThuocSettings(), Status)) << Status;

  const auto Dir = TestTempDir("dunivo2-tile-images");
  std::filesystem::create_directories(Dir);
  const FColor Colors[] = {FColor(220, 30, 30), FColor(30, 220, 30), FColor(30, 30, 220)};
  for (int32 I = 0; I < 3; ++I) {
    FImage Pixels;
    Pixels.Width = 40;
    Pixels.Height = 20;
    for (int32 P = 0; P < 800; ++P) Pixels.BGRA.insert(Pixels.BGRA.end(), {Colors[I].B, Colors[I].G, Colors[I].R, 255});
    std::vector<uint8> Png;
    ASSERT_TRUE(FImageCodecs::EncodePNG(Pixels, Png));
    const FString Path = (Dir / ("mat" + std::to_string(I) + ".png")).string();
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, Path));
    UTexture2D* Texture = nullptr;
    ASSERT_TRUE(LoadTextureFromImageFile(C, Path, Texture, true));
    EXPECT_NE(C->TextureCaches.FindKey(Texture), nullptr);  // registered as a project image
    C->ChonMauMultiPreviewTextures.emplace_back(Texture);
  }
  std::filesystem::remove_all(Dir);

  ASSERT_TRUE(C->ApplyMultiFaceTileImages(0, true, Status));
  EXPECT_EQ(Status, "Da ap 3 mau (tuan tu) len 2 be mat gach chieu — ap lai de doi phuong an");
  const std::vector<FColor> Expected(std::begin(Colors), std::end(Colors));
  for (const char* Wall : {"Tuong_1", "Tuong_3"}) {
    EXPECT_EQ(Scalar(Wall, "SetMode"), 2.f);
    EXPECT_EQ(Scalar(Wall, "SetCount"), 3.f);
    EXPECT_EQ(CellColors(TextureOf(Wall, "GachColorMap"), 3), Expected) << Wall;
    // Small images: 256 x 256 cells.
    EXPECT_EQ(Cast<UTexture2D>(TextureOf(Wall, "GachColorMap"))->GetSizeY(), 3 * 256);
  }
  Frames(2);  // the room draws with the atlas bound

  FDunivo2ProjectSaveData Saved;
  FDunivo2AssetMap Assets;
  CaptureProjectState(C, Saved, Assets, true);
  ASSERT_EQ(Saved.GachChieuSurfaces.size(), 2u);
  const FDunivo2SaveGachChieuSurface& Surface = Saved.GachChieuSurfaces[0];
  EXPECT_EQ(Surface.SetMode, 2);
  ASSERT_EQ(Surface.Entries.size(), 3u);
  EXPECT_EQ(Assets.Num(), 3);

  // Opened in a fresh session: no cached textures or atlases, the tiles gone.
  for (const char* Wall : {"Tuong_1", "Tuong_3"}) RestoreGachChieuOriginalMaterials(Actor(Wall));
  C->TextureCaches = FDunivo2TextureCaches();
  C->ChonMauMultiPreviewTextures.clear();
  TileAtlasCacheOf(C)->Entries.clear();
  ASSERT_TRUE(ApplyProjectState(C, Saved, Assets, nullptr));
  FlushPendingGachChieuSurfaces(C);
  for (const char* Wall : {"Tuong_1", "Tuong_3"}) {
    ASSERT_NE(Tiles(Wall), nullptr) << Wall;
    EXPECT_EQ(Scalar(Wall, "SetMode"), 2.f);
    EXPECT_EQ(Scalar(Wall, "SetCount"), 3.f);
    ExpectNear(CellColors(TextureOf(Wall, "GachColorMap"), 3), Expected, Wall);
    ASSERT_EQ(C->AppliedGachChieuTexByActor.at(Wall).Entries.size(), 3u);
  }
  EXPECT_EQ(Scalar("Tuong_1", "SetSeed"), Surface.SetSeed);
  // Both walls share the rebuilt atlas.
  EXPECT_EQ(TextureOf("Tuong_1", "GachColorMap"), TextureOf("Tuong_3", "GachColorMap"));
  Frames(2);
}
}  // namespace
