#pragma once
// Fonts by FSlateFontInfo: loading with a per-code-point fallback chain,
// shaping, measuring, wrapping and glyph runs over a shared glyph atlas.
// All calls are safe from any thread; the game thread is the usual caller.
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/text/FontFace.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/render/text/SlateFontInfo.h"

// One shaped glyph. X/Y are the pen position in pixels from the line's
// origin on the baseline (y down), offsets included.
struct FShapedGlyph {
  const FFontFace* Face = nullptr;
  uint32 GlyphIndex = 0;  // 0 is .notdef
  float X = 0, Y = 0;
  float Advance = 0;
  uint32 Cluster = 0;  // byte offset into FShapedText::Text
};

struct FShapedText {
  FString Text;  // the shaped text: NFC, without control characters
  std::vector<FShapedGlyph> Glyphs;
  float Width = 0;  // pen advance over the whole text
  FFontMetrics Metrics;
};

// Glyph quads on one atlas page, in viewport pixels; UVs are 0..1 on the page.
struct FGlyphRun {
  int32 AtlasPage = INDEX_NONE;
  std::vector<FDrawRect> GlyphRects;
  std::vector<FDrawRect> GlyphUVs;
};

class FFontCache {
public:
  static FFontCache& Get();

  // Metrics of the font's own face at its pixel size.
  FFontMetrics GetMetrics(const FSlateFontInfo& Font, float DPIScale = 1.f);
  // One line: NFC-normalised, each code point drawn by the first face of the
  // chain that has it (combining marks stay with their base).
  FShapedText ShapeText(std::string_view Text, const FSlateFontInfo& Font, float DPIScale = 1.f);
  // Width of the widest line ("\n" breaks lines) by the line count times the line height;
  // "" is 0 wide and one line high.
  FVector2D MeasureText(std::string_view Text, const FSlateFontInfo& Font, float DPIScale = 1.f);
  // Breaks at spaces so that no line is wider than WrapWidth (pixels); a word
  // wider than that is broken between characters. WrapWidth <= 0 only splits at "\n".
  std::vector<FString> WrapText(std::string_view Text, const FSlateFontInfo& Font, float WrapWidth,
                                float DPIScale = 1.f);
  FVector2D MeasureWrappedText(std::string_view Text, const FSlateFontInfo& Font, float WrapWidth,
                               float DPIScale = 1.f);

  // Rasterises what is missing into the atlas and returns the quads of a
  // shaped line whose baseline starts at (X, BaselineY).
  std::vector<FGlyphRun> BuildGlyphRuns(const FShapedText& Shaped, float X, float BaselineY);
  // Wrapped (or not, WrapWidth <= 0) text with its first line's top-left at TopLeft.
  std::vector<FGlyphRun> BuildTextGlyphRuns(std::string_view Text, const FSlateFontInfo& Font,
                                            const FVector2D& TopLeft, float WrapWidth = 0.f, float DPIScale = 1.f);

  // The atlas pages; read them under LockAtlas() when another thread may draw text.
  const std::vector<FGlyphAtlasPage>& GetAtlasPages() const { return Atlas.GetPages(); }
  std::unique_lock<std::recursive_mutex> LockAtlas() const { return std::unique_lock(Mutex); }
  const FGlyphAtlas& GetAtlas() const { return Atlas; }

  // The faces a font resolves to, its own face first (empty when no font file is found).
  std::vector<const FFontFace*> GetFaceChain(const FSlateFontInfo& Font);

private:
  FFontCache() = default;

  struct FFaceChain {
    std::vector<const FFontFace*> Faces;
  };
  const FFaceChain& ResolveChain(const FSlateFontInfo& Font);
  const FFontFace* LoadFace(const FString& Path);
  FShapedText ShapeNormalized(const FString& Text, const FFaceChain& Chain, float PixelSize);
  FFontMetrics MetricsFor(const FFaceChain& Chain, float PixelSize) const;
  float MeasureNormalized(const FString& Text, const FFaceChain& Chain, float PixelSize);
  void WrapParagraph(const FString& Paragraph, const FFaceChain& Chain, float PixelSize, float WrapWidth,
                     std::vector<FString>& OutLines);

  mutable std::recursive_mutex Mutex;
  std::unordered_map<FString, std::unique_ptr<FFontFace>> FacesByPath;  // null: failed to load
  std::unordered_map<FString, FFaceChain> ChainsByKey;
  FGlyphAtlas Atlas;
  uint32 NextFaceId = 1;
};

// A GlyphRun draw command for a run, once the renderer has a texture for its page.
FDrawCommand MakeGlyphRunCommand(FGlyphRun Run, const FDrawColor& Color, const UTexture2D* PageTexture);
