/*
 * Checks the shared font cache end to end, from picking faces for a font description through
 * shaping and measuring to building glyph runs. Most tests ask FFontCache::Get() for a face chain
 * or a shaped text and compare paths, glyph indices, text or widths. Two file-wide fonts, 12 point
 * Regular and Bold of the same family, serve as inputs, so differences between them come from the
 * typeface alone. The expected paths tie the tests to the Roboto files in engine content and to a
 * DejaVu face supplied by the system, so a machine without that face fails here.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include "engine/render/text/FontCache.h"
#include "engine/render/text/TextNormalize.h"

namespace {
const FSlateFontInfo Regular("/Engine/EngineFonts/Roboto.Roboto", 12, "Regular");
const FSlateFontInfo Bold("/Engine/EngineFonts/Roboto.Roboto", 12, "Bold");

// A glyph index has meaning only within its own face, so comparing two such lists shows equal
// shaping as long as both texts drew on the same faces.
std::vector<uint32> GlyphIndices(const FShapedText& Shaped) {
  std::vector<uint32> Out;
  for (const FShapedGlyph& G : Shaped.Glyphs) Out.push_back(G.GlyphIndex);
  return Out;
}
} // namespace

TEST(FontCache, RobotoComesFromContentAndFallbackFromTheSystem) {
  const std::vector<const FFontFace*> Chain = FFontCache::Get().GetFaceChain(Regular);
  // A fatal check, because the next lines index the first two entries. The order matters as well:
  // the content face comes first and the system face is the fallback behind it.
  ASSERT_GE(Chain.size(), 2u);
  EXPECT_NE(Chain[0]->GetPath().find("/Engine/EngineFonts/Roboto-Regular.ttf"), FString::npos);
  EXPECT_NE(Chain[1]->GetPath().find("DejaVuSans"), FString::npos);
  const std::vector<const FFontFace*> BoldChain = FFontCache::Get().GetFaceChain(Bold);
  ASSERT_FALSE(BoldChain.empty());
  EXPECT_NE(BoldChain[0]->GetPath().find("Roboto-Bold.ttf"), FString::npos);
}

TEST(FontCache, VietnameseAndSymbolsHaveRealGlyphs) {
  const char* Texts[] = {"Ốp gạch", "Lưu dự án", "Chất lượng", "Ảnh sáng", "✕", "●", "Đã chọn ảnh màu sơn"};
  for (const FSlateFontInfo& Font : {Regular, Bold}) {
    for (const char* Text : Texts) {
      SCOPED_TRACE(Text);
      const FShapedText Shaped = FFontCache::Get().ShapeText(Text, Font);
      ASSERT_FALSE(Shaped.Glyphs.empty());
      // Precomposed Vietnamese: one glyph per character, none of them .notdef.
      EXPECT_EQ(Shaped.Glyphs.size(), size_t(g_utf8_strlen(Text, -1)));
      for (const FShapedGlyph& G : Shaped.Glyphs) {
        EXPECT_NE(G.GlyphIndex, 0u);
        EXPECT_NE(G.Face, nullptr);
      }
      EXPECT_GT(Shaped.Width, 0.f);
    }
  }
  // Symbols Roboto lacks come from the fallback face; letters stay in Roboto.
  const FShapedText Mixed = FFontCache::Get().ShapeText("A✕", Regular);
  // Both indices below need exactly two glyphs, one for the letter and one for the symbol, so a
  // mismatch stops the test here.
  ASSERT_EQ(Mixed.Glyphs.size(), 2u);
  EXPECT_NE(Mixed.Glyphs[0].Face->GetPath().find("Roboto"), FString::npos);
  EXPECT_NE(Mixed.Glyphs[1].Face->GetPath().find("DejaVu"), FString::npos);
  EXPECT_GT(Mixed.Glyphs[1].X, Mixed.Glyphs[0].X);
}

TEST(FontCache, DecomposedInputShapesLikeComposed) {
  // Each pair spells one text twice, with separate combining marks and with composed letters. The
  // literal is split before "ch" because a hex escape takes as many hex digits as follow, and the
  // "c" would otherwise become part of \xA3.
  const struct { const char* Nfd; const char* Nfc; } Cases[] = {
      {"e\xCC\x81", "é"},                       // e + combining acute
      {"O\xCC\x82\xCC\x81p ga\xCC\xA3" "ch", "Ốp gạch"},  // O + circumflex + acute, a + dot below
      {"Lu\xCC\x9B\xCC\x81", "Lứ"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Nfc);
    const FShapedText FromNfd = FFontCache::Get().ShapeText(C.Nfd, Regular);
    const FShapedText FromNfc = FFontCache::Get().ShapeText(C.Nfc, Regular);
    // The shaped result carries the composed text rather than the caller's bytes, so byte offsets
    // into the original input need not fit Text.
    EXPECT_EQ(FromNfd.Text, C.Nfc);
    EXPECT_EQ(GlyphIndices(FromNfd), GlyphIndices(FromNfc));
    EXPECT_FLOAT_EQ(FromNfd.Width, FromNfc.Width);
  }
}

TEST(FontCache, BadInputIsSafe) {
  // Invalid UTF-8 becomes U+FFFD, controls vanish; neither crashes nor empties the rest.
  const FShapedText Shaped = FFontCache::Get().ShapeText("a\xFF\xFE" "b\x01\tc", Regular);
  // Each of the two bad bytes gives its own U+FFFD, written EF BF BD in UTF-8. The \x01 disappears
  // without a trace, while the tab turns into a space, which is why "b" and "c" end up separated.
  EXPECT_EQ(Shaped.Text, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b c");
  EXPECT_GT(Shaped.Width, 0.f);
  // An unknown or hostile font path falls back to the default font.
  for (const char* Path : {"/Game/Missing.Missing", "/Engine/../../etc/passwd", "", "C:\\Windows\\Fonts\\arial.ttf"}) {
    SCOPED_TRACE(Path);
    const FSlateFontInfo Font(Path, 12);
    const std::vector<const FFontFace*> Chain = FFontCache::Get().GetFaceChain(Font);
    ASSERT_FALSE(Chain.empty());
    EXPECT_NE(Chain[0]->GetPath().find("Roboto-Regular.ttf"), FString::npos);
  }
  // An unknown typeface name keeps the family and falls back to its Regular face, so the chain is
  // never empty here and can be indexed directly.
  const FSlateFontInfo OddTypeface("/Engine/EngineFonts/Roboto.Roboto", 12, "../Bold");
  EXPECT_NE(FFontCache::Get().GetFaceChain(OddTypeface)[0]->GetPath().find("Roboto-Regular.ttf"), FString::npos);
  // Sizes of zero and below are accepted as input: zero measures no width, and a negative size
  // yields no runs.
  const FSlateFontInfo Zero("/Engine/EngineFonts/Roboto.Roboto", 0);
  EXPECT_EQ(FFontCache::Get().MeasureText("abc", Zero).X, 0.0);
  const FSlateFontInfo Negative("/Engine/EngineFonts/Roboto.Roboto", -5);
  EXPECT_TRUE(FFontCache::Get().BuildTextGlyphRuns("abc", Negative, FVector2D(0, 0)).empty());
}

TEST(FontCache, MeasuringFollowsSizeAndLines) {
  const FFontMetrics M12 = FFontCache::Get().GetMetrics(Regular);
  // Points become pixels by 96 / 72, so 12 * 96 / 72 = 16.
  EXPECT_FLOAT_EQ(M12.PixelSize, 16.f);  // 12 pt at 96 dpi
  EXPECT_GT(M12.Ascent, 0.f);
  EXPECT_GT(M12.Descent, 0.f);
  // The line may be taller than ascent plus descent but not shorter; the 0.01 absorbs float
  // rounding.
  EXPECT_GE(M12.LineHeight, M12.Ascent + M12.Descent - 0.01f);

  // Empty text has no width but still takes one full line of height, so an empty label keeps its
  // place in a layout.
  const FVector2D Empty = FFontCache::Get().MeasureText("", Regular);
  EXPECT_EQ(Empty.X, 0.0);
  EXPECT_FLOAT_EQ(float(Empty.Y), M12.LineHeight);

  // Starting from zero makes the first size, 8, prove a positive width and height too. After that
  // each size must be strictly larger than the one before in both directions.
  double PreviousWidth = 0, PreviousHeight = 0;
  for (float Size : {8.f, 10.f, 12.f, 16.f, 24.f, 48.f}) {
    const FVector2D S = FFontCache::Get().MeasureText("Lưu dự án", FSlateFontInfo(Regular.FontObjectPath, Size));
    EXPECT_GT(S.X, PreviousWidth) << Size;
    EXPECT_GT(S.Y, PreviousHeight) << Size;
    PreviousWidth = S.X;
    PreviousHeight = S.Y;
  }
  // DPI scale multiplies the pixel size.
  const FVector2D At1 = FFontCache::Get().MeasureText("Chất lượng", Regular, 1.f);
  const FVector2D At2 = FFontCache::Get().MeasureText("Chất lượng", Regular, 2.f);
  // Half a pixel of slack, since the doubled scale need not give exactly doubled widths.
  EXPECT_NEAR(At2.X, At1.X * 2, 0.5);
  // Bold is wider than regular.
  EXPECT_GT(FFontCache::Get().MeasureText("Chất lượng", Bold).X, At1.X);

  // The newline makes two lines. Height adds up per line, while width is that of the widest line,
  // here the second.
  const FVector2D TwoLines = FFontCache::Get().MeasureText("Ốp gạch\nChất lượng cao", Regular);
  EXPECT_FLOAT_EQ(float(TwoLines.Y), 2 * M12.LineHeight);
  EXPECT_DOUBLE_EQ(TwoLines.X, FFontCache::Get().MeasureText("Chất lượng cao", Regular).X);
}
