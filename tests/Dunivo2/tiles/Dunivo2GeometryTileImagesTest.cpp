// Replaced images on generated tile walls: faces, rows and columns, the images each tile
// shows for one image, a 2x2 join, multi-face images and image sets, the selected tiles,
// and undo, save and open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/tiles/Dunivo2GeometryTileImages.h"
#include "Dunivo2/tiles/Dunivo2TileLayout.h"
#include "Dunivo2TileImageOpsFixture.h"
#include "engine/io/paths/Paths.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/world/render/SceneCapture.h"
#include "engine/world/Actor.h"

namespace {
using namespace Dunivo2GeometryTiles;
using FGeometryTileImagesTest = FDunivo2TileImageOpsTest;

// The texture a tile of the 3 x 4 wall on Tuong_1 shows, or null.
UTexture2D* ShownAt(const AActor* Wall, int32 Row, int32 Column) {
  FTransform T;
  Wall->FindComponentByClass<UInstancedStaticMeshComponent>()->GetInstanceTransform(Row * 4 + Column, T, true);
  const auto It = FGeometryTileImagesTest::PC()->GeometryTileImagesBySurface.find("Tuong_1");
  if (It == FGeometryTileImagesTest::PC()->GeometryTileImagesBySurface.end()) return nullptr;
  for (const FDunivo2GeometryTileImage& Image : It->second) {
    if ((Image.Location - T.GetLocation()).Size() < 0.5) return Image.Texture.Get();
  }
  return nullptr;
}

// Instances drawn by the image actor of Tuong_1 with each texture.
std::map<const UTexture*, int32> DrawnTextures() {
  std::map<const UTexture*, int32> Drawn;
  const auto It = FGeometryTileImagesTest::PC()->GeometryTileImageActors.find("Tuong_1");
  if (It == FGeometryTileImagesTest::PC()->GeometryTileImageActors.end() || !It->second.Get()) return Drawn;
  std::vector<UInstancedStaticMeshComponent*> Parts;
  It->second.Get()->GetComponents(Parts);
  for (const UInstancedStaticMeshComponent* Part : Parts) {
    const auto* Mid = Cast<UMaterialInstanceDynamic>(Part->GetMaterial(0));
    Drawn[Mid ? Mid->K2_GetTextureParameterValue("TileBaseColorTexture") : nullptr] += Part->GetInstanceCount();
  }
  return Drawn;
}

UTexture2D* TwoPixelImage() {  // red left of blue, 2 x 1
  FImage Pixels;
  Pixels.Width = 2;
  Pixels.Height = 1;
  Pixels.BGRA = {0, 0, 255, 255, 255, 0, 0, 255};
  return Dunivo2TextureMips::CreateTransientTextureWithMips(Pixels, true);
}

TEST_F(FGeometryTileImagesTest, TilesGroupIntoFacesRowsAndColumns) {
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  SpawnTileWall("Tuong_1", 2, 2, FVector(10, 20, 60), FRotator(0, 90, 90), "TileWall_Side");  // another facing
  SpawnTileWall("Tuong_2", 2, 2, FVector(150, 300, 60), FRotator(0, 0, 90), "TileWall_Other");  // another source
  const std::vector<FFace> Faces = GroupFaces(*PC(), "Tuong_1", 0);
  ASSERT_EQ(Faces.size(), 2u);
  ASSERT_EQ(Faces[0].size(), 12u);
  EXPECT_EQ(Faces[1].size(), 4u);
  for (const FTile& Tile : Faces[0]) {
    ASSERT_EQ(Tile.Component->GetOwner(), Wall);
    EXPECT_EQ(Tile.Row, Tile.Index / 4) << Tile.Index;
    EXPECT_EQ(Tile.Column, Tile.Index % 4) << Tile.Index;
  }
  // The floor filter keeps no wall tile.
  EXPECT_TRUE(GroupFaces(*PC(), "Tuong_1", 2).empty());
  EXPECT_EQ(QuarterTurnsOf2x2(0, 0), 0);
  EXPECT_EQ(QuarterTurnsOf2x2(0, 1), 3);
  EXPECT_EQ(QuarterTurnsOf2x2(1, 0), 1);
  EXPECT_EQ(QuarterTurnsOf2x2(3, 5), 2);
}

TEST_F(FGeometryTileImagesTest, A2x2JoinTurnsCopiesOfTheImageTileByTile) {
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  Scope({"Tuong_1"});
  UTexture2D* Photo = TwoPixelImage();
  PC()->ChonMauPreviewTexture = Photo;
  FString Status;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, true, Status)) << Status;
  EXPECT_EQ(Status, "Da thay mau gach chieu cho 1 be mat (ghep 2x2)");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch");
  EXPECT_EQ(ShownAt(Wall, 0, 0), Photo);
  EXPECT_EQ(ShownAt(Wall, 2, 2), Photo);
  UTexture2D* Three = ShownAt(Wall, 0, 1);
  UTexture2D* One = ShownAt(Wall, 1, 0);
  UTexture2D* Two = ShownAt(Wall, 1, 1);
  ASSERT_TRUE(Three && One && Two);
  EXPECT_EQ(ShownAt(Wall, 2, 3), Three);
  // Clockwise turns of red|blue: a quarter puts red on top, a half blue on the left.
  ASSERT_EQ(One->GetSizeX(), 1);
  EXPECT_EQ(PixelAt(One, 0, 0), FColor(255, 0, 0));
  EXPECT_EQ(PixelAt(Two, 0, 0), FColor(0, 0, 255));
  EXPECT_EQ(PixelAt(Three, 0, 0), FColor(0, 0, 255));
  // The wall's own tiles stay for picks but are drawn by the image actor.
  EXPECT_FALSE(Wall->FindComponentByClass<UInstancedStaticMeshComponent>()->IsVisible());
  const std::map<const UTexture*, int32> Drawn = DrawnTextures();
  EXPECT_EQ(Drawn.at(Photo), 4);
  EXPECT_EQ(Drawn.at(Three), 4);
  EXPECT_EQ(Drawn.at(One), 2);
  EXPECT_EQ(Drawn.at(Two), 2);
  // The same join again changes no tile.
  PC()->bDesignDirty = false;
  EXPECT_FALSE(PC()->ApplySingleTileImage(0, true, Status));
  EXPECT_EQ(Status, "Khong ap dung duoc ghep 2x2 len mat da chon");
  EXPECT_FALSE(PC()->bDesignDirty);
}

