#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "engine/io/image/ImageResize.h"

using namespace Dunivo2TextureMips;

namespace {
FImage Solid(int32 W, int32 H, uint8 Value) {
  FImage I;
  I.Width = W;
  I.Height = H;
  I.BGRA.assign(size_t(W) * size_t(H) * 4, Value);
  return I;
}
}  // namespace

TEST(Dunivo2TextureMips, DownsampleRoundsTheMeanAndDropsAnOddEdge) {
  FImage I = Solid(3, 2, 0);
  // Top-left 2 x 2 block: 0, 1, 1, 1 -> (3 + 2) >> 2 = 1; the third column is dropped.
  I.BGRA[4] = I.BGRA[12] = I.BGRA[16] = 1;
  I.BGRA[8] = 250;  // third column
  const FImage Half = FImageResize::DownsampleByHalf(I);
  ASSERT_EQ(Half.Width, 1);
  ASSERT_EQ(Half.Height, 1);
  EXPECT_EQ(Half.BGRA[0], 1);
  EXPECT_EQ(Half.BGRA[1], 0);

  const FImage Line = FImageResize::DownsampleByHalf(Solid(1, 5, 200));  // clamped to at least 1
  EXPECT_EQ(Line.Width, 1);
  EXPECT_EQ(Line.Height, 2);
  EXPECT_EQ(Line.BGRA[0], 200);
}

TEST(Dunivo2TextureMips, ChainRunsToOnePixelOrStopsAtTheCount) {
  UTexture2D* Full = CreateTransientTextureWithMips(Solid(16, 4, 90), true);
  ASSERT_NE(Full, nullptr);
  ASSERT_EQ(Full->GetNumMips(), 5);  // 16x4, 8x2, 4x1, 2x1, 1x1
  EXPECT_EQ(Full->GetPlatformData()->Mips[2].SizeX, 4);
  EXPECT_EQ(Full->GetPlatformData()->Mips[2].SizeY, 1);
  EXPECT_EQ(Full->GetPlatformData()->Mips[4].BulkData.GetBytes(), std::vector<uint8>(4, 90));
  EXPECT_TRUE(Full->SRGB);
  EXPECT_EQ(Full->CompressionSettings, TC_Default);

  UTexture2D* Two = CreateTransientTextureWithMips(Solid(16, 4, 90), false, 2);
  ASSERT_NE(Two, nullptr);
  EXPECT_EQ(Two->GetNumMips(), 2);
  EXPECT_FALSE(Two->SRGB);
  EXPECT_EQ(Two->CompressionSettings, TC_Normalmap);

  FImage Broken = Solid(4, 4, 1);
  Broken.BGRA.pop_back();
  EXPECT_EQ(CreateTransientTextureWithMips(Broken, true), nullptr);
  EXPECT_EQ(CreateTransientTextureWithMips(FImage(), true), nullptr);
}
