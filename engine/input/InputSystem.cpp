#include "engine/input/InputSystem.h"

FModifierKeysState FInputState::GetModifiers() const {
  FModifierKeysState M;
  M.bShift = IsKeyDown(EKeys::LeftShift) || IsKeyDown(EKeys::RightShift);
  M.bCtrl = IsKeyDown(EKeys::LeftControl) || IsKeyDown(EKeys::RightControl);
  M.bAlt = IsKeyDown(EKeys::LeftAlt) || IsKeyDown(EKeys::RightAlt);
  M.bCmd = IsKeyDown(EKeys::LeftCommand) || IsKeyDown(EKeys::RightCommand);
  return M;
}

float FInputState::GetAxisValue(const FKey& Key) const {
  if (Key == EKeys::MouseWheelAxis) return WheelDelta;
  if (Key == EKeys::MouseX) return float(MouseDelta.X);
  // Negated because viewport Y grows downwards: moving from Y 100 to Y 90 gives a delta of -10 and
  // an axis value of 10.
  if (Key == EKeys::MouseY) return float(-MouseDelta.Y);
  return IsKeyDown(Key) ? 1.f : 0.f;
}

void FInputState::BeginFrame() {
  JustPressed.clear();
  JustReleased.clear();
  FrameKeyEvents.clear();
  MouseDelta = FVector2D::ZeroVector;
  WheelDelta = 0.f;
}

void FInputState::ReleaseAll() {
  for (const FKey& Key : Down) {
    JustReleased.insert(Key);
    FrameKeyEvents.push_back({Key, GetModifiers(), IE_Released});
  }
  Down.clear();
  for (int32 I = 0; I < 2; ++I) {
    if (Touches[I].bPressed) JustReleased.insert(I == 0 ? EKeys::Touch1 : EKeys::Touch2);
    Touches[I].bPressed = false;
  }
}

void FInputState::Apply(const FInputEvent& Event) {
  switch (Event.Kind) {
    case EInputEventKind::KeyDown:
    case EInputEventKind::MouseButtonDown:
      if (!Event.Key.IsValid()) return;
      if (Event.bRepeat && Down.count(Event.Key)) {
        FrameKeyEvents.push_back({Event.Key, GetModifiers(), IE_Repeat});
        return;
      }
      if (!Down.insert(Event.Key).second) return;
      JustPressed.insert(Event.Key);
      FrameKeyEvents.push_back({Event.Key, GetModifiers(), IE_Pressed});
      return;
    case EInputEventKind::KeyUp:
    case EInputEventKind::MouseButtonUp:
      if (Down.erase(Event.Key) == 0) return;
      JustReleased.insert(Event.Key);
      FrameKeyEvents.push_back({Event.Key, GetModifiers(), IE_Released});
      return;
    case EInputEventKind::MouseMove:
      if (bHasMousePosition) MouseDelta += Event.Position - MousePosition;
      MousePosition = Event.Position;
      bHasMousePosition = true;
      return;
    case EInputEventKind::MouseLeave:
      bHasMousePosition = false;
      return;
    case EInputEventKind::MouseWheel:
      WheelDelta += Event.WheelDelta;
      return;
    case EInputEventKind::TouchDown:
    case EInputEventKind::TouchMove:
    case EInputEventKind::TouchUp: {
      if (Event.FingerIndex < 0 || Event.FingerIndex > 1) return;
      FTouchState& Touch = Touches[Event.FingerIndex];
      const FKey& TouchKey = Event.FingerIndex == 0 ? EKeys::Touch1 : EKeys::Touch2;
      Touch.Position = Event.Position;
      // Finger keys keep a touch and lift inside one frame, as the buttons do.
      if (Event.Kind == EInputEventKind::TouchDown && !Touch.bPressed) {
        Touch.bPressed = true;
        JustPressed.insert(TouchKey);
      }
      if (Event.Kind == EInputEventKind::TouchUp && Touch.bPressed) {
        Touch.bPressed = false;
        JustReleased.insert(TouchKey);
      }
      return;
    }
    case EInputEventKind::FocusLost:
      ReleaseAll();
      return;
    case EInputEventKind::TextInput:
    case EInputEventKind::TextComposition:
      return;  // for the widgets only
  }
}

FInputSystem& FInputSystem::Get() {
  static FInputSystem Instance;
  return Instance;
}

// The previous hook is handed back so that a caller can chain to it or restore it later.
FInputSystem::FPreprocessor FInputSystem::SetPreprocessor(FPreprocessor Hook) {
  FPreprocessor Previous = std::move(Preprocessor);
  Preprocessor = std::move(Hook);
  return Previous;
}

void FInputSystem::QueueEvent(FInputEvent Event) { Queue.push_back(std::move(Event)); }