TEST_F(FGeometryTileImagesTest, MultiFaceImagesAndSetsFollowTheProjectedTilesDistribution) {
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  Scope({"Tuong_1", "Tuong_2"});  // Tuong_2 has no tiles: it still counts as a group of the scope
  UTexture2D* Images[] = {Image(FColor::Red), Image(FColor::Green), Image(FColor::Blue)};
  PC()->ChonMauMultiPreviewTextures = {Images[0], Images[1], Images[2]};
  FString Status;
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status)) << Status;
  EXPECT_EQ(Status, "Da ap dung 3 mau len 2 nhom tuong/san (tuan tu)");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch (đa mặt)");
  for (int32 R = 0; R < 3; ++R) {
    for (int32 C = 0; C < 4; ++C) EXPECT_EQ(ShownAt(Wall, R, C), Images[(R + C) % 3]) << R << "," << C;
  }
  PC()->bDesignDirty = false;
  EXPECT_FALSE(PC()->ApplyMultiFaceTileImages(0, true, Status));
  EXPECT_EQ(Status, "Khong co vien gach nao doi anh");
  EXPECT_FALSE(PC()->bDesignDirty);

  std::srand(11);
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, false, Status)) << Status;
  EXPECT_EQ(Status, "Da ap dung 3 mau len 2 nhom tuong/san (ngau nhien)");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch (đa mặt)");
  std::srand(11);
  const float Seed = float(std::rand() & 0x7fff) * 0.003051851f;
  const float NoRows[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  for (int32 R = 0; R < 3; ++R) {
    for (int32 C = 0; C < 4; ++C) {
      EXPECT_EQ(ShownAt(Wall, R, C), Images[Dunivo2TileLayout::ImageCell(C, R, 3, 3, Seed, NoRows)]) << R << "," << C;
    }
  }

  // Sets: two rows of the first image, one of the second.
  PC()->ChonMauSetPreviewTextures = {{Images[0], nullptr, nullptr, 2}, {Images[2], nullptr, nullptr, 1}};
  ASSERT_TRUE(PC()->ApplyTileImageSets(0, Status)) << Status;
  EXPECT_EQ(Status, "Da ap dung 2 bo len 2 nhom tuong/san");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch (theo bộ)");
  for (int32 C = 0; C < 4; ++C) {
    EXPECT_EQ(ShownAt(Wall, 0, C), Images[0]);
    EXPECT_EQ(ShownAt(Wall, 1, C), Images[0]);
    EXPECT_EQ(ShownAt(Wall, 2, C), Images[2]);
  }
  // A filter that keeps no tile of the scope finds no face.
  EXPECT_FALSE(PC()->ApplyTileImageSets(2, Status));
  EXPECT_EQ(Status, "Khong tim thay mat gach trong vung da chon");
}

TEST_F(FGeometryTileImagesTest, OneImageGoesOnTheSelectedTilesOnly) {
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  auto* Tiles = Wall->FindComponentByClass<UInstancedStaticMeshComponent>();
  PC()->SelectedTileInstances = {{Tiles, 5}, {Tiles, 6}};
  UTexture2D* Photo = Image(FColor(10, 120, 200));
  PC()->ChonMauPreviewTexture = Photo;
  FString Status;
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status)) << Status;
  EXPECT_EQ(Status, "Da thay mau cho 2 vien gach");
  EXPECT_EQ(LastUndoLabel(), "Đổi ảnh gạch");
  EXPECT_EQ(ShownAt(Wall, 1, 1), Photo);
  EXPECT_EQ(ShownAt(Wall, 1, 2), Photo);
  EXPECT_EQ(ShownAt(Wall, 0, 0), nullptr);
  const std::map<const UTexture*, int32> Drawn = DrawnTextures();
  EXPECT_EQ(Drawn.at(Photo), 2);
  EXPECT_EQ(Drawn.at(nullptr), 10);  // the others keep the wall's own material
  EXPECT_FALSE(PC()->ApplySingleTileImage(0, false, Status));
  EXPECT_EQ(Status, "Khong ap dung duoc anh len vien gach da chon");
}

