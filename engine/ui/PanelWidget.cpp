/*
 * Maintains the links between panels, slots and child widgets, and computes where an aligned child
 * sits in its space. A panel lists its slots; a slot points to its parent and content, and the
 * content points back through Slot. Insertion sets these links and passes on the live state, and
 * DetachSlot undoes both for every removal path. Structural changes end by invalidating the
 * layout.
 */
#include "engine/ui/PanelWidget.h"

#include <algorithm>

UPanelSlot::~UPanelSlot() {
  // The content may already belong to another slot, so its back link is cleared only if it still
  // points here.
  if (UWidget* C = Content.GetRaw(); C && C->Slot == this) C->Slot = nullptr;
}

void UPanelSlot::InvalidateParentLayout() {
  if (UPanelWidget* P = GetParent()) P->InvalidateLayout();
}

void UAlignedPanelSlot::SetPadding(const FMargin& InPadding) {
  if (Padding == InPadding) return;
  Padding = InPadding;
  InvalidateParentLayout();
}
void UAlignedPanelSlot::SetHorizontalAlignment(EHorizontalAlignment InAlignment) {
  if (HorizontalAlignment == InAlignment) return;
  HorizontalAlignment = InAlignment;
  InvalidateParentLayout();
}
void UAlignedPanelSlot::SetVerticalAlignment(EVerticalAlignment InAlignment) {
  if (VerticalAlignment == InAlignment) return;
  VerticalAlignment = InAlignment;
  InvalidateParentLayout();
}

UPanelWidget::~UPanelWidget() {
  for (auto& S : Slots) {
    // A slot held elsewhere can outlive the panel and must not keep pointing to it.
    if (UPanelSlot* Raw = S.GetRaw()) Raw->Parent.Reset();
  }
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content) { return InsertChildAt(int32(Slots.size()), Content); }

UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content) {
  if (!IsValid(Content) || !CanAddMoreChildren()) return nullptr;
  // A widget cannot hold itself or one of its ancestors.
  for (const UWidget* W = this; W; W = W->GetLayoutParent()) {
    // Accepting an ancestor would make a cycle, and walks up or down the tree would not end.
    if (W == Content) return nullptr;
  }
  Content->RemoveFromParent();
  if (!CanAddMoreChildren()) return nullptr;
  auto* NewSlot = static_cast<UPanelSlot*>(StaticConstructObject(GetSlotClass(), this, NAME_None, RF_Transient));
  NewSlot->Parent = this;
  NewSlot->Content = Content;
  Content->Slot = NewSlot;
  // Clamped after the widget has left its old parent: moving a child within a panel of three
  // shortens the list to two, so index 3 becomes 2.
  Index = std::clamp(Index, 0, int32(Slots.size()));
  Slots.insert(Slots.begin() + Index, TObjectPtr<UPanelSlot>(NewSlot));
  // The hook runs once links and list entry are in place, so it can use the slot fully.
  OnSlotAdded(NewSlot);
  if (IsLive()) Content->SetLive(true);
  Content->InvalidateLayout();
  InvalidateLayout();
  return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content) {
  const int32 Index = GetChildIndex(Content);
  return Index != INDEX_NONE && RemoveChildAt(Index);
}

bool UPanelWidget::RemoveChildAt(int32 Index) {
  if (Index < 0 || Index >= int32(Slots.size())) return false;
  // This copy still refers to the slot after the erase, for the detach and the hook.
  TObjectPtr<UPanelSlot> Removed = Slots[size_t(Index)];
  Slots.erase(Slots.begin() + Index);
  DetachSlot(Removed.GetRaw());
  OnSlotRemoved(Removed.GetRaw());
  InvalidateLayout();
  return true;
}

void UPanelWidget::ClearChildren() {
  if (Slots.empty()) return;
  std::vector<TObjectPtr<UPanelSlot>> Removed;
  // Emptied first, so the hooks already see a panel without children.
  Removed.swap(Slots);
  for (auto& S : Removed) {
    DetachSlot(S.GetRaw());
    OnSlotRemoved(S.GetRaw());
  }
  InvalidateLayout();
}

