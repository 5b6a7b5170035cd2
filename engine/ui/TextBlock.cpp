#include "engine/ui/TextBlock.h"

#include <algorithm>
#include <limits>

#include "engine/ui/SlateApplication.h"
#include "engine/ui/TextLayout.h"

// Returns the cached layout when text, font, wrap width and scale all match, otherwise refills the
// same object. The reference points into Cache, so a later call with other inputs changes what an
// earlier caller still holds.
const FTextLayoutCache& LayoutText(std::unique_ptr<FTextLayoutCache>& Cache, const FString& Text,
                                   const FSlateFontInfo& Font, float WrapWidth, float DPIScale) {
  if (Cache && Cache->Text == Text && Cache->Font == Font && Cache->WrapWidth == WrapWidth &&
      Cache->DPIScale == DPIScale) {
    return *Cache;
  }
  if (!Cache) Cache = std::make_unique<FTextLayoutCache>();
  FTextLayoutCache& L = *Cache;
  L.Text = Text;
  L.Font = Font;
  L.WrapWidth = WrapWidth;
  L.DPIScale = DPIScale;
  L.Lines.clear();
  FFontCache& Fonts = FFontCache::Get();
  const FFontMetrics Metrics = Fonts.GetMetrics(Font, DPIScale);
  L.LineHeight = Metrics.LineHeight;
  L.Ascent = Metrics.Ascent;
  // The wrap width comes in units but the font cache measures pixels: 200 units at scale 1.5 wrap
  // at 300 pixels. Zero or less is passed on as 0, meaning no wrapping.
  const std::vector<FString> Lines = Fonts.WrapText(Text, Font, WrapWidth > 0 ? WrapWidth * DPIScale : 0.f, DPIScale);
  float MaxWidth = 0;
  for (size_t I = 0; I < Lines.size(); ++I) {
    FTextLayoutLine Line;
    Line.Text = Lines[I];
    const FShapedText Shaped = Fonts.ShapeText(Line.Text, Font, DPIScale);
    Line.Width = Shaped.Width;
    Line.Runs = Fonts.BuildGlyphRuns(Shaped, 0.f, float(I) * Metrics.LineHeight + Metrics.Ascent);
    MaxWidth = std::max(MaxWidth, Line.Width);
    L.Lines.push_back(std::move(Line));
  }
  // A text without lines still takes the height of one, so an empty block does not collapse
  // vertically.
  const size_t NumLines = std::max<size_t>(L.Lines.size(), 1);
  L.Size = FVector2D(MaxWidth / DPIScale, float(NumLines) * Metrics.LineHeight / DPIScale);
  return L;
}

FVector2D GetTextLayoutSize(const FTextLayoutCache& Layout) { return Layout.Size; }

// Metrics are fetched in pixels at the application's scale and divided back to units: 30 pixels at
// scale 1.5 give 20.
float GetFontLineHeight(const FSlateFontInfo& Font) {
  const float Scale = FSlateApplication::Get().GetDPIScale();
  return FFontCache::Get().GetMetrics(Font, Scale).LineHeight / Scale;
}

