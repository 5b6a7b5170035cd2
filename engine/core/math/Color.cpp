/*
 * Converts colours between linear floats, 8-bit channels, HSV and hex text. Bytes become linear
 * through a lookup table that undoes the sRGB curve, and the way back applies the curve and
 * rounds. Alpha never goes through the curve; it is only scaled by 255. HSV values travel in an
 * FLinearColor, with hue in degrees in R, saturation in G and value in B.
 */
#include "engine/core/math/Color.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/StringUtil.h"

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
const FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
const FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);
const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);

namespace {
// The local static is filled on the first call, so the table is ready even when another file's
// static initialiser converts a colour.
const std::array<float, 256>& SRGBTable() {
  static const std::array<float, 256> Table = [] {
    std::array<float, 256> T{};
    for (int I = 0; I < 256; ++I) {
      const double C = I / 255.0;
      T[I] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
    }
    return T;
  }();
  return Table;
}

// NaN is caught first because std::clamp would pass it through, and rounding it to an integer has
// no defined result.
float Clamp01(float V) { return std::isnan(V) ? 0.f : std::clamp(V, 0.f, 1.f); }

// Rounds to the nearest byte, halves upward: 0.5 gives 127.5 and so 128. Clamping first keeps the
// cast within 0..255.
uint8_t RoundToByte(float V01) { return uint8_t(std::lround(double(Clamp01(V01)) * 255.0)); }

float LinearToSRGB(float V) {
  // Clamping comes before the power, which would give NaN for a negative base. An input of 0.5
  // yields about 0.735, which RoundToByte turns into 188.
  V = Clamp01(V);
  return V <= 0.0031308f ? V * 12.92f : std::pow(V, 1.f / 2.4f) * 1.055f - 0.055f;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}
} // namespace

float FLinearColor::SRGBToLinear(uint8_t Byte) { return SRGBTable()[Byte]; }

FLinearColor::FLinearColor(const FColor& C)
    : R(SRGBToLinear(C.R)), G(SRGBToLinear(C.G)), B(SRGBToLinear(C.B)), A(C.A / 255.f) {}

// Plain scaling without the sRGB curve, for bytes that already hold linear values: 128 gives about
// 0.502, where the FColor constructor gives about 0.216.
FLinearColor FLinearColor::FromLinearBytes(const FColor& C) {
  return {C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f};
}

bool FLinearColor::Equals(const FLinearColor& C, float Tolerance) const {
  return std::abs(R - C.R) <= Tolerance && std::abs(G - C.G) <= Tolerance && std::abs(B - C.B) <= Tolerance &&
         std::abs(A - C.A) <= Tolerance;
}

// Min must not exceed Max, as std::clamp requires. Unlike Clamp01, this lets NaN through.
FLinearColor FLinearColor::GetClamped(float Min, float Max) const {
  return {std::clamp(R, Min, Max), std::clamp(G, Min, Max), std::clamp(B, Min, Max), std::clamp(A, Min, Max)};
}

// Alpha takes part here and in GetMin, so an opaque colour never reports a maximum below 1.
float FLinearColor::GetMax() const { return std::max({R, G, B, A}); }
float FLinearColor::GetMin() const { return std::min({R, G, B, A}); }

FLinearColor FLinearColor::Desaturate(float Desaturation) const {
  const float Lum = ComputeLuminance();
  // The clamp keeps the blend between the colour itself (0) and the grey of its luminance (1);
  // alpha is kept.
  const float T = Clamp01(Desaturation);
  return {R + (Lum - R) * T, G + (Lum - G) * T, B + (Lum - B) * T, A};
}

FColor FLinearColor::ToFColor(bool bSRGB) const { return bSRGB ? ToFColorSRGB() : QuantizeRound(); }

FColor FLinearColor::ToFColorSRGB() const {
  return {RoundToByte(LinearToSRGB(R)), RoundToByte(LinearToSRGB(G)), RoundToByte(LinearToSRGB(B)), RoundToByte(A)};
}

FColor FLinearColor::QuantizeRound() const { return {RoundToByte(R), RoundToByte(G), RoundToByte(B), RoundToByte(A)}; }

