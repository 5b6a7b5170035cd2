/*
 * Declares two widgets that show one number as a bar: a slider the user can move between a minimum
 * and maximum, and a progress bar that takes no input of its own. Neither overrides the layout
 * child methods, so both are leaves whose look comes from PaintSelf alone. The slider's mouse
 * overrides, its capture-lost override and the private drag helpers share bDragging, which outside
 * code reads through IsDragging.
 */
#pragma once
// Sliders (drag with mouse capture) and progress bars.
#include "engine/core/object/Delegates.h"
#include "engine/ui/Widget.h"

class USlider : public UWidget {
  D2_CLASS(USlider, UWidget)
 public:
  // Public, so a direct write skips the clamping that SetValue promises and requests no repaint.
  float Value = 0;
  float MinValue = 0;
  float MaxValue = 1;
  float StepSize = 0.01f;
  bool MouseUsesStep = false;
  bool IsFocusable = true;
  EOrientation Orientation = Orient_Horizontal;
  FLinearColor SliderBarColor{0.3f, 0.3f, 0.32f, 1};
  FLinearColor SliderHandleColor{0.85f, 0.86f, 0.88f, 1};

  // Raised for changes the user makes (drag, keys), never for SetValue.
  TDynamicMulticastDelegate<void(float)> OnValueChanged;
  TDynamicMulticastDelegate<void()> OnMouseCaptureBegin;
  TDynamicMulticastDelegate<void()> OnMouseCaptureEnd;

  float GetValue() const { return Value; }
  // Clamped to min..max; no change event.
  void SetValue(float InValue);
  float GetNormalizedValue() const;
  void SetMinValue(float InValue);
  void SetMaxValue(float InValue);
  float GetMinValue() const { return MinValue; }
  float GetMaxValue() const { return MaxValue; }
  void SetStepSize(float InValue);
  float GetStepSize() const { return StepSize; }
  // Just stores the flag: the current value is not re-snapped and nothing is invalidated.
  void SetMouseUsesStep(bool bInMouseUsesStep) { MouseUsesStep = bInMouseUsesStep; }
  void SetSliderBarColor(const FLinearColor& InColor);
  void SetSliderHandleColor(const FLinearColor& InColor);
  bool IsDragging() const { return bDragging; }

  FVector2D ComputeDesiredSize() const override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  void NativeOnMouseCaptureLost() override;

  static constexpr float HandleLength = 10.f;     // along the bar
  // Larger than BarThickness, so the handle is 18 - 4 = 14 units thicker than the bar.
  static constexpr float HandleThickness = 18.f;  // across the bar
  static constexpr float BarThickness = 4.f;

 private:
  // Const, so it can only compute a value; storing the result is up to the caller.
  float ValueFromPointer(const FGeometry& Geometry, const FVector2D& ScreenPosition) const;
  void CommitValue(float NewValue);
  void EndDrag();
  bool bDragging = false;
};

class UProgressBar : public UWidget {
  D2_CLASS(UProgressBar, UWidget)
 public:
  float Percent = 0;
  FLinearColor FillColorAndOpacity{0.2f, 0.55f, 0.95f, 1};
  FLinearColor BackgroundColor{0.1f, 0.1f, 0.12f, 1};

  void SetPercent(float InPercent);
  float GetPercent() const { return Percent; }
  void SetFillColorAndOpacity(const FLinearColor& InColor);

  // A fixed size that does not depend on Percent, so progress never changes the measured layout.
  FVector2D ComputeDesiredSize() const override { return {10, 12}; }
  void PaintSelf(FSlatePaintContext& Context) const override;
};
