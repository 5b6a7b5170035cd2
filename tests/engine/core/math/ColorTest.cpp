/*
 * Checks byte colours and float colours and the ways between them: sRGB conversion, memory layout,
 * hex text, HSV and arithmetic. Round trips show that nothing is lost on the way there and back,
 * and fixed numbers pin the result of each direction, since two matching errors would cancel out
 * in a round trip.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/Color.h"

TEST(Color, SRGBConversionRoundsLikeTheEngine) {
  // Linear 0.5 becomes about 0.7354 on the sRGB curve, and times 255 that is 187.5, rounded to
  // 188. Without the curve 127.5 rounds to 128.
  EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(true), FColor(188, 188, 188, 255));
  EXPECT_EQ(FLinearColor(0.5f, 0.5f, 0.5f, 0.5f).ToFColor(false), FColor(128, 128, 128, 128));
  EXPECT_EQ(FLinearColor(2.f, -1.f, 0.f, 1.f).ToFColor(true), FColor(255, 0, 0, 255));  // clamped
  // Every byte survives sRGB -> linear -> sRGB.
  for (int I = 0; I < 256; ++I) {
    const FColor C(uint8_t(I), uint8_t(255 - I), uint8_t(I / 2), uint8_t(I));
    EXPECT_EQ(FLinearColor(C).ToFColor(true), C) << I;
  }
  EXPECT_FLOAT_EQ(FLinearColor(FColor(255, 0, 0, 51)).R, 1.f);
  // Alpha does not go through the curve: 51 / 255 is 0.2.
  EXPECT_FLOAT_EQ(FLinearColor(FColor(255, 0, 0, 51)).A, 0.2f);
  EXPECT_NEAR(FLinearColor::SRGBToLinear(188), 0.5029f, 1e-4);
  // 10 / 255 is about 0.039, just below the 0.04045 where sRGB changes from a straight line to a
  // power curve.
  EXPECT_NEAR(FLinearColor::SRGBToLinear(10), 10 / 255.0 / 12.92, 1e-7);  // the linear toe
}

TEST(Color, ByteOrderInMemoryIsBGRA) {
  // Four different bytes, so a swapped channel shows. On a little-endian machine the bytes 33 22
  // 11 44 read as one number give the packed value 0x44112233.
  const FColor C(0x11, 0x22, 0x33, 0x44);
  uint8_t Bytes[4];
  std::memcpy(Bytes, &C, 4);
  EXPECT_EQ(Bytes[0], 0x33);
  EXPECT_EQ(Bytes[1], 0x22);
  EXPECT_EQ(Bytes[2], 0x11);
  EXPECT_EQ(Bytes[3], 0x44);
  EXPECT_EQ(C.ToPackedARGB(), 0x44112233u);
}

TEST(Color, HexTextBothWays) {
  EXPECT_EQ(FColor(255, 128, 0, 64).ToHex(), "FF800040");
  struct FCase { const char* Text; bool bValid; FColor Expected; };
  // Short forms double each digit: F80 is FF 88 00, or 255, 136, 0, and a final A is AA, or 170.
  // Missing alpha means 255.
  const FCase Cases[] = {
      {"FF800040", true, {255, 128, 0, 64}}, {"#ff8000", true, {255, 128, 0, 255}},
      {"F80", true, {255, 136, 0, 255}},     {"#F80A", true, {255, 136, 0, 170}},
      {"", false, {0, 0, 0, 0}},             {"#", false, {0, 0, 0, 0}},
      {"12345", false, {0, 0, 0, 0}},        {"GG0000", false, {0, 0, 0, 0}},
      {"FF8000401", false, {0, 0, 0, 0}},
  };
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    FColor Out;
    EXPECT_EQ(FColor::TryFromHex(C.Text, Out), C.bValid);
    // Refused text must leave all zeros here, the same value FromHex returns for it.
    EXPECT_EQ(Out, C.Expected);
    EXPECT_EQ(FColor::FromHex(C.Text), C.Expected);
  }
}

TEST(Color, HSVConversions) {
  struct FCase { FLinearColor Rgb; float H, S, V; };
  // Hue is in degrees, saturation and value run from 0 to 1, and they travel in R, G and B. Grey
  // and black have no hue and report 0. For (1, 0.5, 0) the hue is 60 * 0.5 = 30.
  const FCase Cases[] = {{{1, 0, 0}, 0, 1, 1},      {{0, 1, 0}, 120, 1, 1},   {{0, 0, 1}, 240, 1, 1},
                         {{1, 0, 1}, 300, 1, 1},    {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f},
                         {{0, 0, 0}, 0, 0, 0},      {{1, 0.5f, 0}, 30, 1, 1}};
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Rgb.ToString());
    const FLinearColor Hsv = C.Rgb.LinearRGBToHSV();
    EXPECT_NEAR(Hsv.R, C.H, 1e-4);
    EXPECT_NEAR(Hsv.G, C.S, 1e-6);
    EXPECT_NEAR(Hsv.B, C.V, 1e-6);
    EXPECT_TRUE(Hsv.HSVToLinearRGB().Equals(C.Rgb, 1e-5f));
  }
  // Stops short of 360, which is the same hue as 0 and could not come back as itself.
  for (float H = 0; H < 360; H += 7.5f) {
    const FLinearColor Rgb = FLinearColor(H, 0.7f, 0.9f, 0.25f).HSVToLinearRGB();
    const FLinearColor Hsv = Rgb.LinearRGBToHSV();
    EXPECT_NEAR(Hsv.R, H, 1e-3) << H;
    EXPECT_NEAR(Hsv.G, 0.7f, 1e-5);
    EXPECT_NEAR(Hsv.B, 0.9f, 1e-6);
    EXPECT_FLOAT_EQ(Hsv.A, 0.25f);
  }
  EXPECT_TRUE(FLinearColor(360.f, 1, 1).HSVToLinearRGB().Equals(FLinearColor::Red));
  // Hue wraps, so -120 is 240, which is blue.
  EXPECT_TRUE(FLinearColor(-120.f, 1, 1).HSVToLinearRGB().Equals(FLinearColor::Blue));
  EXPECT_TRUE(FLinearColor::MakeFromHSV8(0, 255, 255).Equals(FLinearColor::Red));
  // The hue byte spreads 360 degrees over 255 steps: 85 * 360 / 255 is 120, green.
  EXPECT_TRUE(FLinearColor::MakeFromHSV8(85, 255, 255).Equals(FLinearColor::Green));
}

TEST(Color, OperatorsDesaturateAndText) {
  const FLinearColor A(0.2f, 0.4f, 0.6f, 1.f);
  // Float colours are not clamped by arithmetic, and alpha takes part: 1 + 1 gives 2.
  EXPECT_TRUE((A + A).Equals(FLinearColor(0.4f, 0.8f, 1.2f, 2.f)));
  EXPECT_TRUE((A * 0.5f).Equals(FLinearColor(0.1f, 0.2f, 0.3f, 0.5f)));
  EXPECT_TRUE((A * FLinearColor(2, 0, 1, 1)).Equals(FLinearColor(0.4f, 0, 0.6f, 1)));
  // Weighted brightness, 0.06 + 0.236 + 0.066 = 0.362. Full desaturation puts it in all three
  // channels and keeps alpha.
  const float Lum = 0.2f * 0.3f + 0.4f * 0.59f + 0.6f * 0.11f;
  EXPECT_TRUE(A.Desaturate(1.f).Equals(FLinearColor(Lum, Lum, Lum, 1.f)));
  EXPECT_TRUE(A.Desaturate(0.f).Equals(A));
  EXPECT_EQ(FLinearColor(1, 0.5f, 0, 1).ToString(), "(R=1.000000,G=0.500000,B=0.000000,A=1.000000)");
  EXPECT_EQ(FColor(1, 2, 3, 4).ToString(), "(R=1,G=2,B=3,A=4)");
}
