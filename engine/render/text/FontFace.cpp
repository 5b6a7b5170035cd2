/*
 * Loads a font file into memory and opens it twice, with FreeType for glyph lookup and bitmaps and
 * with HarfBuzz for shaping. Both libraries read straight from FileData, so those bytes must stay
 * in place and unchanged for as long as the face lives. Lookup and rasterising share the one
 * FreeType face and take FaceMutex around it.
 */
#include "engine/render/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace {
FT_Library Library() {
  // Kept for the life of the process: faces may be closed during static destruction.
  static FT_Library Lib = [] {
    FT_Library L = nullptr;
    if (FT_Init_FreeType(&L) != 0) {
      D2_LOG(LogFont, Error, "FreeType failed to initialise");
      return FT_Library(nullptr);
    }
    return L;
  }();
  return Lib;
}

// Font files bigger than this are refused (the largest system CJK faces are ~20 MB).
constexpr std::streamoff MaxFontFileBytes = 64ll << 20;
} // namespace

// Returns null on failure; what was opened by then is released by the destructor of the partly
// filled object. Opening at the end of the file makes tellg return its size.
std::unique_ptr<FFontFace> FFontFace::LoadFromFile(const FString& Path, uint32 Id) {
  std::ifstream In(Path, std::ios::binary | std::ios::ate);
  if (!In) return nullptr;
  const std::streamoff Size = In.tellg();
  if (Size <= 0 || Size > MaxFontFileBytes) {
    D2_LOG(LogFont, Warning, "font file '%s' has an unusable size", Path.c_str());
    return nullptr;
  }
  std::unique_ptr<FFontFace> Font(new FFontFace());
  Font->Path = Path;
  Font->Id = Id;
  Font->FileData.resize(size_t(Size));
  In.seekg(0);
  if (!In.read(reinterpret_cast<char*>(Font->FileData.data()), Size)) return nullptr;

  FT_Library Lib = Library();
  FT_Face Face = nullptr;
  if (!Lib || FT_New_Memory_Face(Lib, Font->FileData.data(), FT_Long(Font->FileData.size()), 0, &Face) != 0) {
    D2_LOG(LogFont, Warning, "'%s' is not a font FreeType can read", Path.c_str());
    return nullptr;
  }
  // Stored before the next check so that the destructor closes the face if the font is refused.
  Font->Face = Face;
  if (!FT_IS_SCALABLE(Face) || Face->units_per_EM == 0) {
    D2_LOG(LogFont, Warning, "'%s' is not a scalable font", Path.c_str());
    return nullptr;
  }
  Font->UnitsPerEm = Face->units_per_EM;
  Font->Ascender = Face->ascender;
  Font->Descender = Face->descender;
  // A font that gives no line height gets ascender minus descender: 1900 and -500 make 2400.
  Font->LineSpacing = Face->height > 0 ? Face->height : Face->ascender - Face->descender;

  // The blob borrows FileData without copying it. Each destroy call below drops only the local
  // reference: the font keeps the face alive, and the face keeps the blob.
  hb_blob_t* Blob = hb_blob_create(reinterpret_cast<const char*>(Font->FileData.data()),
                                   unsigned(Font->FileData.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* ShapingFace = hb_face_create(Blob, 0);
  hb_blob_destroy(Blob);
  Font->ShapingFont = hb_font_create(ShapingFace);
  hb_face_destroy(ShapingFace);
  // A scale equal to units per em makes shaping return plain font units, so one shaping font
  // serves all pixel sizes.
  hb_font_set_scale(Font->ShapingFont, Font->UnitsPerEm, Font->UnitsPerEm);
  return Font;
}

// Members are destroyed after this body, so FileData still exists while both libraries let go of
// it.
FFontFace::~FFontFace() {
  if (ShapingFont) hb_font_destroy(ShapingFont);
  if (Face) FT_Done_Face(Face);
}

// Returns 0 when the font has no glyph for the code point.
uint32 FFontFace::GetGlyphIndex(uint32 Codepoint) const {
  std::lock_guard Lock(FaceMutex);
  return FT_Get_Char_Index(Face, Codepoint);
}

// Out is cleared first, so it is empty whenever this returns false. The negated comparison also
// rejects NaN.
bool FFontFace::Rasterize(uint32 GlyphIndex, float PixelSize, FRasterizedGlyph& Out) const {
  Out = FRasterizedGlyph();
  if (!(PixelSize > 0.f) || PixelSize > 4096.f) return false;
  std::lock_guard Lock(FaceMutex);
  // At 72 dpi a point is a pixel, so the size in 1/64 points is the pixel size times 64: 13.5 px
  // is 864. The lock covers everything below because the size and the glyph slot belong to the
  // shared face.
  if (FT_Set_Char_Size(Face, 0, FT_F26Dot6(std::lround(PixelSize * 64.f)), 72, 72) != 0) return false;
  if (FT_Load_Glyph(Face, GlyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (FT_Render_Glyph(Face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& Bitmap = Face->glyph->bitmap;
  // A blank glyph such as a space has width 0; it passes and returns true with no coverage bytes.
  if (Bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && Bitmap.width > 0) return false;
  Out.Width = int32(Bitmap.width);
  Out.Height = int32(Bitmap.rows);
  Out.Left = Face->glyph->bitmap_left;
  Out.Top = Face->glyph->bitmap_top;
  Out.Coverage.resize(size_t(Out.Width) * size_t(Out.Height));
  for (int32 Row = 0; Row < Out.Height; ++Row) {
    // Rows in the bitmap are pitch bytes apart, which can exceed the width, so they are copied one
    // by one into a tightly packed array.
    const uint8* Src = Bitmap.buffer + ptrdiff_t(Row) * Bitmap.pitch;
    std::memcpy(Out.Coverage.data() + size_t(Row) * size_t(Out.Width), Src, size_t(Out.Width));
  }
  return true;
}
