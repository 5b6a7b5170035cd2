#pragma once
// Which font, typeface and size a text is drawn with.
#include "engine/core/CoreTypes.h"
#include "engine/core/StringUtil.h"

struct FSlateFontInfo {
  // A font asset: "/Engine/EngineFonts/Roboto.Roboto" is content/Engine/EngineFonts/Roboto-<Typeface>.ttf.
  FString FontObjectPath = "/Engine/EngineFonts/Roboto.Roboto";
  FString TypefaceFontName = "Regular";  // "Regular" or "Bold"
  float Size = 24.f;                     // points at 96 dpi

  FSlateFontInfo() = default;
  FSlateFontInfo(FString InPath, float InSize, FString InTypeface = "Regular")
      : FontObjectPath(std::move(InPath)), TypefaceFontName(std::move(InTypeface)), Size(InSize) {}

  // Pixels per em at a DPI scale: Size points at 96 dpi.
  float GetPixelSize(float DPIScale = 1.f) const { return Size * (96.f / 72.f) * DPIScale; }

  bool operator==(const FSlateFontInfo& Other) const {
    return FontObjectPath == Other.FontObjectPath && Str::EqualsIgnoreCase(TypefaceFontName, Other.TypefaceFontName) &&
           Size == Other.Size;
  }
};

// Vertical metrics of a font at a pixel size; y grows downwards.
struct FFontMetrics {
  float PixelSize = 0;
  float Ascent = 0;      // baseline below the line top
  float Descent = 0;     // below the baseline, positive
  float LineHeight = 0;  // distance between consecutive baselines
  float GetBaseline() const { return Ascent; }
};
