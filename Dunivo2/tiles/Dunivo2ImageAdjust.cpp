/*
 * Corrects a BGRA image for uneven light, colour cast, saturation and contrast. Two analysis steps
 * come first: one reduces the image to a small blurred brightness grid, the other derives a gain
 * per channel from the channel averages. The render step takes both results along with the user's
 * parameters and computes each pixel in floating point, rounding once at the end. Since the
 * analysis does not depend on the parameters, its results can be reused while these change.
 */
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/tiles/Dunivo2ImagePixels.h"

namespace Dunivo2ImageAdjust {
// The negated comparison also sends NaN to 0, which a plain "less than" test would let through to
// the integer cast. For example 127.5 gives 128, and 254.4 gives 254.
uint8 RoundToByte(float Value) {
  // Equal to round-to-nearest-even(2v + 0.5) >> 1 with its clamps: both are floor(v + 0.5).
  if (!(Value >= 0.5f)) return 0;
  if (Value >= 254.5f) return 255;
  return uint8(int32(Value + 0.5f));
}

float Luminance601(float R, float G, float B) { return 0.299f * R + 0.587f * G + 0.114f * B; }
float Luminance709(float R, float G, float B) { return 0.2126f * R + 0.7152f * G + 0.0722f * B; }

namespace {
// One pass of the box blur along rows (Step 1) or columns (Step Width).
void BlurLines(const std::vector<float>& In, std::vector<float>& Out, int32 Lines, int32 Length, int32 LineStep,
               int32 Step, int32 Radius) {
  // LineStep is the distance between the starts of two lines and Step the distance between
  // neighbours within one. Out must be a different buffer from In, since later cells still read
  // the unblurred values.
  for (int32 Line = 0; Line < Lines; ++Line) {
    const size_t Base = size_t(Line) * size_t(LineStep);
    for (int32 I = 0; I < Length; ++I) {
      // The window is cut at the borders and the sum divided by the cells actually used, so edges
      // do not darken. With length 5 and radius 2, cell 0 averages cells 0 to 2, three in all.
      const int32 From = std::max(I - Radius, 0);
      const int32 To = std::min(I + Radius, Length - 1);
      float Sum = 0.f;
      for (int32 J = From; J <= To; ++J) Sum += In[Base + size_t(J) * size_t(Step)];
      Out[Base + size_t(I) * size_t(Step)] = Sum / float(To - From + 1);
    }
  }
}
}  // namespace

// Blurs rows into Temp, then columns back into Cells, which equals averaging the whole rectangle
// at far lower cost. A size mismatch leaves the cells untouched.
void BoxBlurGrid(std::vector<float>& Cells, int32 Width, int32 Height, int32 Radius) {
  if (Width <= 0 || Height <= 0 || Cells.size() != size_t(Width) * size_t(Height)) return;
  std::vector<float> Temp(Cells.size());
  BlurLines(Cells, Temp, Height, Width, Width, 1, Radius);
  BlurLines(Temp, Cells, Width, Height, 1, Width, Radius);
}

namespace {
// Where a coordinate 0..1 falls between two grid cells.
struct FGridStep {
  int32 I0, I1;
  float F;
};
FGridStep GridStep(float T, int32 Cells) {
  const float G = std::clamp(T, 0.f, 1.f) * float(Cells - 1);
  // With 4 cells, T 0.5 gives G 1.5: cells 1 and 2, fraction 0.5. T 1 gives cell 3 twice with
  // fraction 0, so the upper neighbour never runs past the grid.
  const int32 I0 = std::min(int32(G), Cells - 1);
  return {I0, std::min(I0 + 1, Cells - 1), G - float(I0)};
}
float SampleGrid(const FDunivo2LightGrid& Grid, const FGridStep& X, const FGridStep& Y) {
  const float* Row0 = &Grid.Cells[size_t(Y.I0) * size_t(Grid.Width)];
  const float* Row1 = &Grid.Cells[size_t(Y.I1) * size_t(Grid.Width)];
  const float Top = Row0[X.I0] + (Row0[X.I1] - Row0[X.I0]) * X.F;
  const float Bottom = Row1[X.I0] + (Row1[X.I1] - Row1[X.I0]) * X.F;
  return Top + (Bottom - Top) * Y.F;
}
// SampleGrid indexes without checks, so callers must test this first.
bool IsGridValid(const FDunivo2LightGrid& Grid) {
  return Grid.Width > 0 && Grid.Height > 0 && Grid.Cells.size() == size_t(Grid.Width) * size_t(Grid.Height);
}
}  // namespace

float SampleGridBilinear(const FDunivo2LightGrid& Grid, float U, float V) {
  if (!IsGridValid(Grid)) return 0.f;
  return SampleGrid(Grid, GridStep(U, Grid.Width), GridStep(V, Grid.Height));
}

bool BuildEvenLightGrid(const FImage& Image, FDunivo2LightGrid& OutGrid) {
  OutGrid = {};
  const FImage Small = Dunivo2ImagePixels::ShrinkImageToFit(Image, LightGridMaxSide);
  if (!Small.IsValid()) return false;
  OutGrid.Width = Small.Width;
  OutGrid.Height = Small.Height;
  OutGrid.Cells.resize(size_t(Small.Width) * size_t(Small.Height));
  double Sum = 0.0;
  for (size_t I = 0; I < OutGrid.Cells.size(); ++I) {
    const uint8* P = &Small.BGRA[I * 4];
    OutGrid.Cells[I] = Luminance601(P[2], P[1], P[0]);
    Sum += OutGrid.Cells[I];
  }
  // One sixth of the longer side, so a side of 60 gives radius 10; the minimum of 1 keeps tiny
  // grids blurred.
  const int32 Radius = std::max(std::max(Small.Width, Small.Height) / 6, 1);
  BoxBlurGrid(OutGrid.Cells, Small.Width, Small.Height, Radius);
  // The second pass softens the blocky falloff of a single box blur.
  BoxBlurGrid(OutGrid.Cells, Small.Width, Small.Height, Radius);
  // Sum was taken before blurring, so the mean is that of the shrunken image itself. A nearly
  // black image returns false, though its grid stays filled.
  OutGrid.Mean = float(Sum / double(OutGrid.Cells.size()));
  return OutGrid.Mean > 1e-4f;
}

bool ComputeAutoWhiteBalanceGains(const FImage& Image, FDunivo2WhiteBalanceGains& OutGains) {
  OutGains = {};
  if (!Image.IsValid()) return false;
  double Sum[3] = {0, 0, 0};
  const size_t Count = size_t(Image.Width) * size_t(Image.Height);
  for (size_t I = 0; I < Count; ++I) {
    for (int32 C = 0; C < 3; ++C) Sum[C] += Image.BGRA[I * 4 + size_t(C)];
  }
  const double MeanB = Sum[0] / double(Count);
  const double MeanG = Sum[1] / double(Count);
  const double MeanR = Sum[2] / double(Count);
  // A channel that is almost absent would need an extreme gain, so the default gains are kept and
  // false is returned.
  if (MeanR < 1.0 || MeanG < 1.0 || MeanB < 1.0) return false;
  const double Gray = (MeanR + MeanG + MeanB) / 3.0;
  // Scales each channel towards the common average. Means of 150, 100 and 50 for red, green and
  // blue give a gray of 100 and gains of about 0.67, 1 and 2.
  OutGains.R = float(std::clamp(Gray / MeanR, 0.5, 2.0));
  OutGains.G = float(std::clamp(Gray / MeanG, 0.5, 2.0));
  OutGains.B = float(std::clamp(Gray / MeanB, 0.5, 2.0));
  return true;
}

bool RenderAdjustedImage(const FImage& Source, const FDunivo2LightGrid& Grid, const FDunivo2ImageAdjustParams& Params,
                         const FDunivo2WhiteBalanceGains& Gains, FImage& Out) {
  if (!Source.IsValid()) return false;
  const float Strength = std::clamp(Params.EvenLightStrength, 0.f, 1.f);
  // An unusable grid only switches off the light correction; the other adjustments still run.
  const bool bEvenLight = Strength > 1e-4f && IsGridValid(Grid) && Grid.Mean > 1e-4f;

  const FDunivo2WhiteBalanceGains Base = Params.bAutoWhiteBalance ? Gains : FDunivo2WhiteBalanceGains{};
  // Full temperature raises red to 1.3 times and lowers blue to 0.7 times; full tint lowers green
  // to 0.7 times.
  const float T = std::clamp(Params.Temperature, -1.f, 1.f) * 0.3f;
  const float GainR = Base.R * (1.f + T);
  const float GainG = Base.G * (1.f - std::clamp(Params.Tint, -1.f, 1.f) * 0.3f);
  const float GainB = Base.B * (1.f - T);
  const bool bGains = std::abs(GainR - 1.f) > 1e-8f || std::abs(GainG - 1.f) > 1e-8f || std::abs(GainB - 1.f) > 1e-8f;

  const float K = std::clamp(Params.Saturation, 0.f, 2.f);
  const bool bSaturation = std::abs(K - 1.f) > 1e-8f;
  const float M = std::clamp(Params.Contrast, 0.f, 2.f);
  const bool bContrast = std::abs(M - 1.f) > 1e-8f;

  Out.Width = Source.Width;
  Out.Height = Source.Height;
  Out.BGRA.resize(Source.BGRA.size());
  // Maps the last column to exactly 1; the lower bound of 1 avoids dividing by zero for a
  // single-pixel width.
  const float InvW = 1.f / float(std::max(Source.Width - 1, 1));
  const float InvH = 1.f / float(std::max(Source.Height - 1, 1));
  std::vector<FGridStep> Columns;
  if (bEvenLight) {
    Columns.resize(size_t(Source.Width));
    // Column positions are the same in every row, so they are computed once.
    for (int32 X = 0; X < Source.Width; ++X) Columns[size_t(X)] = GridStep(float(X) * InvW, Grid.Width);
  }
  for (int32 Y = 0; Y < Source.Height; ++Y) {
    const size_t RowStart = size_t(Y) * size_t(Source.Width) * 4;
    const FGridStep Row = bEvenLight ? GridStep(float(Y) * InvH, Grid.Height) : FGridStep{0, 0, 0.f};
    for (int32 X = 0; X < Source.Width; ++X) {
      const uint8* P = &Source.BGRA[RowStart + size_t(X) * 4];
      uint8* D = &Out.BGRA[RowStart + size_t(X) * 4];
      float R = P[2], G = P[1], B = P[0];
      if (bEvenLight) {
        const float Local = SampleGrid(Grid, Columns[size_t(X)], Row);
        // With a mean of 120 and a local value of 80, F is 1.5, and at strength 0.5 the factor
        // becomes 1.25. The limits keep very dark or bright areas from being changed more than
        // twofold.
        const float F = std::clamp(Grid.Mean / std::max(Local, 1.f), 0.5f, 2.f);
        const float Factor = (F - 1.f) * Strength + 1.f;
        R *= Factor;
        G *= Factor;
        B *= Factor;
      }
      if (bGains) {
        R *= GainR;
        G *= GainG;
        B *= GainB;
      }
      if (bSaturation) {
        // Values are not clamped between steps, so a channel pushed above 255 by the gains can
        // still come back into range here or in the contrast step.
        const float L = Luminance601(R, G, B);
        R = (R - L) * K + L;
        G = (G - L) * K + L;
        B = (B - L) * K + L;
      }
      if (bContrast) {
        R = (R - 127.5f) * M + 127.5f;
        G = (G - 127.5f) * M + 127.5f;
        B = (B - 127.5f) * M + 127.5f;
      }
      D[0] = RoundToByte(B);
      D[1] = RoundToByte(G);
      D[2] = RoundToByte(R);
      D[3] = P[3];
    }
  }
  return true;
}
}  // namespace Dunivo2ImageAdjust
