#pragma once
// Panels hold their children in slots; a slot carries the layout values of
// one child. UContentWidget is a panel with at most one child.
#include <vector>

#include "engine/ui/Widget.h"

class UPanelSlot : public UObject {
  D2_CLASS(UPanelSlot, UObject)
 public:
  ~UPanelSlot() override;
  TWeakObjectPtr<UPanelWidget> Parent;
  TObjectPtr<UWidget> Content;

  UPanelWidget* GetParent() const { return Parent.Get(); }
  UWidget* GetContent() const { return Content.Get(); }

 protected:
  // A layout value changed: the parent lays out again.
  void InvalidateParentLayout();
};

// A slot with padding and alignment inside its parent; subclasses give their defaults.
class UAlignedPanelSlot : public UPanelSlot {
  D2_CLASS(UAlignedPanelSlot, UPanelSlot)
 public:
  UAlignedPanelSlot() = default;
  UAlignedPanelSlot(const FMargin& InPadding, EHorizontalAlignment InHorizontal, EVerticalAlignment InVertical)
      : Padding(InPadding), HorizontalAlignment(InHorizontal), VerticalAlignment(InVertical) {}

  FMargin Padding;
  EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
  EVerticalAlignment VerticalAlignment = VAlign_Fill;
  void SetPadding(const FMargin& InPadding);
  void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
  void SetVerticalAlignment(EVerticalAlignment InAlignment);
};

class UPanelWidget : public UWidget {
  D2_CLASS(UPanelWidget, UWidget)
 public:
  ~UPanelWidget() override;

  // Adds Content at the end (moving it out of its current parent); returns its slot, or null.
  UPanelSlot* AddChild(UWidget* Content);
  // Inserts at Index (clamped to 0..count).
  UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
  bool RemoveChild(UWidget* Content);
  bool RemoveChildAt(int32 Index);
  void ClearChildren();
  int32 GetChildrenCount() const { return int32(Slots.size()); }
  UWidget* GetChildAt(int32 Index) const;
  std::vector<UWidget*> GetAllChildren() const;
  int32 GetChildIndex(const UWidget* Content) const;
  bool HasChild(const UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
  bool HasAnyChildren() const { return !Slots.empty(); }
  const std::vector<TObjectPtr<UPanelSlot>>& GetSlots() const { return Slots; }

  int32 GetLayoutChildCount() const override { return int32(Slots.size()); }
  UWidget* GetLayoutChildAt(int32 Index) const override { return GetChildAt(Index); }
  bool IsHitTestTarget() const override { return false; }
  void SetLive(bool bInLive) override;

 protected:
  // The slot class this panel makes for its children.
  virtual UClass* GetSlotClass() const { return UPanelSlot::StaticClass(); }
  // Whether another child may be added (single-child panels say no when full).
  virtual bool CanAddMoreChildren() const { return true; }
  virtual void OnSlotAdded(UPanelSlot* /*Slot*/) {}
  virtual void OnSlotRemoved(UPanelSlot* /*Slot*/) {}

  std::vector<TObjectPtr<UPanelSlot>> Slots;

 private:
  void DetachSlot(UPanelSlot* Slot);
};

// A panel of one child: borders, buttons, size boxes, check boxes.
class UContentWidget : public UPanelWidget {
  D2_CLASS(UContentWidget, UPanelWidget)
 public:
  // Replaces the content; returns its slot (null when Content is null).
  UPanelSlot* SetContent(UWidget* Content);
  UWidget* GetContent() const { return GetChildAt(0); }
  UPanelSlot* GetContentSlot() const { return Slots.empty() ? nullptr : Slots[0].Get(); }

 protected:
  bool CanAddMoreChildren() const override { return Slots.empty(); }
};

// Places a child of DesiredSize in a space along one axis with an alignment
// (fill takes the whole space); returns offset and size.
void AlignChildInSpace(int32 Alignment, float Space, float Desired, float& OutOffset, float& OutSize);
// Horizontal / vertical alignment of a child inside a padded area.
FGeometry MakeAlignedChildGeometry(const FGeometry& Allotted, const FMargin& Padding, EHorizontalAlignment HAlign,
                                   EVerticalAlignment VAlign, const FVector2D& ChildDesired);
