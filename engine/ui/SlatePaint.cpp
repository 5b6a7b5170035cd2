/*
 * Turns widget drawing requests into commands appended to a draw list. Each shape passes through
 * the same steps: its colour is faded by the context's opacity and disabled state, and it is
 * dropped if invisible, empty or outside the current clip. Clips nest as a stack that mirrors the
 * push and pop commands in the list, so every PushClip needs its own PopClip.
 */
#include "engine/ui/SlatePaint.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// Rectangles that do not overlap give zero width or height, never a negative one. {0,0,100,50} and
// {80,10,40,100} give {80,10,20,40}.
FDrawRect IntersectRects(const FDrawRect& A, const FDrawRect& B) {
  const float X0 = std::max(A.X, B.X), Y0 = std::max(A.Y, B.Y);
  const float X1 = std::min(A.X + A.W, B.X + B.W), Y1 = std::min(A.Y + A.H, B.Y + B.H);
  return {X0, Y0, std::max(0.f, X1 - X0), std::max(0.f, Y1 - Y0)};
}

FSlatePaintContext::FSlatePaintContext(FDrawList& InList, const FDrawRect& ViewportRect) : List(&InList) {
  ClipStack.push_back(ViewportRect);
}

// Merely touching an edge counts as outside, and an empty clip culls everything.
bool FSlatePaintContext::IsCulled(const FDrawRect& Rect) const {
  const FDrawRect& C = GetClip();
  return Rect.X >= C.X + C.W || Rect.Y >= C.Y + C.H || Rect.X + Rect.W <= C.X || Rect.Y + Rect.H <= C.Y ||
         C.W <= 0 || C.H <= 0;
}

void FSlatePaintContext::PushClip(const FDrawRect& Rect) {
  // Intersecting with the current clip means a child can narrow its parent's area but never widen
  // it.
  const FDrawRect Clip = IntersectRects(GetClip(), Rect);
  ClipStack.push_back(Clip);
  FDrawCommand Command;
  Command.Kind = EDrawCommandKind::PushClip;
  Command.Rect = Clip;
  List->Commands.push_back(std::move(Command));
}

void FSlatePaintContext::PopClip() {
  // The viewport rectangle at the bottom stays, so GetClip() has an entry to return. A surplus pop
  // adds no command either.
  if (ClipStack.size() <= 1) return;
  ClipStack.pop_back();
  FDrawCommand Command;
  Command.Kind = EDrawCommandKind::PopClip;
  List->Commands.push_back(std::move(Command));
}

// Only alpha fades: 0.8 at opacity 0.5 in a disabled widget becomes 0.8 * 0.5 * 0.5 = 0.2.
FDrawColor FSlatePaintContext::ToDrawColor(const FLinearColor& Color) const {
  const float Fade = bDisabled ? 0.5f : 1.f;
  return {Color.R, Color.G, Color.B, Color.A * Opacity * Fade};
}

void FSlatePaintContext::DrawBox(const FDrawRect& Rect, const FLinearColor& Color) {
  const FDrawColor C = ToDrawColor(Color);
  if (C.A <= 0.f || Rect.W <= 0 || Rect.H <= 0 || IsCulled(Rect)) return;
  FDrawCommand Command;
  Command.Kind = EDrawCommandKind::Box;
  Command.Rect = Rect;
  Command.Color = C;
  List->Commands.push_back(std::move(Command));
}

void FSlatePaintContext::DrawBrush(const FDrawRect& Rect, const FSlateBrush& Brush, const FLinearColor& Tint) {
  if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType) return;
  const FLinearColor Color = Brush.TintColor.GetSpecifiedColor() * Tint;
  UObject* Resource = Brush.GetResourceObject();
  if (auto* Material = Cast<UMaterialInterface>(Resource)) {
    const FDrawColor C = ToDrawColor(Color);
    if (C.A <= 0.f || Rect.W <= 0 || Rect.H <= 0 || IsCulled(Rect)) return;
    FDrawCommand Command;
    Command.Kind = EDrawCommandKind::Material;
    Command.Rect = Rect;
    Command.Color = C;
    Command.Material = Material;
    List->Commands.push_back(std::move(Command));
    return;
  }
  if (auto* Texture = Cast<UTexture2D>(Resource)) {
    const FDrawColor C = ToDrawColor(Color);
    if (C.A <= 0.f || Rect.W <= 0 || Rect.H <= 0 || IsCulled(Rect)) return;
    FDrawCommand Command;
    Command.Kind = EDrawCommandKind::Image;
    Command.Rect = Rect;
    Command.Color = C;
    Command.Texture = Texture;
    List->Commands.push_back(std::move(Command));
    return;
  }
  // With no resource, or one that is neither material nor texture, the tint fills the rectangle.
  DrawBox(Rect, Color);
}
