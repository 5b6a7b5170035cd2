/*
 * Turns text and a font description into positioned quads over a glyph atlas. A font resolves to
 * an ordered chain of faces, text is split into runs by the face that has each code point,
 * HarfBuzz shapes the runs, and glyphs not yet in the atlas are rasterised as quads are built.
 * Chains and faces are cached and shared under one recursive mutex, which lets public methods call
 * each other while holding it. The private helpers take no lock and rely on their caller's.
 */
#include "engine/render/text/FontCache.h"

#include <glib.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/text/TextNormalize.h"

namespace {
constexpr const char* DefaultFontPath = "/Engine/EngineFonts/Roboto.Roboto";
// System faces for what the font lacks (symbols such as U+2715 and U+25CF).
constexpr const char* FallbackDir = "/usr/share/fonts/truetype/dejavu/";

// The name becomes part of a file name, so only ASCII-style letters and digits as judged by
// isalnum pass, with no separators or dots. The unsigned char parameter matters: isalnum is
// undefined for negative values.
bool IsPlainTypefaceName(const FString& Name) {
  return !Name.empty() && Name.size() <= 64 &&
         std::all_of(Name.begin(), Name.end(), [](unsigned char C) { return std::isalnum(C) != 0; });
}

// The error_code overload reports a file system error as false instead of throwing.
bool FileExists(const FString& Path) {
  std::error_code Ec;
  return std::filesystem::is_regular_file(Path, Ec);
}

// Size in 1/64 pixel, the same rounding Rasterize uses, so sizes that share an atlas key also
// share a bitmap: 13.5 becomes 864.
int32 PixelSize64(float PixelSize) { return int32(std::lround(double(PixelSize) * 64.0)); }
} // namespace

FFontCache& FFontCache::Get() {
  static FFontCache Cache;
  return Cache;
}

// A failed load leaves a null entry, so the file isn't tried again. Faces are owned through
// unique_ptr, so the raw pointers held by chains and shaped glyphs stay good when the map grows.
const FFontFace* FFontCache::LoadFace(const FString& Path) {
  auto [It, bInserted] = FacesByPath.try_emplace(Path);
  if (bInserted) It->second = FFontFace::LoadFromFile(Path, NextFaceId++);
  return It->second.get();
}

// Builds the chain once per font path and typeface, then serves it from ChainsByKey. The returned
// reference survives later insertions, because unordered_map doesn't move its elements. A typeface
// name that isn't plain is treated as Regular.
const FFontCache::FFaceChain& FFontCache::ResolveChain(const FSlateFontInfo& Font) {
  const FString Typeface = IsPlainTypefaceName(Font.TypefaceFontName) ? Font.TypefaceFontName : FString("Regular");
  const FString Key = Font.FontObjectPath + "|" + Str::ToLower(Typeface);
  if (auto It = ChainsByKey.find(Key); It != ChainsByKey.end()) return It->second;

  FFaceChain Chain;
  auto AddFile = [&](const FString& File) {
    if (!FileExists(File)) return false;
    const FFontFace* Face = LoadFace(File);
    // A face may appear only once in the chain; a repeat counts as not added.
    if (!Face || std::find(Chain.Faces.begin(), Chain.Faces.end(), Face) != Chain.Faces.end()) return false;
    Chain.Faces.push_back(Face);
    return true;
  };
  auto AddContentFont = [&](const FString& ObjectPath) {
    if (!IsValidContentPath(ObjectPath)) return false;
    const FString Base = FContentLoader::Get().GetContentDir() + ContentPackageName(ObjectPath);
    // Stops at the first file that loads: for Bold it tries Base-Bold.ttf, then Base-Regular.ttf,
    // then Base.ttf.
    return AddFile(Base + "-" + Typeface + ".ttf") || AddFile(Base + "-Regular.ttf") || AddFile(Base + ".ttf");
  };

  const FString Requested = Font.FontObjectPath.empty() ? FString(DefaultFontPath) : Font.FontObjectPath;
  if (!AddContentFont(Requested)) {
    D2_LOG(LogFont, Warning, "font '%s' (%s) not found; using the default font", Requested.c_str(), Typeface.c_str());
    AddContentFont(DefaultFontPath);
  }
  const bool bBold = Str::EqualsIgnoreCase(Typeface, "Bold");
  // The bold fallback goes ahead of the regular one, so bold text takes the regular face only for
  // glyphs the bold one lacks.
  if (bBold) AddFile(FString(FallbackDir) + "DejaVuSans-Bold.ttf");
  AddFile(FString(FallbackDir) + "DejaVuSans.ttf");
  if (Chain.Faces.empty()) D2_LOG(LogFont, Error, "no font file found for '%s'", Requested.c_str());
  return ChainsByKey.emplace(Key, std::move(Chain)).first->second;
}

