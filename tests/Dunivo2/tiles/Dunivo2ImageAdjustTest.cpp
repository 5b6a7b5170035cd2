#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "Dunivo2/tiles/Dunivo2ImagePixels.h"

using namespace Dunivo2ImageAdjust;

namespace {
FImage Solid(int32 W, int32 H, uint8 R, uint8 G, uint8 B, uint8 A = 255) {
  FImage I;
  I.Width = W;
  I.Height = H;
  // The arguments come as R, G, B but the bytes are stored as B, G, R, A. Index 2 of a pixel is
  // therefore red throughout these tests.
  for (int32 N = 0; N < W * H; ++N) I.BGRA.insert(I.BGRA.end(), {B, G, R, A});
  return I;
}

// Every pixel distinct: R = x * 10 + 5, G = y * 20 + 3, B = 77, A = 200 + x.
FImage Pattern(int32 W, int32 H) {
  FImage I = Solid(W, H, 0, 0, 0);
  for (int32 Y = 0; Y < H; ++Y) {
    for (int32 X = 0; X < W; ++X) {
      // Values past 255 wrap. The 100-column crop images still have distinct columns, because x *
      // 10 repeats modulo 256 only after 128 columns.
      uint8* P = &I.BGRA[(size_t(Y) * W + X) * 4];
      P[0] = 77;
      P[1] = uint8(Y * 20 + 3);
      P[2] = uint8(X * 10 + 5);
      P[3] = uint8(200 + X);
    }
  }
  return I;
}

// The cast widens the row offset before the multiplication. The pointer refers into the image, so
// with a temporary image it is valid just to the end of the full expression.
const uint8* Px(const FImage& I, int32 X, int32 Y) { return &I.BGRA[(size_t(Y) * I.Width + X) * 4]; }

// One pixel (R, G, B, A) through the adjustments without even light.
std::array<int, 4> AdjustOne(uint8 R, uint8 G, uint8 B, const FDunivo2ImageAdjustParams& Params,
                             FDunivo2WhiteBalanceGains Gains = {}) {
  FImage Out;
  // The alpha of 99 has to come out untouched in every case. The empty grid is fine because the
  // even-light strength is left at its default.
  EXPECT_TRUE(RenderAdjustedImage(Solid(1, 1, R, G, B, 99), {}, Params, Gains, Out));
  return {Out.BGRA[2], Out.BGRA[1], Out.BGRA[0], Out.BGRA[3]};
}
}  // namespace

TEST(Dunivo2ImageAdjust, ByteRoundingIsHalfUpAndClamped) {
  // Halves go up, so 2.5 gives 3 and not the even neighbour 2. Values outside the byte range stop
  // at 0 or 255 instead of wrapping.
  const std::pair<float, int> Cases[] = {{-3.f, 0}, {0.49f, 0}, {0.5f, 1}, {127.5f, 128}, {236.25f, 236},
                                         {254.5f, 255}, {300.f, 255}, {1.f, 1}, {2.5f, 3}};
  for (const auto& [Value, Byte] : Cases) EXPECT_EQ(RoundToByte(Value), Byte) << Value;
}

