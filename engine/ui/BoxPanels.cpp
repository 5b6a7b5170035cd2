/*
 * Lays out children in a row or column. The work sits in two free functions that take slots and an
 * orientation: ComputeBoxDesiredSize adds up what the children ask for, and ArrangeBoxSlots shares
 * out the space granted. ReadSlot gives both the same view of box slots and scroll box slots, and
 * the panel classes only pass in their own slots and direction. The slot setters ask the parent
 * for a new layout when a value really changes.
 */
#include "engine/ui/BoxPanels.h"

#include <algorithm>

#include "engine/ui/ScrollBox.h"

namespace {
struct FBoxSlotValues {
  FMargin Padding;
  FSlateChildSize Size{ESlateSizeRule::Automatic};
  int32 HAlign = HAlign_Fill;
  int32 VAlign = VAlign_Fill;
};

// Scroll box slots contribute no size rule, so they stay Automatic. Any other slot type, or null,
// gives the defaults.
FBoxSlotValues ReadSlot(const UPanelSlot* Slot) {
  FBoxSlotValues V;
  if (const auto* B = Cast<UBoxSlotBase>(Slot)) {
    V.Padding = B->Padding;
    V.Size = B->Size;
    V.HAlign = B->HorizontalAlignment;
    V.VAlign = B->VerticalAlignment;
  } else if (const auto* S = Cast<UScrollBoxSlot>(Slot)) {
    V.Padding = S->Padding;
    V.HAlign = S->HorizontalAlignment;
    V.VAlign = S->VerticalAlignment;
  }
  return V;
}

// Only a collapsed child gives up its place, padding included; every other visibility still takes
// space.
bool IsLaidOut(const UWidget* W) { return W && W->GetVisibility() != ESlateVisibility::Collapsed; }
}  // namespace

void UBoxSlotBase::SetPadding(const FMargin& InPadding) {
  if (Padding == InPadding) return;
  Padding = InPadding;
  InvalidateParentLayout();
}

void UBoxSlotBase::SetSize(const FSlateChildSize& InSize) {
  if (Size == InSize) return;
  Size = InSize;
  InvalidateParentLayout();
}

void UBoxSlotBase::SetHorizontalAlignment(EHorizontalAlignment InAlignment) {
  if (HorizontalAlignment == InAlignment) return;
  HorizontalAlignment = InAlignment;
  InvalidateParentLayout();
}

void UBoxSlotBase::SetVerticalAlignment(EVerticalAlignment InAlignment) {
  if (VerticalAlignment == InAlignment) return;
  VerticalAlignment = InAlignment;
  InvalidateParentLayout();
}

// Sums along the orientation and takes the maximum across it: 40x20 and 60x30 in a vertical box
// give 60x50. Fill slots count with their full desired size, as weights matter only when
// arranging.
FVector2D ComputeBoxDesiredSize(const std::vector<TObjectPtr<UPanelSlot>>& Slots, EOrientation Orientation) {
  double Along = 0, Across = 0;
  for (const auto& S : Slots) {
    const UWidget* Child = S ? S->GetContent() : nullptr;
    if (!IsLaidOut(Child)) continue;
    const FBoxSlotValues V = ReadSlot(S.Get());
    const FVector2D D = Child->GetDesiredSize() + V.Padding.GetDesiredSize();
    if (Orientation == Orient_Vertical) {
      Along += D.Y;
      Across = std::max(Across, D.X);
    } else {
      Along += D.X;
      Across = std::max(Across, D.Y);
    }
  }
  return Orientation == Orient_Vertical ? FVector2D(Across, Along) : FVector2D(Along, Across);
}