std::vector<const FFontFace*> FFontCache::GetFaceChain(const FSlateFontInfo& Font) {
  std::lock_guard Lock(Mutex);
  return ResolveChain(Font).Faces;
}

// Uses the first face only, so fallback glyphs don't change the line height. Without a face it
// estimates from the size: 20 px gives ascent 18.6, descent 4.8 and line height 23.4.
FFontMetrics FFontCache::MetricsFor(const FFaceChain& Chain, float PixelSize) const {
  FFontMetrics M;
  M.PixelSize = PixelSize;
  if (Chain.Faces.empty()) {
    M.Ascent = PixelSize * 0.93f;
    M.Descent = PixelSize * 0.24f;
    M.LineHeight = M.Ascent + M.Descent;
    return M;
  }
  const FFontFace& Face = *Chain.Faces.front();
  const float Scale = PixelSize / float(Face.GetUnitsPerEm());
  M.Ascent = float(Face.GetAscender()) * Scale;
  // The font stores the descender as a negative number below the baseline; Descent is kept
  // positive.
  M.Descent = -float(Face.GetDescender()) * Scale;
  M.LineHeight = float(Face.GetLineSpacing()) * Scale;
  return M;
}

FFontMetrics FFontCache::GetMetrics(const FSlateFontInfo& Font, float DPIScale) {
  std::lock_guard Lock(Mutex);
  return MetricsFor(ResolveChain(Font), std::max(Font.GetPixelSize(DPIScale), 0.f));
}

// Splits the text into runs by face, shapes them in order and lays them along one pen. Text must
// be valid UTF-8, since the GLib macros don't check it. With no faces or no text the result has
// metrics but no glyphs.
FShapedText FFontCache::ShapeNormalized(const FString& Text, const FFaceChain& Chain, float PixelSize) {
  FShapedText Out;
  Out.Text = Text;
  Out.Metrics = MetricsFor(Chain, PixelSize);
  if (Chain.Faces.empty() || Text.empty()) return Out;

  // Runs of code points that the same face draws.
  struct FRun { size_t Start, Length; int32 Face; };
  std::vector<FRun> Runs;
  int32 Previous = INDEX_NONE;
  const char* Begin = Text.data();
  for (const char* P = Begin; *P; P = g_utf8_next_char(P)) {
    const gunichar C = g_utf8_get_char(P);
    int32 Face = INDEX_NONE;
    // A joining code point stays with the previous face if that face has it, even when an earlier
    // face in the chain has it too. Otherwise a base and its mark could land in separate runs and
    // not be shaped together.
    if (Previous != INDEX_NONE && TextNormalize::JoinsPrevious(C) && Chain.Faces[size_t(Previous)]->HasGlyph(C)) Face = Previous;
    for (size_t I = 0; I < Chain.Faces.size() && Face == INDEX_NONE; ++I)
      if (Chain.Faces[I]->HasGlyph(C)) Face = int32(I);
    if (Face == INDEX_NONE) Face = Previous != INDEX_NONE ? Previous : 0;  // .notdef of the current face
    const size_t Offset = size_t(P - Begin), Length = size_t(g_utf8_next_char(P) - P);
    if (!Runs.empty() && Runs.back().Face == Face) Runs.back().Length += Length;
    else Runs.push_back({Offset, Length, Face});
    Previous = Face;
  }

  float PenX = 0;
  hb_buffer_t* Buffer = hb_buffer_create();
  for (const FRun& Run : Runs) {
    const FFontFace* Face = Chain.Faces[size_t(Run.Face)];
    hb_buffer_clear_contents(Buffer);
    // Passes the whole text with the run's range, so HarfBuzz sees the neighbouring characters and
    // cluster values are byte offsets into the full text rather than into the run.
    hb_buffer_add_utf8(Buffer, Text.data(), int(Text.size()), unsigned(Run.Start), int(Run.Length));
    // Script and direction are guessed from the buffer's contents, so this must follow the add.
    hb_buffer_guess_segment_properties(Buffer);
    hb_shape(Face->GetShapingFont(), Buffer, nullptr, 0);
    unsigned Count = 0;
    const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
    const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
    // Shaping fonts are scaled to units per em, so positions arrive in font units. With 2048 units
    // at 16 px, an advance of 1024 is 8 px. Faces may differ in units, so this is worked out per
    // run.
    const float Scale = PixelSize / float(Face->GetUnitsPerEm());
    for (unsigned I = 0; I < Count; ++I) {
      FShapedGlyph G;
      G.Face = Face;
      G.GlyphIndex = Infos[I].codepoint;
      G.Cluster = Infos[I].cluster;
      G.X = PenX + float(Positions[I].x_offset) * Scale;
      // HarfBuzz offsets point up, while Y here points down.
      G.Y = -float(Positions[I].y_offset) * Scale;
      G.Advance = float(Positions[I].x_advance) * Scale;
      PenX += G.Advance;
      Out.Glyphs.push_back(G);
    }
  }
  hb_buffer_destroy(Buffer);
  Out.Width = PenX;
  return Out;
}

