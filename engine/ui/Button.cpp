/*
 * Implements the button and the check box as small press state machines over a single content
 * child. A left press sets bPressed and asks for mouse capture, so that the release comes back to
 * the same widget, which then tests whether the pointer is still inside. The button announces each
 * stage through delegates and shifts its content while pressed, so its presses invalidate layout;
 * the check box changes only its mark and merely repaints. Painting and sizing read this state but
 * never change it.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/SlateApplication.h"

namespace {
FSlateBrush MakeBoxBrush(const FLinearColor& Tint) {
  FSlateBrush B;
  B.DrawAs = ESlateBrushDrawType::Box;
  B.TintColor = Tint;
  return B;
}

FMargin AddMargins(const FMargin& A, const FMargin& B) {
  return {A.Left + B.Left, A.Top + B.Top, A.Right + B.Right, A.Bottom + B.Bottom};
}

bool IsLeft(const FPointerEvent& E) { return E.GetEffectingButton() == EKeys::LeftMouseButton; }
}  // namespace

// Sets only the four brushes; the paddings keep their own defaults. Pressed is darker than Normal
// and Hovered lighter, while Disabled is also translucent with an alpha of 0.6.
FButtonStyle::FButtonStyle()
    : Normal(MakeBoxBrush({0.24f, 0.24f, 0.27f, 1})),
      Hovered(MakeBoxBrush({0.32f, 0.32f, 0.36f, 1})),
      Pressed(MakeBoxBrush({0.16f, 0.16f, 0.18f, 1})),
      Disabled(MakeBoxBrush({0.2f, 0.2f, 0.22f, 0.6f})) {}


// --- UButton ------------------------------------------------------------------

void UButton::SetStyle(const FButtonStyle& InStyle) {
  if (WidgetStyle == InStyle) return;
  // Compared before the assignment overwrites the old style. Only the paddings feed measuring and
  // arranging here, so a change of brushes alone gets by with the cheaper repaint.
  const bool bPaddingChanged =
      !(WidgetStyle.NormalPadding == InStyle.NormalPadding) || !(WidgetStyle.PressedPadding == InStyle.PressedPadding);
  WidgetStyle = InStyle;
  if (bPaddingChanged) InvalidateLayout();
  else InvalidatePaint();
}

void UButton::SetColorAndOpacity(const FLinearColor& InColor) {
  if (ColorAndOpacity == InColor) return;
  ColorAndOpacity = InColor;
  InvalidatePaint();
}

void UButton::SetBackgroundColor(const FLinearColor& InColor) {
  if (BackgroundColor == InColor) return;
  BackgroundColor = InColor;
  InvalidatePaint();
}

// The order of the tests is the priority: disabled hides a press, and a press hides hovering. A
// button disabled in mid-press therefore shows the Disabled brush although bPressed is still set.
const FSlateBrush& UButton::GetCurrentBrush() const {
  if (!IsEnabledInHierarchy()) return WidgetStyle.Disabled;
  if (bPressed) return WidgetStyle.Pressed;
  if (IsHovered()) return WidgetStyle.Hovered;
  return WidgetStyle.Normal;
}

// Padding for arranging, which follows the press state, unlike the padding in ComputeDesiredSize.
// Content that has no UButtonSlot adds no margin of its own.
FMargin UButton::GetContentPadding() const {
  const auto* S = Cast<UButtonSlot>(GetContentSlot());
  return AddMargins(bPressed ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding, S ? S->Padding : FMargin());
}

FVector2D UButton::ComputeDesiredSize() const {
  const UWidget* Content = GetContent();
  const auto* S = Cast<UButtonSlot>(GetContentSlot());
  // Uses NormalPadding even while pressed, so a press moves the content without changing the size
  // the button asks for, and its neighbours stay put. With a slot padding of 4, 2, 4, 2 and no
  // style padding, 50 x 20 content asks for 58 x 24.
  const FMargin Padding = AddMargins(WidgetStyle.NormalPadding, S ? S->Padding : FMargin());
  const FVector2D Child = (Content && Content->GetVisibility() != ESlateVisibility::Collapsed) ? Content->GetDesiredSize()
                                                                                                : FVector2D(0, 0);
  return Child + Padding.GetDesiredSize();
}

void UButton::ArrangeChildren(const FGeometry& AllottedGeometry) {
  UWidget* Content = GetContent();
  if (!Content) return;
  const auto* S = Cast<UButtonSlot>(GetContentSlot());
  // The alignment falls back to centred, the same default that UButtonSlot sets, when the content
  // has no such slot.
  ArrangeChild(Content, MakeAlignedChildGeometry(AllottedGeometry, GetContentPadding(),
                                                 S ? S->HorizontalAlignment : HAlign_Center,
                                                 S ? S->VerticalAlignment : VAlign_Center, Content->GetDesiredSize()));
}

void UButton::PaintSelf(FSlatePaintContext& Context) const {
  Context.DrawBrush(GetCachedGeometry().ToPixelRect(), GetCurrentBrush(), BackgroundColor);
}

FReply UButton::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (!IsLeft(InMouseEvent)) return FReply::Unhandled();
  // A disabled button still consumes the left press, but takes no capture and raises no event.
  if (!IsEnabledInHierarchy()) return FReply::Handled();
  bPressed = true;
  InvalidateLayout();  // pressed padding
  OnPressed.Broadcast();
  // Capture brings the release here even when the pointer has left the button; without it bPressed
  // could stay set.
  return FReply::Handled().CaptureMouse(this);
}

FReply UButton::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  // A release counts only if the press began here, so dragging onto the button and letting go
  // doesn't click it.
  if (!IsLeft(InMouseEvent) || !bPressed) return FReply::Unhandled();
  // Cleared before the capture is released, so that NativeOnMouseCaptureLost would return at once
  // if the release leads to it, instead of treating the press as aborted.
  bPressed = false;
  InvalidateLayout();
  const bool bInside = InGeometry.IsUnderLocation(InMouseEvent.GetScreenSpacePosition());
  FSlateApplication::Get().ReleaseMouseCapture();
  OnReleased.Broadcast();
  // The handlers may remove or destroy this button; nothing of it is used afterwards.
  if (bInside && IsEnabledInHierarchy()) OnClicked.Broadcast();
  return FReply::Handled();
}

// Claims moves only during a press; otherwise they are left for other widgets.
FReply UButton::NativeOnMouseMove(const FGeometry&, const FPointerEvent&) {
  return bPressed ? FReply::Handled() : FReply::Unhandled();
}

void UButton::NativeOnMouseEnter(const FGeometry&, const FPointerEvent&) {
  if (IsEnabledInHierarchy()) OnHovered.Broadcast();
}

// The enabled state is read at the moment of leaving, so a button disabled under the pointer
// raises no OnUnhovered.
void UButton::NativeOnMouseLeave(const FPointerEvent&) {
  if (IsEnabledInHierarchy()) OnUnhovered.Broadcast();
}

// Ends a press that was taken away: the normal padding returns, but neither OnReleased nor
// OnClicked is raised.
void UButton::NativeOnMouseCaptureLost() {
  if (!bPressed) return;
  bPressed = false;
  InvalidateLayout();
}

// --- UCheckBox ------------------------------------------------------------------

void UCheckBox::SetIsChecked(bool InIsChecked) {
  SetCheckedState(InIsChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
}

void UCheckBox::SetCheckedState(ECheckBoxState InCheckedState) {
  if (CheckedState == InCheckedState) return;
  CheckedState = InCheckedState;
  // A repaint is enough, since every mark is drawn inside the fixed box and the desired size
  // doesn't depend on the state.
  InvalidatePaint();
}

// Box and content sit side by side: 50 x 20 content gives 16 + 4 + 50 = 70 wide and max(16, 20) =
// 20 high. Missing or collapsed content also drops the gap, leaving 16 x 16.
FVector2D UCheckBox::ComputeDesiredSize() const {
  const UWidget* Content = GetContent();
  FVector2D Size(BoxSize, BoxSize);
  if (Content && Content->GetVisibility() != ESlateVisibility::Collapsed) {
    const FVector2D C = Content->GetDesiredSize();
    Size.X += ContentGap + C.X;
    Size.Y = std::max(Size.Y, C.Y);
  }
  return Size;
}

void UCheckBox::ArrangeChildren(const FGeometry& AllottedGeometry) {
  UWidget* Content = GetContent();
  if (!Content) return;
  const double X = BoxSize + ContentGap;
  // The content gets the width to the right of the box and the full height; the clamp keeps the
  // width at zero when the check box is narrower than box plus gap.
  ArrangeChild(Content, AllottedGeometry.MakeChild({X, 0}, {std::max(0.0, AllottedGeometry.LocalSize.X - X),
                                                            AllottedGeometry.LocalSize.Y}));
}

void UCheckBox::PaintSelf(FSlatePaintContext& Context) const {
  const FGeometry& G = GetCachedGeometry();
  const float S = G.Scale;
  const FDrawRect R = G.ToPixelRect();
  // Pixel sizes, hence the factor S. The box is centred vertically: in a 30 pixel high widget at
  // scale 1 it starts 7 pixels down.
  const FDrawRect Box{R.X, R.Y + (R.H - BoxSize * S) * 0.5f, BoxSize * S, BoxSize * S};
  Context.DrawBox(Box, IsHovered() ? BoxColor * FLinearColor(1.1f, 1.1f, 1.1f, 1) : BoxColor);
  if (CheckedState == ECheckBoxState::Checked) {
    // Inset by 4 units on each side, which leaves an 8 x 8 mark in the 16 unit box.
    Context.DrawBox({Box.X + 4 * S, Box.Y + 4 * S, Box.W - 8 * S, Box.H - 8 * S}, CheckColor);
  } else if (CheckedState == ECheckBoxState::Undetermined) {
    // A bar 2 units high, starting one unit above the middle so that it is centred.
    Context.DrawBox({Box.X + 4 * S, Box.Y + Box.H * 0.5f - S, Box.W - 8 * S, 2 * S}, CheckColor);
  }
}

FReply UCheckBox::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (!IsLeft(InMouseEvent)) return FReply::Unhandled();
  if (!IsEnabledInHierarchy()) return FReply::Handled();
  bPressed = true;
  return FReply::Handled().CaptureMouse(this);
}

FReply UCheckBox::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (!IsLeft(InMouseEvent) || !bPressed) return FReply::Unhandled();
  bPressed = false;
  FSlateApplication::Get().ReleaseMouseCapture();
  if (InGeometry.IsUnderLocation(InMouseEvent.GetScreenSpacePosition()) && IsEnabledInHierarchy()) {
    // A click on an undetermined box checks it; a click never leads back to Undetermined.
    CheckedState = CheckedState == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
    InvalidatePaint();
    // Raised after the new state is stored, so a handler that calls IsChecked sees the same value
    // as its argument.
    OnCheckStateChanged.Broadcast(CheckedState == ECheckBoxState::Checked);
  }
  return FReply::Handled();
}
