#include "engine/ui/ScrollBox.h"

#include <algorithm>

#include "engine/ui/BoxPanels.h"

void UScrollBox::SetOrientation(EOrientation InOrientation) {
  if (Orientation == InOrientation) return;
  Orientation = InOrientation;
  // The offset is a distance along the old axis and means nothing on the new one, so scrolling
  // starts over.
  ScrollOffset = 0;
  InvalidateLayout();
}

void UScrollBox::SetScrollBarVisibility(ESlateVisibility InVisibility) {
  if (ScrollBarVisibility == InVisibility) return;
  ScrollBarVisibility = InVisibility;
  InvalidateLayout();
}

void UScrollBox::SetScrollbarThickness(const FVector2D& InThickness) {
  // The bar is thin across the scroll axis: a vertical box uses X of the thickness, a horizontal
  // one uses Y.
  const float T = float(Orientation == Orient_Vertical ? InThickness.X : InThickness.Y);
  if (ScrollbarThickness == T) return;
  ScrollbarThickness = T;
  InvalidateLayout();
}

// Content of 500 in a view of 200 ends at 300; content shorter than the view gives 0, not a
// negative end.
float UScrollBox::GetScrollOffsetOfEnd() const { return std::max(0.f, ContentLength - ViewLength); }

float UScrollBox::GetViewFraction() const {
  // 200 shown of 500 gives 0.4. Without content the fraction is 1, which also avoids dividing by
  // zero.
  return ContentLength > 0 ? std::clamp(ViewLength / ContentLength, 0.f, 1.f) : 1.f;
}

void UScrollBox::SetScrollOffset(float NewScrollOffset) {
  // Before the first arrangement the end is unknown: keep the value, clamped when laid out.
  const float Clamped = ContentLength > 0 ? std::clamp(NewScrollOffset, 0.f, GetScrollOffsetOfEnd())
                                          : std::max(0.f, NewScrollOffset);
  if (Clamped == ScrollOffset) return;
  ScrollOffset = Clamped;
  InvalidateLayout();
}

void UScrollBox::ScrollWidgetIntoView(UWidget* Widget) {
  if (!Widget) return;
  const FGeometry& Mine = GetCachedGeometry();
  const FGeometry& Child = Widget->GetCachedGeometry();
  const bool bV = Orientation == Orient_Vertical;
  // The pixel distance becomes units and the offset is added back, giving a position in the
  // content. This needs geometry arranged at the current offset. With offset 100, view 200 and
  // scale 2, a child 360 pixels down starts at 180 + 100 = 280; if it is 50 long it ends at 330,
  // past 300, so the offset becomes 130.
  const double Start = ((bV ? Child.AbsolutePosition.Y - Mine.AbsolutePosition.Y
                            : Child.AbsolutePosition.X - Mine.AbsolutePosition.X) / Mine.Scale) + ScrollOffset;
  const double Length = bV ? Child.LocalSize.Y : Child.LocalSize.X;
  if (Start < ScrollOffset) SetScrollOffset(float(Start));
  else if (Start + Length > ScrollOffset + ViewLength) SetScrollOffset(float(Start + Length - ViewLength));
}

bool UScrollBox::HasScrollBar() const {
  // The half unit of slack keeps rounding differences from showing a bar: 200.4 in a view of 200
  // has none.
  return ScrollBarVisibility == ESlateVisibility::Visible && ContentLength > ViewLength + 0.5f;
}

FVector2D UScrollBox::ComputeDesiredSize() const { return ComputeBoxDesiredSize(Slots, Orientation); }

void UScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry) {
  const bool bV = Orientation == Orient_Vertical;
  const FVector2D Content = ComputeBoxDesiredSize(Slots, Orientation);
  ContentLength = float(bV ? Content.Y : Content.X);
  ViewLength = float(bV ? AllottedGeometry.LocalSize.Y : AllottedGeometry.LocalSize.X);
  // Both lengths must be set before this line. If the content shrank or the view grew, the offset
  // is pulled back to the new end.
  ScrollOffset = std::clamp(ScrollOffset, 0.f, GetScrollOffsetOfEnd());
  FGeometry Area = AllottedGeometry;
  if (HasScrollBar()) {
    // The bar takes room across the scroll axis only, so ViewLength stays valid.
    if (bV) Area.LocalSize.X = std::max(0.0, Area.LocalSize.X - ScrollbarThickness);
    else Area.LocalSize.Y = std::max(0.0, Area.LocalSize.Y - ScrollbarThickness);
  }
  // Children are laid out at their desired length along the axis, then shifted by the offset.
  if (bV) Area.LocalSize.Y = std::max(Area.LocalSize.Y, double(ContentLength));
  else Area.LocalSize.X = std::max(Area.LocalSize.X, double(ContentLength));
  const FVector2D Offset = bV ? FVector2D(0, ScrollOffset) : FVector2D(ScrollOffset, 0);
  ArrangeBoxSlots(*this, Slots, Orientation, Area, Offset, false);
}