FShapedText FFontCache::ShapeText(std::string_view Text, const FSlateFontInfo& Font, float DPIScale) {
  std::lock_guard Lock(Mutex);
  return ShapeNormalized(TextNormalize::ToShapingText(Text), ResolveChain(Font),
                         std::max(Font.GetPixelSize(DPIScale), 0.f));
}

float FFontCache::MeasureNormalized(const FString& Text, const FFaceChain& Chain, float PixelSize) {
  return ShapeNormalized(Text, Chain, PixelSize).Width;
}

// Each line is normalised and shaped on its own, and the widest one gives the width. The height
// counts empty lines too.
FVector2D FFontCache::MeasureText(std::string_view Text, const FSlateFontInfo& Font, float DPIScale) {
  std::lock_guard Lock(Mutex);
  const FFaceChain& Chain = ResolveChain(Font);
  const float PixelSize = std::max(Font.GetPixelSize(DPIScale), 0.f);
  const std::vector<FString> Lines = TextNormalize::SplitLines(Text);
  float Width = 0;
  for (const FString& Line : Lines)
    Width = std::max(Width, MeasureNormalized(TextNormalize::ToShapingText(Line), Chain, PixelSize));
  return FVector2D(Width, double(Lines.size()) * MetricsFor(Chain, PixelSize).LineHeight);
}

// Looks up each glyph by face, index and size, rasterises it on a miss, and groups the quads by
// atlas page so that a run needs one texture.
std::vector<FGlyphRun> FFontCache::BuildGlyphRuns(const FShapedText& Shaped, float X, float BaselineY) {
  std::lock_guard Lock(Mutex);
  std::vector<FGlyphRun> Runs;
  const int32 Size64 = PixelSize64(Shaped.Metrics.PixelSize);
  for (const FShapedGlyph& G : Shaped.Glyphs) {
    if (!G.Face) continue;
    const FGlyphKey Key{G.Face->GetId(), G.GlyphIndex, Size64};
    const FAtlasGlyph* Entry = Atlas.Find(Key);
    if (!Entry) {
      FRasterizedGlyph Raster;
      // The result isn't checked: a failure leaves Raster empty, and it is added under the key
      // like any other glyph.
      G.Face->Rasterize(G.GlyphIndex, Shaped.Metrics.PixelSize, Raster);
      Entry = &Atlas.Add(Key, Raster);
    }
    if (Entry->Page == INDEX_NONE) continue;
    auto It = std::find_if(Runs.begin(), Runs.end(), [&](const FGlyphRun& R) { return R.AtlasPage == Entry->Page; });
    if (It == Runs.end()) {
      Runs.push_back(FGlyphRun{Entry->Page, {}, {}});
      It = Runs.end() - 1;
    }
    const FGlyphAtlasPage& Page = Atlas.GetPages()[size_t(Entry->Page)];
    // Only the pen position is rounded, since the bitmap offsets are whole pixels already. The key
    // holds no subpixel offset, so one bitmap serves all positions. Top counts up from the
    // baseline: a baseline of 20.3 with Top 12 puts the quad at 8.
    const float Left = std::round(X + G.X) + float(Entry->Left);
    const float Top = std::round(BaselineY + G.Y) - float(Entry->Top);
    It->GlyphRects.push_back({Left, Top, float(Entry->Width), float(Entry->Height)});
    // UVs are stored like the rects, as origin and size rather than two corners: x = 64 on a page
    // 1024 wide is 0.0625.
    It->GlyphUVs.push_back({float(Entry->X) / float(Page.Width), float(Entry->Y) / float(Page.Height),
                            float(Entry->Width) / float(Page.Width), float(Entry->Height) / float(Page.Height)});
  }
  return Runs;
}

