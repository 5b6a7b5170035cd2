/*
 * Declares two widgets that hold one child each, a border and a size box, with a slot type for
 * each. The border repeats its slot's padding and alignment on the widget itself, so both sides
 * offer setters that pass the value on to the other. The size box keeps a number and a flag for
 * each of its size rules.
 */
#pragma once
// A border draws a brush behind one child placed with padding and alignment.
#include "engine/ui/PanelWidget.h"

// Mirrors the layout values of the border that owns it. Use the setters: the border arranges its
// child from its own fields, so writing a field here does not move anything.
class UBorderSlot : public UPanelSlot {
  D2_CLASS(UBorderSlot, UPanelSlot)
 public:
  FMargin Padding{4, 2, 4, 2};
  EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
  EVerticalAlignment VerticalAlignment = VAlign_Fill;
  void SetPadding(const FMargin& InPadding);
  void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
  void SetVerticalAlignment(EVerticalAlignment InAlignment);
};

// Holds the layout values that count, which outlive a change of child because each new slot is
// filled from them.
class UBorder : public UContentWidget {
  D2_CLASS(UBorder, UContentWidget)
 public:
  FSlateBrush Background;
  FLinearColor BrushColor = FLinearColor::White;
  FLinearColor ContentColorAndOpacity = FLinearColor::White;
  // Same defaults as the slot, so the two agree from the start.
  FMargin Padding{4, 2, 4, 2};
  EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
  EVerticalAlignment VerticalAlignment = VAlign_Fill;

  UBorder();
  void SetBrush(const FSlateBrush& InBrush);
  void SetBrushColor(const FLinearColor& InColor);
  FLinearColor GetBrushColor() const { return BrushColor; }
  void SetBrushFromTexture(class UTexture2D* Texture);
  void SetBrushFromMaterial(class UMaterialInterface* Material);
  void SetContentColorAndOpacity(const FLinearColor& InColor);
  // Updates the slot of the current child too, and invalidates layout only when the border's own
  // value changes.
  void SetPadding(const FMargin& InPadding);
  FMargin GetPadding() const { return Padding; }
  void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
  void SetVerticalAlignment(EVerticalAlignment InAlignment);

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  void PaintSelf(FSlatePaintContext& Context) const override;
  bool IsHitTestTarget() const override { return true; }

 protected:
  // OnSlotAdded and the setters cast to this type; with another slot class the casts would fail
  // and the slot would no longer be kept in step.
  UClass* GetSlotClass() const override { return UBorderSlot::StaticClass(); }
  void OnSlotAdded(UPanelSlot* Slot) override;

 private:
  friend class UBorderSlot;
};

// Overrides and limits of its child's desired size.
class USizeBoxSlot : public UAlignedPanelSlot {
  D2_CLASS(USizeBoxSlot, UAlignedPanelSlot)
 public:
  USizeBoxSlot() : UAlignedPanelSlot(FMargin{}, HAlign_Fill, VAlign_Fill) {}
};

// Each size rule is off until its setter is called and off again after its Clear method.
class USizeBox : public UContentWidget {
  D2_CLASS(USizeBox, UContentWidget)
 public:
  float WidthOverride = 0, HeightOverride = 0;
  float MinDesiredWidth = 0, MinDesiredHeight = 0;
  float MaxDesiredWidth = 0, MaxDesiredHeight = 0;
  // These decide whether the numbers above apply; 0 is a valid size, not a sign for unset.
  // Assigning a number directly leaves its flag unchanged.
  bool bOverride_WidthOverride = false, bOverride_HeightOverride = false;
  bool bOverride_MinDesiredWidth = false, bOverride_MinDesiredHeight = false;
  bool bOverride_MaxDesiredWidth = false, bOverride_MaxDesiredHeight = false;

  void SetWidthOverride(float InWidthOverride);
  void ClearWidthOverride();
  void SetHeightOverride(float InHeightOverride);
  void ClearHeightOverride();
  void SetMinDesiredWidth(float InMinDesiredWidth);
  void ClearMinDesiredWidth();
  void SetMinDesiredHeight(float InMinDesiredHeight);
  void ClearMinDesiredHeight();
  void SetMaxDesiredWidth(float InMaxDesiredWidth);
  void ClearMaxDesiredWidth();
  void SetMaxDesiredHeight(float InMaxDesiredHeight);
  void ClearMaxDesiredHeight();
  // The getters return the stored number even when its flag is off, so check the flag to know
  // whether it applies.
  float GetWidthOverride() const { return WidthOverride; }
  float GetHeightOverride() const { return HeightOverride; }
  float GetMinDesiredWidth() const { return MinDesiredWidth; }
  float GetMinDesiredHeight() const { return MinDesiredHeight; }
  float GetMaxDesiredWidth() const { return MaxDesiredWidth; }
  float GetMaxDesiredHeight() const { return MaxDesiredHeight; }

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;

 protected:
  UClass* GetSlotClass() const override { return USizeBoxSlot::StaticClass(); }
};
