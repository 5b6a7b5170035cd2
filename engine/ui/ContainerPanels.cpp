/*
 * Measures and places the children of a wrapping panel, a stacking panel and a one-page switcher,
 * and sets the size of a spacer. Each panel measures from desired sizes plus slot padding, then
 * hands every placed child a rectangle built by MakeAlignedChildGeometry. The wrap box runs the
 * same flow routine in both passes, and the width it was last arranged at feeds the next
 * measurement. Setters return early on an unchanged value, so repeated calls cost no new layout.
 */
#include "engine/ui/ContainerPanels.h"

#include <algorithm>
#include <limits>

namespace {
// Null counts as not laid out. Visibility states other than Collapsed still take up space.
bool IsLaidOut(const UWidget* W) { return W && W->GetVisibility() != ESlateVisibility::Collapsed; }

struct FWrapCell {
  UWidget* Child = nullptr;
  const UWrapBoxSlot* Slot = nullptr;
  FVector2D Position;  // of the padded cell
  FVector2D Size;      // padded
  // Index into the line heights returned beside the cells; a line's height is known only once its
  // last cell is placed.
  int32 Line = 0;
};

// Places the children in lines no wider than WrapWidth; returns the overall size.
FVector2D FlowWrapCells(const std::vector<TObjectPtr<UPanelSlot>>& Slots, const FVector2D& Gap, float WrapWidth,
                        std::vector<FWrapCell>& OutCells, std::vector<double>& OutLineHeights) {
  // X is the right edge of the last cell, without a trailing gap. With width 100, gap 10 and cells
  // 40, 50 and 30 wide, the second needs 40+10+50=100 and fits, the third needs 140 and opens a
  // new line.
  double X = 0, Y = 0, LineHeight = 0, MaxWidth = 0;
  int32 Line = 0;
  bool bLineEmpty = true;
  for (const auto& S : Slots) {
    const auto* WS = Cast<UWrapBoxSlot>(S.Get());
    UWidget* Child = WS ? WS->GetContent() : nullptr;
    if (!IsLaidOut(Child)) continue;
    const FVector2D Size = Child->GetDesiredSize() + WS->Padding.GetDesiredSize();
    const double Needed = bLineEmpty ? Size.X : X + Gap.X + Size.X;
    // The first cell of a line is never wrapped, so a child wider than the limit gets a line of
    // its own. The 0.01 absorbs rounding when a line fits exactly.
    if (!bLineEmpty && Needed > WrapWidth + 0.01) {
      OutLineHeights.push_back(LineHeight);
      Y += LineHeight + Gap.Y;
      X = 0;
      LineHeight = 0;
      ++Line;
      bLineEmpty = true;
    }
    const double CellX = bLineEmpty ? 0 : X + Gap.X;
    OutCells.push_back({Child, WS, {CellX, Y}, Size, Line});
    X = CellX + Size.X;
    LineHeight = std::max(LineHeight, Size.Y);
    MaxWidth = std::max(MaxWidth, X);
    bLineEmpty = false;
  }
  // No later child closes the last line, so its height is added here; every Cell.Line then has an
  // entry.
  if (!bLineEmpty) OutLineHeights.push_back(LineHeight);
  return {MaxWidth, bLineEmpty && OutCells.empty() ? 0 : Y + LineHeight};
}
}  // namespace

// --- UWrapBox -----------------------------------------------------------------

UWrapBoxSlot* UWrapBox::AddChildToWrapBox(UWidget* Content) { return Cast<UWrapBoxSlot>(AddChild(Content)); }

void UWrapBox::SetInnerSlotPadding(const FVector2D& InPadding) {
  if (InnerSlotPadding == InPadding) return;
  InnerSlotPadding = InPadding;
  InvalidateLayout();
}

void UWrapBox::SetExplicitWrapSize(bool bInExplicitWrapSize) {
  if (bExplicitWrapSize == bInExplicitWrapSize) return;
  bExplicitWrapSize = bInExplicitWrapSize;
  InvalidateLayout();
}

void UWrapBox::SetWrapSize(float InWrapSize) {
  if (WrapSize == InWrapSize) return;
  WrapSize = InWrapSize;
  InvalidateLayout();
}

float UWrapBox::GetWrapWidth() const {
  if (bExplicitWrapSize) return WrapSize;
  // Before the first arrangement there is no width to wrap at, so everything measures as one line.
  return LastArrangedWidth > 0 ? LastArrangedWidth : std::numeric_limits<float>::max();
}

FVector2D UWrapBox::ComputeDesiredSize() const {
  std::vector<FWrapCell> Cells;
  std::vector<double> Lines;
  return FlowWrapCells(Slots, InnerSlotPadding, GetWrapWidth(), Cells, Lines);
}

