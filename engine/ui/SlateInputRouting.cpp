// Hit testing and the routing of pointer, key and touch events.
#include <algorithm>

#include "engine/ui/ComboBoxString.h"
#include "engine/ui/SlateApplication.h"
#include "engine/ui/UserWidget.h"

namespace {
// Depth-first, front child first; appends the hit widget and then its ancestors.
bool HitTestWidget(UWidget* W, const FVector2D& P, std::vector<UWidget*>& OutPath) {
  // Rejecting here prunes the whole subtree, so children of a HitTestInvisible widget cannot be
  // hit either.
  if (!W || !W->IsVisible() || W->GetVisibility() == ESlateVisibility::HitTestInvisible) return false;
  const bool bInside = W->GetCachedGeometry().IsUnderLocation(P);
  // Only a clipping widget may reject its children by its own bounds; without clipping, a child
  // can stick out of its parent and still be hit.
  if (W->ClipsChildren() && !bInside) return false;
  // The last child counts as the front one, so the search runs from the highest index down.
  for (int32 I = W->GetLayoutChildCount() - 1; I >= 0; --I) {
    if (HitTestWidget(W->GetLayoutChildAt(I), P, OutPath)) {
      // An ancestor joins the path even when the point is outside it or it is
      // SelfHitTestInvisible, so it can still handle events its child leaves unhandled.
      OutPath.push_back(W);
      return true;
    }
  }
  // Reached when no child was hit. SelfHitTestInvisible fails this test, which leaves such a
  // widget hittable only through its children.
  if (bInside && W->GetVisibility() == ESlateVisibility::Visible && W->IsHitTestTarget()) {
    OutPath.push_back(W);
    return true;
  }
  return false;
}

// Erases the first match and reports through bFound whether there was one; without a match the
// vector stays unchanged.
void RemoveOne(std::vector<FKey>& V, const FKey& Name, bool& bFound) {
  auto It = std::find(V.begin(), V.end(), Name);
  bFound = It != V.end();
  if (bFound) V.erase(It);
}

void UpdateModifier(FModifierKeysState& M, const FKey& Key, bool bDown) {
  if (Key == EKeys::LeftShift || Key == EKeys::RightShift) M.bShift = bDown;
  else if (Key == EKeys::LeftControl || Key == EKeys::RightControl) M.bCtrl = bDown;
  else if (Key == EKeys::LeftAlt || Key == EKeys::RightAlt) M.bAlt = bDown;
}
}  // namespace

// The last layer is tested first and the first hit ends the search, so lower layers get nothing.
// The path runs from the deepest widget to the layer's root. Cached geometry is used as it stands,
// so callers run LayoutIfNeeded() beforehand.
std::vector<UWidget*> FSlateApplication::HitTestPath(const FVector2D& ScreenPosition) {
  std::vector<UWidget*> Path;
  // Testing before decrementing keeps the unsigned index from wrapping: three layers give 2, 1, 0,
  // and no layers give no pass.
  for (size_t I = Layers.size(); I-- > 0;) {
    if (HitTestWidget(Layers[I].Widget.Get(), ScreenPosition, Path)) break;
  }
  return Path;
}

UWidget* FSlateApplication::HitTest(const FVector2D& ScreenPosition) {
  LayoutIfNeeded();
  const std::vector<UWidget*> Path = HitTestPath(ScreenPosition);
  return Path.empty() ? nullptr : Path.front();
}

// Turns raw pointers into entries that are resolved again at each use, because a handler may
// remove widgets while the path is still being walked.
FSlateApplication::FWidgetPath FSlateApplication::MakePath(const std::vector<UWidget*>& Widgets) const {
  FWidgetPath Path;
  Path.reserve(Widgets.size());
  for (UWidget* W : Widgets) Path.emplace_back(W);
  return Path;
}

// Runs from the focused widget up to its root. Without focus the path is empty, and routing along
// it yields Unhandled.
FSlateApplication::FWidgetPath FSlateApplication::MakeFocusPath() const {
  FWidgetPath Path;
  for (UWidget* W = GetKeyboardFocusedWidget(); W; W = W->GetLayoutParent()) Path.emplace_back(W);
  return Path;
}

bool FSlateApplication::IsPathEntryUsable(UWidget* Widget) const { return Widget && Widget->IsLive(); }