void UPanelWidget::DetachSlot(UPanelSlot* OldSlot) {
  if (!OldSlot) return;
  // Read before the link is cleared below, as the widget still needs its back link and live state
  // reset.
  UWidget* Content = OldSlot->Content.GetRaw();
  OldSlot->Parent.Reset();
  if (Content) {
    if (Content->Slot == OldSlot) Content->Slot = nullptr;
    if (Content->IsLive()) Content->SetLive(false);
  }
  OldSlot->Content = nullptr;
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const {
  if (Index < 0 || Index >= int32(Slots.size())) return nullptr;
  UPanelSlot* S = Slots[size_t(Index)].Get();
  return S ? S->Content.Get() : nullptr;
}

std::vector<UWidget*> UPanelWidget::GetAllChildren() const {
  std::vector<UWidget*> Out;
  for (int32 I = 0; I < GetChildrenCount(); ++I) {
    // Empty slots are skipped, so positions in this list can differ from the indexes GetChildAt
    // takes.
    if (UWidget* W = GetChildAt(I)) Out.push_back(W);
  }
  return Out;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const {
  // Without this test, null would match a slot that has no content.
  if (!Content) return INDEX_NONE;
  for (size_t I = 0; I < Slots.size(); ++I) {
    if (Slots[I] && Slots[I]->Content.GetRaw() == Content) return int32(I);
  }
  return INDEX_NONE;
}

void UPanelWidget::SetLive(bool bInLive) {
  if (IsLive() == bInLive) return;
  UWidget::SetLive(bInLive);
  // Children the layout does not show (a switcher's inactive pages) follow as well.
  for (size_t I = 0; I < Slots.size(); ++I) {
    if (UWidget* C = GetChildAt(int32(I))) C->SetLive(bInLive);
  }
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content) {
  // Setting the same widget again keeps its slot, with the padding and alignment on it.
  if (GetContent() == Content && Content) return GetContentSlot();
  ClearChildren();
  return Content ? AddChild(Content) : nullptr;
}

void AlignChildInSpace(int32 Alignment, float Space, float Desired, float& OutOffset, float& OutSize) {
  // Padding larger than the area makes the space negative; it is treated as zero.
  Space = std::max(Space, 0.f);
  if (Alignment == 0) {  // fill
    OutOffset = 0;
    OutSize = Space;
    return;
  }
  // With space 100 and desired 40, centre gives offset 30 and end gives 60. A desired 140 is cut
  // to 100 at offset 0.
  OutSize = std::min(Desired, Space);
  if (Alignment == 1) OutOffset = 0;
  else if (Alignment == 2) OutOffset = (Space - OutSize) * 0.5f;
  else OutOffset = Space - OutSize;
}

FGeometry MakeAlignedChildGeometry(const FGeometry& Allotted, const FMargin& Padding, EHorizontalAlignment HAlign,
                                   EVerticalAlignment VAlign, const FVector2D& ChildDesired) {
  const float AreaW = float(Allotted.LocalSize.X) - Padding.Left - Padding.Right;
  const float AreaH = float(Allotted.LocalSize.Y) - Padding.Top - Padding.Bottom;
  float X, W, Y, H;
  // Both enums are passed as plain numbers, so their values must keep the order fill 0, start 1,
  // centre 2, then end. A width of 200 with 10 padding on each side leaves 180; a centred child of
  // 60 lands at 10+60=70.
  AlignChildInSpace(int32(HAlign), AreaW, float(ChildDesired.X), X, W);
  AlignChildInSpace(int32(VAlign), AreaH, float(ChildDesired.Y), Y, H);
  return Allotted.MakeChild({double(Padding.Left + X), double(Padding.Top + Y)}, {double(W), double(H)});
}