TEST(Dunivo2ImageAdjust, EachAdjustmentChangesKnownPixels) {
  struct FCase {
    const char* Name;
    FDunivo2ImageAdjustParams Params;
    std::array<uint8, 3> In;
    std::array<int, 4> Expected;  // R, G, B, A
  };
  FDunivo2ImageAdjustParams Contrast;
  // Contrast stretches around 127.5: 127.5 + (200 - 127.5) x 1.5 = 236.25.
  Contrast.Contrast = 1.5f;
  FDunivo2ImageAdjustParams Warm;
  // Full warmth multiplies red by 1.3 and blue by 0.7 and leaves green alone.
  Warm.Temperature = 1.f;
  FDunivo2ImageAdjustParams Tint;
  // Full tint multiplies green by 0.7, which shifts the pixel towards magenta.
  Tint.Tint = 1.f;
  FDunivo2ImageAdjustParams Grey;
  Grey.Saturation = 0.f;
  FDunivo2ImageAdjustParams Vivid;
  // Saturation moves each channel away from the grey value: 124.2 + 2 x (200 - 124.2) = 275.8,
  // which is then cut to 255.
  Vivid.Saturation = 2.f;
  FDunivo2ImageAdjustParams OverRange;
  // The order of steps shows here. Temperature comes first, so the grey is taken from (140, 100,
  // 65); taken from the input it would be 124.2 and end at 121 instead of 88.
  OverRange.Contrast = 5.f;       // clamped to 2
  OverRange.Temperature = -9.f;   // clamped to -1
  OverRange.Saturation = -3.f;    // clamped to 0
  const FCase Cases[] = {
      {"contrast 1.5", Contrast, {200, 128, 0}, {236, 128, 0, 99}},  // 236.25, 128.25, -63.75
      {"temperature 1", Warm, {100, 100, 100}, {130, 100, 70, 99}},
      {"tint 1", Tint, {100, 100, 100}, {100, 70, 100, 99}},
      // L601 of (200, 100, 50) = 59.8 + 58.7 + 5.7 = 124.2
      {"saturation 0", Grey, {200, 100, 50}, {124, 124, 124, 99}},
      {"saturation 2", Vivid, {200, 100, 50}, {255, 76, 0, 99}},  // 275.8, 75.8, -24.2
      // (140, 100, 65) -> grey 107.97 -> contrast 2: 88.44
      {"clamped inputs", OverRange, {200, 100, 50}, {88, 88, 88, 99}},
  };
  for (const FCase& C : Cases) {
    EXPECT_EQ(AdjustOne(C.In[0], C.In[1], C.In[2], C.Params), C.Expected) << C.Name;
  }
}

TEST(Dunivo2ImageAdjust, WhiteBalanceGainsApplyOnlyWhenSwitchedOn) {
  FImage Warm = Solid(4, 4, 200, 100, 50);
  FDunivo2WhiteBalanceGains Gains;
  // The grey target is the mean of the channel means, (200 + 100 + 50) / 3 = 116.67, and each gain
  // is that target divided by its channel's mean. Blue would need 2.33 and is held at 2.
  ASSERT_TRUE(ComputeAutoWhiteBalanceGains(Warm, Gains));
  // Gray = 116.67: red 0.583, green 1.167, blue clamped to 2.
  EXPECT_NEAR(Gains.R, 116.6667f / 200.f, 1e-4);
  EXPECT_NEAR(Gains.G, 116.6667f / 100.f, 1e-4);
  EXPECT_FLOAT_EQ(Gains.B, 2.f);

  FDunivo2ImageAdjustParams Params;
  // The gains are passed in but the switch is off, so the pixel stays as it is.
  EXPECT_EQ(AdjustOne(200, 100, 50, Params, Gains), (std::array<int, 4>{200, 100, 50, 99}));
  Params.bAutoWhiteBalance = true;
  // Red and green meet at 117. Blue reaches just 50 x 2 = 100 because its gain was limited.
  EXPECT_EQ(AdjustOne(200, 100, 50, Params, Gains), (std::array<int, 4>{117, 117, 100, 99}));

  // Starts from odd values to show that a failed measurement still resets the gains to 1 and
  // leaves no stale numbers behind.
  FDunivo2WhiteBalanceGains Untouched{3.f, 3.f, 3.f};
  EXPECT_FALSE(ComputeAutoWhiteBalanceGains(Solid(2, 2, 0, 200, 200), Untouched));  // red mean below 1
  EXPECT_FLOAT_EQ(Untouched.R, 1.f);
  EXPECT_FALSE(ComputeAutoWhiteBalanceGains(FImage{}, Untouched));
  ASSERT_TRUE(ComputeAutoWhiteBalanceGains(Solid(3, 3, 90, 90, 90), Untouched));
  EXPECT_FLOAT_EQ(Untouched.R, 1.f);
  EXPECT_FLOAT_EQ(Untouched.G, 1.f);
  EXPECT_FLOAT_EQ(Untouched.B, 1.f);
}