// Bubbles an event from the deepest widget outwards until one handles it. That reply is applied
// here, before it is returned, so callers use the result only to decide what follows and must not
// apply it again.
template <class Fn>
FReply FSlateApplication::RouteAlongPath(const FWidgetPath& Path, Fn&& Handler) {
  for (const auto& Weak : Path) {
    UWidget* W = Weak.Get();
    if (!IsPathEntryUsable(W)) continue;  // removed meanwhile: dropped
    FReply Reply = Handler(W);
    if (Reply.IsEventHandled()) {
      ApplyReply(Reply, W);
      return Reply;
    }
  }
  return FReply::Unhandled();
}

// The order matters: a reply that both captures and releases ends with no capture, and focus
// changes come last. A request to set focus without a recipient clears the focus.
void FSlateApplication::ApplyReply(const FReply& Reply, UWidget*) {
  if (UWidget* Captor = Reply.GetMouseCaptor(); Captor && IsValid(Captor) && Captor->IsLive()) CaptureMouse(Captor);
  if (Reply.ShouldReleaseMouse()) ReleaseMouseCapture();
  if (Reply.ShouldSetFocus()) {
    if (UWidget* Recipient = Reply.GetFocusRecipient()) SetKeyboardFocus(Recipient, Reply.GetFocusCause());
    else ClearKeyboardFocus(Reply.GetFocusCause());
  }
}

// Takes a snapshot of the shared state, so callers update PressedButtons and the cursor positions
// first. A press event therefore lists its own button as pressed, and a release event no longer
// does.
FPointerEvent FSlateApplication::MakePointerEvent(const FVector2D& ScreenPosition, const FKey& Button) const {
  FPointerEvent E;
  E.ScreenSpacePosition = ScreenPosition;
  E.LastScreenSpacePosition = LastCursorPosition;
  E.EffectingButton = Button;
  E.PressedButtons = PressedButtons;
  E.Modifiers = Modifiers;
  return E;
}

// Compares the old and new hit paths and notifies only the difference. Going from [Label, Button,
// Root] to [Image, Button, Root], Label gets a leave and Image an enter, while Button and Root
// hear nothing.
void FSlateApplication::UpdateHover(const FVector2D& ScreenPosition, const FPointerEvent& Event) {
  const std::vector<UWidget*> NewPath = HitTestPath(ScreenPosition);
  auto Contains = [](const auto& Path, const UWidget* W) {
    for (const auto& E : Path) {
      if (static_cast<const UWidget*>(&*E) == W) return true;
    }
    return false;
  };
  std::vector<UWidget*> OldLive;
  for (const auto& Weak : HoverPath) {
    if (UWidget* W = Weak.Get(); IsPathEntryUsable(W)) OldLive.push_back(W);
  }
  // Stored before any callback runs, so hover work triggered from inside a handler compares
  // against the new path. The old widgets were resolved above because this overwrites them.
  HoverPath = MakePath(NewPath);
  for (UWidget* W : OldLive) {
    // IsLive() is asked again since an earlier leave handler may have removed this widget.
    if (!Contains(NewPath, W) && W->IsLive()) {
      W->SetHoveredFlag(false);
      W->NativeOnMouseLeave(Event);
    }
  }
  // Enters run from the root inwards, the reverse of the leaves, so a parent is already hovered
  // when its child is told.
  for (size_t I = NewPath.size(); I-- > 0;) {
    UWidget* W = NewPath[I];
    if (!Contains(OldLive, W) && W->IsLive()) {
      W->SetHoveredFlag(true);
      W->NativeOnMouseEnter(W->GetCachedGeometry(), Event);
    }
  }
}

// A focus request in the reply has been applied by then and wins. Otherwise focus goes to the
// nearest enabled, focusable widget on the path, and a press on UI without one clears it.
void FSlateApplication::FocusAfterPress(const FWidgetPath& Path, const FReply& Reply) {
  if (Reply.ShouldSetFocus()) return;
  for (const auto& Weak : Path) {
    UWidget* W = Weak.Get();
    if (IsPathEntryUsable(W) && W->SupportsKeyboardFocus() && W->IsEnabledInHierarchy()) {
      SetKeyboardFocus(W, EFocusCause::Mouse);
      return;
    }
  }
  ClearKeyboardFocus(EFocusCause::Mouse);
}

