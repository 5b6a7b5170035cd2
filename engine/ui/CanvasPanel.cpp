/*
 * Turns anchors, offsets and alignment into child rectangles and keeps a separate front-to-back
 * order. Slot setters edit a copy of the layout data and pass it through SetLayout, which drops
 * equal values and otherwise invalidates the parent. ComputeSlotRect is the single source of the
 * geometry, used for arranging on the real canvas size and for the desired size on a zero-sized
 * one. Z-order never moves slots: it sorts a cached index list, rebuilt on demand when a slot
 * marks it dirty.
 */
#include "engine/ui/CanvasPanel.h"

#include <algorithm>
#include <numeric>

namespace {
UCanvasPanel* CanvasOf(const UCanvasPanelSlot* Slot) { return Cast<UCanvasPanel>(Slot->GetParent()); }
}  // namespace

void UCanvasPanelSlot::SetLayout(const FAnchorData& InLayoutData) {
  // Setting the same values again costs no layout pass; the setters that go through here rely on
  // this check.
  if (LayoutData == InLayoutData) return;
  LayoutData = InLayoutData;
  InvalidateParentLayout();
}

void UCanvasPanelSlot::SetPosition(const FVector2D& InPosition) {
  FAnchorData D = LayoutData;
  D.Offsets.Left = float(InPosition.X);
  D.Offsets.Top = float(InPosition.Y);
  SetLayout(D);
}

FVector2D UCanvasPanelSlot::GetPosition() const { return {LayoutData.Offsets.Left, LayoutData.Offsets.Top}; }

// Writes the Right and Bottom offsets, which are a size only on an axis whose two anchors
// coincide. On a stretched axis the same numbers are insets from the far anchor line.
void UCanvasPanelSlot::SetSize(const FVector2D& InSize) {
  FAnchorData D = LayoutData;
  D.Offsets.Right = float(InSize.X);
  D.Offsets.Bottom = float(InSize.Y);
  SetLayout(D);
}

FVector2D UCanvasPanelSlot::GetSize() const { return {LayoutData.Offsets.Right, LayoutData.Offsets.Bottom}; }

void UCanvasPanelSlot::SetOffsets(const FMargin& InOffset) {
  FAnchorData D = LayoutData;
  D.Offsets = InOffset;
  SetLayout(D);
}

void UCanvasPanelSlot::SetAnchors(const FAnchors& InAnchors) {
  FAnchorData D = LayoutData;
  D.Anchors = InAnchors;
  SetLayout(D);
}

void UCanvasPanelSlot::SetMinimum(const FVector2D& InMinimumAnchors) {
  FAnchorData D = LayoutData;
  D.Anchors.Minimum = InMinimumAnchors;
  SetLayout(D);
}

void UCanvasPanelSlot::SetMaximum(const FVector2D& InMaximumAnchors) {
  FAnchorData D = LayoutData;
  D.Anchors.Maximum = InMaximumAnchors;
  SetLayout(D);
}

void UCanvasPanelSlot::SetAlignment(const FVector2D& InAlignment) {
  FAnchorData D = LayoutData;
  D.Alignment = InAlignment;
  SetLayout(D);
}

void UCanvasPanelSlot::SetAutoSize(bool InbAutoSize) {
  if (bAutoSize == InbAutoSize) return;
  bAutoSize = InbAutoSize;
  InvalidateParentLayout();
}

void UCanvasPanelSlot::SetZOrder(int32 InZOrder) {
  if (ZOrder == InZOrder) return;
  ZOrder = InZOrder;
  // Marked before the invalidation, so that the next GetLayoutChildAt sorts again. Slot count
  // stays the same here, so the size check in RefreshPaintOrder wouldn't notice the change.
  if (UCanvasPanel* Canvas = CanvasOf(this)) Canvas->bOrderDirty = true;
  InvalidateParentLayout();
}

UCanvasPanelSlot* UCanvasPanel::AddChildToCanvas(UWidget* Content) { return Cast<UCanvasPanelSlot>(AddChild(Content)); }