// A real grid and real gains are passed along, so this shows that default parameters switch both
// off and that no byte changes through rounding.
TEST(Dunivo2ImageAdjust, NeutralSettingsGiveTheInputBack) {
  const FImage Source = Pattern(13, 7);
  FDunivo2LightGrid Grid;
  ASSERT_TRUE(BuildEvenLightGrid(Source, Grid));
  FDunivo2WhiteBalanceGains Gains;
  ASSERT_TRUE(ComputeAutoWhiteBalanceGains(Source, Gains));
  FImage Out;
  ASSERT_TRUE(RenderAdjustedImage(Source, Grid, FDunivo2ImageAdjustParams{}, Gains, Out));
  EXPECT_EQ(Out.Width, 13);
  EXPECT_EQ(Out.Height, 7);
  EXPECT_EQ(Out.BGRA, Source.BGRA);
  EXPECT_FALSE(RenderAdjustedImage(FImage{}, Grid, FDunivo2ImageAdjustParams{}, Gains, Out));
}

TEST(Dunivo2ImageAdjust, EvenLightFlattensAGradientAndIsNeutralOnAUniformImage) {
  FDunivo2LightGrid Flat;
  ASSERT_TRUE(BuildEvenLightGrid(Solid(300, 150, 80, 80, 80), Flat));
  // The longer side is brought down to 96 cells and the other follows: 150 x 96 / 300 = 48.
  EXPECT_EQ(Flat.Width, 96);
  EXPECT_EQ(Flat.Height, 48);
  EXPECT_NEAR(Flat.Mean, 80.f, 1e-3);
  // Equal light everywhere makes each cell match the mean, so even full strength has nothing to
  // correct.
  for (float Cell : Flat.Cells) EXPECT_NEAR(Cell, Flat.Mean, 1e-3);
  FDunivo2ImageAdjustParams Full;
  Full.EvenLightStrength = 1.f;
  FImage Out;
  ASSERT_TRUE(RenderAdjustedImage(Solid(300, 150, 80, 80, 80), Flat, Full, {}, Out));
  EXPECT_EQ(Out.BGRA, Solid(300, 150, 80, 80, 80).BGRA);

  // Dark left half, bright right half: the dark side is lifted, the bright side lowered.
  FImage Halves = Solid(64, 32, 40, 40, 40);
  for (int32 Y = 0; Y < 32; ++Y) {
    // Fills three bytes per pixel and leaves the fourth, so alpha stays at 255.
    for (int32 X = 32; X < 64; ++X) std::fill_n(&Halves.BGRA[(size_t(Y) * 64 + X) * 4], 3, uint8(160));
  }
  FDunivo2LightGrid Grid;
  ASSERT_TRUE(BuildEvenLightGrid(Halves, Grid));
  EXPECT_EQ(Grid.Width, 64);  // not larger than 96: used as it is
  // Half the pixels at 40 and half at 160 average to 100.
  EXPECT_NEAR(Grid.Mean, 100.f, 1e-3);
  ASSERT_TRUE(RenderAdjustedImage(Halves, Grid, Full, {}, Out));
  // Just the direction of the change is checked, since the exact values depend on how far the grid
  // is blurred.
  EXPECT_GT(Px(Out, 0, 16)[2], 40);
  EXPECT_LT(Px(Out, 63, 16)[2], 160);
  EXPECT_EQ(Px(Out, 0, 16)[3], 255);
  const int GapBefore = 160 - 40;
  const int GapAfter = int(Px(Out, 63, 16)[2]) - int(Px(Out, 0, 16)[2]);
  EXPECT_LT(GapAfter, GapBefore);

  FDunivo2LightGrid Black;
  // A black image has no light to measure, so building fails. Rendering with that unfilled grid
  // must still succeed.
  EXPECT_FALSE(BuildEvenLightGrid(Solid(8, 8, 0, 0, 0), Black));
  ASSERT_TRUE(RenderAdjustedImage(Solid(8, 8, 0, 0, 0), Black, Full, {}, Out));  // skipped, not divided by 0
  EXPECT_EQ(Px(Out, 3, 3)[0], 0);
}

