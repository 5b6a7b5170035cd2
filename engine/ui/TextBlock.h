#pragma once
// A text block draws one text in a font and colour, justified, optionally
// wrapping at its allotted width or at a fixed width. The shaped lines are
// cached until the text, font, wrap width or DPI scale changes.
#include <memory>

#include "engine/render/text/SlateFontInfo.h"
#include "engine/ui/Widget.h"

struct FTextLayoutCache;

class UTextBlock : public UWidget {
  D2_CLASS(UTextBlock, UWidget)
 public:
  UTextBlock();
  ~UTextBlock() override;

  FSlateFontInfo Font;
  FSlateColor ColorAndOpacity;
  FVector2D ShadowOffset{1, 1};
  FLinearColor ShadowColorAndOpacity{0, 0, 0, 0};  // alpha 0: no shadow
  ETextJustify::Type Justification = ETextJustify::Left;
  bool AutoWrapText = false;
  float WrapTextAt = 0;  // > 0: wrap at this width
  float MinDesiredWidth = 0;

  void SetText(const FText& InText);
  const FText& GetText() const { return Text; }
  void SetColorAndOpacity(const FSlateColor& InColor);
  void SetOpacity(float InOpacity);
  void SetFont(const FSlateFontInfo& InFont);
  const FSlateFontInfo& GetFont() const { return Font; }
  void SetJustification(ETextJustify::Type InJustification);
  void SetAutoWrapText(bool bInAutoWrapText);
  void SetWrapTextAt(float InWrapTextAt);
  void SetShadowOffset(const FVector2D& InOffset);
  void SetShadowColorAndOpacity(const FLinearColor& InColor);
  void SetMinDesiredWidth(float InMinDesiredWidth);

  // The lines as laid out at the last arrangement (tests read them).
  std::vector<FString> GetWrappedLines() const;

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  bool IsHitTestTarget() const override { return false; }

 private:
  float GetEffectiveWrapWidth() const;  // units; 0 = no wrapping
  void ForgetWrapWidth();
  const FTextLayoutCache& GetLayout(float WrapWidth, float DPIScale) const;

  FText Text;
  float ArrangedWidth = 0;  // last allotted width, for automatic wrapping
  mutable std::unique_ptr<FTextLayoutCache> Layout;
};

// Paints a text laid out by the text block's cache (shared with text inputs and combo boxes).
void PaintTextLayout(FSlatePaintContext& Context, const FTextLayoutCache& Layout, const FGeometry& Geometry,
                     ETextJustify::Type Justification, const FLinearColor& Color, const FVector2D& Offset = {});
// Lays a text out (cached per call site in Cache): lines, size, glyph quads relative to (0, 0).
const FTextLayoutCache& LayoutText(std::unique_ptr<FTextLayoutCache>& Cache, const FString& Text,
                                   const FSlateFontInfo& Font, float WrapWidth, float DPIScale);
// Size of the laid-out text in units.
FVector2D GetTextLayoutSize(const FTextLayoutCache& Layout);
float GetFontLineHeight(const FSlateFontInfo& Font);
