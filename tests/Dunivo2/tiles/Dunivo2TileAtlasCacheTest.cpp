#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/tiles/Dunivo2TextureFromFile.h"
#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"
#include "engine/io/file/FileHelper.h"
#include "engine/world/World.h"
#include "tests/support/TestTempDir.h"

namespace {
struct FTileAtlasCacheTest : testing::Test {
  void SetUp() override {
    ResetAtlasBuildTimings();
    World = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
    Owner = NewObject<UObject>(World);
  }
  void TearDown() override { World->TearDown(); }
  UDunivo2TileAtlasCache& Cache() const { return *World->GetSubsystem<UDunivo2TileAtlasCache>(); }

  static FImage Solid(int32 W, int32 H, FColor C) {
    FImage Image;
    Image.Width = W;
    Image.Height = H;
    // FColor is given as R, G, B, A, but the image stores B, G, R, A; PixelAt swaps them back.
    for (int32 I = 0; I < W * H; ++I) Image.BGRA.insert(Image.BGRA.end(), {C.B, C.G, C.R, C.A});
    return Image;
  }
  // Asks for a single mip, so a source texture holds nothing but its full-size pixels.
  static UTexture2D* Texture(int32 W, int32 H, FColor C = FColor(200, 100, 50)) {
    return Dunivo2TextureMips::CreateTransientTextureWithMips(Solid(W, H, C), true, 1);
  }
  // The pixel at (X, Y) of mip 0.
  static FColor PixelAt(const UTexture2D* T, int32 X, int32 Y) {
    // Rows are taken as tightly packed, 4 bytes a pixel, so pixel (X, Y) starts at (Y * width + X)
    // * 4.
    const uint8* P = &T->GetPlatformData()->Mips[0].BulkData.GetBytes()[(size_t(Y) * T->GetSizeX() + X) * 4];
    return FColor(P[2], P[1], P[0], P[3]);
  }
  // Reads the number of builds since the last reset; the two durations are discarded.
  static int32 Counted() {
    double Copy, Create;
    int32 Count;
    GetAtlasBuildTimings(Copy, Create, Count);
    return Count;
  }

