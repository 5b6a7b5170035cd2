#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "Dunivo2/tiles/Dunivo2TileLayout.h"

namespace L = Dunivo2TileLayout;

TEST(TileLayout, StraightGridHasTilesGroutAndLocalCoordinates) {
  // 60 x 30 tiles with 1 cm grout: pitch 61 x 31, half a grout line at each cell edge.
  auto S = L::Evaluate(0.2f, 10, 60, 30, 1, L::Straight, 0.5f);
  EXPECT_TRUE(S.bGrout);
  S = L::Evaluate(30.5f, 15.5f, 60, 30, 1, L::Straight, 0.5f);
  EXPECT_FALSE(S.bGrout);
  EXPECT_EQ(S.TileX, 0);
  EXPECT_EQ(S.TileY, 0);
  EXPECT_FLOAT_EQ(S.LocalX, 0.5f);
  EXPECT_FLOAT_EQ(S.LocalY, 0.5f);
  S = L::Evaluate(61 * 2 + 5, -31 + 3, 60, 30, 1, L::Straight, 0.5f);
  EXPECT_EQ(S.TileX, 2);
  EXPECT_EQ(S.TileY, -1);
}

TEST(TileLayout, StaggerShiftsAlternateRowsOrColumns) {
  // Row 1 of a row stagger of 0.3 is shifted by 0.3 x 61 cm.
  const float Shift = 0.3f * 61;
  auto S = L::Evaluate(Shift + 10, 31 + 10, 60, 30, 1, L::RowStagger, 0.3f);
  EXPECT_EQ(S.TileX, 0);
  EXPECT_NEAR(S.LocalX, (10 - 0.5f) / 60, 1e-5);
  S = L::Evaluate(Shift - 5, 31 + 10, 60, 30, 1, L::RowStagger, 0.3f);
  EXPECT_EQ(S.TileX, -1);
  // Row 0 is not shifted.
  EXPECT_EQ(L::Evaluate(Shift - 5, 10, 60, 30, 1, L::RowStagger, 0.3f).TileX, 0);
  // Column stagger shifts odd columns up.
  S = L::Evaluate(61 + 10, 0.25f * 31 - 3, 60, 30, 1, L::ColumnStagger, 0.25f);
  EXPECT_EQ(S.TileY, -1);
  // A stagger of 1 lays the same grout lines as a straight layout.
  for (float U = -100; U < 100; U += 7.3f) {
    EXPECT_EQ(L::Evaluate(U, 40, 60, 30, 1, L::RowStagger, 1).bGrout, L::Evaluate(U, 40, 60, 30, 1, L::Straight, 0).bGrout);
  }
}

TEST(TileLayout, HerringboneCoversThePlaneWithWholeTurnedTilesAndIgnoresStagger) {
  for (const int32_t Mode : {L::Herringbone, L::Herringbone45}) {
    for (const auto& [SizeU, SizeV] : {std::pair{30.0f, 10.0f}, {10.0f, 30.0f}, {20.0f, 20.0f}}) {
      SCOPED_TRACE(testing::Message() << "mode " << Mode << " size " << SizeU << "x" << SizeV);
      std::map<std::pair<int, int>, int> Area;
      int Turned = 0, Samples = 0;
      for (float V = -150.25f; V < 150; V += 0.5f) {
        for (float U = -150.25f; U < 150; U += 0.5f) {
          const auto S = L::Evaluate(U, V, SizeU, SizeV, 0, Mode, 0.5f);
          const auto T = L::Evaluate(U, V, SizeU, SizeV, 0, Mode, 0.0f);
          ASSERT_EQ(S.TileX, T.TileX);
          ASSERT_EQ(S.TileY, T.TileY);
          ++Samples;
          if (S.bGrout) continue;
          ++Area[{S.TileX, S.TileY}];
          Turned += S.AxisXU < 0.5f;  // lying tiles: X side along +U (or the 45-degree diagonal)
        }
      }
      // Without grout nearly every point lies in a tile (boundaries aside), and whole
      // tiles cover SizeU x SizeV (4 samples per cm^2).
      int Whole = 0;
      for (const auto& [Tile, Count] : Area) Whole += std::abs(Count - SizeU * SizeV * 4) < SizeU * SizeV * 0.2f;
      EXPECT_GT(Whole, int(Area.size()) / 3);
      EXPECT_GT(Turned, Samples / 4);
      EXPECT_LT(Turned, Samples * 3 / 4);
    }
  }
}