TEST_F(FGeometryTileImagesTest, UndoSaveAndOpenKeepTheTilesImages) {
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  auto* Tiles = Wall->FindComponentByClass<UInstancedStaticMeshComponent>();
  Scope({"Tuong_1"});
  UTexture2D* Images[] = {Image(FColor(200, 30, 30)), Image(FColor(30, 30, 200))};
  PC()->ChonMauMultiPreviewTextures = {Images[0], Images[1]};
  FString Status;
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status)) << Status;
  ASSERT_EQ(LastUndoLabel(), "Đổi ảnh gạch (đa mặt)");

  ASSERT_TRUE(Undo()->Undo(PC()));
  EXPECT_TRUE(PC()->GeometryTileImagesBySurface.empty());
  EXPECT_TRUE(Tiles->IsVisible());
  ASSERT_TRUE(Undo()->Redo(PC()));
  EXPECT_EQ(ShownAt(Wall, 0, 1), Images[1]);
  EXPECT_FALSE(Tiles->IsVisible());

  // Saved and opened in a fresh session: the images come back from the file's bytes.
  const FString Path = FPaths::Combine(SavedDir().string(), "geometry.dunivo2");
  ASSERT_TRUE(FindProjectSaveSubsystem(PC())->SaveProjectToFile(PC(), Path));
  PC()->ChonMauPreviewTexture = Image(FColor::White);
  PC()->SelectedTileInstances = {{Tiles, 0}};
  ASSERT_TRUE(PC()->ApplySingleTileImage(0, false, Status));
  PC()->TextureCaches = FDunivo2TextureCaches();
  PC()->bDesignDirty = false;
  ASSERT_TRUE(FindProjectSaveSubsystem(PC())->OpenProjectFile(PC(), Path));
  Frames(2);
  for (int32 R = 0; R < 3; ++R) {
    for (int32 C = 0; C < 4; ++C) {
      UTexture2D* Shown = ShownAt(Wall, R, C);
      ASSERT_NE(Shown, nullptr) << R << "," << C;
      const FColor Expected = (R + C) % 2 ? FColor(30, 30, 200) : FColor(200, 30, 30);
      const FColor Got = PixelAt(Shown, 8, 8);
      EXPECT_NEAR(Got.R, Expected.R, 3) << R << "," << C;
      EXPECT_NEAR(Got.B, Expected.B, 3) << R << "," << C;
    }
  }
  EXPECT_FALSE(Tiles->IsVisible());
  EXPECT_EQ(DrawnTextures().size(), 2u);
}
}  // namespace

namespace {
// The frame the player sees: every tile's middle shows its image.
TEST_F(FGeometryTileImagesTest, TheFrameShowsEachTilesImage) {
  D2_REQUIRE_GL_CONTEXT();
  AActor* Wall = SpawnTileWallOnTuong1(3, 4);
  Scope({"Tuong_1"});
  const FColor Colors[] = {FColor(220, 40, 40), FColor(40, 200, 40), FColor(40, 40, 220)};
  PC()->ChonMauMultiPreviewTextures = {Image(Colors[0]), Image(Colors[1]), Image(Colors[2])};
  FString Status;
  ASSERT_TRUE(PC()->ApplyMultiFaceTileImages(0, true, Status)) << Status;
  std::vector<FVector2D> Screen;
  Aim(TilePoint(Wall, 1, 1));
  for (int32 R = 0; R < 3; ++R) {
    for (int32 C = 0; C < 4; ++C) {
      FVector2D At;
      ASSERT_TRUE(PC()->ProjectWorldLocationToScreen(TilePoint(Wall, R, C), At));
      Screen.push_back(At);
    }
  }
  FRenderScene Scene;
  SceneCapture::CaptureWorld(*World(), PC(), Scene);
  Scene.View.ViewMode = EViewMode::Unlit;
  FString Error;
  FSceneRenderer Renderer;
  int32 Width = 0, Height = 0;
  PC()->GetViewportSize(Width, Height);
  std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(Width, Height, Error);
  ASSERT_TRUE(Target) << Error;
  ASSERT_TRUE(Renderer.Render(Scene, FRenderSettings(), *Target)) << Renderer.GetLastError();
  std::vector<uint8> Pixels;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  for (int32 R = 0; R < 3; ++R) {
    for (int32 C = 0; C < 4; ++C) {
      const FVector2D At = Screen[size_t(R * 4 + C)];
      const FPixel P = ::PixelAt(Pixels, Width, int32(At.X), int32(At.Y));
      const FColor& Expected = Colors[(R + C) % 3];
      EXPECT_NEAR(P.R, Expected.R, 12) << R << "," << C;
      EXPECT_NEAR(P.G, Expected.G, 12) << R << "," << C;
      EXPECT_NEAR(P.B, Expected.B, 12) << R << "," << C;
    }
  }
}
}  // namespace
