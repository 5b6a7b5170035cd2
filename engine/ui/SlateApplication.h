#pragma once
// The widget application: the game viewport's layers, layout, painting and
// input routing. Game thread only.
//
// Input: the frame loop (or the input layer's hook) hands every window event
// to a Process* call; the answer is true when the UI consumed it, and then the
// event must not reach the player's polled input. A press over a widget that
// is drawn and hit-testable is consumed even when no widget handled it (the
// widget covers the world there); its release is consumed with it. Events go
// to the mouse captor first, then to the topmost hit widget of the topmost
// layer, bubbling up to its ancestors until one handles it. Keys go to the
// focused widget and bubble the same way.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/SlateEvents.h"

class UWidget;
class UUserWidget;
class UComboBoxString;

class FSlateApplication {
 public:
  static FSlateApplication& Get();
  static bool IsInitialized() { return true; }

  // --- viewport -------------------------------------------------------------
  // Size in pixels and the DPI scale (1 headless; the window's content scale).
  void SetViewportSize(const FIntPoint& SizeInPixels);
  FIntPoint GetViewportSize() const { return ViewportSize; }
  void SetDPIScale(float InScale);
  float GetDPIScale() const { return DPIScale; }
  // Viewport size / DPI scale.
  FVector2D GetViewportSizeInSlateUnits() const;

  void AddToViewport(UUserWidget* Widget, int32 ZOrder);
  void RemoveFromViewport(UUserWidget* Widget);
  bool IsInViewport(const UUserWidget* Widget) const;
  int32 GetViewportZOrder(const UUserWidget* Widget) const;  // INDEX_NONE when not shown
  // Back to front (ascending z-order; equal z-orders in the order added).
  std::vector<UUserWidget*> GetViewportWidgets() const;
  // Removes every viewport widget (a level change).
  void RemoveAllViewportWidgets();

  // --- frame ----------------------------------------------------------------
  // Ticks the shown user widgets, drops those whose owner has gone, and lays out.
  void Tick(float DeltaSeconds);
  // Lays out whatever was invalidated (nothing when nothing changed).
  void LayoutIfNeeded();
  // The viewport's draw list, layers in z-order, open drop-downs on top;
  // reused as is while nothing changed.
  const FDrawList& Paint();

  // --- input: true when the UI consumed the event --------------------------
  bool ProcessMouseButtonDown(const FKey& Button, const FVector2D& ScreenPosition);
  bool ProcessMouseButtonUp(const FKey& Button, const FVector2D& ScreenPosition);
  bool ProcessMouseButtonDoubleClick(const FKey& Button, const FVector2D& ScreenPosition);
  bool ProcessMouseMove(const FVector2D& ScreenPosition);
  bool ProcessMouseWheel(float WheelDelta, const FVector2D& ScreenPosition);
  bool ProcessKeyDown(const FKey& Key, bool bIsRepeat = false, uint32 CharacterCode = 0);
  bool ProcessKeyUp(const FKey& Key);
  // One typed character (UTF-8 of one or more code points).
  bool ProcessKeyChar(const FString& Utf8Text);
  // An input method's composition for the focused widget (empty: it ended).
  bool ProcessTextComposition(const FString& Utf8Text, int32 CursorInCharacters);
  // Whether the focused widget takes typed text now, and where its caret is (viewport pixels).
  bool GetTextInputCaret(FDrawRect& OutCaretPixels) const;
  bool ProcessTouchStarted(int32 PointerIndex, const FVector2D& ScreenPosition);
  bool ProcessTouchMoved(int32 PointerIndex, const FVector2D& ScreenPosition);
  bool ProcessTouchEnded(int32 PointerIndex, const FVector2D& ScreenPosition);
  // Short names for the frame loop.
  bool ProcessMouseDown(const FKey& Button, const FVector2D& P) { return ProcessMouseButtonDown(Button, P); }
  bool ProcessMouseUp(const FKey& Button, const FVector2D& P) { return ProcessMouseButtonUp(Button, P); }
  // One event of the input layer (its preprocessor hook, installed by this library).
  bool ProcessInputEvent(const struct FInputEvent& Event);
  // Lost window focus: capture and held presses are dropped.
  void ProcessFocusLost();