// Offers a press to the open combo list, then to the mouse captor, then to the hit path; the first
// that exists takes it. False comes back only when none of them is there, which leaves the press
// to the world.
bool FSlateApplication::RoutePointerDown(const FPointerEvent& Event, bool bTouch) {
  LayoutIfNeeded();
  const FVector2D& P = Event.GetScreenSpacePosition();
  // An open list takes presses at any position, inside or outside its rectangle, so no widget
  // beneath reacts to them.
  if (UComboBoxString* Combo = GetOpenComboList()) {
    Combo->HandleListPress(P);
    return true;
  }
  if (UWidget* Captor = GetMouseCaptor()) {
    // A touch is first offered as a touch and falls back to the mouse handler when unhandled, so
    // widgets that implement only mouse handlers work with fingers too.
    FReply Reply = bTouch ? Captor->NativeOnTouchStarted(Captor->GetCachedGeometry(), Event) : FReply::Unhandled();
    if (!Reply.IsEventHandled()) Reply = Captor->NativeOnMouseButtonDown(Captor->GetCachedGeometry(), Event);
    ApplyReply(Reply, Captor);
    return true;
  }
  if (!bTouch) UpdateHover(P, Event);
  // Built after the hover update, whose handlers may change the tree, and then shared by the touch
  // pass, the mouse pass and the focus step.
  const FWidgetPath Path = MakePath(HitTestPath(P));
  if (Path.empty()) {
    ClearKeyboardFocus(EFocusCause::Mouse);
    return false;
  }
  FReply Reply = FReply::Unhandled();
  if (bTouch) Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnTouchStarted(W->GetCachedGeometry(), Event); });
  if (!Reply.IsEventHandled()) {
    Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnMouseButtonDown(W->GetCachedGeometry(), Event); });
  }
  // Touch events carry the left button as well, so a tap moves focus like a left click; other
  // buttons leave it alone.
  if (Event.GetEffectingButton() == EKeys::LeftMouseButton) FocusAfterPress(Path, Reply);
  return true;  // over the UI: never the world's
}

// Unlike a press, a release over UI counts as handled only if a captor exists or a widget handles
// it. The callers add the case where the matching press was consumed.
bool FSlateApplication::RoutePointerUp(const FPointerEvent& Event, bool bTouch) {
  LayoutIfNeeded();
  if (UWidget* Captor = GetMouseCaptor()) {
    FReply Reply = bTouch ? Captor->NativeOnTouchEnded(Captor->GetCachedGeometry(), Event) : FReply::Unhandled();
    if (!Reply.IsEventHandled()) Reply = Captor->NativeOnMouseButtonUp(Captor->GetCachedGeometry(), Event);
    ApplyReply(Reply, Captor);
    return true;
  }
  const FWidgetPath Path = MakePath(HitTestPath(Event.GetScreenSpacePosition()));
  FReply Reply = FReply::Unhandled();
  if (bTouch) Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnTouchEnded(W->GetCachedGeometry(), Event); });
  if (!Reply.IsEventHandled()) {
    Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnMouseButtonUp(W->GetCachedGeometry(), Event); });
  }
  return Reply.IsEventHandled();
}

// A captor receives moves wherever the pointer is, which keeps a drag going outside the widget's
// bounds. Hover is left to ProcessMouseMove.
bool FSlateApplication::RoutePointerMove(const FPointerEvent& Event, bool bTouch) {
  LayoutIfNeeded();
  if (UWidget* Captor = GetMouseCaptor()) {
    FReply Reply = bTouch ? Captor->NativeOnTouchMoved(Captor->GetCachedGeometry(), Event) : FReply::Unhandled();
    if (!Reply.IsEventHandled()) Reply = Captor->NativeOnMouseMove(Captor->GetCachedGeometry(), Event);
    ApplyReply(Reply, Captor);
    return true;
  }
  const FWidgetPath Path = MakePath(HitTestPath(Event.GetScreenSpacePosition()));
  FReply Reply = FReply::Unhandled();
  if (bTouch) Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnTouchMoved(W->GetCachedGeometry(), Event); });
  if (!Reply.IsEventHandled()) {
    Reply = RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnMouseMove(W->GetCachedGeometry(), Event); });
  }
  return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonDown(const FKey& Button, const FVector2D& ScreenPosition) {
  LastCursorPosition = CursorPosition;
  CursorPosition = ScreenPosition;
  if (std::find(PressedButtons.begin(), PressedButtons.end(), Button) == PressedButtons.end()) PressedButtons.push_back(Button);
  const bool bConsumed = RoutePointerDown(MakePointerEvent(ScreenPosition, Button), false);
  // Remembered so that the matching release is consumed too, wherever it happens.
  if (bConsumed) ConsumedPresses.push_back(Button);
  return bConsumed;
}

