/*
 * Packs glyph coverage into pages by shelves, rows of fixed height that fill from left to right.
 * Add tries the existing pages in order, opens a new one when none has room, copies the rows in
 * and stamps the page with a fresh version. Pages and Packing grow and clear together, so one
 * index serves both.
 */
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/text/FontFace.h"

FGlyphAtlas::FGlyphAtlas(int32 InPageSize, int32 InPadding)
    : PageSize(std::clamp(InPageSize, 16, MaxGlyphSize)), Padding(std::clamp(InPadding, 0, 8)) {}

const FAtlasGlyph* FGlyphAtlas::Find(const FGlyphKey& Key) const {
  const auto It = Glyphs.find(Key);
  return It == Glyphs.end() ? nullptr : &It->second;
}

// VersionCounter is kept, so a page made after a reset has a version no earlier page had, even at
// the same index. Results of Find and Add dangle after this.
void FGlyphAtlas::Reset() {
  Glyphs.clear();
  Pages.clear();
  Packing.clear();
}

int32 FGlyphAtlas::AddPage(int32 Width, int32 Height) {
  FGlyphAtlasPage Page;
  Page.Width = Width;
  Page.Height = Height;
  Page.Coverage.assign(size_t(Width) * size_t(Height), 0);
  Page.Version = ++VersionCounter;
  Pages.push_back(std::move(Page));
  Packing.emplace_back();
  return int32(Pages.size()) - 1;
}

bool FGlyphAtlas::TryPlace(int32 PageIndex, int32 W, int32 H, int32& OutX, int32& OutY) {
  const FGlyphAtlasPage& Page = Pages[size_t(PageIndex)];
  FPagePacking& Pack = Packing[size_t(PageIndex)];
  // The lowest shelf that is tall enough (but not wastefully so) and has room.
  FShelf* Best = nullptr;
  for (FShelf& Shelf : Pack.Shelves) {
    // For H = 10 this accepts shelves 10 to 24 high.
    if (Shelf.Height >= H && Shelf.Height <= H * 2 + 4 && Shelf.NextX + W <= Page.Width &&
        (!Best || Shelf.Height < Best->Height))
      Best = &Shelf;
  }
  if (!Best) {
    if (Pack.NextShelfY + H > Page.Height || W > Page.Width) return false;
    Pack.Shelves.push_back({Pack.NextShelfY, H, 0});
    Pack.NextShelfY += H;
    Best = &Pack.Shelves.back();
  }
  OutX = Best->NextX;
  OutY = Best->Y;
  Best->NextX += W;
  return true;
}

const FAtlasGlyph& FGlyphAtlas::Add(const FGlyphKey& Key, const FRasterizedGlyph& Glyph) {
  FAtlasGlyph& Entry = Glyphs[Key];
  Entry = FAtlasGlyph();
  Entry.Left = Glyph.Left;
  Entry.Top = Glyph.Top;
  // Page is still INDEX_NONE here, but the key is stored, so Find returns an entry instead of null
  // for a space.
  if (Glyph.Width <= 0 || Glyph.Height <= 0) return Entry;
  if (Glyph.Width > MaxGlyphSize || Glyph.Height > MaxGlyphSize ||
      Glyph.Coverage.size() != size_t(Glyph.Width) * size_t(Glyph.Height)) {
    D2_LOG(LogFont, Warning, "glyph of %dx%d pixels is not drawn", Glyph.Width, Glyph.Height);
    return Entry;
  }
  const int32 W = Glyph.Width + Padding, H = Glyph.Height + Padding;
  int32 X = 0, Y = 0, PageIndex = INDEX_NONE;
  for (int32 I = 0; I < int32(Pages.size()) && PageIndex == INDEX_NONE; ++I)
    if (TryPlace(I, W, H, X, Y)) PageIndex = I;
  if (PageIndex == INDEX_NONE) {
    PageIndex = AddPage(std::max(PageSize, W), std::max(PageSize, H));
    // This fits without a check: the page is empty and at least W by H.
    TryPlace(PageIndex, W, H, X, Y);
  }
  FGlyphAtlasPage& Page = Pages[size_t(PageIndex)];
  for (int32 Row = 0; Row < Glyph.Height; ++Row) {
    // Copied row by row because the page is usually wider than the glyph; the padding to the right
    // and below stays zero.
    std::memcpy(Page.Coverage.data() + size_t(Y + Row) * size_t(Page.Width) + size_t(X),
                Glyph.Coverage.data() + size_t(Row) * size_t(Glyph.Width), size_t(Glyph.Width));
  }
  Page.Version = ++VersionCounter;
  Entry.Page = PageIndex;
  Entry.X = X;
  Entry.Y = Y;
  Entry.Width = Glyph.Width;
  Entry.Height = Glyph.Height;
  return Entry;
}