  UWorld* World = nullptr;
  UObject* Owner = nullptr;
};

TEST_F(FTileAtlasCacheTest, CellSizesFollowTheWidestImageAndTheFirstAspect) {
  // Image is the source size, Requested the upper limit for the cell width, and Cell the expected
  // result. In the last case the aspect of 4 gives 2048 x 8192, the height limit makes it 2048 x
  // 4096, and fitting eight cells halves both sides to 1024 x 2048.
  struct FCase {
    FIntPoint Image;
    int32 Count, Requested;
    FIntPoint Cell;
  } Cases[] = {
      {{1024, 512}, 1, 2048, {1024, 512}},  // 1026 rounded down; 514 rounded down
      {{100, 100}, 3, 2048, {256, 256}},    // 102 is below 260
      {{3000, 1500}, 1, 0, {2048, 1024}},   // 0 counts as 2048
      {{3000, 1500}, 1, -5, {2048, 1024}},
      {{4100, 4100}, 1, 4096, {4096, 4096}},
      {{100, 1000}, 1, 2048, {256, 1024}},  // aspect clamped to 4
      {{1000, 10}, 1, 2048, {1000, 256}},   // aspect clamped to 0.25: 252 is below 260
      {{1000, 9000}, 1, 2048, {1000, 4000}},
      {{2048, 8192}, 2, 4096, {2048, 4096}},  // cell height tops out at 4096
      // Too tall for one texture: eight 4096 cells become 2048, the width shrinks with them.
      {{4096, 4096}, 8, 4096, {2048, 2048}},
      {{2048, 8192}, 8, 2048, {1024, 2048}},
  };
  for (const FCase& C : Cases) {
    UTexture2D* Image = UTexture2D::CreateTransient(C.Image.X, C.Image.Y);
    // The same texture is repeated Count times, since only the sizes matter here.
    const std::vector<UTexture2D*> Images(size_t(C.Count), Image);
    const FIntPoint Cell = GetAtlasCellSize(Images, C.Requested, C.Count);
    EXPECT_EQ(Cell, C.Cell) << C.Image.X << "x" << C.Image.Y << " x" << C.Count << " @" << C.Requested;
    EXPECT_LE(Cell.Y * C.Count, Dunivo2TileAtlas::MaxAtlasSide);
    Image->MarkAsGarbage();
  }
  // Without a usable image the width falls to the minimum of 256 and the cell is square, so a
  // width of 300 gives a height of 300.
  EXPECT_EQ(GetAtlasCellWidth({nullptr, nullptr}, 2048), 256);
  EXPECT_EQ(GetAtlasCellHeight({nullptr}, 300), 300);
}

TEST_F(FTileAtlasCacheTest, OneWideImageGivesItsAtlasWithMipsDownToEightPixels) {
  UTexture2D* Atlas = GetOrBuildTileColorAtlas(Owner, {Texture(1024, 512)}, 2048);
  ASSERT_NE(Atlas, nullptr);
  EXPECT_EQ(Atlas->GetSizeX(), 1024);
  EXPECT_EQ(Atlas->GetSizeY(), 512);
  // 1024x512, 512x256, 256x128, 128x64, 64x32, 32x16 and 16x8 make seven levels; the next would be
  // only 4 pixels high.
  ASSERT_EQ(Atlas->GetNumMips(), 7);
  EXPECT_EQ(Atlas->GetPlatformData()->Mips.back().SizeX, 16);
  EXPECT_EQ(Atlas->GetPlatformData()->Mips.back().SizeY, 8);
  EXPECT_TRUE(Atlas->SRGB);
  EXPECT_EQ(PixelAt(Atlas, 500, 300), FColor(200, 100, 50));
}

TEST_F(FTileAtlasCacheTest, CellsStackInListOrderAndOnlyEightEnter) {
  std::vector<UTexture2D*> Images;
  for (int32 I = 0; I < 10; ++I) Images.push_back(Texture(100, 100, FColor(uint8(20 * I), 0, 0)));
  UTexture2D* Atlas = GetOrBuildTileColorAtlas(Owner, Images, 2048);
  ASSERT_NE(Atlas, nullptr);
  EXPECT_EQ(Atlas->GetSizeX(), 256);
  EXPECT_EQ(Atlas->GetSizeY(), 256 * 8);
  for (int32 I = 0; I < 8; ++I) EXPECT_EQ(PixelAt(Atlas, 128, I * 256 + 128).R, 20 * I) << I;
  // The key still names all ten.
  const FString Key = MakeTileAtlasKey("color", 2048, Images);
  EXPECT_EQ(std::count(Key.begin(), Key.end(), '|'), 11);
  EXPECT_EQ(Cache().Entries.at(Key).Atlas.Get(), Atlas);

  // Three small images: 256 x 768.
  UTexture2D* Small = GetOrBuildTileColorAtlas(Owner, {Images[0], nullptr, Images[1], Images[2]}, 2048);
  ASSERT_NE(Small, nullptr);
  EXPECT_EQ(Small->GetSizeY(), 768);  // the missing colour image is dropped
}

TEST_F(FTileAtlasCacheTest, TheSameImagesReuseTheirAtlasUntilAnImageIsGone) {
  UTexture2D* A = Texture(64, 64);
  UTexture2D* B = Texture(64, 64, FColor(0, 0, 255));
  UTexture2D* First = GetOrBuildTileColorAtlas(Owner, {A, B}, 2048);
  ASSERT_NE(First, nullptr);
  double Copy1, Create1, Copy2, Create2;
  int32 Count1, Count2;
  GetAtlasBuildTimings(Copy1, Create1, Count1);
  EXPECT_EQ(GetOrBuildTileColorAtlas(Owner, {A, B}, 2048), First);
  GetAtlasBuildTimings(Copy2, Create2, Count2);
  EXPECT_EQ(Count2, 1);
  EXPECT_EQ(Copy2, Copy1);
  EXPECT_EQ(Create2, Create1);

  // Another order, size or kind is another atlas.
  EXPECT_NE(GetOrBuildTileColorAtlas(Owner, {B, A}, 2048), First);
  EXPECT_NE(GetOrBuildTileColorAtlas(Owner, {A, B}, 4096), First);
  EXPECT_NE(GetOrBuildTileRoughnessAtlas(Owner, {A, B}, 2048), First);
  EXPECT_EQ(Counted(), 4);

  // A source that is gone drops the entry at its next lookup.
  const FString Key = MakeTileAtlasKey("color", 2048, {A, B});
  B->MarkAsGarbage();
  EXPECT_EQ(Cache().Find(Key), nullptr);
  EXPECT_EQ(Cache().Entries.count(Key), 0u);
  // So does an atlas that is gone.
  UTexture2D* Again = GetOrBuildTileColorAtlas(Owner, {A}, 2048);
  Again->MarkAsGarbage();
  UTexture2D* Rebuilt = GetOrBuildTileColorAtlas(Owner, {A}, 2048);
  ASSERT_NE(Rebuilt, nullptr);
  EXPECT_NE(Rebuilt, Again);

  ResetAtlasBuildTimings();
  GetAtlasBuildTimings(Copy1, Create1, Count1);
  EXPECT_EQ(Copy1 + Create1 + Count1, 0);
}

TEST_F(FTileAtlasCacheTest, TheAtlasesLiveAndEndWithTheOwnersWorld) {
  UTexture2D* A = Texture(64, 64);
  UTexture2D* First = GetOrBuildTileColorAtlas(Owner, {A}, 2048);
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(TileAtlasCacheOf(Owner), &Cache());
  EXPECT_EQ(Cache().Entries.size(), 1u);

  // An owner in another world has its own cache and builds its own atlas.
  UWorld* Other = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  UObject* OtherOwner = NewObject<UObject>(Other);
  EXPECT_NE(GetOrBuildTileColorAtlas(OtherOwner, {A}, 2048), First);
  EXPECT_EQ(Counted(), 2);
  // An owner outside any world makes none.
  EXPECT_EQ(GetOrBuildTileColorAtlas(NewObject<UObject>(GetTransientPackage()), {A}, 2048), nullptr);

  UDunivo2TileAtlasCache* Ended = &Cache();
  World->TearDown();
  EXPECT_FALSE(IsValid(Ended));
  EXPECT_EQ(TileAtlasCacheOf(Owner), nullptr);
  EXPECT_EQ(GetOrBuildTileColorAtlas(Owner, {A}, 2048), nullptr);
  Other->TearDown();
}

TEST_F(FTileAtlasCacheTest, MissingMapsKeepTheirCellWithAFlatFill) {
  UTexture2D* Bumps = Texture(32, 32, FColor(10, 20, 30));
  UTexture2D* Normal = GetOrBuildTileNormalAtlas(Owner, {Bumps, nullptr, Bumps}, 2048);
  ASSERT_NE(Normal, nullptr);
  EXPECT_EQ(Normal->GetSizeY(), 3 * 256);
  EXPECT_EQ(PixelAt(Normal, 100, 100), FColor(10, 20, 30));
  // Row 356 lies in the second cell, whose map is missing. (128, 128, 255) is the usual encoding
  // of a normal pointing straight out, so the tile looks smooth there.
  EXPECT_EQ(PixelAt(Normal, 100, 256 + 100), FColor(128, 128, 255));
  EXPECT_EQ(PixelAt(Normal, 100, 512 + 100), FColor(10, 20, 30));
  EXPECT_FALSE(Normal->SRGB);
  // A linear texture from CreateTransientTextureWithMips gets TC_Normalmap, but the normal atlas
  // is expected to end with TC_Default.
  EXPECT_EQ(Normal->CompressionSettings, TC_Default);

  UTexture2D* Rough = GetOrBuildTileRoughnessAtlas(Owner, {nullptr, Bumps}, 2048);
  ASSERT_NE(Rough, nullptr);
  // A missing roughness map is filled with white, the highest value, in the first cell.
  EXPECT_EQ(PixelAt(Rough, 5, 5), FColor(255, 255, 255));
  EXPECT_FALSE(Rough->SRGB);
  // Only missing maps still make an atlas; an empty list or no owner make none.
  EXPECT_NE(GetOrBuildTileNormalAtlas(Owner, {nullptr}, 2048), nullptr);
  EXPECT_EQ(GetOrBuildTileNormalAtlas(Owner, {}, 2048), nullptr);
  // Colour images that are missing are dropped, not filled, which leaves an empty list here and so
  // no atlas.
  EXPECT_EQ(GetOrBuildTileColorAtlas(Owner, {nullptr}, 2048), nullptr);
  EXPECT_EQ(GetOrBuildTileColorAtlas(nullptr, {Bumps}, 2048), nullptr);
}

TEST_F(FTileAtlasCacheTest, ResamplingIsBilinearAndLargeImagesAreAveragedFirst) {
  FImage Ramp;
  Ramp.Width = 2;
  Ramp.Height = 1;
  Ramp.BGRA = {0, 0, 0, 255, 255, 255, 255, 255};
  const FImage Wide = ResizeImageBilinear(Ramp, 4, 1);
  ASSERT_TRUE(Wide.IsValid());
  // Pixel centres are mapped: target x lands at (x + 0.5) * 2 / 4 - 0.5, giving -0.25, 0.25, 0.75
  // and 1.25. The outer two clamp to the edge pixels, and 0.25 * 255 = 63.75 rounds to 64.
  const uint8 Expected[] = {0, 64, 191, 255};  // 0, 63.75, 191.25, 255
  for (int32 X = 0; X < 4; ++X) EXPECT_EQ(Wide.BGRA[size_t(X) * 4], Expected[X]) << X;
  EXPECT_FALSE(ResizeImageBilinear(Ramp, 0, 4).IsValid());

  // Black and white columns, eight times the cell: box-averaged to grey, not aliased.
  FImage Stripes = Solid(2048, 16, FColor(0, 0, 0));
  for (int32 Y = 0; Y < 16; ++Y) {
    // Whitens the odd columns, leaving alpha at 255. Picking every eighth column would hit one
    // colour only; averaging gives about 128.
    for (int32 X = 1; X < 2048; X += 2) std::fill_n(&Stripes.BGRA[(size_t(Y) * 2048 + X) * 4], 3, uint8(255));
  }
  UTexture2D* Striped = Dunivo2TextureMips::CreateTransientTextureWithMips(Stripes, true, 1);
  FImage Atlas = Solid(256, 256, FColor(1, 2, 3));
  ASSERT_TRUE(CopyImageIntoAtlasCell(Atlas, 0, Striped, 256, 256, FColor::White));
  // The range covers alpha bytes too, which are 255, so the upper limit for the grey is checked on
  // the blue bytes alone in the loop below.
  const auto [Low, High] = std::minmax_element(Atlas.BGRA.begin(), Atlas.BGRA.end());
  EXPECT_GE(*Low, 125);
  EXPECT_LE(*High, 255);
  for (size_t I = 0; I < Atlas.BGRA.size(); I += 4) ASSERT_LE(Atlas.BGRA[I], 130) << I;

  // An unreadable image fills its cell; a cell outside the atlas is refused.
  EXPECT_FALSE(CopyImageIntoAtlasCell(Atlas, 0, nullptr, 256, 256, FColor(9, 8, 7)));
  // Byte 0 is blue, the last value of FColor(9, 8, 7): the call returns false but has still
  // written the fill.
  EXPECT_EQ(Atlas.BGRA[0], 7);
  // Cell 1 would begin at row 256, just past the end of this 256-row atlas.
  EXPECT_FALSE(CopyImageIntoAtlasCell(Atlas, 1, Striped, 256, 256, FColor::White));
}

TEST_F(FTileAtlasCacheTest, ImageFilesBecomeTexturesWithFullMips) {
  const auto Dir = TestTempDir("dunivo2-atlas-test");
  std::filesystem::create_directories(Dir);
  std::vector<uint8> Png;
  ASSERT_TRUE(FImageCodecs::EncodePNG(Solid(8, 4, FColor(10, 200, 30)), Png));
  const FString PngPath = (Dir / "gach.png").string();
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, PngPath));

  UTexture2D* Color = nullptr;
  ASSERT_TRUE(LoadTextureFromImageFile(nullptr, PngPath, Color, true));
  ASSERT_NE(Color, nullptr);
  EXPECT_EQ(Color->GetSizeX(), 8);
  EXPECT_EQ(Color->GetNumMips(), 4);  // 8x4, 4x2, 2x1, 1x1
  EXPECT_TRUE(Color->SRGB);
  EXPECT_EQ(PixelAt(Color, 3, 2), FColor(10, 200, 30));

  UTexture2D* Linear = nullptr;
  // The same file loaded as non-colour data must lose the sRGB flag and move to the normal-map
  // texture group.
  ASSERT_TRUE(LoadTextureFromImageFile(nullptr, PngPath, Linear, false));
  EXPECT_FALSE(Linear->SRGB);
  EXPECT_EQ(Linear->LODGroup, TEXTUREGROUP_WorldNormalMap);

  const std::vector<uint8> Garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<uint8> Broken(Png.begin(), Png.begin() + 20);  // a PNG signature, then nothing
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Garbage, (Dir / "garbage.png").string()));
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(Broken, (Dir / "broken.png").string()));
  ASSERT_TRUE(FFileHelper::SaveArrayToFile(std::vector<uint8>(), (Dir / "empty.png").string()));
  for (const char* Name : {"garbage.png", "broken.png", "empty.png", "missing.png"}) {
    // Out starts as a valid texture, so the check below proves that a failed load resets it to
    // null.
    UTexture2D* Out = Color;
    EXPECT_FALSE(LoadTextureFromImageFile(nullptr, (Dir / Name).string(), Out, true)) << Name;
    EXPECT_EQ(Out, nullptr) << Name;
  }
  std::filesystem::remove_all(Dir);
}
}  // namespace