TEST(Dunivo2ImageAdjust, GridHelpersBlurWithinTheGridAndSampleBilinearly) {
  std::vector<float> Cells = {0, 0, 9, 0, 0};
  // Radius 1 averages three cells, so the 9 spreads as 9 / 3 = 3 to itself and to both neighbours.
  BoxBlurGrid(Cells, 5, 1, 1);
  EXPECT_EQ(Cells, (std::vector<float>{0, 3, 3, 3, 0}));
  std::vector<float> Edge = {6, 0, 0};
  // The first cell has no left neighbour and averages two values, (6 + 0) / 2 = 3. The middle one
  // averages three, 6 / 3 = 2.
  BoxBlurGrid(Edge, 3, 1, 1);
  EXPECT_EQ(Edge, (std::vector<float>{3, 2, 0}));  // the window is clamped to the grid

  FDunivo2LightGrid Grid{2, 2, {0, 10, 20, 30}, 15};
  // Coordinates count in cells. The middle of the four cells is (0 + 10 + 20 + 30) / 4 = 15, and
  // (-4, 7) is pulled back to cell (0, 1), which holds 20.
  EXPECT_FLOAT_EQ(SampleGridBilinear(Grid, 0.5f, 0.5f), 15.f);
  EXPECT_FLOAT_EQ(SampleGridBilinear(Grid, 1.f, 0.f), 10.f);
  EXPECT_FLOAT_EQ(SampleGridBilinear(Grid, -4.f, 7.f), 20.f);
}

TEST(Dunivo2ImageAdjust, CropsByPercentAndToTheTileRatio) {
  struct FCase {
    int32 W, H;
    float L, R, T, B;
    bool bOk;
    int32 OutW, OutH, FirstX, FirstY;
  };
  const FCase Cases[] = {
      {20, 10, 10, 20, 0, 0, true, 14, 10, 2, 0},
      {20, 10, 0, 0, 10.4f, 29.6f, true, 20, 6, 0, 1},  // 10 % and 30 % of 10 rows
      {100, 4, 60, 60, 0, 0, true, 2, 4, 49, 0},        // 60 % counts as 49 %
      {100, 4, 49, 49, 0, 0, true, 2, 4, 49, 0},
      {1, 1, 49, 49, 49, 49, true, 1, 1, 0, 0},          // 0.49 of 1 rounds to 0
      {3, 3, 49, 49, 0, 0, true, 1, 3, 1, 0},            // 1.47 -> 1 column off each side
      {2, 2, 40, 40, 0, 0, false, 0, 0, 0, 0},           // 1 + 1 of 2 columns: nothing left
      {10, 10, -20, 0, 0, 0, true, 10, 10, 0, 0},
  };
  for (const FCase& C : Cases) {
    FImage Out;
    const FImage Source = Pattern(C.W, C.H);
    const bool bOk = CropImageByPercent(Source, C.L, C.R, C.T, C.B, Out);
    ASSERT_EQ(bOk, C.bOk) << C.W << "x" << C.H << " " << C.L;
    if (!bOk) continue;
    EXPECT_EQ(Out.Width, C.OutW);
    EXPECT_EQ(Out.Height, C.OutH);
    EXPECT_EQ(0, memcmp(Px(Out, 0, 0), Px(Source, C.FirstX, C.FirstY), 4));
  }

  FImage Out;
  ASSERT_TRUE(CropImageToTileRatio(Solid(1000, 300, 1, 2, 3), Out));
  EXPECT_EQ(Out.Width, 600);  // 200 columns off each side
  EXPECT_EQ(Out.Height, 300);
  ASSERT_TRUE(CropImageToTileRatio(Pattern(12, 16), Out));
  EXPECT_EQ(Out.Width, 12);
  EXPECT_EQ(Out.Height, 6);  // (16 - 6) x 0.5 = 5 rows off top and bottom
  EXPECT_EQ(0, memcmp(Px(Out, 0, 0), Px(Pattern(12, 16), 0, 5), 4));
  FImage Tall;
  ASSERT_TRUE(CropImageToTileRatio(Solid(300, 400, 1, 2, 3), Tall));
  EXPECT_EQ(Tall.Height, 150);  // 125 rows off top and bottom
  ASSERT_TRUE(CropImageToTileRatio(Pattern(8, 4), Out));
  EXPECT_EQ(Out.BGRA, Pattern(8, 4).BGRA);

  // Exactly 2:1 however thin, an odd cut's extra pixel on the right or bottom; an odd width
  // gives the nearer height; at least one pixel.
  struct FRatio {
    int32 W, H, OutW, OutH, FirstX, FirstY;
  };
  for (const FRatio& C : {FRatio{300, 1, 2, 1, 149, 0}, FRatio{301, 100, 200, 100, 50, 0}, FRatio{3, 1, 2, 1, 0, 0},
                          FRatio{101, 300, 101, 51, 0, 124}, FRatio{5, 10, 5, 3, 0, 3}, FRatio{1, 300, 1, 1, 0, 149},
                          FRatio{1, 1, 1, 1, 0, 0}}) {
    const FImage Source = Pattern(C.W, C.H);
    FDunivo2ImageGeometryEdit Edit;
    ASSERT_TRUE(CropImageToTileRatio(Source, Out, &Edit)) << C.W << "x" << C.H;
    EXPECT_EQ(Out.Width, C.OutW) << C.W << "x" << C.H;
    EXPECT_EQ(Out.Height, C.OutH) << C.W << "x" << C.H;
    EXPECT_EQ(0, memcmp(Px(Out, 0, 0), Px(Source, C.FirstX, C.FirstY), 4)) << C.W << "x" << C.H;
    EXPECT_DOUBLE_EQ(Edit.Left, double(C.FirstX) / C.W);
    EXPECT_DOUBLE_EQ(Edit.Top, double(C.FirstY) / C.H);
  }
}