FLinearColor FLinearColor::LinearRGBToHSV() const {
  const float Max = std::max({R, G, B});
  const float Min = std::min({R, G, B});
  const float Range = Max - Min;
  float Hue = 0.f;
  // Greys have no range to divide by and keep hue 0.
  if (Range > 0.f) {
    // Adding 360 before fmod keeps the hue non-negative when B exceeds G: (1, 0, 0.5) gives -30 +
    // 360 = 330.
    if (Max == R) Hue = std::fmod((G - B) / Range * 60.f + 360.f, 360.f);
    else if (Max == G) Hue = (B - R) / Range * 60.f + 120.f;
    else Hue = (R - G) / Range * 60.f + 240.f;
  }
  // Black would divide by zero, so its saturation is set to 0.
  const float Saturation = Max == 0.f ? 0.f : Range / Max;
  return {Hue, Saturation, Max, A};
}

FLinearColor FLinearColor::HSVToLinearRGB() const {
  float Hue = std::fmod(R, 360.f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  if (Hue < 0.f) Hue += 360.f;
  const float S = G, V = B;
  const float Sector = Hue / 60.f;
  // A tiny negative hue can round up to exactly 360 after the addition, making the sector 6.
  // Capping at 5 leaves F at 1, which still yields the right red.
  const int Index = std::min(int(std::floor(Sector)), 5);
  const float F = Sector - float(Index);
  // P is the lowest channel, Q falls and T rises across the sector. Hue 30 at full saturation and
  // value has F = 0.5 and T = 0.5, giving (1, 0.5, 0).
  const float P = V * (1.f - S), Q = V * (1.f - F * S), T = V * (1.f - (1.f - F) * S);
  switch (Index) {
    case 0: return {V, T, P, A};
    case 1: return {Q, V, P, A};
    case 2: return {P, V, T, A};
    case 3: return {P, Q, V, A};
    case 4: return {T, P, V, A};
    default: return {V, P, Q, A};
  }
}

FLinearColor FLinearColor::MakeFromHSV8(uint8_t H, uint8_t S, uint8_t V) {
  // Byte 255 maps to 360 degrees, which wraps to 0, so hues 0 and 255 are the same red.
  return FLinearColor(H * 360.f / 255.f, S / 255.f, V / 255.f, 1.f).HSVToLinearRGB();
}

std::string FLinearColor::ToString() const { return Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A); }

std::string FColor::ToHex() const { return Printf("%02X%02X%02X%02X", R, G, B, A); }

bool FColor::TryFromHex(std::string_view Hex, FColor& Out) {
  // Cleared up front, so each failing path leaves transparent black in Out.
  Out = FColor(0, 0, 0, 0);
  if (!Hex.empty() && Hex.front() == '#') Hex.remove_prefix(1);
  int Digits[8];
  const size_t Count = Hex.size();
  // Checked before the loop, because Digits has room for only eight entries.
  if (Count != 3 && Count != 4 && Count != 6 && Count != 8) return false;
  for (size_t I = 0; I < Count; ++I)
    if ((Digits[I] = HexDigit(Hex[I])) < 0) return false;
  // Alpha starts at 255 so that the three- and six-digit forms are opaque: "#F80" gives (255, 136,
  // 0, 255).
  uint8_t Channels[4] = {0, 0, 0, 255};
  if (Count <= 4) {
    for (size_t I = 0; I < Count; ++I) Channels[I] = uint8_t(Digits[I] * 17);  // F -> FF
  } else {
    for (size_t I = 0; I < Count / 2; ++I) Channels[I] = uint8_t(Digits[2 * I] * 16 + Digits[2 * I + 1]);
  }
  Out = FColor(Channels[0], Channels[1], Channels[2], Channels[3]);
  return true;
}

// Drops the success flag: unreadable text gives transparent black, the same as "00000000". Use
// TryFromHex to tell them apart.
FColor FColor::FromHex(std::string_view Hex) {
  FColor Out;
  TryFromHex(Hex, Out);
  return Out;
}

std::string FColor::ToString() const { return Printf("(R=%i,G=%i,B=%i,A=%i)", R, G, B, A); }