bool FSlateApplication::ProcessMouseButtonDoubleClick(const FKey& Button, const FVector2D& ScreenPosition) {
  LayoutIfNeeded();
  const FPointerEvent Event = MakePointerEvent(ScreenPosition, Button);
  const FWidgetPath Path = MakePath(HitTestPath(ScreenPosition));
  const FReply Reply = RouteAlongPath(
      Path, [&](UWidget* W) { return W->NativeOnMouseButtonDoubleClick(W->GetCachedGeometry(), Event); });
  // An unhandled double click becomes an ordinary press, which does its own bookkeeping. A handled
  // one replaces the press, so the button is recorded below for the release to find.
  if (!Reply.IsEventHandled()) return ProcessMouseButtonDown(Button, ScreenPosition);
  PressedButtons.push_back(Button);
  ConsumedPresses.push_back(Button);
  return true;
}

// Both records are cleared before routing. If a press began on a button and the release lands over
// the world, no widget handles it, yet bPressConsumed still returns true and the player's input
// sees no release without a press.
bool FSlateApplication::ProcessMouseButtonUp(const FKey& Button, const FVector2D& ScreenPosition) {
  LastCursorPosition = CursorPosition;
  CursorPosition = ScreenPosition;
  bool bWasPressed = false;
  RemoveOne(PressedButtons, Button, bWasPressed);
  bool bPressConsumed = false;
  RemoveOne(ConsumedPresses, Button, bPressConsumed);
  const bool bHandled = RoutePointerUp(MakePointerEvent(ScreenPosition, Button), false);
  return bHandled || bPressConsumed;
}

bool FSlateApplication::ProcessMouseMove(const FVector2D& ScreenPosition) {
  LastCursorPosition = CursorPosition;
  CursorPosition = ScreenPosition;
  LayoutIfNeeded();
  const FPointerEvent Event = MakePointerEvent(ScreenPosition, FKey());
  // Hover follows the pointer even while a widget holds the capture; only the move event itself
  // goes to the captor.
  UpdateHover(ScreenPosition, Event);
  if (UComboBoxString* Combo = GetOpenComboList()) Combo->HandleListMove(ScreenPosition);
  return RoutePointerMove(Event, false);
}

bool FSlateApplication::ProcessMouseWheel(float WheelDelta, const FVector2D& ScreenPosition) {
  LayoutIfNeeded();
  if (UComboBoxString* Combo = GetOpenComboList()) {
    const FDrawRect R = Combo->GetListRect();
    // The right and bottom edges are excluded: a list at X 50 with width 100 takes 50 up to, but
    // not including, 150. Outside the list the wheel goes to the widgets as usual.
    if (ScreenPosition.X >= R.X && ScreenPosition.X < R.X + R.W && ScreenPosition.Y >= R.Y && ScreenPosition.Y < R.Y + R.H) {
      Combo->HandleListWheel(WheelDelta);
      return true;
    }
  }
  FPointerEvent Event = MakePointerEvent(ScreenPosition, FKey());
  Event.WheelDelta = WheelDelta;
  const FWidgetPath Path = MakePath(HitTestPath(ScreenPosition));
  if (Path.empty()) return false;
  // The reply does not affect the result: a wheel turn over any hit widget is consumed, even when
  // no handler wants it.
  RouteAlongPath(Path, [&](UWidget* W) { return W->NativeOnMouseWheel(W->GetCachedGeometry(), Event); });
  return true;
}

bool FSlateApplication::ProcessKeyDown(const FKey& Key, bool bIsRepeat, uint32 CharacterCode) {
  // Updated before the event is built, so pressing Shift itself already reports bShift.
  UpdateModifier(Modifiers, Key, true);
  LayoutIfNeeded();
  FKeyEvent Event;
  Event.Key = Key;
  Event.CharacterCode = CharacterCode;
  Event.bIsRepeat = bIsRepeat;
  Event.Modifiers = Modifiers;
  // Escape closes an open list before the focused widget can see it. Recording the key makes its
  // release count as consumed as well.
  if (UComboBoxString* Combo = GetOpenComboList(); Combo && Key == EKeys::Escape) {
    Combo->SetIsOpen(false);
    ConsumedKeys.push_back(Key);
    return true;
  }
  const FReply Reply = RouteAlongPath(MakeFocusPath(), [&](UWidget* W) { return W->NativeOnKeyDown(W->GetCachedGeometry(), Event); });
  if (Reply.IsEventHandled()) ConsumedKeys.push_back(Key);
  return Reply.IsEventHandled();
}

