#pragma once
// A laid-out text: wrapped lines with their glyph quads relative to the text's
// top-left (pixels at the DPI scale it was laid out for).
#include <vector>

#include "engine/render/text/FontCache.h"

struct FTextLayoutLine {
  FString Text;
  float Width = 0;  // pixels
  std::vector<FGlyphRun> Runs;
};

struct FTextLayoutCache {
  FString Text;
  FSlateFontInfo Font;
  float WrapWidth = -1;  // units; 0 = no wrapping
  float DPIScale = 0;
  float LineHeight = 0;  // pixels
  float Ascent = 0;      // pixels
  std::vector<FTextLayoutLine> Lines;
  FVector2D Size;  // units
};
