/*
 * Implements two single-child containers: one paints a brush behind its child, the other overrides
 * or limits the size its child asks for. ComputeDesiredSize reports a size based on the child's,
 * then ArrangeChildren places the child in the area granted. Border padding and alignment are held
 * by both widget and slot; the setters on either side update both, and layout reads the widget's
 * copy. The size box takes them from its slot.
 */
#include "engine/ui/Border.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// Returns from the calling function when the value is unchanged, so work that must happen
// regardless has to come before it.
#define D2_SET_AND_INVALIDATE(Member, Value) \
  if (Member == Value) return;               \
  Member = Value;                            \
  InvalidateLayout()

// --- UBorder ------------------------------------------------------------------

UBorder::UBorder() { Background.DrawAs = ESlateBrushDrawType::Image; }

// Keeps the value even without a parent border. With one, the border writes the same value back to
// this slot and invalidates layout if its own copy differs.
void UBorderSlot::SetPadding(const FMargin& InPadding) {
  Padding = InPadding;
  if (auto* B = Cast<UBorder>(GetParent())) B->SetPadding(InPadding);
}
void UBorderSlot::SetHorizontalAlignment(EHorizontalAlignment InAlignment) {
  HorizontalAlignment = InAlignment;
  if (auto* B = Cast<UBorder>(GetParent())) B->SetHorizontalAlignment(InAlignment);
}
void UBorderSlot::SetVerticalAlignment(EVerticalAlignment InAlignment) {
  VerticalAlignment = InAlignment;
  if (auto* B = Cast<UBorder>(GetParent())) B->SetVerticalAlignment(InAlignment);
}

// The new slot takes over the border's values, so padding set before the child was added replaces
// the slot's defaults.
void UBorder::OnSlotAdded(UPanelSlot* NewSlot) {
  if (auto* S = Cast<UBorderSlot>(NewSlot)) {
    S->Padding = Padding;
    S->HorizontalAlignment = HorizontalAlignment;
    S->VerticalAlignment = VerticalAlignment;
  }
}

// Asks for a repaint but no layout, as the desired size depends on the child and the padding, not
// on the brush.
void UBorder::SetBrush(const FSlateBrush& InBrush) {
  if (Background == InBrush) return;
  Background = InBrush;
  InvalidatePaint();
}

void UBorder::SetBrushColor(const FLinearColor& InColor) {
  if (BrushColor == InColor) return;
  BrushColor = InColor;
  InvalidatePaint();
}

// Changes a copy, which keeps the other brush settings. Editing Background in place would make
// SetBrush compare it with itself and skip the repaint.
void UBorder::SetBrushFromTexture(UTexture2D* Texture) {
  FSlateBrush B = Background;
  B.SetResourceObject(Texture);
  SetBrush(B);
}

void UBorder::SetBrushFromMaterial(UMaterialInterface* Material) {
  FSlateBrush B = Background;
  B.SetResourceObject(Material);
  SetBrush(B);
}

void UBorder::SetContentColorAndOpacity(const FLinearColor& InColor) {
  if (ContentColorAndOpacity == InColor) return;
  ContentColorAndOpacity = InColor;
  InvalidatePaint();
}

// Assigns the slot's field directly; the slot's setter would call back into this method.
void UBorder::SetPadding(const FMargin& InPadding) {
  if (auto* S = Cast<UBorderSlot>(GetContentSlot())) S->Padding = InPadding;
  D2_SET_AND_INVALIDATE(Padding, InPadding);
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InAlignment) {
  if (auto* S = Cast<UBorderSlot>(GetContentSlot())) S->HorizontalAlignment = InAlignment;
  D2_SET_AND_INVALIDATE(HorizontalAlignment, InAlignment);
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InAlignment) {
  if (auto* S = Cast<UBorderSlot>(GetContentSlot())) S->VerticalAlignment = InAlignment;
  D2_SET_AND_INVALIDATE(VerticalAlignment, InAlignment);
}

// A collapsed child counts as zero, but the padding remains: with 4 left and right and 2 above and
// below, a 100x20 child gives 108x24 and no child gives 8x4.
FVector2D UBorder::ComputeDesiredSize() const {
  const UWidget* Content = GetContent();
  const FVector2D Child = (Content && Content->GetVisibility() != ESlateVisibility::Collapsed) ? Content->GetDesiredSize()
                                                                                                : FVector2D(0, 0);
  return Child + Padding.GetDesiredSize();
}

