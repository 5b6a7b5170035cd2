#pragma once
// One font file: FreeType for glyph lookup and rasterising, HarfBuzz for shaping.
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/CoreTypes.h"

struct hb_font_t;
struct FT_FaceRec_;

// 8-bit coverage of one glyph; Left/Top place it relative to the pen on the baseline (y up).
struct FRasterizedGlyph {
  int32 Width = 0, Height = 0;
  int32 Left = 0, Top = 0;
  std::vector<uint8> Coverage;  // Width * Height, rows top to bottom
};

class FFontFace {
public:
  // Null when the file is missing or not a font.
  static std::unique_ptr<FFontFace> LoadFromFile(const FString& Path, uint32 Id);
  ~FFontFace();
  FFontFace(const FFontFace&) = delete;
  FFontFace& operator=(const FFontFace&) = delete;

  const FString& GetPath() const { return Path; }
  uint32 GetId() const { return Id; }
  // 0 (.notdef) when the face has no glyph for the code point.
  uint32 GetGlyphIndex(uint32 Codepoint) const;
  bool HasGlyph(uint32 Codepoint) const { return GetGlyphIndex(Codepoint) != 0; }

  // Design metrics in font units; Descender is negative.
  int32 GetUnitsPerEm() const { return UnitsPerEm; }
  int32 GetAscender() const { return Ascender; }
  int32 GetDescender() const { return Descender; }
  int32 GetLineSpacing() const { return LineSpacing; }

  // Shaping font, scaled to font units (positions / units per em * pixel size).
  hb_font_t* GetShapingFont() const { return ShapingFont; }
  // Unhinted 8-bit coverage at a pixel size; false when FreeType fails.
  bool Rasterize(uint32 GlyphIndex, float PixelSize, FRasterizedGlyph& Out) const;

private:
  FFontFace() = default;

  FString Path;
  uint32 Id = 0;
  std::vector<uint8> FileData;
  FT_FaceRec_* Face = nullptr;
  hb_font_t* ShapingFont = nullptr;
  int32 UnitsPerEm = 2048, Ascender = 0, Descender = 0, LineSpacing = 0;
  mutable std::mutex FaceMutex;  // FreeType faces hold the current size
};