TEST(TileLayout, ClampsKeepValuesSane) {
  const float Inf = std::numeric_limits<float>::infinity();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(L::ClampLayoutMode(7), 4);
  EXPECT_EQ(L::ClampLayoutMode(-2), 0);
  EXPECT_EQ(L::ClampLayoutMode(int64_t(1) << 40), 4);
  EXPECT_FLOAT_EQ(L::ClampStagger(1.5), 1.0f);
  EXPECT_FLOAT_EQ(L::ClampStagger(-0.5), 0.0f);
  EXPECT_FLOAT_EQ(L::ClampStagger(NaN), 0.5f);
  EXPECT_FLOAT_EQ(L::ClampTileSize(0.5), 1.0f);
  EXPECT_FLOAT_EQ(L::ClampTileSize(Inf), 1.0f);
  EXPECT_FLOAT_EQ(L::ClampTileSize(1e30), L::MaxTileSize);
  EXPECT_FLOAT_EQ(L::ClampGroutWidth(-3), 0.0f);
  EXPECT_FLOAT_EQ(L::ClampGroutWidth(NaN), 0.0f);
  EXPECT_FLOAT_EQ(L::ClampGroutWidth(1e9), L::MaxGroutWidth);
  EXPECT_FLOAT_EQ(L::ClampCutHeight(-Inf), 0.0f);
  EXPECT_FLOAT_EQ(L::ClampCutHeight(1e12), L::MaxCutHeight);
}

TEST(TileLayout, SurfaceCoordinatesNeverMirrorTheImage) {
  // A wall along X seen from +Y keeps U; seen from -Y U is mirrored, so the image reads
  // left to right for both viewers. On a floor seen from above U is mirrored too.
  const FVector Origin{100, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  EXPECT_DOUBLE_EQ(L::SurfaceCoords({110, 5, 20}, Origin, X, Z, Y).X, 10);
  EXPECT_DOUBLE_EQ(L::SurfaceCoords({110, 5, 20}, Origin, X, Z, -Y).X, -10);
  EXPECT_DOUBLE_EQ(L::SurfaceCoords({110, 5, 20}, Origin, X, Z, -Y).Y, 20);
  EXPECT_DOUBLE_EQ(L::SurfaceCoords({110, 5, 0}, Origin, X, Y, Z).X, -10);
  // Image right must be cross(normal, up) for a viewer facing the surface.
  for (const FVector& N : {Y, -Y}) {
    const FVector Right = N.Cross(Z);
    const double Sign = L::SurfaceCoords(Origin + X, Origin, X, Z, N).X;
    EXPECT_GT(Sign * X.Dot(Right), 0);
  }
}

TEST(TileLayout, ImageCellsFollowTheSetMode) {
  const float Rows[8] = {2, 1, 3, 1, 1, 1, 1, 1};
  EXPECT_EQ(L::ImageCell(5, 9, 0, 4, 0, Rows), 0);
  EXPECT_EQ(L::ImageCell(0, 0, 2, 3, 0, Rows), 0);
  EXPECT_EQ(L::ImageCell(1, 0, 2, 3, 0, Rows), 1);
  EXPECT_EQ(L::ImageCell(-1, 0, 2, 3, 0, Rows), 2);
  // Rows: image 0 covers rows 0-1, image 1 row 2, image 2 rows 3-5, then it repeats.
  const int Expected[] = {0, 0, 1, 2, 2, 2, 0};
  for (int Row = 0; Row < 7; ++Row) EXPECT_EQ(L::ImageCell(3, Row, 1, 3, 0, Rows), Expected[Row]) << Row;
  EXPECT_EQ(L::ImageCell(3, -1, 1, 3, 0, Rows), 2);
  // Random cells stay in range and depend on the seed.
  int Differ = 0;
  for (int I = 0; I < 64; ++I) {
    const int A = L::ImageCell(I, I * 3, 3, 8, 10.5f, Rows);
    EXPECT_GE(A, 0);
    EXPECT_LT(A, 8);
    Differ += A != L::ImageCell(I, I * 3, 3, 8, 77.25f, Rows);
  }
  EXPECT_GT(Differ, 20);
  // A count outside 1..8 is clamped.
  EXPECT_LT(L::ImageCell(7, 0, 2, 50, 0, Rows), 8);
  EXPECT_EQ(L::ImageCell(7, 0, 2, 0, 0, Rows), 0);
}