void UWrapBox::ArrangeChildren(const FGeometry& AllottedGeometry) {
  const float Width = float(AllottedGeometry.LocalSize.X);
  // Changes of half a unit or less are ignored, so rounding noise does not keep asking for new
  // layouts: 300 to 300.4 is skipped, 300 to 301 is stored.
  if (!bExplicitWrapSize && std::abs(Width - LastArrangedWidth) > 0.5f) {
    LastArrangedWidth = Width;
    InvalidateLayout();  // the lines change: measured again in the next pass
  }
  std::vector<FWrapCell> Cells;
  std::vector<double> Lines;
  // Flows at the width given now, so placement matches this pass even if the desired size was
  // measured at an older width.
  FlowWrapCells(Slots, InnerSlotPadding, bExplicitWrapSize ? WrapSize : Width, Cells, Lines);
  for (const FWrapCell& Cell : Cells) {
    // The cell takes the height of its whole line, so vertical alignment works against the tallest
    // neighbour.
    const FVector2D CellSize(Cell.Size.X, Lines[size_t(Cell.Line)]);
    const FGeometry CellGeometry = AllottedGeometry.MakeChild(Cell.Position, CellSize);
    ArrangeChild(Cell.Child, MakeAlignedChildGeometry(CellGeometry, Cell.Slot->Padding, Cell.Slot->HorizontalAlignment,
                                                      Cell.Slot->VerticalAlignment, Cell.Child->GetDesiredSize()));
  }
}

// --- UOverlay -----------------------------------------------------------------

UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content) { return Cast<UOverlaySlot>(AddChild(Content)); }

// The axes are maximised separately: children of 100x20 and 40x60 give 100x60.
FVector2D UOverlay::ComputeDesiredSize() const {
  FVector2D Max(0, 0);
  for (const auto& S : Slots) {
    const auto* OS = Cast<UOverlaySlot>(S.Get());
    const UWidget* Child = OS ? OS->GetContent() : nullptr;
    if (!IsLaidOut(Child)) continue;
    const FVector2D D = Child->GetDesiredSize() + OS->Padding.GetDesiredSize();
    Max = {std::max(Max.X, D.X), std::max(Max.Y, D.Y)};
  }
  return Max;
}

void UOverlay::ArrangeChildren(const FGeometry& AllottedGeometry) {
  for (const auto& S : Slots) {
    const auto* OS = Cast<UOverlaySlot>(S.Get());
    UWidget* Child = OS ? OS->GetContent() : nullptr;
    if (!Child) continue;
    ArrangeChild(Child, MakeAlignedChildGeometry(AllottedGeometry, OS->Padding, OS->HorizontalAlignment,
                                                 OS->VerticalAlignment, Child->GetDesiredSize()));
  }
}

// --- UWidgetSwitcher ------------------------------------------------------------

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index) {
  if (ActiveWidgetIndex == Index) return;
  // The index is not range checked here; GetChildAt returns null for one outside the list, and the
  // switcher then measures as zero and places nothing.
  ActiveWidgetIndex = Index;
  InvalidateLayout();
}

void UWidgetSwitcher::SetActiveWidget(UWidget* Widget) {
  const int32 Index = GetChildIndex(Widget);
  // A widget that is not a child leaves the current page active.
  if (Index != INDEX_NONE) SetActiveWidgetIndex(Index);
}

FVector2D UWidgetSwitcher::ComputeDesiredSize() const {
  const UWidget* Active = GetActiveWidget();
  // Inactive pages do not count, so the desired size can change with the page.
  if (!IsLaidOut(Active)) return {0, 0};
  const auto* S = Cast<UWidgetSwitcherSlot>(Active->Slot);
  return Active->GetDesiredSize() + (S ? S->Padding.GetDesiredSize() : FVector2D(0, 0));
}

void UWidgetSwitcher::ArrangeChildren(const FGeometry& AllottedGeometry) {
  UWidget* Active = GetActiveWidget();
  if (!Active) return;
  const auto* S = Cast<UWidgetSwitcherSlot>(Active->Slot);
  ArrangeChild(Active, MakeAlignedChildGeometry(AllottedGeometry, S ? S->Padding : FMargin(),
                                                S ? S->HorizontalAlignment : HAlign_Fill,
                                                S ? S->VerticalAlignment : VAlign_Fill, Active->GetDesiredSize()));
}

// --- USpacer ------------------------------------------------------------------

void USpacer::SetSize(const FVector2D& InSize) {
  if (Size == InSize) return;
  Size = InSize;
  InvalidateLayout();
}