// The editor's rotations and crops replayed on a map of another size cut the same part of it,
// and a turned normal map is the map derived from the turned image.
TEST(Dunivo2ImageAdjust, MapsFollowTheImagesRotationsAndCrops) {
  const FImage Colour = Pattern(12, 4);
  FDunivo2ImageGeometry Edits(3);
  FImage Step1, Step2, Step3;
  ASSERT_TRUE(RotateImage90(Colour, Step1, &Edits[0]));                 // 4 x 12
  ASSERT_TRUE(CropImageByPercent(Step1, 25, 0, 0, 0, Step2, &Edits[1]));  // 3 x 12, one column off the left
  ASSERT_TRUE(CropImageToTileRatio(Step2, Step3, &Edits[2]));            // 3 x 2, rows 5 and 6
  FImage Same;
  ASSERT_TRUE(ApplyImageGeometry(Colour, Edits, false, Same));
  EXPECT_EQ(Same.BGRA, Step3.BGRA);

  const FImage Map = Pattern(24, 8);  // twice the size: twice the pixels off
  FImage Followed;
  ASSERT_TRUE(ApplyImageGeometry(Map, Edits, false, Followed));
  EXPECT_EQ(Followed.Width, 6);
  EXPECT_EQ(Followed.Height, 4);
  FImage Turned;
  ASSERT_TRUE(RotateImage90(Map, Turned));
  EXPECT_EQ(0, memcmp(Px(Followed, 0, 0), Px(Turned, 2, 10), 4));

  FImage Heights = Solid(9, 5, 0, 0, 0);
  for (int32 Y = 0; Y < 5; ++Y) {
    for (int32 X = 0; X < 9; ++X) std::fill_n(&Heights.BGRA[(size_t(Y) * 9 + X) * 4], 3, uint8((X * 29 + Y * 47) % 256));
  }
  FImage Normal, TurnedNormal, NormalOfTurned, TurnedHeights;
  ASSERT_TRUE(ComputeNormalMap(Heights, Normal));
  ASSERT_TRUE(ApplyImageGeometry(Normal, {Edits[0]}, true, TurnedNormal));
  ASSERT_TRUE(RotateImage90(Heights, TurnedHeights));
  ASSERT_TRUE(ComputeNormalMap(TurnedHeights, NormalOfTurned));
  ASSERT_EQ(TurnedNormal.BGRA.size(), NormalOfTurned.BGRA.size());
  for (size_t I = 0; I < TurnedNormal.BGRA.size(); ++I) {
    EXPECT_NEAR(TurnedNormal.BGRA[I], NormalOfTurned.BGRA[I], 1) << I;
  }
}

TEST(Dunivo2ImageAdjust, RotationTurnsClockwise) {
  const FImage Source = Pattern(4, 2);
  FImage Out;
  ASSERT_TRUE(RotateImage90(Source, Out));
  ASSERT_EQ(Out.Width, 2);
  ASSERT_EQ(Out.Height, 4);
  // With H as the old height, the new pixel (x, y) comes from the old (y, H - 1 - x). For H = 2,
  // the new (1, 0) is the old (0, 0).
  EXPECT_EQ(0, memcmp(Px(Out, 1, 0), Px(Source, 0, 0), 4));  // old top-left is the new top-right
  EXPECT_EQ(0, memcmp(Px(Out, 0, 0), Px(Source, 0, 1), 4));
  EXPECT_EQ(0, memcmp(Px(Out, 0, 3), Px(Source, 3, 1), 4));
  FImage Back = Out;
  // Three more turns complete the circle. The copy keeps source and target apart, because a turn
  // written into its own source would overwrite pixels still to be read.
  for (int I = 0; I < 3; ++I) ASSERT_TRUE(RotateImage90(FImage(Back), Back));
  EXPECT_EQ(Back.BGRA, Source.BGRA);
}