void FInputSystem::BeginFrame() {
  State.BeginFrame();
  // Events queued by handlers run in the next frame.
  std::deque<FInputEvent> Pending;
  // Taking the whole queue first also keeps this loop's iterators valid when a handler queues more
  // events.
  Pending.swap(Queue);
  for (FInputEvent& Event : Pending) {
    // Reflects the events applied so far, not this one: the hook sees a LeftShift press without
    // bShift, and a C press after it with bShift.
    Event.Modifiers = State.GetModifiers();
    const bool bHandled = Preprocessor && Preprocessor(Event);
    if (!bHandled) {
      State.Apply(Event);
      continue;
    }
    // A handled release still lets go of what the polled state holds down.
    const bool bRelease = Event.Kind == EInputEventKind::KeyUp || Event.Kind == EInputEventKind::MouseButtonUp;
    if (bRelease && State.IsKeyDown(Event.Key)) State.Apply(Event);
    // The index range is tested before Touches is read, since the feed methods accept any finger
    // number.
    if (Event.Kind == EInputEventKind::TouchUp && Event.FingerIndex >= 0 && Event.FingerIndex < 2 &&
        State.Touches[Event.FingerIndex].bPressed) {
      State.Apply(Event);
    }
    // Losing focus releases everything even when the hook reports the event as handled.
    if (Event.Kind == EInputEventKind::FocusLost) State.Apply(Event);
  }
}

// Unlike FocusLost, this takes effect at once and records no release events. The hook stays
// installed.
void FInputSystem::Reset() {
  Queue.clear();
  State = FInputState();
  bHasLastQueuedMouse = false;
}

void FInputSystem::PressKey(const FKey& Key, bool bRepeat) {
  FInputEvent E;
  E.Kind = Key.IsMouseButton() ? EInputEventKind::MouseButtonDown : EInputEventKind::KeyDown;
  E.Key = Key;
  E.bRepeat = bRepeat;
  // The last queued position may be ahead of the polled one; it is where the mouse will be when
  // this event's turn comes.
  E.Position = LastQueuedMouse;
  QueueEvent(E);
}

void FInputSystem::ReleaseKey(const FKey& Key) {
  FInputEvent E;
  E.Kind = Key.IsMouseButton() ? EInputEventKind::MouseButtonUp : EInputEventKind::KeyUp;
  E.Key = Key;
  E.Position = LastQueuedMouse;
  QueueEvent(E);
}

void FInputSystem::MoveMouse(const FVector2D& Position) {
  FInputEvent E;
  E.Kind = EInputEventKind::MouseMove;
  E.Position = Position;
  // Measured between queued positions and meant for the event's receiver; Apply works out its own
  // delta from Position.
  E.Delta = bHasLastQueuedMouse ? Position - LastQueuedMouse : FVector2D::ZeroVector;
  LastQueuedMouse = Position;
  bHasLastQueuedMouse = true;
  QueueEvent(E);
}

void FInputSystem::MouseLeave() {
  FInputEvent E;
  E.Kind = EInputEventKind::MouseLeave;
  // Makes the next MoveMouse report a zero Delta instead of the distance from where the mouse
  // left.
  bHasLastQueuedMouse = false;
  QueueEvent(E);
}

void FInputSystem::PressMouseButton(const FKey& Button) { PressKey(Button); }
void FInputSystem::ReleaseMouseButton(const FKey& Button) { ReleaseKey(Button); }

void FInputSystem::Wheel(float Delta) {
  FInputEvent E;
  E.Kind = EInputEventKind::MouseWheel;
  E.WheelDelta = Delta;
  E.Position = LastQueuedMouse;
  QueueEvent(E);
}

namespace {
FInputEvent TouchEvent(EInputEventKind Kind, int32 Finger, const FVector2D& Position) {
  FInputEvent E;
  E.Kind = Kind;
  E.FingerIndex = Finger;
  E.Position = Position;
  return E;
}
}  // namespace

void FInputSystem::TouchDown(int32 Finger, const FVector2D& P) { QueueEvent(TouchEvent(EInputEventKind::TouchDown, Finger, P)); }
void FInputSystem::TouchMove(int32 Finger, const FVector2D& P) { QueueEvent(TouchEvent(EInputEventKind::TouchMove, Finger, P)); }
void FInputSystem::TouchUp(int32 Finger, const FVector2D& P) { QueueEvent(TouchEvent(EInputEventKind::TouchUp, Finger, P)); }

// Held keys stay down until the next BeginFrame reaches this event.
void FInputSystem::FocusLost() {
  FInputEvent E;
  E.Kind = EInputEventKind::FocusLost;
  QueueEvent(E);
}

void FInputSystem::TypeText(const FString& Utf8) {
  FInputEvent E;
  E.Kind = EInputEventKind::TextInput;
  E.Text = Utf8;
  QueueEvent(std::move(E));
}

void FInputSystem::ComposeText(const FString& Utf8, int32 CursorInCharacters) {
  FInputEvent E;
  E.Kind = EInputEventKind::TextComposition;
  E.Text = Utf8;
  E.CompositionCursor = CursorInCharacters;
  QueueEvent(std::move(E));
}
