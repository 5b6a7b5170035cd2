#pragma once
// A scroll box stacks its children along its orientation, shows a window of
// them at the scroll offset, clips the rest and scrolls with the mouse wheel
// or by dragging its bar (a press on the track off the thumb moves the thumb
// there first).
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
  FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
  void NativeOnMouseCaptureLost() override { bDraggingBar = false; }
  bool IsDraggingBar() const { return bDraggingBar; }

 protected:
  UClass* GetSlotClass() const override { return UScrollBoxSlot::StaticClass(); }

 private:
  bool HasScrollBar() const;
  // Along the orientation, in units: the thumb's length and where it starts on the track.
  float ThumbLength() const;
  float ThumbStart() const;
  float AlongOf(const FGeometry& Geometry, const FVector2D& ScreenPosition) const;
  float ScrollOffset = 0;
  bool bDraggingBar = false;
  float DragStartAlong = 0, DragStartOffset = 0;
  float ContentLength = 0;  // along the orientation, from the last arrangement
  float ViewLength = 0;
};