// Works in two passes, since a fill share is known only once all fixed lengths are summed. When
// bFillAllowed is false, fill slots are treated as Automatic.
void ArrangeBoxSlots(UWidget& Panel, const std::vector<TObjectPtr<UPanelSlot>>& Slots, EOrientation Orientation,
                     const FGeometry& Allotted, const FVector2D& ContentOffset, bool bFillAllowed) {
  (void)Panel;
  const bool bVertical = Orientation == Orient_Vertical;
  const double AvailAlong = bVertical ? Allotted.LocalSize.Y : Allotted.LocalSize.X;
  const double AvailAcross = bVertical ? Allotted.LocalSize.X : Allotted.LocalSize.Y;

  double Fixed = 0, TotalWeight = 0;
  for (const auto& S : Slots) {
    const UWidget* Child = S ? S->GetContent() : nullptr;
    if (!IsLaidOut(Child)) continue;
    const FBoxSlotValues V = ReadSlot(S.Get());
    const FVector2D Pad = V.Padding.GetDesiredSize();
    // Padding is fixed even for a fill slot; the weights divide only what is left after it.
    Fixed += bVertical ? Pad.Y : Pad.X;
    if (bFillAllowed && V.Size.SizeRule == ESlateSizeRule::Fill) TotalWeight += std::max(V.Size.Value, 0.f);
    else Fixed += bVertical ? Child->GetDesiredSize().Y : Child->GetDesiredSize().X;
  }
  // In a 300 high column, a 50 high automatic child with 5 above and below makes Fixed 60 and
  // leaves 240. Fill weights 1 and 3 then get 60 and 180. If the fixed part is too long, fill
  // slots get 0 and the others keep their size and run past the end.
  const double Remaining = std::max(0.0, AvailAlong - Fixed);

  double Cursor = 0;
  for (const auto& S : Slots) {
    UPanelSlot* Slot = S.Get();
    UWidget* Child = Slot ? Slot->GetContent() : nullptr;
    if (!IsLaidOut(Child)) continue;
    const FBoxSlotValues V = ReadSlot(Slot);
    const FVector2D Desired = Child->GetDesiredSize();
    const bool bFill = bFillAllowed && V.Size.SizeRule == ESlateSizeRule::Fill;
    const double DesiredAlong = bVertical ? Desired.Y : Desired.X;
    // The test avoids a division by zero when all fill weights are zero or negative.
    const double SlotAlong = bFill ? (TotalWeight > 0 ? Remaining * std::max(V.Size.Value, 0.f) / TotalWeight : 0)
                                   : DesiredAlong;
    const double PadStart = bVertical ? V.Padding.Top : V.Padding.Left;
    const double PadEnd = bVertical ? V.Padding.Bottom : V.Padding.Right;
    const double CrossStart = bVertical ? V.Padding.Left : V.Padding.Top;
    const double CrossEnd = bVertical ? V.Padding.Right : V.Padding.Bottom;

    float AlongOffset, AlongSize, AcrossOffset, AcrossSize;
    const int32 AlongAlign = bVertical ? V.VAlign : V.HAlign;
    const int32 AcrossAlign = bVertical ? V.HAlign : V.VAlign;
    // An automatic slot is exactly as long as its child wants, so its alignment along the box has
    // nothing to act on and is not passed.
    AlignChildInSpace(bFill ? AlongAlign : 0, float(SlotAlong), float(DesiredAlong), AlongOffset, AlongSize);
    AlignChildInSpace(AcrossAlign, float(AvailAcross - CrossStart - CrossEnd), float(bVertical ? Desired.X : Desired.Y),
                      AcrossOffset, AcrossSize);
    const double A = Cursor + PadStart + AlongOffset;
    const double C = CrossStart + AcrossOffset;
    const FVector2D Pos = bVertical ? FVector2D(C, A) : FVector2D(A, C);
    const FVector2D Size = bVertical ? FVector2D(AcrossSize, AlongSize) : FVector2D(AlongSize, AcrossSize);
    // Advances by the whole slot, not by the aligned child, so alignment in one slot does not
    // shift the next.
    Cursor += PadStart + SlotAlong + PadEnd;
    // A positive ContentOffset moves the children towards the start, up or left, without changing
    // their sizes.
    Panel.ArrangeWidgetChild(Child, Allotted.MakeChild(Pos - ContentOffset, Size));
  }
}

FVector2D UBoxPanelBase::ComputeDesiredSize() const { return ComputeBoxDesiredSize(Slots, GetOrientation()); }

void UBoxPanelBase::ArrangeChildren(const FGeometry& AllottedGeometry) {
  // The zero offset and true mean that nothing is scrolled and Fill slots share the free space.
  ArrangeBoxSlots(*this, Slots, GetOrientation(), AllottedGeometry, FVector2D(0, 0), true);
}

// The cast gives null if the slot that AddChild returns is of another type.
UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content) { return Cast<UVerticalBoxSlot>(AddChild(Content)); }

UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content) {
  return Cast<UHorizontalBoxSlot>(AddChild(Content));
}
