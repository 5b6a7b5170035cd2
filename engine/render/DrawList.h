#pragma once
// A frame's 2-D overlay: what the widget painter produces and the renderer draws
// over the scene, in order (later commands on top). Coordinates are viewport
// pixels, x right, y down.
#include <cstdint>
#include <vector>

class UTexture2D;
class UMaterialInterface;

struct FDrawRect {
  float X = 0, Y = 0, W = 0, H = 0;
};

struct FDrawColor {
  float R = 1, G = 1, B = 1, A = 1;  // linear
};

enum class EDrawCommandKind : uint8_t {
  Box,        // filled rectangle in Color
  Image,      // Texture over Rect, UV from UV, multiplied by Color
  GlyphRun,   // Texture is a coverage atlas (alpha in R); Color is the text colour
  Material,   // a material brush (UI material) over Rect, tinted by Color
  PushClip,   // intersect the clip with Rect
  PopClip,
};

struct FDrawCommand {
  EDrawCommandKind Kind = EDrawCommandKind::Box;
  FDrawRect Rect;
  FDrawRect UV{0, 0, 1, 1};
  FDrawColor Color;
  const UTexture2D* Texture = nullptr;
  // For GlyphRun without a Texture: the page of FFontCache's glyph atlas; the renderer keeps its textures.
  int32_t AtlasPage = -1;
  const UMaterialInterface* Material = nullptr;
  // For GlyphRun: one quad per glyph, Rect/UV pairs.
  std::vector<FDrawRect> GlyphRects;
  std::vector<FDrawRect> GlyphUVs;
};

struct FDrawList {
  std::vector<FDrawCommand> Commands;
  void Clear() { Commands.clear(); }
};
