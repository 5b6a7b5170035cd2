/*
 * Implements a draggable slider and a progress bar, both painted as plain boxes from their cached
 * geometry. A left press on the slider starts a drag and captures the mouse, moves turn the
 * pointer position into a value, and a release or lost capture ends the drag. Values changed by
 * the pointer are broadcast, while those set from code only repaint. Pointer mapping and painting
 * share the same handle travel, so both must change together.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SlateApplication.h"

// --- USlider ------------------------------------------------------------------

void USlider::SetValue(float InValue) {
  // The limits may be given in reverse, and std::clamp requires its lower bound not to exceed the
  // upper one.
  const float Lo = std::min(MinValue, MaxValue), Hi = std::max(MinValue, MaxValue);
  const float Clamped = std::clamp(InValue, Lo, Hi);
  if (Value == Clamped) return;
  Value = Clamped;
  InvalidatePaint();
}

float USlider::GetNormalizedValue() const {
  // Equal limits would divide by zero, so the handle sits at the far end. Reversed limits work:
  // from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  if (MaxValue == MinValue) return 1.f;
  return std::clamp((Value - MinValue) / (MaxValue - MinValue), 0.f, 1.f);
}

// Value itself is not adjusted when a limit moves; GetNormalizedValue clamps the fraction so the
// handle stays on its track.
void USlider::SetMinValue(float InValue) {
  if (MinValue == InValue) return;
  MinValue = InValue;
  InvalidatePaint();
}

void USlider::SetMaxValue(float InValue) {
  if (MaxValue == InValue) return;
  MaxValue = InValue;
  InvalidatePaint();
}

void USlider::SetStepSize(float InValue) { StepSize = InValue; }

void USlider::SetSliderBarColor(const FLinearColor& InColor) {
  if (SliderBarColor == InColor) return;
  SliderBarColor = InColor;
  InvalidatePaint();
}

void USlider::SetSliderHandleColor(const FLinearColor& InColor) {
  if (SliderHandleColor == InColor) return;
  SliderHandleColor = InColor;
  InvalidatePaint();
}

FVector2D USlider::ComputeDesiredSize() const {
  return Orientation == Orient_Horizontal ? FVector2D(HandleLength * 4, HandleThickness)
                                          : FVector2D(HandleThickness, HandleLength * 4);
}

// The handle's centre travels the length minus one handle. With a width of 200 and a HandleLength
// of 16, the track is 184, and a pointer at 54 gives (54 - 8) / 184 = 0.25.
float USlider::ValueFromPointer(const FGeometry& Geometry, const FVector2D& ScreenPosition) const {
  const FVector2D Local = Geometry.AbsoluteToLocal(ScreenPosition);
  double T;
  if (Orientation == Orient_Horizontal) {
    // At least 1, so a slider no longer than its handle does not divide by zero.
    const double Track = std::max(1.0, Geometry.LocalSize.X - HandleLength);
    T = (Local.X - HandleLength * 0.5) / Track;
  } else {
    const double Track = std::max(1.0, Geometry.LocalSize.Y - HandleLength);
    // Screen Y grows downwards, so the fraction is flipped to put the maximum at the top.
    T = 1.0 - (Local.Y - HandleLength * 0.5) / Track;
  }
  T = std::clamp(T, 0.0, 1.0);
  float NewValue = MinValue + float(T) * (MaxValue - MinValue);
  if (MouseUsesStep && StepSize > 0.f) {
    // Steps count from MinValue, not from zero. Between 0 and 10 with step 4, a pointer at the end
    // gives round(2.5) * 4 = 12, which the final clamp brings back to 10.
    NewValue = MinValue + std::round((NewValue - MinValue) / StepSize) * StepSize;
  }
  return std::clamp(NewValue, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

// An unchanged value is not broadcast, so small moves within one step stay silent.
void USlider::CommitValue(float NewValue) {
  if (NewValue == Value) return;
  Value = NewValue;
  InvalidatePaint();
  OnValueChanged.Broadcast(NewValue);
}

FReply USlider::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  // A disabled slider still swallows the press, so it does not bubble to an ancestor.
  if (!IsEnabledInHierarchy()) return FReply::Handled();
  bDragging = true;
  // Listeners hear the drag begin before the first value change that the press itself causes.
  OnMouseCaptureBegin.Broadcast();
  CommitValue(ValueFromPointer(InGeometry, InMouseEvent.GetScreenSpacePosition()));
  return FReply::Handled().CaptureMouse(this);
}

FReply USlider::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {
  if (!bDragging) return FReply::Unhandled();
  CommitValue(ValueFromPointer(InGeometry, InMouseEvent.GetScreenSpacePosition()));
  return FReply::Handled();
}

FReply USlider::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent& InMouseEvent) {
  if (!bDragging || InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
  EndDrag();
  return FReply::Handled().ReleaseMouseCapture();
}

// Covers a drag that ends without a release. After a normal release bDragging is already false, so
// the end is not announced twice.
void USlider::NativeOnMouseCaptureLost() {
  if (bDragging) EndDrag();
}

void USlider::EndDrag() {
  bDragging = false;
  OnMouseCaptureEnd.Broadcast();
}

void USlider::PaintSelf(FSlatePaintContext& Context) const {
  const FGeometry& G = GetCachedGeometry();
  const FDrawRect R = G.ToPixelRect();
  const float S = G.Scale;
  const float T = GetNormalizedValue();
  if (Orientation == Orient_Horizontal) {
    const float Len = HandleLength * S;
    // The bar is inset by half a handle at both ends, matching the range the handle's centre can
    // reach.
    Context.DrawBox({R.X + Len * 0.5f, R.Y + (R.H - BarThickness * S) * 0.5f, std::max(0.f, R.W - Len), BarThickness * S},
                    SliderBarColor);
    const float HandleH = std::min(HandleThickness * S, R.H);
    // With R.W 200, Len 16 and T 0.5, the handle starts 92 pixels in and is centred at 100.
    Context.DrawBox({R.X + (R.W - Len) * T, R.Y + (R.H - HandleH) * 0.5f, Len, HandleH},
                    IsHovered() || bDragging ? SliderHandleColor * FLinearColor(1.1f, 1.1f, 1.1f, 1) : SliderHandleColor);
  } else {
    const float Len = HandleLength * S;
    Context.DrawBox({R.X + (R.W - BarThickness * S) * 0.5f, R.Y + Len * 0.5f, BarThickness * S, std::max(0.f, R.H - Len)},
                    SliderBarColor);
    const float HandleW = std::min(HandleThickness * S, R.W);
    // 1 - T places the maximum at the top, matching the flip in ValueFromPointer.
    Context.DrawBox({R.X + (R.W - HandleW) * 0.5f, R.Y + (R.H - Len) * (1 - T), HandleW, Len}, SliderHandleColor);
  }
}

// --- UProgressBar -------------------------------------------------------------

void UProgressBar::SetPercent(float InPercent) {
  if (Percent == InPercent) return;
  Percent = InPercent;
  InvalidatePaint();
}

void UProgressBar::SetFillColorAndOpacity(const FLinearColor& InColor) {
  if (FillColorAndOpacity == InColor) return;
  FillColorAndOpacity = InColor;
  InvalidatePaint();
}

void UProgressBar::PaintSelf(FSlatePaintContext& Context) const {
  const FDrawRect R = GetCachedGeometry().ToPixelRect();
  Context.DrawBox(R, BackgroundColor);
  // Percent is stored as given and limited only here: 1.3 fills the whole bar, and -0.2 shows just
  // the background. At 0.25, a bar 200 pixels wide is filled for 50.
  const float P = std::clamp(Percent, 0.f, 1.f);
  if (P > 0.f) Context.DrawBox({R.X, R.Y, R.W * P, R.H}, FillColorAndOpacity);
}