// The layout must have been made at Geometry.Scale, because its pixel widths and line heights are
// combined directly with the pixel rectangle. Offset is in units and is scaled here.
void PaintTextLayout(FSlatePaintContext& Context, const FTextLayoutCache& Layout, const FGeometry& Geometry,
                     ETextJustify::Type Justification, const FLinearColor& Color, const FVector2D& Offset) {
  const FDrawColor DrawColor = Context.ToDrawColor(Color);
  if (DrawColor.A <= 0.f) return;
  const FDrawRect Rect = Geometry.ToPixelRect();
  const float OriginX = Rect.X + float(Offset.X) * Geometry.Scale;
  const float OriginY = Rect.Y + float(Offset.Y) * Geometry.Scale;
  for (size_t I = 0; I < Layout.Lines.size(); ++I) {
    const FTextLayoutLine& Line = Layout.Lines[I];
    const float LineTop = OriginY + float(I) * Layout.LineHeight;
    float Dx = 0;
    // A 120 pixel line centred in 200 pixels moves right by 40. A line wider than the rectangle
    // gets a negative shift, so 240 in 200 starts 20 pixels to the left.
    if (Justification == ETextJustify::Center) Dx = (Rect.W - Line.Width) * 0.5f;
    else if (Justification == ETextJustify::Right) Dx = Rect.W - Line.Width;
    const float X = OriginX + Dx;
    // The width is raised to at least 1 so that an empty line is not tested with a zero-width
    // rectangle.
    if (Context.IsCulled({X, LineTop, std::max(Line.Width, 1.f), Layout.LineHeight})) continue;
    for (const FGlyphRun& Run : Line.Runs) {
      if (Run.GlyphRects.empty()) continue;
      // A command holds a single atlas page, so every non-empty run gets its own command.
      FDrawCommand Command;
      Command.Kind = EDrawCommandKind::GlyphRun;
      Command.Color = DrawColor;
      Command.AtlasPage = Run.AtlasPage;
      Command.GlyphRects.reserve(Run.GlyphRects.size());
      // The bounds start inverted so that the first glyph sets all four. Empty runs are skipped
      // above, as they would leave these extremes in the command's rectangle.
      float MinX = std::numeric_limits<float>::max(), MinY = MinX, MaxX = -MinX, MaxY = -MinX;
      for (const FDrawRect& G : Run.GlyphRects) {
        // G.Y already contains the line's vertical position, so OriginY is added here; adding
        // LineTop would count the line offset twice.
        const FDrawRect Moved{G.X + X, G.Y + OriginY, G.W, G.H};
        MinX = std::min(MinX, Moved.X);
        MinY = std::min(MinY, Moved.Y);
        MaxX = std::max(MaxX, Moved.X + Moved.W);
        MaxY = std::max(MaxY, Moved.Y + Moved.H);
        Command.GlyphRects.push_back(Moved);
      }
      Command.GlyphUVs = Run.GlyphUVs;
      Command.Rect = {MinX, MinY, MaxX - MinX, MaxY - MinY};
      Context.List->Commands.push_back(std::move(Command));
    }
  }
}

UTextBlock::UTextBlock() { Visibility = ESlateVisibility::SelfHitTestInvisible; }
// Defined here because the header only forward-declares FTextLayoutCache, and unique_ptr needs the
// complete type to delete it.
UTextBlock::~UTextBlock() = default;

void UTextBlock::SetText(const FText& InText) {
  if (Text == InText) return;
  Text = InText;
  ForgetWrapWidth();
  InvalidateLayout();
}

void UTextBlock::ForgetWrapWidth() {
  // The last width was allotted for the old text (a centred label gets just its own width): measured
  // unwrapped again, the new text is given the width there is and wraps only where that is too narrow.
  ArrangedWidth = 0;
}

void UTextBlock::SetColorAndOpacity(const FSlateColor& InColor) {
  if (ColorAndOpacity == InColor) return;
  ColorAndOpacity = InColor;
  InvalidatePaint();
}

// Replaces just the alpha and goes through SetColorAndOpacity, so an unchanged opacity causes no
// repaint.
void UTextBlock::SetOpacity(float InOpacity) {
  FLinearColor C = ColorAndOpacity.GetSpecifiedColor();
  C.A = InOpacity;
  SetColorAndOpacity(C);
}

void UTextBlock::SetFont(const FSlateFontInfo& InFont) {
  if (Font == InFont && Font.FontObjectPath == InFont.FontObjectPath) return;
  Font = InFont;
  ForgetWrapWidth();
  InvalidateLayout();
}

void UTextBlock::SetJustification(ETextJustify::Type InJustification) {
  if (Justification == InJustification) return;
  Justification = InJustification;
  InvalidatePaint();
}

