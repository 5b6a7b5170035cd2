#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PanelWidget.h"
#include "engine/ui/SlateApplication.h"
#include "engine/ui/UserWidget.h"

namespace {
uint64 GPaintGeneration = 1;
}

uint64 GetSlatePaintGeneration() { return GPaintGeneration; }
void BumpSlatePaintGeneration() { ++GPaintGeneration; }

// One shared instance whose counts keep adding up until Reset is called.
FSlateLayoutStats& FSlateLayoutStats::Get() {
  static FSlateLayoutStats Stats;
  return Stats;
}

bool FPointerEvent::IsMouseButtonDown(const FKey& Button) const {
  return std::find(PressedButtons.begin(), PressedButtons.end(), Button) != PressedButtons.end();
}

UWidget::~UWidget() {
  // The slot is cleared only if it still refers to this widget, so content that has since been
  // replaced stays untouched.
  if (Slot && Slot->Content.GetRaw() == this) Slot->Content = nullptr;
}

void UWidget::SetVisibility(ESlateVisibility InVisibility) {
  if (Visibility == InVisibility) return;
  Visibility = InVisibility;
  InvalidateLayout();
}

bool UWidget::IsVisible() const {
  return Visibility == ESlateVisibility::Visible || Visibility == ESlateVisibility::HitTestInvisible ||
         Visibility == ESlateVisibility::SelfHitTestInvisible;
}

void UWidget::SetIsEnabled(bool bInIsEnabled) {
  if (bIsEnabled == bInIsEnabled) return;
  bIsEnabled = bInIsEnabled;
  // Descendants need no marking: Paint carries the disabled state down through the context.
  InvalidatePaint();
}

bool UWidget::IsEnabledInHierarchy() const {
  for (const UWidget* W = this; W; W = W->GetLayoutParent()) {
    if (!W->bIsEnabled) return false;
  }
  return true;
}

void UWidget::SetRenderOpacity(float InOpacity) {
  if (RenderOpacity == InOpacity) return;
  RenderOpacity = InOpacity;
  InvalidatePaint();
}

UPanelWidget* UWidget::GetParent() const { return Slot ? Slot->GetParent() : nullptr; }

void UWidget::RemoveFromParent() {
  if (UPanelWidget* Parent = GetParent()) Parent->RemoveChild(this);
}

// A slotted widget answers with its panel. One without a slot has a layout parent only if it is
// the root of its tree, namely the user widget owning that tree; otherwise the result is null and
// upward walks end here.
UWidget* UWidget::GetLayoutParent() const {
  if (Slot) return Slot->GetParent();
  if (auto* Tree = Cast<UWidgetTree>(GetOuter())) {
    if (Tree->RootWidget.Get() == this) return Tree->GetOwningUserWidget();
  }
  return nullptr;
}

void UWidget::ForceLayoutPrepass() {
  InvalidateLayout();
  Prepass();
}

bool UWidget::HasKeyboardFocus() const { return FSlateApplication::Get().GetKeyboardFocusedWidget() == this; }
bool UWidget::HasMouseCapture() const { return FSlateApplication::Get().GetMouseCaptor() == this; }
bool UWidget::HasFocusedDescendants() const { return FSlateApplication::Get().HasFocusedDescendants(this); }
void UWidget::SetKeyboardFocus() { FSlateApplication::Get().SetKeyboardFocus(this); }

void UWidget::InvalidateLayout() {
  BumpSlatePaintGeneration();
  bNeedsPrepass = true;
  bArrangeDirty = true;
  for (UWidget* W = GetLayoutParent(); W; W = W->GetLayoutParent()) {
    // Both flags must be set before stopping. Between the two passes an ancestor may be measured
    // but not yet arranged, and stopping there would leave it without a new measure.
    if (W->bNeedsPrepass && W->bArrangeDirty) break;  // its ancestors are dirty already
    W->bNeedsPrepass = true;
    W->bArrangeDirty = true;
  }
}

void UWidget::InvalidatePaint() { BumpSlatePaintGeneration(); }

void UWidget::Prepass() {
  if (!bNeedsPrepass) return;
  // Children go first because ComputeDesiredSize may read their cached sizes. They are measured
  // even under a collapsed widget, which itself reports zero.
  ForEachLayoutChild([](UWidget* Child) { Child->Prepass(); });
  CachedDesiredSize = Visibility == ESlateVisibility::Collapsed ? FVector2D(0, 0) : ComputeDesiredSize();
  bNeedsPrepass = false;
  ++FSlateLayoutStats::Get().NumMeasured;
}