  const FModifierKeysState& GetModifierKeys() const { return Modifiers; }
  void SetModifierKeys(const FModifierKeysState& InModifiers) { Modifiers = InModifiers; }
  FVector2D GetCursorPos() const { return CursorPosition; }
  const std::vector<FKey>& GetPressedMouseButtons() const { return PressedButtons; }

  // --- focus and capture ----------------------------------------------------
  UWidget* GetKeyboardFocusedWidget() const;
  // False when the widget cannot take keyboard focus (focus unchanged).
  bool SetKeyboardFocus(UWidget* Widget, EFocusCause Cause = EFocusCause::SetDirectly);
  void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::Cleared);
  UWidget* GetMouseCaptor() const;
  void CaptureMouse(UWidget* Widget);
  void ReleaseMouseCapture();
  bool HasFocusedDescendants(const UWidget* Widget) const;

  // --- drop-down lists ------------------------------------------------------
  void OpenComboList(UComboBoxString* Combo);
  void CloseComboList(UComboBoxString* Combo);
  UComboBoxString* GetOpenComboList() const;

  // The topmost hit-testable widget under a point (null: nothing of the UI).
  UWidget* HitTest(const FVector2D& ScreenPosition);
  // Path from the hit widget up to its viewport widget.
  std::vector<UWidget*> HitTestPath(const FVector2D& ScreenPosition);

  // Called when a widget leaves the shown tree: drops focus, capture and hover on it.
  void OnWidgetLeftViewport(UWidget* Widget);
  // Forgets everything (tests).
  void Reset();

 private:
  FSlateApplication() = default;
  struct FLayer {
    TObjectPtr<UUserWidget> Widget;
    int32 ZOrder = 0;
    uint64 Sequence = 0;
  };
  using FWidgetPath = std::vector<TWeakObjectPtr<UWidget>>;

  FWidgetPath MakePath(const std::vector<UWidget*>& Widgets) const;
  bool IsPathEntryUsable(UWidget* Widget) const;
  // Bubbles an event from the leaf up until handled; applies the reply's requests.
  template <class Fn>
  FReply RouteAlongPath(const FWidgetPath& Path, Fn&& Handler);
  FWidgetPath MakeFocusPath() const;
  void ApplyReply(const FReply& Reply, UWidget* Handler);
  void UpdateHover(const FVector2D& ScreenPosition, const FPointerEvent& Event);
  FPointerEvent MakePointerEvent(const FVector2D& ScreenPosition, const FKey& Button) const;
  bool RoutePointerDown(const FPointerEvent& Event, bool bTouch);
  bool RoutePointerUp(const FPointerEvent& Event, bool bTouch);
  bool RoutePointerMove(const FPointerEvent& Event, bool bTouch);
  void FocusAfterPress(const FWidgetPath& Path, const FReply& Reply);
  void SortLayers();
  void PruneLayers();

  std::vector<FLayer> Layers;
  uint64 NextLayerSequence = 1;
  FIntPoint ViewportSize{1920, 1080};
  float DPIScale = 1.f;
  bool bViewportChanged = true;

  TWeakObjectPtr<UWidget> FocusedWidget;
  TWeakObjectPtr<UWidget> MouseCaptor;
  TWeakObjectPtr<UComboBoxString> OpenCombo;
  FWidgetPath HoverPath;
  FModifierKeysState Modifiers;
  FVector2D CursorPosition;
  FVector2D LastCursorPosition;
  std::vector<FKey> PressedButtons;
  std::vector<FKey> ConsumedPresses;  // presses the UI took: their releases are taken too
  std::vector<FKey> ConsumedKeys;
  std::vector<int32> ConsumedTouches;

  FDrawList DrawList;
  uint64 PaintedGeneration = 0;
  bool bHasPainted = false;
};