void UScrollBox::PaintSelf(FSlatePaintContext& Context) const {
  if (!HasScrollBar()) return;
  const FDrawRect R = GetCachedGeometry().ToPixelRect();
  const float S = GetCachedGeometry().Scale;
  const float T = ScrollbarThickness * S;
  const float Thumb = ThumbLength() * S, Start = ThumbStart() * S;
  const FLinearColor TrackColor(0.f, 0.f, 0.f, 0.25f);
  const FLinearColor ThumbColor(0.55f, 0.58f, 0.62f, 0.9f);
  if (Orientation == Orient_Vertical) {
    const FDrawRect Track{R.X + R.W - T, R.Y, T, R.H};
    Context.DrawBox(Track, TrackColor);
    Context.DrawBox({Track.X + 1, Track.Y + Start, std::max(T - 2, 1.f), Thumb}, ThumbColor);
  } else {
    const FDrawRect Track{R.X, R.Y + R.H - T, R.W, T};
    Context.DrawBox(Track, TrackColor);
    Context.DrawBox({Track.X + Start, Track.Y + 1, Thumb, std::max(T - 2, 1.f)}, ThumbColor);
  }
}

FReply UScrollBox::NativeOnMouseWheel(const FGeometry&, const FPointerEvent& InMouseEvent) {
  // When everything fits, the event is left unhandled so that an ancestor can scroll. Bar
  // visibility is not asked, so a box with a hidden bar still scrolls.
  if (ContentLength <= ViewLength + 0.5f) return FReply::Unhandled();
  // Wheel delta is positive away from the user, hence the minus: one notch towards the user adds
  // WheelScrollAmount.
  SetScrollOffset(ScrollOffset - InMouseEvent.GetWheelDelta() * WheelScrollAmount);
  return FReply::Handled();
}

float UScrollBox::ThumbLength() const { return std::min(ViewLength, std::max(ViewLength * GetViewFraction(), 12.f)); }

float UScrollBox::ThumbStart() const {
  const float End = GetScrollOffsetOfEnd();
  return End > 0 ? (ViewLength - ThumbLength()) * (ScrollOffset / End) : 0.f;
}

float UScrollBox::AlongOf(const FGeometry& Geometry, const FVector2D& ScreenPosition) const {
  const FVector2D Local = Geometry.AbsoluteToLocal(ScreenPosition);
  return float(Orientation == Orient_Vertical ? Local.Y : Local.X);
}

FReply UScrollBox::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !HasScrollBar()) return FReply::Unhandled();
  const FVector2D Local = InGeometry.AbsoluteToLocal(InMouseEvent.GetScreenSpacePosition());
  const bool bV = Orientation == Orient_Vertical;
  const double Across = bV ? Local.X : Local.Y;
  const double Thickness = bV ? InGeometry.LocalSize.X : InGeometry.LocalSize.Y;
  if (Across < Thickness - ScrollbarThickness) return FReply::Unhandled();
  const float Along = AlongOf(InGeometry, InMouseEvent.GetScreenSpacePosition());
  const float Travel = ViewLength - ThumbLength();
  if (Travel > 0 && (Along < ThumbStart() || Along > ThumbStart() + ThumbLength())) {
    SetScrollOffset((Along - ThumbLength() * 0.5f) / Travel * GetScrollOffsetOfEnd());
  }
  bDraggingBar = true;
  DragStartAlong = Along;
  DragStartOffset = ScrollOffset;
  return FReply::Handled().CaptureMouse(this);
}

FReply UScrollBox::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (!bDraggingBar) return FReply::Unhandled();
  const float Travel = ViewLength - ThumbLength();
  if (Travel > 0) {
    const float Moved = AlongOf(InGeometry, InMouseEvent.GetScreenSpacePosition()) - DragStartAlong;
    SetScrollOffset(DragStartOffset + Moved / Travel * GetScrollOffsetOfEnd());
  }
  return FReply::Handled();
}

FReply UScrollBox::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (!bDraggingBar || InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  bDraggingBar = false;
  return FReply::Handled().ReleaseMouseCapture();
}