void UTextBlock::SetAutoWrapText(bool bInAutoWrapText) {
  if (AutoWrapText == bInAutoWrapText) return;
  AutoWrapText = bInAutoWrapText;
  InvalidateLayout();
}

void UTextBlock::SetWrapTextAt(float InWrapTextAt) {
  if (WrapTextAt == InWrapTextAt) return;
  WrapTextAt = InWrapTextAt;
  InvalidateLayout();
}

void UTextBlock::SetShadowOffset(const FVector2D& InOffset) {
  if (ShadowOffset == InOffset) return;
  ShadowOffset = InOffset;
  InvalidatePaint();
}

void UTextBlock::SetShadowColorAndOpacity(const FLinearColor& InColor) {
  if (ShadowColorAndOpacity == InColor) return;
  ShadowColorAndOpacity = InColor;
  InvalidatePaint();
}

void UTextBlock::SetMinDesiredWidth(float InMinDesiredWidth) {
  if (MinDesiredWidth == InMinDesiredWidth) return;
  MinDesiredWidth = InMinDesiredWidth;
  InvalidateLayout();
}

// When both limits apply the narrower wins: WrapTextAt 300 with an arranged width of 200 gives
// 200. Before the first arrangement ArrangedWidth is 0 and only WrapTextAt counts.
float UTextBlock::GetEffectiveWrapWidth() const {
  float Width = WrapTextAt > 0 ? WrapTextAt : 0.f;
  if (AutoWrapText && ArrangedWidth > 0) Width = Width > 0 ? std::min(Width, ArrangedWidth) : ArrangedWidth;
  return Width;
}

const FTextLayoutCache& UTextBlock::GetLayout(float WrapWidth, float DPIScale) const {
  return LayoutText(Layout, Text, Font, WrapWidth, DPIScale);
}

std::vector<FString> UTextBlock::GetWrappedLines() const {
  std::vector<FString> Out;
  for (const FTextLayoutLine& L : GetLayout(GetEffectiveWrapWidth(), FSlateApplication::Get().GetDPIScale()).Lines) {
    Out.push_back(L.Text);
  }
  return Out;
}

FVector2D UTextBlock::ComputeDesiredSize() const {
  FVector2D Size = GetLayout(GetEffectiveWrapWidth(), FSlateApplication::Get().GetDPIScale()).Size;
  Size.X = std::max(Size.X, double(MinDesiredWidth));
  return Size;
}

void UTextBlock::ArrangeChildren(const FGeometry& AllottedGeometry) {
  const float Width = float(AllottedGeometry.LocalSize.X);
  // Differences up to half a unit are ignored, so rounding in the parent's arithmetic does not
  // keep triggering new layout passes.
  if (AutoWrapText && std::abs(Width - ArrangedWidth) > 0.5f) {
    ArrangedWidth = Width;
    InvalidateLayout();  // measured again at the new wrap width in the next pass
  }
}

void UTextBlock::PaintSelf(FSlatePaintContext& Context) const {
  const FGeometry& G = GetCachedGeometry();
  // Uses the arranged geometry's scale, so the layout from measuring is reused only if that equals
  // the application's DPI scale.
  const FTextLayoutCache& L = GetLayout(GetEffectiveWrapWidth(), G.Scale);
  const bool bOverflows = L.Size.X > G.LocalSize.X + 0.5 || L.Size.Y > G.LocalSize.Y + 0.5;
  if (bOverflows) Context.PushClip(G.ToPixelRect());
  // The shadow goes first so that the text is drawn over it.
  if (ShadowColorAndOpacity.A > 0.f) PaintTextLayout(Context, L, G, Justification, ShadowColorAndOpacity, ShadowOffset);
  PaintTextLayout(Context, L, G, Justification, ColorAndOpacity.GetSpecifiedColor());
  if (bOverflows) Context.PopClip();
}
