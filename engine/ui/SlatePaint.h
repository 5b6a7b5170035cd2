#pragma once
// The painter's context: widgets add draw commands in viewport pixels, inside
// the current clip, with the inherited opacity.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/SlateEvents.h"

struct FSlatePaintContext {
  FDrawList* List = nullptr;
  float Opacity = 1.f;       // product of the render opacities on the way down
  bool bDisabled = false;    // a disabled widget or ancestor: drawn faded
  std::vector<FDrawRect> ClipStack;

  explicit FSlatePaintContext(FDrawList& InList, const FDrawRect& ViewportRect);

  const FDrawRect& GetClip() const { return ClipStack.back(); }
  // True when the rectangle lies outside the current clip (nothing to draw).
  bool IsCulled(const FDrawRect& Rect) const;
  void PushClip(const FDrawRect& Rect);
  void PopClip();

  FDrawColor ToDrawColor(const FLinearColor& Color) const;
  void DrawBox(const FDrawRect& Rect, const FLinearColor& Color);
  // A brush over a rectangle: texture image, UI material, or a tinted box.
  void DrawBrush(const FDrawRect& Rect, const FSlateBrush& Brush, const FLinearColor& Tint = FLinearColor::White);
};

FDrawRect IntersectRects(const FDrawRect& A, const FDrawRect& B);