void UCanvasPanel::ComputeSlotRect(const UCanvasPanelSlot& Slot, const FVector2D& CanvasSize, FVector2D& OutPosition,
                                   FVector2D& OutSize) {
  const FAnchorData& D = Slot.LayoutData;
  const UWidget* Content = Slot.GetContent();
  const FVector2D Desired = Content ? Content->GetDesiredSize() : FVector2D(0, 0);
  // Solves one axis, so a child may stretch horizontally and keep a fixed height.
  auto Axis = [&](double AnchorMin, double AnchorMax, float OffsetA, float OffsetB, double Desire, double Extent,
                  double Align, double& Pos, double& Size) {
    if (AnchorMin != AnchorMax) {  // stretched: offsets are insets from the anchor lines
      const double Start = AnchorMin * Extent + OffsetA;
      const double End = AnchorMax * Extent - OffsetB;
      // With anchors 0.25 and 0.75 on an extent of 800 and offsets 10 and 20, Start is 210, End
      // 580 and the size 370. Insets that cross give zero, not a negative size.
      Size = std::max(0.0, End - Start);
      Pos = Start;  // a stretched axis ignores the alignment
    } else {
      Size = Slot.bAutoSize ? Desire : OffsetB;
      // The alignment picks the point of the child that sits on the anchor: anchor 0.5 of 800, no
      // offset, size 200 and alignment 0.5 give 400 - 100 = 300.
      Pos = AnchorMin * Extent + OffsetA - Size * Align;
    }
  };
  double X, Y, W, H;
  Axis(D.Anchors.Minimum.X, D.Anchors.Maximum.X, D.Offsets.Left, D.Offsets.Right, Desired.X, CanvasSize.X,
       D.Alignment.X, X, W);
  Axis(D.Anchors.Minimum.Y, D.Anchors.Maximum.Y, D.Offsets.Top, D.Offsets.Bottom, Desired.Y, CanvasSize.Y,
       D.Alignment.Y, Y, H);
  OutPosition = {X, Y};
  OutSize = {W, H};
}

FVector2D UCanvasPanel::ComputeDesiredSize() const {
  // As the engine does: the canvas asks for the extent of its children placed on a zero-sized canvas.
  FVector2D Max(0, 0);
  for (const auto& S : Slots) {
    const auto* CS = Cast<UCanvasPanelSlot>(S.Get());
    if (!CS || !CS->GetContent() || CS->GetContent()->GetVisibility() == ESlateVisibility::Collapsed) continue;
    FVector2D Pos, Size;
    ComputeSlotRect(*CS, FVector2D(0, 0), Pos, Size);
    // Only the far edges count and Max starts at zero, so a child lying entirely at negative
    // coordinates adds nothing.
    Max.X = std::max(Max.X, Pos.X + Size.X);
    Max.Y = std::max(Max.Y, Pos.Y + Size.Y);
  }
  return Max;
}

// Const because it only refreshes mutable caches for GetLayoutChildAt. The size comparison also
// catches a slot list whose length no longer matches the cache.
void UCanvasPanel::RefreshPaintOrder() const {
  if (!bOrderDirty && PaintOrder.size() == Slots.size()) return;
  PaintOrder.resize(Slots.size());
  std::iota(PaintOrder.begin(), PaintOrder.end(), 0);
  // Stability keeps equal z-orders in slot order, so later children come later. Z-orders 5, 0, 0
  // give the indices 1, 2, 0.
  std::stable_sort(PaintOrder.begin(), PaintOrder.end(), [this](int32 A, int32 B) {
    const auto* SA = Cast<UCanvasPanelSlot>(Slots[size_t(A)].Get());
    const auto* SB = Cast<UCanvasPanelSlot>(Slots[size_t(B)].Get());
    return (SA ? SA->ZOrder : 0) < (SB ? SB->ZOrder : 0);
  });
  bOrderDirty = false;
}

// Index counts positions in z-order, not slots; it is mapped to a slot index before GetChildAt.
// Out of range gives null.
UWidget* UCanvasPanel::GetLayoutChildAt(int32 Index) const {
  RefreshPaintOrder();
  if (Index < 0 || Index >= int32(PaintOrder.size())) return nullptr;
  return GetChildAt(PaintOrder[size_t(Index)]);
}

void UCanvasPanel::ArrangeChildren(const FGeometry& AllottedGeometry) {
  for (const auto& S : Slots) {
    const auto* CS = Cast<UCanvasPanelSlot>(S.Get());
    if (!CS) continue;
    FVector2D Pos, Size;
    // Uses the local, unscaled size; MakeChild then derives the child's geometry from the allotted
    // one.
    ComputeSlotRect(*CS, AllottedGeometry.LocalSize, Pos, Size);
    ArrangeChild(CS->GetContent(), AllottedGeometry.MakeChild(Pos, Size));
  }
}