// Holds the lock across wrapping, shaping and building; the methods it calls lock the mutex again,
// which works only because it is recursive.
std::vector<FGlyphRun> FFontCache::BuildTextGlyphRuns(std::string_view Text, const FSlateFontInfo& Font,
                                                      const FVector2D& TopLeft, float WrapWidth, float DPIScale) {
  std::lock_guard Lock(Mutex);
  const std::vector<FString> Lines = WrapText(Text, Font, WrapWidth, DPIScale);
  const FFontMetrics Metrics = GetMetrics(Font, DPIScale);
  std::vector<FGlyphRun> Runs;
  for (size_t I = 0; I < Lines.size(); ++I) {
    // With the top at 100, line height 23.4 and ascent 18.6, the second line's baseline is 100 +
    // 23.4 + 18.6 = 142.
    const float Baseline = float(TopLeft.Y) + float(I) * Metrics.LineHeight + Metrics.Ascent;
    for (FGlyphRun& Run : BuildGlyphRuns(ShapeText(Lines[I], Font, DPIScale), float(TopLeft.X), Baseline)) {
      // Lines that use the same page are merged, so the result has one run per page, not per line.
      auto It = std::find_if(Runs.begin(), Runs.end(), [&](const FGlyphRun& R) { return R.AtlasPage == Run.AtlasPage; });
      if (It == Runs.end()) {
        Runs.push_back(std::move(Run));
      } else {
        It->GlyphRects.insert(It->GlyphRects.end(), Run.GlyphRects.begin(), Run.GlyphRects.end());
        It->GlyphUVs.insert(It->GlyphUVs.end(), Run.GlyphUVs.begin(), Run.GlyphUVs.end());
      }
    }
  }
  return Runs;
}

FDrawCommand MakeGlyphRunCommand(FGlyphRun Run, const FDrawColor& Color, const UTexture2D* PageTexture) {
  FDrawCommand Command;
  Command.Kind = EDrawCommandKind::GlyphRun;
  Command.Color = Color;
  Command.Texture = PageTexture;
  // Rect is the box around the quads: (10, 5) sized 4 x 8 and (16, 3) sized 5 x 10 give (10, 3)
  // sized 11 x 10. It must be computed before the rects are moved out below. An empty run keeps
  // the default Rect.
  if (!Run.GlyphRects.empty()) {
    float MinX = Run.GlyphRects[0].X, MinY = Run.GlyphRects[0].Y, MaxX = MinX, MaxY = MinY;
    for (const FDrawRect& R : Run.GlyphRects) {
      MinX = std::min(MinX, R.X);
      MinY = std::min(MinY, R.Y);
      MaxX = std::max(MaxX, R.X + R.W);
      MaxY = std::max(MaxY, R.Y + R.H);
    }
    Command.Rect = {MinX, MinY, MaxX - MinX, MaxY - MinY};
  }
  Command.GlyphRects = std::move(Run.GlyphRects);
  Command.GlyphUVs = std::move(Run.GlyphUVs);
  return Command;
}
