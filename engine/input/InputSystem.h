#pragma once
// The polled input of the local player, fed by plain events.
//
// Events (from the SDL window or a test's injection) are queued and applied at
// the start of the next frame (BeginFrame): first the per-frame state is reset
// (just pressed/released, mouse delta, wheel), then each event goes to the UI
// hook; an event the hook reports as handled does not reach the polled state,
// except that a release of a key, button or finger that the polled state holds
// down always applies (so nothing stays stuck down behind a widget). Typed text
// and input-method compositions go through the same queue, so the widgets get
// them in order with the keys and clicks around them.
// Just pressed and just released hold for the frame whose events did it, so a
// press and release inside one frame shows as both while the key is up again;
// fingers 0 and 1 count as the keys Touch1 and Touch2 there.
#include <array>
#include <deque>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/input/InputCoreTypes.h"

enum class EInputEventKind : uint8 {
  KeyDown, KeyUp, MouseMove, MouseButtonDown, MouseButtonUp, MouseWheel, TouchDown, TouchMove, TouchUp,
  MouseLeave, FocusLost,
  TextInput,        // committed text (typed or from an input method), UTF-8
  TextComposition,  // what an input method is composing; empty when it ends
};

struct FInputEvent {
  EInputEventKind Kind = EInputEventKind::KeyDown;
  FKey Key;                // keys and mouse buttons
  FVector2D Position;      // viewport pixels (mouse and touch)
  FVector2D Delta;         // mouse move: pixels moved
  float WheelDelta = 0.f;  // notches, positive away from the user
  int32 FingerIndex = 0;   // touch: 0 or 1 are tracked
  bool bRepeat = false;    // key auto-repeat
  FString Text;            // text input and composition
  int32 CompositionCursor = 0;  // composition: caret, in characters from its start
  FModifierKeysState Modifiers;  // filled from the held keys when the event is applied
};

struct FTouchState {
  bool bPressed = false;
  FVector2D Position;
};

class FInputState {
 public:
  bool IsKeyDown(const FKey& Key) const {
    if (Key.IsTouch()) return Touches[Key == EKeys::Touch1 ? 0 : 1].bPressed;
    return Down.count(Key) != 0;
  }
  bool WasJustPressed(const FKey& Key) const { return JustPressed.count(Key) != 0; }
  bool WasJustReleased(const FKey& Key) const { return JustReleased.count(Key) != 0; }
  FModifierKeysState GetModifiers() const;

  // False while the mouse position is unknown (never seen, or left the viewport).
  bool GetMousePosition(FVector2D& Out) const {
    Out = MousePosition;
    return bHasMousePosition;
  }
  FVector2D GetMouseDelta() const { return MouseDelta; }
  float GetWheelDelta() const { return WheelDelta; }
  const FTouchState& GetTouch(int32 Index) const { return Touches[Index < 0 || Index > 1 ? 0 : Index]; }
  // Value of an axis key this frame: the wheel, or the mouse delta (Y up positive, as the engine reports it).
  float GetAxisValue(const FKey& Key) const;

  // Key presses of this frame in order, with the modifiers held at the press.
  struct FPress {
    FKey Key;
    FModifierKeysState Modifiers;
    EInputEvent Event = IE_Pressed;
  };
  const std::vector<FPress>& GetFrameKeyEvents() const { return FrameKeyEvents; }

 private:
  friend class FInputSystem;
  void BeginFrame();
  void Apply(const FInputEvent& Event);
  void ReleaseAll();

  std::unordered_set<FKey> Down, JustPressed, JustReleased;
  std::vector<FPress> FrameKeyEvents;
  FVector2D MousePosition;
  FVector2D MouseDelta;
  bool bHasMousePosition = false;
  float WheelDelta = 0.f;
  std::array<FTouchState, 2> Touches;
};

class FInputSystem {
 public:
  // Returns true when a widget handled the event.
  using FPreprocessor = std::function<bool(const FInputEvent& Event)>;

  static FInputSystem& Get();

  // The UI's hook (one); returns the previous one.
  FPreprocessor SetPreprocessor(FPreprocessor Hook);

  // Queues an event for the next frame.
  void QueueEvent(FInputEvent Event);
  // Applies the queued events (see the file comment). Called once at the start of a frame.
  void BeginFrame();
  // Drops all held keys, buttons and fingers (window lost focus, level change in tests).
  void Reset();

  const FInputState& GetState() const { return State; }
  // The modifiers held right now, including queued events not yet applied.
  FModifierKeysState GetModifiers() const { return State.GetModifiers(); }

  // Plain event feed (SDL window) and injection for tests; all go through the queue.
  void PressKey(const FKey& Key, bool bRepeat = false);
  void ReleaseKey(const FKey& Key);
  void MoveMouse(const FVector2D& Position);
  void MouseLeave();
  void PressMouseButton(const FKey& Button);
  void ReleaseMouseButton(const FKey& Button);
  void Wheel(float Delta);
  void TouchDown(int32 Finger, const FVector2D& Position);
  void TouchMove(int32 Finger, const FVector2D& Position);
  void TouchUp(int32 Finger, const FVector2D& Position);
  void FocusLost();
  // Text for the focused text box, in order with the key events around it.
  void TypeText(const FString& Utf8);
  void ComposeText(const FString& Utf8, int32 CursorInCharacters);

 private:
  FInputSystem() = default;
  FInputState State;
  std::deque<FInputEvent> Queue;
  FPreprocessor Preprocessor;
  FVector2D LastQueuedMouse;
  bool bHasLastQueuedMouse = false;
};
