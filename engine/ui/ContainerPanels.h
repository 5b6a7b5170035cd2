#pragma once
// Wrap box, overlay, widget switcher and spacer.
#include "engine/ui/PanelWidget.h"

class UWrapBoxSlot : public UAlignedPanelSlot {
  D2_CLASS(UWrapBoxSlot, UAlignedPanelSlot)
 public:
  UWrapBoxSlot() : UAlignedPanelSlot(FMargin{}, HAlign_Left, VAlign_Top) {}
};

// Children left to right, starting a new line when the next one does not fit.
class UWrapBox : public UPanelWidget {
  D2_CLASS(UWrapBox, UPanelWidget)
 public:
  FVector2D InnerSlotPadding{0, 0};  // gaps between children (x) and lines (y)
  float WrapSize = 500;              // used when bExplicitWrapSize
  bool bExplicitWrapSize = false;

  UWrapBoxSlot* AddChildToWrapBox(UWidget* Content);
  void SetInnerSlotPadding(const FVector2D& InPadding);
  void SetExplicitWrapSize(bool bInExplicitWrapSize);
  void SetWrapSize(float InWrapSize);

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;

 protected:
  UClass* GetSlotClass() const override { return UWrapBoxSlot::StaticClass(); }

 private:
  // Width the lines wrap at: explicit, else the last arranged width (none before the first layout).
  float GetWrapWidth() const;
  float LastArrangedWidth = 0;
};

class UOverlaySlot : public UAlignedPanelSlot {
  D2_CLASS(UOverlaySlot, UAlignedPanelSlot)
 public:
  UOverlaySlot() : UAlignedPanelSlot(FMargin{}, HAlign_Left, VAlign_Top) {}
};

// Children on top of each other, later ones in front.
class UOverlay : public UPanelWidget {
  D2_CLASS(UOverlay, UPanelWidget)
 public:
  UOverlaySlot* AddChildToOverlay(UWidget* Content);
  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;

 protected:
  UClass* GetSlotClass() const override { return UOverlaySlot::StaticClass(); }
};

class UWidgetSwitcherSlot : public UAlignedPanelSlot {
  D2_CLASS(UWidgetSwitcherSlot, UAlignedPanelSlot)
 public:
  UWidgetSwitcherSlot() : UAlignedPanelSlot(FMargin{}, HAlign_Fill, VAlign_Fill) {}
};

// Shows one child, the active one; the others are not laid out, drawn or hit.
class UWidgetSwitcher : public UPanelWidget {
  D2_CLASS(UWidgetSwitcher, UPanelWidget)
 public:
  void SetActiveWidgetIndex(int32 Index);
  int32 GetActiveWidgetIndex() const { return ActiveWidgetIndex; }
  void SetActiveWidget(UWidget* Widget);
  UWidget* GetActiveWidget() const { return GetChildAt(ActiveWidgetIndex); }
  int32 GetNumWidgets() const { return GetChildrenCount(); }
  UWidget* GetWidgetAtIndex(int32 Index) const { return GetChildAt(Index); }

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  int32 GetLayoutChildCount() const override { return GetActiveWidget() ? 1 : 0; }
  UWidget* GetLayoutChildAt(int32) const override { return GetActiveWidget(); }

 protected:
  UClass* GetSlotClass() const override { return UWidgetSwitcherSlot::StaticClass(); }

 private:
  int32 ActiveWidgetIndex = 0;
};

// Empty space of a fixed desired size.
class USpacer : public UWidget {
  D2_CLASS(USpacer, UWidget)
 public:
  FVector2D Size{1, 1};
  void SetSize(const FVector2D& InSize);
  FVector2D ComputeDesiredSize() const override { return Size; }
  bool IsHitTestTarget() const override { return false; }
};
