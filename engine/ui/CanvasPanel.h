/*
 * Declares a free-form panel and the slot that holds each child's placement. Slots store the
 * layout values and report changes to their canvas, which computes rectangles from them. The
 * canvas keeps a lazily sorted index list, so drawing order can change without reordering the
 * slots.
 */
#pragma once
// A canvas places each child by anchors, offsets and alignment; higher z-order draws in front.
#include "engine/ui/PanelWidget.h"

class UCanvasPanelSlot : public UPanelSlot {
  D2_CLASS(UCanvasPanelSlot, UPanelSlot)
 public:
  // The meaning of Offsets depends on the anchors: position and size where they coincide, insets
  // where they differ, decided per axis.
  FAnchorData LayoutData;
  // Takes the child's desired size in place of the Right and Bottom offsets, on unstretched axes
  // only.
  bool bAutoSize = false;
  int32 ZOrder = 0;

  void SetLayout(const FAnchorData& InLayoutData);
  const FAnchorData& GetLayout() const { return LayoutData; }
  void SetPosition(const FVector2D& InPosition);
  FVector2D GetPosition() const;
  void SetSize(const FVector2D& InSize);
  FVector2D GetSize() const;
  void SetOffsets(const FMargin& InOffset);
  FMargin GetOffsets() const { return LayoutData.Offsets; }
  void SetAnchors(const FAnchors& InAnchors);
  FAnchors GetAnchors() const { return LayoutData.Anchors; }
  void SetMinimum(const FVector2D& InMinimumAnchors);
  void SetMaximum(const FVector2D& InMaximumAnchors);
  void SetAlignment(const FVector2D& InAlignment);
  FVector2D GetAlignment() const { return LayoutData.Alignment; }
  void SetAutoSize(bool InbAutoSize);
  bool GetAutoSize() const { return bAutoSize; }
  void SetZOrder(int32 InZOrder);
  int32 GetZOrder() const { return ZOrder; }
};

class UCanvasPanel : public UPanelWidget {
  D2_CLASS(UCanvasPanel, UPanelWidget)
 public:
  UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);

  FVector2D ComputeDesiredSize() const override;
  void ArrangeChildren(const FGeometry& AllottedGeometry) override;
  // Walks children in ascending z-order, unlike GetChildAt, which uses slot order.
  UWidget* GetLayoutChildAt(int32 Index) const override;
  // The canvas-space rectangle of a slot for a canvas of Size (top-left, size).
  static void ComputeSlotRect(const UCanvasPanelSlot& Slot, const FVector2D& CanvasSize, FVector2D& OutPosition,
                              FVector2D& OutSize);

 protected:
  UClass* GetSlotClass() const override { return UCanvasPanelSlot::StaticClass(); }
  // The cached indices refer to slot positions, so adding or removing a slot outdates them.
  void OnSlotAdded(UPanelSlot*) override { bOrderDirty = true; }
  void OnSlotRemoved(UPanelSlot*) override { bOrderDirty = true; }

 private:
  // Lets SetZOrder mark the private order as dirty.
  friend class UCanvasPanelSlot;
  void RefreshPaintOrder() const;
  mutable std::vector<int32> PaintOrder;  // slot indices by z-order (stable)
  mutable bool bOrderDirty = true;
};
