#pragma once
// UWidget: the base of every widget. Layout runs in two passes: the desired
// size (bottom-up, cached until the widget or a descendant is invalidated) and
// the arrangement (top-down, skipped for widgets whose geometry and content
// did not change). Input handlers answer with an FReply; unhandled events
// bubble to the parent.
#include <functional>

#include "engine/core/object/Object.h"
#include "engine/ui/SlateEvents.h"
#include "engine/ui/SlatePaint.h"

class UPanelSlot;
class UPanelWidget;
class APlayerController;

class UWidget : public UObject {
  D2_CLASS(UWidget, UObject)
 public:
  ~UWidget() override;

  // The slot this widget sits in (set by the parent panel; null at the top of a tree).
  UPanelSlot* Slot = nullptr;

  ESlateVisibility GetVisibility() const { return Visibility; }
  virtual void SetVisibility(ESlateVisibility InVisibility);
  // Visible, HitTestInvisible or SelfHitTestInvisible (it is drawn).
  bool IsVisible() const;
  bool GetIsEnabled() const { return bIsEnabled; }
  virtual void SetIsEnabled(bool bInIsEnabled);
  // Enabled and every ancestor enabled.
  bool IsEnabledInHierarchy() const;
  float GetRenderOpacity() const { return RenderOpacity; }
  void SetRenderOpacity(float InOpacity);

  UPanelWidget* GetParent() const;
  virtual void RemoveFromParent();
  // The widget above this one in the layout (the panel, or the user widget owning its tree).
  UWidget* GetLayoutParent() const;

  const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
  const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
  FGeometry GetPaintSpaceGeometry() const { return CachedGeometry; }
  FVector2D GetDesiredSize() const { return CachedDesiredSize; }
  // Recomputes the desired size of this subtree now (normally done by the layout pass).
  void ForceLayoutPrepass();

  bool IsHovered() const { return bHovered; }
  bool HasKeyboardFocus() const;
  bool HasAnyUserFocus() const { return HasKeyboardFocus(); }
  bool HasMouseCapture() const;
  bool HasFocusedDescendants() const;
  void SetKeyboardFocus();
  void SetFocus() { SetKeyboardFocus(); }
  template <class T>
  void SetUserFocus(T* /*PlayerController*/) { SetKeyboardFocus(); }
  virtual bool SupportsKeyboardFocus() const { return false; }

  // The widget itself stands for its native counterpart (FReply::CaptureMouse(TakeWidget())).
  UWidget* TakeWidget() { return this; }

  // True while the widget is part of a tree shown in the viewport.
  bool IsLive() const { return bLive; }

  // Layout and paint invalidation; setters call these when a value really changes.
  void InvalidateLayout();
  void InvalidatePaint();

  // --- layout and paint, implemented by each kind -------------------------
  virtual FVector2D ComputeDesiredSize() const { return FVector2D(0, 0); }
  // Places the children inside the allotted geometry (ArrangeChild each).
  virtual void ArrangeChildren(const FGeometry& /*AllottedGeometry*/) {}
  // Draws this widget (children included) into the context.
  virtual void Paint(FSlatePaintContext& Context) const;
  // What this widget draws itself, before its children.
  virtual void PaintSelf(FSlatePaintContext& /*Context*/) const {}
  // Children in paint order (hit testing walks them backwards).
  virtual int32 GetLayoutChildCount() const { return 0; }
  virtual UWidget* GetLayoutChildAt(int32 /*Index*/) const { return nullptr; }
  // Whether this widget can be the target of a hit (panels without a look of their own cannot).
  virtual bool IsHitTestTarget() const { return true; }
  // Whether children outside this widget's rectangle are cut off (and not hit).
  virtual bool ClipsChildren() const { return bChildrenOverflow; }

  // --- input (default: unhandled) -------------------------------------------
  virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
  virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent);
  virtual FReply NativeOnTouchStarted(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);
  virtual FReply NativeOnTouchMoved(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);
  virtual FReply NativeOnTouchEnded(const FGeometry& InGeometry, const FPointerEvent& InGestureEvent);
  virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
  virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
  virtual FReply NativeOnKeyChar(const FGeometry& InGeometry, const FCharacterEvent& InCharEvent);
  virtual FReply NativeOnTextComposition(const FGeometry& InGeometry, const FTextCompositionEvent& InEvent);
  // A widget that takes typed text while focused: true, with its caret in viewport pixels
  // (where an input method places its candidate window).
  virtual bool GetTextInputCaret(FDrawRect& /*OutCaretPixels*/) const { return false; }
  virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent);
  virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent);
  virtual void NativeOnMouseCaptureLost();

  // --- used by the application and the panels ------------------------------
  // Lays this widget out in AllottedGeometry (skipped when nothing changed).
  void ArrangeWidget(const FGeometry& AllottedGeometry);
  // Desired sizes of the dirty part of this subtree, children first.
  void Prepass();
  // Enters or leaves the shown tree (user widgets run their construct/destruct steps).
  virtual void SetLive(bool bInLive);
  void SetHoveredFlag(bool bInHovered);
  bool NeedsPrepass() const { return bNeedsPrepass; }
  bool NeedsArrange() const { return bArrangeDirty; }
  // Arranges a child of this widget (for layout helpers outside the class).
  void ArrangeWidgetChild(UWidget* Child, const FGeometry& ChildGeometry) { ArrangeChild(Child, ChildGeometry); }
  // Calls Fn for every layout child (null children skipped).
  void ForEachLayoutChild(const std::function<void(UWidget*)>& Fn) const;

 protected:
  // Arranges a child (collapsed children are skipped); tracks overflow for clipping.
  void ArrangeChild(UWidget* Child, const FGeometry& ChildGeometry);
  // Paints the layout children in order.
  void PaintChildren(FSlatePaintContext& Context) const;

  ESlateVisibility Visibility = ESlateVisibility::Visible;
  bool bIsEnabled = true;
  float RenderOpacity = 1.f;

 private:
  FGeometry CachedGeometry;
  FVector2D CachedDesiredSize;
  bool bNeedsPrepass = true;
  bool bArrangeDirty = true;
  bool bHasArranged = false;
  bool bChildrenOverflow = false;
  bool bLive = false;
  bool bHovered = false;
};

// Layout counters of the last layout pass (tests and benchmarks read them).
struct FSlateLayoutStats {
  int32 NumMeasured = 0;
  int32 NumArranged = 0;
  static FSlateLayoutStats& Get();
  void Reset() { NumMeasured = NumArranged = 0; }
};

// Bumped by every paint or layout invalidation; the painter reuses its last
// draw list while it has not moved.
uint64 GetSlatePaintGeneration();
void BumpSlatePaintGeneration();
