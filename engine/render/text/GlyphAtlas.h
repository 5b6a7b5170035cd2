#pragma once
// Rasterised glyphs packed into 8-bit coverage pages. The renderer uploads a
// page as a single-channel texture whenever its Version changed.
#include <unordered_map>
#include <vector>

#include "engine/core/CoreTypes.h"

struct FRasterizedGlyph;

struct FGlyphAtlasPage {
  int32 Width = 0, Height = 0;
  std::vector<uint8> Coverage;  // Width * Height, rows top to bottom
  uint64 Version = 0;           // bumped on every change
};

// Where a glyph lives: its pixel rectangle on a page and its placement
// relative to the pen on the baseline (Top is above the baseline).
struct FAtlasGlyph {
  int32 Page = INDEX_NONE;  // INDEX_NONE: nothing to draw (a space, or too large)
  int32 X = 0, Y = 0, Width = 0, Height = 0;
  int32 Left = 0, Top = 0;
};

struct FGlyphKey {
  uint32 FaceId = 0;
  uint32 GlyphIndex = 0;
  int32 PixelSize64 = 0;  // pixel size in 1/64 px
  bool operator==(const FGlyphKey&) const = default;
};

struct FGlyphKeyHash {
  size_t operator()(const FGlyphKey& K) const {
    return (size_t(K.FaceId) * 0x9E3779B1u) ^ (size_t(K.GlyphIndex) << 20) ^ size_t(uint32(K.PixelSize64));
  }
};

class FGlyphAtlas {
public:
  // Pages are PageSize square; a glyph larger than that gets a page of its own.
  explicit FGlyphAtlas(int32 PageSize = 1024, int32 Padding = 1);

  const FAtlasGlyph* Find(const FGlyphKey& Key) const;
  // Packs the coverage and remembers it under Key; empty glyphs take no space.
  const FAtlasGlyph& Add(const FGlyphKey& Key, const FRasterizedGlyph& Glyph);

  const std::vector<FGlyphAtlasPage>& GetPages() const { return Pages; }
  int32 GetPageSize() const { return PageSize; }
  int32 NumGlyphs() const { return int32(Glyphs.size()); }
  // Forgets every glyph and page (pages' versions keep counting up).
  void Reset();

  // Glyphs wider or taller than this many pixels are not drawn.
  static constexpr int32 MaxGlyphSize = 4096;

private:
  struct FShelf {
    int32 Y = 0, Height = 0, NextX = 0;
  };
  struct FPagePacking {
    std::vector<FShelf> Shelves;
    int32 NextShelfY = 0;
  };
  bool TryPlace(int32 PageIndex, int32 W, int32 H, int32& OutX, int32& OutY);
  int32 AddPage(int32 Width, int32 Height);

  int32 PageSize;
  int32 Padding;
  uint64 VersionCounter = 0;
  std::vector<FGlyphAtlasPage> Pages;
  std::vector<FPagePacking> Packing;
  std::unordered_map<FGlyphKey, FAtlasGlyph, FGlyphKeyHash> Glyphs;
};