void UBorder::ArrangeChildren(const FGeometry& AllottedGeometry) {
  if (UWidget* Content = GetContent()) {
    ArrangeChild(Content, MakeAlignedChildGeometry(AllottedGeometry, Padding, HorizontalAlignment, VerticalAlignment,
                                                   Content->GetDesiredSize()));
  }
}

void UBorder::PaintSelf(FSlatePaintContext& Context) const {
  Context.DrawBrush(GetCachedGeometry().ToPixelRect(), Background, BrushColor);
}

// --- USizeBox -----------------------------------------------------------------


#define D2_SIZEBOX_SETTER(Name)                          \
  void USizeBox::Set##Name(float InValue) {              \
    if (bOverride_##Name && Name == InValue) return;     \
    bOverride_##Name = true;                             \
    Name = InValue;                                      \
    InvalidateLayout();                                  \
  }                                                      \
  void USizeBox::Clear##Name() {                         \
    if (!bOverride_##Name) return;                       \
    bOverride_##Name = false;                            \
    InvalidateLayout();                                  \
  }

// The flag, not the number, says whether a value applies. SetWidthOverride(0) on a new box
// therefore takes effect although the stored value is already 0, and clearing leaves the number in
// place but ignored.
D2_SIZEBOX_SETTER(WidthOverride)
D2_SIZEBOX_SETTER(HeightOverride)
D2_SIZEBOX_SETTER(MinDesiredWidth)
D2_SIZEBOX_SETTER(MinDesiredHeight)
D2_SIZEBOX_SETTER(MaxDesiredWidth)
D2_SIZEBOX_SETTER(MaxDesiredHeight)

FVector2D USizeBox::ComputeDesiredSize() const {
  const UWidget* Content = GetContent();
  const auto* S = Cast<USizeBoxSlot>(GetContentSlot());
  FVector2D D = (Content && Content->GetVisibility() != ESlateVisibility::Collapsed) ? Content->GetDesiredSize()
                                                                                     : FVector2D(0, 0);
  if (S) D += S->Padding.GetDesiredSize();
  // An override beats both limits. Otherwise the minimum is applied before the maximum, so the
  // maximum wins a conflict: 50 with minimum 200 and maximum 100 becomes 100. The input already
  // includes the slot's padding.
  auto Axis = [](double Desired, bool bOverride, float Override, bool bMin, float Min, bool bMax, float Max) {
    if (bOverride) return double(Override);
    if (bMin) Desired = std::max(Desired, double(Min));
    if (bMax) Desired = std::min(Desired, double(Max));
    return Desired;
  };
  return {Axis(D.X, bOverride_WidthOverride, WidthOverride, bOverride_MinDesiredWidth, MinDesiredWidth,
               bOverride_MaxDesiredWidth, MaxDesiredWidth),
          Axis(D.Y, bOverride_HeightOverride, HeightOverride, bOverride_MinDesiredHeight, MinDesiredHeight,
               bOverride_MaxDesiredHeight, MaxDesiredHeight)};
}

void USizeBox::ArrangeChildren(const FGeometry& AllottedGeometry) {
  UWidget* Content = GetContent();
  if (!Content) return;
  const auto* S = Cast<USizeBoxSlot>(GetContentSlot());
  FGeometry Area = AllottedGeometry;
  // The maximum sizes hold even when the parent offers more.
  if (bOverride_MaxDesiredWidth) Area.LocalSize.X = std::min(Area.LocalSize.X, double(MaxDesiredWidth));
  // Only the size shrinks, not the origin: with a maximum of 200 in a 300 wide area, the child is
  // aligned within the first 200. Overrides and minimums act through the desired size alone.
  if (bOverride_MaxDesiredHeight) Area.LocalSize.Y = std::min(Area.LocalSize.Y, double(MaxDesiredHeight));
  ArrangeChild(Content, MakeAlignedChildGeometry(Area, S ? S->Padding : FMargin(), S ? S->HorizontalAlignment : HAlign_Fill,
                                                 S ? S->VerticalAlignment : VAlign_Fill, Content->GetDesiredSize()));
}