void UWidget::ArrangeWidget(const FGeometry& AllottedGeometry) {
  // A clean widget given the same geometry skips its whole subtree, which works because
  // InvalidateLayout also marks the ancestors of a changed widget.
  if (!bArrangeDirty && bHasArranged && AllottedGeometry == CachedGeometry) return;
  CachedGeometry = AllottedGeometry;
  bHasArranged = true;
  // Cleared before the children are arranged, so an InvalidateLayout raised during
  // ArrangeChildren, as by an auto-wrapping text block, survives for the next pass.
  bArrangeDirty = false;
  // ArrangeChild can only set this flag, so it is reset for every new arrangement.
  bChildrenOverflow = false;
  ++FSlateLayoutStats::Get().NumArranged;
  ArrangeChildren(AllottedGeometry);
}

void UWidget::ArrangeChild(UWidget* Child, const FGeometry& ChildGeometry) {
  if (!Child || Child->GetVisibility() == ESlateVisibility::Collapsed) return;
  const FVector2D MyEnd = CachedGeometry.LocalSize;
  // Absolute positions are in pixels, so the difference is divided by the scale: a child 50 pixels
  // to the right at scale 2 lies 25 units in. CachedGeometry must therefore already hold this
  // widget's new geometry.
  const FVector2D Offset = (ChildGeometry.AbsolutePosition - CachedGeometry.AbsolutePosition) / double(CachedGeometry.Scale);
  const FVector2D ChildEnd = Offset + ChildGeometry.LocalSize;
  // Half a unit of tolerance keeps rounding from turning on clipping.
  constexpr double Slack = 0.5;
  if (Offset.X < -Slack || Offset.Y < -Slack || ChildEnd.X > MyEnd.X + Slack || ChildEnd.Y > MyEnd.Y + Slack) {
    bChildrenOverflow = true;
  }
  Child->ArrangeWidget(ChildGeometry);
}

void UWidget::ForEachLayoutChild(const std::function<void(UWidget*)>& Fn) const {
  const int32 Count = GetLayoutChildCount();
  // The count is read once, so Fn must not add or remove layout children while this runs.
  for (int32 I = 0; I < Count; ++I) {
    if (UWidget* Child = GetLayoutChildAt(I)) Fn(Child);
  }
}

void UWidget::Paint(FSlatePaintContext& Context) const {
  if (!IsVisible()) return;
  const FDrawRect Rect = CachedGeometry.ToPixelRect();
  const bool bClips = ClipsChildren();
  // Being outside the clip area ends the walk only if children are clipped or absent; otherwise a
  // child beyond this rectangle could still be in view.
  if (Context.IsCulled(Rect) && (bClips || GetLayoutChildCount() == 0)) return;
  const float SavedOpacity = Context.Opacity;
  const bool bSavedDisabled = Context.bDisabled;
  // Opacity multiplies down the tree: 0.5 inside 0.5 paints at 0.25, and at 0 the whole subtree is
  // skipped.
  Context.Opacity *= RenderOpacity;
  Context.bDisabled = Context.bDisabled || !bIsEnabled;
  if (Context.Opacity > 0.f) {
    PaintSelf(Context);
    // Pushed after PaintSelf, so the clip limits the children and not the widget's own drawing.
    if (bClips) Context.PushClip(Rect);
    PaintChildren(Context);
    if (bClips) Context.PopClip();
  }
  // The context is shared with the siblings painted next, so both values must be put back.
  Context.Opacity = SavedOpacity;
  Context.bDisabled = bSavedDisabled;
}

void UWidget::PaintChildren(FSlatePaintContext& Context) const {
  const int32 Count = GetLayoutChildCount();
  for (int32 I = 0; I < Count; ++I) {
    if (const UWidget* Child = GetLayoutChildAt(I)) Child->Paint(Context);
  }
}

// The flag changes before the children are visited. On leaving, each widget drops its hover state
// and reports itself to the application; the virtual call on the children lets user widgets run
// their hooks.
void UWidget::SetLive(bool bInLive) {
  if (bLive == bInLive) return;
  bLive = bInLive;
  if (!bLive) {
    bHovered = false;
    FSlateApplication::Get().OnWidgetLeftViewport(this);
  }
  ForEachLayoutChild([bInLive](UWidget* Child) { Child->SetLive(bInLive); });
}

void UWidget::SetHoveredFlag(bool bInHovered) {
  if (bHovered == bInHovered) return;
  bHovered = bInHovered;
  InvalidatePaint();
}

FReply UWidget::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
void UWidget::NativeOnMouseEnter(const FGeometry&, const FPointerEvent&) {}
void UWidget::NativeOnMouseLeave(const FPointerEvent&) {}
FReply UWidget::NativeOnTouchStarted(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnTouchMoved(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnTouchEnded(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnKeyChar(const FGeometry&, const FCharacterEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnTextComposition(const FGeometry&, const FTextCompositionEvent&) { return FReply::Unhandled(); }
FReply UWidget::NativeOnFocusReceived(const FGeometry&, const FFocusEvent&) { return FReply::Handled(); }
void UWidget::NativeOnFocusLost(const FFocusEvent&) {}
void UWidget::NativeOnMouseCaptureLost() {}
