#pragma once
// Linear-float colours and 8-bit colours (B, G, R, A in memory, as in
// B8G8R8A8 textures). FColor bytes are sRGB-encoded unless said otherwise.
#include <cstdint>
#include <string>
#include <string_view>

struct FColor;

struct FLinearColor {
  float R = 0, G = 0, B = 0, A = 0;

  constexpr FLinearColor() = default;
  constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
  // Decodes sRGB bytes to linear (alpha = byte / 255).
  explicit FLinearColor(const FColor& C);

  static const FLinearColor White;
  static const FLinearColor Gray;
  static const FLinearColor Black;
  static const FLinearColor Transparent;
  static const FLinearColor Red;
  static const FLinearColor Green;
  static const FLinearColor Blue;
  static const FLinearColor Yellow;

  static FLinearColor FromSRGBColor(const FColor& C) { return FLinearColor(C); }
  // Bytes taken as linear values / 255.
  static FLinearColor FromLinearBytes(const FColor& C);
  // The sRGB byte -> linear table (256 entries).
  static float SRGBToLinear(uint8_t Byte);

  constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
  constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
  constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
  constexpr FLinearColor operator/(const FLinearColor& C) const { return {R / C.R, G / C.G, B / C.B, A / C.A}; }
  constexpr FLinearColor operator*(float S) const { return {R * S, G * S, B * S, A * S}; }
  constexpr FLinearColor operator/(float S) const { return {R / S, G / S, B / S, A / S}; }
  FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
  FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
  FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
  FLinearColor& operator*=(float S) { return *this = *this * S; }
  FLinearColor& operator/=(float S) { return *this = *this / S; }
  constexpr bool operator==(const FLinearColor& C) const = default;
  bool Equals(const FLinearColor& C, float Tolerance = 1.e-4f) const;

  FLinearColor GetClamped(float Min = 0.f, float Max = 1.f) const;
  FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
  float GetMax() const;
  float GetMin() const;
  // Perceptual weights 0.3, 0.59, 0.11.
  float ComputeLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
  // Blends towards the grey of equal luminance by Desaturation (0..1); alpha kept.
  FLinearColor Desaturate(float Desaturation) const;

  // Clamps to [0, 1] and quantises to bytes, sRGB-encoded when bSRGB (rounded to nearest).
  FColor ToFColor(bool bSRGB) const;
  FColor ToFColorSRGB() const;
  // Bytes of the linear values, rounded to nearest.
  FColor QuantizeRound() const;

  // Returns (R = hue degrees [0, 360), G = saturation, B = value, A).
  FLinearColor LinearRGBToHSV() const;
  // Reads (R = hue degrees, G = saturation, B = value, A) and returns linear RGB.
  FLinearColor HSVToLinearRGB() const;
  // Hue, saturation and value as bytes (hue 0..255 covers 0..360 degrees).
  static FLinearColor MakeFromHSV8(uint8_t H, uint8_t S, uint8_t V);

  std::string ToString() const;  // "(R=1.000000,G=0.500000,B=0.000000,A=1.000000)"
};
inline constexpr FLinearColor operator*(float S, const FLinearColor& C) { return C * S; }

struct FColor {
  uint8_t B = 0, G = 0, R = 0, A = 0;

  constexpr FColor() = default;
  constexpr FColor(uint8_t InR, uint8_t InG, uint8_t InB, uint8_t InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

  static const FColor White;
  static const FColor Black;
  static const FColor Transparent;
  static const FColor Red;
  static const FColor Green;
  static const FColor Blue;

  constexpr bool operator==(const FColor& C) const = default;
  // 0xAARRGGBB, as the bytes B, G, R, A read little-endian.
  constexpr uint32_t ToPackedARGB() const {
    return (uint32_t(A) << 24) | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
  }
  constexpr FColor WithAlpha(uint8_t Alpha) const { return {R, G, B, Alpha}; }
  FLinearColor ReinterpretAsLinear() const { return FLinearColor::FromLinearBytes(*this); }

  std::string ToHex() const;  // "RRGGBBAA"
  // Accepts an optional '#' and RGB, RGBA, RRGGBB or RRGGBBAA (alpha FF when
  // absent); anything else gives (0, 0, 0, 0) and false from TryFromHex.
  static FColor FromHex(std::string_view Hex);
  static bool TryFromHex(std::string_view Hex, FColor& Out);
  std::string ToString() const;  // "(R=255,G=0,B=0,A=255)"
};
static_assert(sizeof(FColor) == 4, "FColor is four bytes B, G, R, A");
