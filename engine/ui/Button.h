/*
 * Declares two single-child controls that turn pointer input into delegates. Both override the
 * content widget's measuring, arranging, painting and mouse hooks, and both keep a private
 * bPressed that links a press to its release. The button reports pressing, releasing, clicking and
 * hovering separately, while the check box reports just the new checked value. Appearance fields
 * are public, but the button's setters are what request the layout or repaint that a change needs.
 */
#pragma once
// Buttons and check boxes: one child, press/hover states, click on a release
// inside after a press inside (mouse or touch).
#include "engine/core/object/Delegates.h"
#include "engine/ui/PanelWidget.h"

// Only sets defaults: a small padding and centred content. UButton reads all three values when it
// arranges its child.
class UButtonSlot : public UAlignedPanelSlot {
  D2_CLASS(UButtonSlot, UAlignedPanelSlot)
 public:
  UButtonSlot() : UAlignedPanelSlot(FMargin{4, 2, 4, 2}, HAlign_Center, VAlign_Center) {}
};

class UButton : public UContentWidget {
  D2_CLASS(UButton, UContentWidget)
 public:
  // Assigning this directly skips the invalidation that SetStyle performs, so changes at run time
  // should go through the setter.
  FButtonStyle WidgetStyle;
  FLinearColor ColorAndOpacity = FLinearColor::White;  // content tint
  FLinearColor BackgroundColor = FLinearColor::White;  // multiplies the brush tint
  bool IsFocusable = true;

  // Raised after OnReleased, and only if the pointer is inside and the button still enabled at
  // that point.
  TDynamicMulticastDelegate<void()> OnClicked;
  TDynamicMulticastDelegate<void()> OnPressed;
  // Raised for every release that ends a press on this button, including one outside its bounds.
  TDynamicMulticastDelegate<void()> OnReleased;
  TDynamicMulticastDelegate<void()> OnHovered;
  TDynamicMulticastDelegate<void()> OnUnhovered;

  void SetStyle(const FButtonStyle& InStyle);
  const FButtonStyle& GetStyle() const { return WidgetStyle; }
  void SetColorAndOpacity(const FLinearColor& InColor);
  void SetBackgroundColor(const FLinearColor& InColor);
  bool IsPressed() const { return bPressed; }

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  bool SupportsKeyboardFocus() const override { return IsFocusable; }
  // The button itself takes pointer hits, so the padding around the content is clickable too.
  bool IsHitTestTarget() const override { return true; }

  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
  void NativeOnMouseCaptureLost() override;

 protected:
  UClass* GetSlotClass() const override { return UButtonSlot::StaticClass(); }
  const FSlateBrush& GetCurrentBrush() const;
  FMargin GetContentPadding() const;

 private:
  // True from an accepted press until the release or the loss of capture; selects the pressed
  // brush and padding.
  bool bPressed = false;
};

class UCheckBox : public UContentWidget {
  D2_CLASS(UCheckBox, UContentWidget)
 public:
  FLinearColor BoxColor{0.9f, 0.9f, 0.9f, 1};
  FLinearColor CheckColor{0.1f, 0.1f, 0.12f, 1};
  // Raised for clicks only, with true for Checked.
  TDynamicMulticastDelegate<void(bool)> OnCheckStateChanged;

  // Undetermined counts as not checked; callers that must tell it from Unchecked use
  // GetCheckedState.
  bool IsChecked() const { return CheckedState == ECheckBoxState::Checked; }
  ECheckBoxState GetCheckedState() const { return CheckedState; }
  // From code: no change event.
  void SetIsChecked(bool InIsChecked);
  void SetCheckedState(ECheckBoxState InCheckedState);
  bool IsPressed() const { return bPressed; }

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  bool IsHitTestTarget() const override { return true; }

  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  // Forgets the press without toggling. Nothing drawn depends on bPressed, so no invalidation is
  // needed.
  void NativeOnMouseCaptureLost() override { bPressed = false; }

  // In unscaled units; painting multiplies by the geometry's scale, while measuring and arranging
  // use the value as it is.
  static constexpr float BoxSize = 16.f;
  static constexpr float ContentGap = 4.f;

 private:
  ECheckBoxState CheckedState = ECheckBoxState::Unchecked;
  bool bPressed = false;
};
