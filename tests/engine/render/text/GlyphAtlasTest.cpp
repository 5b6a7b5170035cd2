/*
 * Checks how rasterised glyphs are packed into atlas pages and how shaped text becomes quads that
 * sample those pages. The first test drives a small private FGlyphAtlas with synthetic glyphs, so
 * the packing can be checked pixel by pixel. The others go through the shared FFontCache, where
 * shaping comes first, BuildGlyphRuns fills the atlas on demand, and each run names the page its
 * UVs refer to. That atlas outlives a single test, so glyph counts are compared with a value taken
 * beforehand rather than with fixed numbers.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/text/FontCache.h"
#include "engine/render/text/FontFace.h"

namespace {
// Fills the whole bitmap with one value, so a single pixel read back from a page tells which glyph
// owns it. Coverage must hold exactly W * H bytes, row by row without gaps.
FRasterizedGlyph SolidGlyph(int W, int H, uint8 Value) {
  FRasterizedGlyph G;
  G.Width = W;
  G.Height = H;
  G.Top = H;
  G.Coverage.assign(size_t(W * H), Value);
  return G;
}
} // namespace

TEST(GlyphAtlas, PacksWithoutOverlapAndAddsPages) {
  FGlyphAtlas Atlas(64, 1);
  struct FPlaced { int Page, X, Y, W, H; };
  std::vector<FPlaced> Placed;
  for (uint32 I = 0; I < 40; ++I) {
    // The key is face, glyph index and size. Widths cycle through 10 to 14 to make packing uneven,
    // and the fill value I + 1 runs from 1 to 40, so it differs per glyph and is never the zero of
    // blank space.
    const FAtlasGlyph& G = Atlas.Add({1, I, 64 * 16}, SolidGlyph(10 + int(I % 5), 12, uint8(I + 1)));
    ASSERT_NE(G.Page, INDEX_NONE);
    // The position is copied out at once, so the checks below do not depend on the returned
    // reference staying valid while more glyphs are added.
    Placed.push_back({G.Page, G.X, G.Y, G.Width, G.Height});
  }
  // By area alone: eight glyphs of each width from 10 to 14, all 12 high, cover 8 * 60 * 12 = 5760
  // pixels, and a page has 4096.
  EXPECT_GT(Atlas.GetPages().size(), 1u);  // 40 glyphs do not fit one 64x64 page
  for (size_t A = 0; A < Placed.size(); ++A) {
    const FPlaced& P = Placed[A];
    const FGlyphAtlasPage& Page = Atlas.GetPages()[size_t(P.Page)];
    EXPECT_LE(P.X + P.W, Page.Width);
    EXPECT_LE(P.Y + P.H, Page.Height);
    // The pixels are the glyph's own.
    EXPECT_EQ(Page.Coverage[size_t(P.Y * Page.Width + P.X)], uint8(A + 1));
    // Starting at A + 1 compares each pair once and never a glyph with itself.
    for (size_t B = A + 1; B < Placed.size(); ++B) {
      const FPlaced& Q = Placed[B];
      // The comparisons are strict, so glyphs that merely share an edge do not count as
      // overlapping.
      const bool bOverlap = P.Page == Q.Page && P.X < Q.X + Q.W && Q.X < P.X + P.W && P.Y < Q.Y + Q.H && Q.Y < P.Y + P.H;
      EXPECT_FALSE(bOverlap) << A << " and " << B;
    }
  }
  ASSERT_NE(Atlas.Find({1, 3, 64 * 16}), nullptr);
  EXPECT_EQ(Atlas.Find({1, 3, 64 * 17}), nullptr);  // another size is another glyph
  EXPECT_EQ(Atlas.Find({2, 3, 64 * 16}), nullptr);  // another face too

  // Larger than a page: a page of its own. Empty: nothing to draw.
  const FAtlasGlyph& Big = Atlas.Add({1, 1000, 64 * 200}, SolidGlyph(100, 90, 7));
  EXPECT_GE(Atlas.GetPages()[size_t(Big.Page)].Width, 100);
  EXPECT_EQ(Atlas.Add({1, 1001, 64 * 16}, FRasterizedGlyph()).Page, INDEX_NONE);
}

TEST(GlyphAtlas, GlyphRunsPointIntoTheAtlas) {
  FFontCache& Cache = FFontCache::Get();
  const FSlateFontInfo Font("/Engine/EngineFonts/Roboto.Roboto", 14, "Bold");
  const FShapedText Shaped = Cache.ShapeText("Ảnh sáng ●", Font);
  // Taken before the runs are built, since those add glyphs to the shared atlas. The growth check
  // further down holds only while some glyph of this text at 14 Bold has not been drawn earlier in
  // the same process.
  const size_t GlyphsBefore = size_t(Cache.GetAtlas().NumGlyphs());
  const std::vector<FGlyphRun> Runs = Cache.BuildGlyphRuns(Shaped, 10.f, 30.f);
  ASSERT_FALSE(Runs.empty());
  size_t Quads = 0;
  std::set<uint64> Versions;
  for (const FGlyphRun& Run : Runs) {
    ASSERT_EQ(Run.GlyphRects.size(), Run.GlyphUVs.size());
    const FGlyphAtlasPage& Page = Cache.GetAtlasPages()[size_t(Run.AtlasPage)];
    Versions.insert(Page.Version);
    for (size_t I = 0; I < Run.GlyphRects.size(); ++I) {
      const FDrawRect& R = Run.GlyphRects[I];
      const FDrawRect& UV = Run.GlyphUVs[I];
      EXPECT_GT(R.W, 0.f);
      // The pen starts at x = 10, and a glyph may reach up to one pixel to the left of it.
      EXPECT_GE(R.X, 9.f);
      EXPECT_LT(R.Y, 31.f);  // glyph tops are above the baseline
      // The UV width times the page width must equal the quad width, so glyphs are drawn one texel
      // to one pixel without scaling.
      EXPECT_NEAR(UV.W * float(Page.Width), R.W, 1e-3);
      EXPECT_GE(UV.X, 0.f);
      EXPECT_LE(UV.X + UV.W, 1.f);
      // Some coverage was written where the UV points.
      int Sum = 0;
      // Turns UVs back into texel positions. Adding 0.5 before the cast rounds to the nearest
      // texel, so a product of 4.9999 gives 5 and not 4.
      const int X0 = int(UV.X * float(Page.Width) + 0.5f), Y0 = int(UV.Y * float(Page.Height) + 0.5f);
      for (int Y = Y0; Y < Y0 + int(R.H); ++Y)
        for (int X = X0; X < X0 + int(R.W); ++X) Sum += Page.Coverage[size_t(Y * Page.Width + X)];
      EXPECT_GT(Sum, 0);
    }
    Quads += Run.GlyphRects.size();
  }
  // The text shapes to ten glyphs, two of them spaces, so eight quads are expected.
  EXPECT_EQ(Quads, Shaped.Glyphs.size() - 2);  // spaces have no quad
  EXPECT_GT(size_t(Cache.GetAtlas().NumGlyphs()), GlyphsBefore);

  // Drawing it again rasterises nothing new and leaves the pages untouched.
  const int32 GlyphsAfter = Cache.GetAtlas().NumGlyphs();
  const uint64 Version = Cache.GetAtlasPages()[size_t(Runs[0].AtlasPage)].Version;
  // The origin differs from the first call on purpose: where a text is drawn must play no part in
  // the atlas lookup.
  Cache.BuildGlyphRuns(Shaped, 50.f, 60.f);
  EXPECT_EQ(Cache.GetAtlas().NumGlyphs(), GlyphsAfter);
  EXPECT_EQ(Cache.GetAtlasPages()[size_t(Runs[0].AtlasPage)].Version, Version);

  const FDrawCommand Command = MakeGlyphRunCommand(Runs[0], FDrawColor{1, 0, 0, 1}, nullptr);
  EXPECT_EQ(Command.Kind, EDrawCommandKind::GlyphRun);
  EXPECT_EQ(Command.GlyphRects.size(), Runs[0].GlyphRects.size());
  EXPECT_GT(Command.Rect.W, 0.f);
}

TEST(GlyphAtlas, MultiLineRunsStackByLineHeight) {
  FFontCache& Cache = FFontCache::Get();
  const FSlateFontInfo Font("/Engine/EngineFonts/Roboto.Roboto", 10);
  const std::vector<FGlyphRun> Runs = Cache.BuildTextGlyphRuns("Ốp\nLưu", Font, FVector2D(0, 0));
  // The bounds start inside out, so the first rectangle replaces both. With no rectangles at all,
  // MaxY stays hugely negative and the line height check below fails.
  float MinY = 1e9f, MaxY = -1e9f;
  for (const FGlyphRun& Run : Runs)
    for (const FDrawRect& R : Run.GlyphRects) {
      MinY = std::min(MinY, R.Y);
      MaxY = std::max(MaxY, R.Y + R.H);
    }
  const FFontMetrics M = Cache.GetMetrics(Font);
  EXPECT_GE(MinY, -1.f);  // "Ố" reaches near the line top
  // Something must reach below the first line, which shows that the second line was moved down;
  // the next check keeps it within two line heights plus a pixel.
  EXPECT_GT(MaxY, M.LineHeight);
  EXPECT_LE(MaxY, 2 * M.LineHeight + 1.f);
}
