#pragma once
// A scroll box stacks its children along its orientation, shows a window of
// them at the scroll offset, clips the rest and scrolls with the mouse wheel.
#include "engine/ui/PanelWidget.h"

class UScrollBoxSlot : public UAlignedPanelSlot {
  D2_CLASS(UScrollBoxSlot, UAlignedPanelSlot)
 public:
  UScrollBoxSlot() : UAlignedPanelSlot(FMargin{}, HAlign_Fill, VAlign_Fill) {}
};

class UScrollBox : public UPanelWidget {
  D2_CLASS(UScrollBox, UPanelWidget)
 public:
  EOrientation Orientation = Orient_Vertical;
  ESlateVisibility ScrollBarVisibility = ESlateVisibility::Visible;
  bool bAllowOverscroll = true;
  float ScrollbarThickness = 8.f;
  float WheelScrollAmount = 32.f;  // units per wheel notch

  void SetOrientation(EOrientation InOrientation);
  EOrientation GetOrientation() const { return Orientation; }
  void SetScrollBarVisibility(ESlateVisibility InVisibility);
  void SetAllowOverscroll(bool bInAllowOverscroll) { bAllowOverscroll = bInAllowOverscroll; }
  void SetScrollbarThickness(const FVector2D& InThickness);

  // Offset in units from the start, clamped to 0 .. GetScrollOffsetOfEnd().
  void SetScrollOffset(float NewScrollOffset);
  float GetScrollOffset() const { return ScrollOffset; }
  float GetScrollOffsetOfEnd() const;
  float GetViewFraction() const;
  void ScrollToStart() { SetScrollOffset(0); }
  void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
  // Scrolls so that a child is fully shown.
  void ScrollWidgetIntoView(UWidget* Widget);

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  bool ClipsChildren() const override { return true; }
  bool IsHitTestTarget() const override { return true; }
  FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

 protected:
  UClass* GetSlotClass() const override { return UScrollBoxSlot::StaticClass(); }

 private:
  bool HasScrollBar() const;
  float ScrollOffset = 0;
  float ContentLength = 0;  // along the orientation, from the last arrangement
  float ViewLength = 0;
};