// The release still goes to the focused widgets when the press was consumed. Focus may have moved
// in between, so they need not be the ones that saw the press.
bool FSlateApplication::ProcessKeyUp(const FKey& Key) {
  UpdateModifier(Modifiers, Key, false);
  FKeyEvent Event;
  Event.Key = Key;
  Event.Modifiers = Modifiers;
  bool bDownConsumed = false;
  RemoveOne(ConsumedKeys, Key, bDownConsumed);
  const FReply Reply = RouteAlongPath(MakeFocusPath(), [&](UWidget* W) { return W->NativeOnKeyUp(W->GetCachedGeometry(), Event); });
  return Reply.IsEventHandled() || bDownConsumed;
}

bool FSlateApplication::ProcessKeyChar(const FString& Utf8Text) {
  FCharacterEvent Event;
  Event.Character = Utf8Text;
  Event.Modifiers = Modifiers;
  const FReply Reply = RouteAlongPath(MakeFocusPath(), [&](UWidget* W) { return W->NativeOnKeyChar(W->GetCachedGeometry(), Event); });
  return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessTextComposition(const FString& Utf8Text, int32 CursorInCharacters) {
  FTextCompositionEvent Event;
  Event.Text = Utf8Text;
  Event.CursorInCharacters = CursorInCharacters;
  Event.Modifiers = Modifiers;
  const FReply Reply =
      RouteAlongPath(MakeFocusPath(), [&](UWidget* W) { return W->NativeOnTextComposition(W->GetCachedGeometry(), Event); });
  return Reply.IsEventHandled();
}

bool FSlateApplication::GetTextInputCaret(FDrawRect& OutCaretPixels) const {
  const UWidget* Focused = GetKeyboardFocusedWidget();
  return Focused && Focused->GetTextInputCaret(OutCaretPixels);
}

namespace {
FPointerEvent MakeTouchEvent(int32 PointerIndex, const FVector2D& P, const FVector2D& Last, const FModifierKeysState& M) {
  FPointerEvent E;
  E.ScreenSpacePosition = P;
  E.LastScreenSpacePosition = Last;
  E.EffectingButton = EKeys::LeftMouseButton;  // touch acts as the left button for widgets that only know the mouse
  E.PressedButtons = {EKeys::LeftMouseButton};
  E.PointerIndex = PointerIndex;
  E.bIsTouchEvent = true;
  E.Modifiers = M;
  return E;
}
}  // namespace

// Both positions are set to the touch point, so a new touch starts with no movement instead of a
// jump from the last cursor position.
bool FSlateApplication::ProcessTouchStarted(int32 PointerIndex, const FVector2D& ScreenPosition) {
  LastCursorPosition = ScreenPosition;
  CursorPosition = ScreenPosition;
  const bool bConsumed = RoutePointerDown(MakeTouchEvent(PointerIndex, ScreenPosition, ScreenPosition, Modifiers), true);
  if (bConsumed) ConsumedTouches.push_back(PointerIndex);
  return bConsumed;
}

bool FSlateApplication::ProcessTouchMoved(int32 PointerIndex, const FVector2D& ScreenPosition) {
  LastCursorPosition = CursorPosition;
  CursorPosition = ScreenPosition;
  const bool bHandled = RoutePointerMove(MakeTouchEvent(PointerIndex, ScreenPosition, LastCursorPosition, Modifiers), true);
  // A finger that went down on the UI stays consumed for the whole gesture, even after sliding off
  // every widget.
  return bHandled || std::find(ConsumedTouches.begin(), ConsumedTouches.end(), PointerIndex) != ConsumedTouches.end();
}

bool FSlateApplication::ProcessTouchEnded(int32 PointerIndex, const FVector2D& ScreenPosition) {
  LastCursorPosition = CursorPosition;
  CursorPosition = ScreenPosition;
  auto It = std::find(ConsumedTouches.begin(), ConsumedTouches.end(), PointerIndex);
  // Saved before the erase, which invalidates the iterator. Removing the index lets a later touch
  // with the same number start fresh.
  const bool bStartConsumed = It != ConsumedTouches.end();
  if (bStartConsumed) ConsumedTouches.erase(It);
  const bool bHandled = RoutePointerUp(MakeTouchEvent(PointerIndex, ScreenPosition, LastCursorPosition, Modifiers), true);
  return bHandled || bStartConsumed;
}