TEST(Dunivo2ImageAdjust, DerivedMapsFollowTheHeightPattern) {
  FImage Normal;
  // A uniform image has no slope, so the normal points straight out: 0, 0, 1 is stored as 128,
  // 128, 255, whatever the colour was.
  ASSERT_TRUE(ComputeNormalMap(Solid(5, 4, 90, 140, 30), Normal));
  for (size_t I = 0; I < Normal.BGRA.size(); I += 4) {
    ASSERT_EQ((std::array<int, 4>{Normal.BGRA[I + 2], Normal.BGRA[I + 1], Normal.BGRA[I], Normal.BGRA[I + 3]}),
              (std::array<int, 4>{128, 128, 255, 255}));
  }
  // Heights rising to the right: the normal leans left (red below 128), green stays flat.
  FImage Ramp = Solid(6, 3, 0, 0, 0);
  for (int32 Y = 0; Y < 3; ++Y) {
    for (int32 X = 0; X < 6; ++X) std::fill_n(&Ramp.BGRA[(size_t(Y) * 6 + X) * 4], 3, uint8(X * 40));
  }
  ASSERT_TRUE(ComputeNormalMap(Ramp, Normal));
  // Interior: gx = 4 x 80 / 255 = 1.255; n = (-1.631, 0, 1) -> (-0.852, 0, 0.523); flattened (-0.298, 0, 0.523)
  // -> (-0.495, 0, 0.869): red 64, blue 238.
  EXPECT_EQ(Px(Normal, 2, 1)[2], 64);
  EXPECT_EQ(Px(Normal, 2, 1)[1], 128);
  EXPECT_EQ(Px(Normal, 2, 1)[0], 238);
  // At column 0 the left neighbour is the pixel itself, so the difference is 40 instead of 80.
  EXPECT_GT(Px(Normal, 0, 1)[2], Px(Normal, 2, 1)[2]);  // the clamped border sees half the slope
  // Two columns are too few for a slope between neighbours, so the image is refused.
  EXPECT_FALSE(ComputeNormalMap(Solid(2, 5, 1, 1, 1), Normal));

  FImage Rough;
  // Bright areas come out smooth and dark ones rough. Red has a luminance weight of 0.2126 here,
  // not the 0.299 used for saturation: 219.3 - 0.2126 x 183.6 = 180.3.
  const std::pair<std::array<uint8, 3>, int> Cases[] = {
      {{255, 255, 255}, 36}, {{0, 0, 0}, 219}, {{128, 128, 128}, 127}, {{255, 0, 0}, 180}};
  for (const auto& [Rgb, Grey] : Cases) {
    ASSERT_TRUE(ComputeRoughnessMap(Solid(2, 2, Rgb[0], Rgb[1], Rgb[2], 7), Rough));
    EXPECT_EQ(Rough.BGRA[0], Grey);
    EXPECT_EQ(Rough.BGRA[1], Grey);
    EXPECT_EQ(Rough.BGRA[2], Grey);
    // The input alpha of 7 is not carried over; the map is opaque.
    EXPECT_EQ(Rough.BGRA[3], 255);
  }
}

