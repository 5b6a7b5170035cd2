/*
 * Gives the vertical and horizontal box one shared implementation that differs only by direction.
 * UBoxPanelBase declares the measuring and arranging overrides, and each concrete box supplies an
 * orientation and the slot class for its children. Both slot classes inherit padding, size rule
 * and alignments from UBoxSlotBase. The free functions at the end take a plain slot list and an
 * orientation, so a panel outside this hierarchy can use the same layout.
 */
#pragma once
// Vertical and horizontal boxes: children one after another, each with
// padding, an automatic or fill size and an alignment across the box.
#include "engine/ui/PanelWidget.h"

class UBoxSlotBase : public UPanelSlot {
  D2_CLASS(UBoxSlotBase, UPanelSlot)
 public:
  FMargin Padding;
  // Automatic unless set otherwise, so a new child takes part in fill sharing only after its size
  // rule is changed.
  FSlateChildSize Size{ESlateSizeRule::Automatic};
  EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
  EVerticalAlignment VerticalAlignment = VAlign_Fill;

  void SetPadding(const FMargin& InPadding);
  FMargin GetPadding() const { return Padding; }
  void SetSize(const FSlateChildSize& InSize);
  FSlateChildSize GetSize() const { return Size; }
  void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
  void SetVerticalAlignment(EVerticalAlignment InAlignment);
  EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
  EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }
};

class UVerticalBoxSlot : public UBoxSlotBase {
  D2_CLASS(UVerticalBoxSlot, UBoxSlotBase)
};

// Adds no data of its own; the separate type lets GetSlotClass and AddChildToHorizontalBox name
// the slot kind that belongs to this box.
class UHorizontalBoxSlot : public UBoxSlotBase {
  D2_CLASS(UHorizontalBoxSlot, UBoxSlotBase)
};

class UBoxPanelBase : public UPanelWidget {
  D2_CLASS(UBoxPanelBase, UPanelWidget)
 public:
  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;

 protected:
  // The one direction hook for derived boxes; a subclass that doesn't override it is vertical.
  virtual EOrientation GetOrientation() const { return Orient_Vertical; }
};

class UVerticalBox : public UBoxPanelBase {
  D2_CLASS(UVerticalBox, UBoxPanelBase)
 public:
  UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);

 protected:
  UClass* GetSlotClass() const override { return UVerticalBoxSlot::StaticClass(); }
  EOrientation GetOrientation() const override { return Orient_Vertical; }
};

class UHorizontalBox : public UBoxPanelBase {
  D2_CLASS(UHorizontalBox, UBoxPanelBase)
 public:
  UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);

 protected:
  UClass* GetSlotClass() const override { return UHorizontalBoxSlot::StaticClass(); }
  EOrientation GetOrientation() const override { return Orient_Horizontal; }
};

// Lays out slots along an axis (shared by boxes and scroll boxes). Fill slots
// share what the automatic ones leave, by weight.
void ArrangeBoxSlots(UWidget& Panel, const std::vector<TObjectPtr<UPanelSlot>>& Slots, EOrientation Orientation,
                     const FGeometry& Allotted, const FVector2D& ContentOffset, bool bFillAllowed);
FVector2D ComputeBoxDesiredSize(const std::vector<TObjectPtr<UPanelSlot>>& Slots, EOrientation Orientation);