TEST(Dunivo2ImageAdjust, TextureOperationsMakeNewTexturesAndLeaveTheInputAlone) {
  UTexture2D* Working = CreateWorkingTexture(Pattern(4, 2));
  ASSERT_NE(Working, nullptr);
  // 4 x 2, 2 x 1 and 1 x 1 make three levels. The turned texture gets a full chain again.
  EXPECT_EQ(Working->GetNumMips(), 3);
  EXPECT_TRUE(Working->SRGB);

  UTexture2D* Turned = RotateImage90(Working);
  ASSERT_NE(Turned, nullptr);
  EXPECT_NE(Turned, Working);
  EXPECT_EQ(Turned->GetSizeX(), 2);
  EXPECT_EQ(Turned->GetSizeY(), 4);
  EXPECT_EQ(Turned->GetNumMips(), 3);
  EXPECT_EQ(Working->GetSizeX(), 4);

  EXPECT_EQ(CropImageByPercent(Working, 0, 0, 40, 40), nullptr);  // 1 + 1 of 2 rows
  UTexture2D* Cropped = CropImageByPercent(Working, 25, 25, 0, 0);
  ASSERT_NE(Cropped, nullptr);
  // 25 % of 4 columns is 1 off each side.
  EXPECT_EQ(Cropped->GetSizeX(), 2);
  ASSERT_NE(CropImageToTileRatio(Working), nullptr);
  EXPECT_EQ(RotateImage90(nullptr), nullptr);

  UTexture2D* Copy = CreateTextureFromImage(Pattern(8, 8), true);
  ASSERT_NE(Copy, nullptr);
  // This function makes a single level, unlike the working texture, and its bytes have to read
  // back exactly.
  EXPECT_EQ(Copy->GetNumMips(), 1);
  FImage Back;
  ASSERT_TRUE(Dunivo2ImagePixels::ReadTexturePixels(Copy, Back));
  EXPECT_EQ(Back.BGRA, Pattern(8, 8).BGRA);

  UTexture2D* Normal = GenerateNormalMapFromTexture(Copy);
  ASSERT_NE(Normal, nullptr);
  // The bytes store directions, not colours, so a gamma conversion on sampling would bend the
  // normals.
  EXPECT_FALSE(Normal->SRGB);
  EXPECT_EQ(Normal->LODGroup, TEXTUREGROUP_WorldNormalMap);
  EXPECT_EQ(Normal->GetNumMips(), 4);
  // The refusal of images that are too small is passed on as null, so callers have to check the
  // result.
  EXPECT_EQ(GenerateNormalMapFromTexture(CreateTextureFromImage(Solid(2, 2, 1, 1, 1), true)), nullptr);
  EXPECT_EQ(GenerateNormalMapFromTexture(nullptr), nullptr);

  UTexture2D* Rough = GenerateRoughnessMapFromTexture(Copy);
  ASSERT_NE(Rough, nullptr);
  // Roughness is plain data too and must be sampled without gamma conversion.
  EXPECT_FALSE(Rough->SRGB);
  EXPECT_EQ(Rough->CompressionSettings, TC_Default);
  EXPECT_EQ(Rough->LODGroup, TEXTUREGROUP_World);
  EXPECT_EQ(Rough->GetNumMips(), 4);
}

TEST(Dunivo2ImagePixels, ShrinkAveragesBoxesAndKeepsSmallImages) {
  const FImage Small = Pattern(5, 3);
  // The limit equals the longer side, so nothing is scaled.
  EXPECT_EQ(Dunivo2ImagePixels::ShrinkImageToFit(Small, 5).BGRA, Small.BGRA);
  FImage Wide = Solid(4, 2, 0, 0, 0);
  // The red byte sits at (y * 4 + x) * 4 + 2, which gives 2, 6 and 18 for the three pixels set
  // here.
  Wide.BGRA[2] = 10;  // (0, 0) red
  Wide.BGRA[6] = 21;  // (1, 0) red
  Wide.BGRA[18] = 1;  // (0, 1) red
  // 4 x 2 with a limit of 2 becomes 2 x 1, so each new pixel averages a box of 2 x 2 old ones.
  const FImage Half = Dunivo2ImagePixels::ShrinkImageToFit(Wide, 2);
  ASSERT_EQ(Half.Width, 2);
  ASSERT_EQ(Half.Height, 1);
  EXPECT_EQ(Half.BGRA[2], 8);  // (10 + 21 + 1 + 0) / 4, truncated
  const FImage Thin = Dunivo2ImagePixels::ShrinkImageToFit(Solid(1000, 3, 9, 9, 9), 96);
  EXPECT_EQ(Thin.Width, 96);
  EXPECT_EQ(Thin.Height, 1);  // 0.288 rounds to 0, kept at 1
  EXPECT_EQ(Thin.BGRA[0], 9);
}
