// Connects the input layer's event feed to the widgets: what the UI consumes
// never reaches the player's polled input.
#include "engine/input/InputSystem.h"
#include "engine/ui/SlateApplication.h"

bool FSlateApplication::ProcessInputEvent(const FInputEvent& Event) {
  switch (Event.Kind) {
    case EInputEventKind::KeyDown: return ProcessKeyDown(Event.Key, Event.bRepeat);
    case EInputEventKind::KeyUp: return ProcessKeyUp(Event.Key);
    case EInputEventKind::MouseMove: return ProcessMouseMove(Event.Position);
    case EInputEventKind::MouseButtonDown: return ProcessMouseButtonDown(Event.Key, GetCursorPos());
    case EInputEventKind::MouseButtonUp: return ProcessMouseButtonUp(Event.Key, GetCursorPos());
    case EInputEventKind::MouseWheel: return ProcessMouseWheel(Event.WheelDelta, GetCursorPos());
    case EInputEventKind::TouchDown: return ProcessTouchStarted(Event.FingerIndex, Event.Position);
    case EInputEventKind::TouchMove: return ProcessTouchMoved(Event.FingerIndex, Event.Position);
    case EInputEventKind::TouchUp: return ProcessTouchEnded(Event.FingerIndex, Event.Position);
    case EInputEventKind::MouseLeave: ProcessMouseMove({-1e6, -1e6}); return false;
    case EInputEventKind::FocusLost: ProcessFocusLost(); return false;
    case EInputEventKind::TextInput: return ProcessKeyChar(Event.Text);
    case EInputEventKind::TextComposition: return ProcessTextComposition(Event.Text, Event.CompositionCursor);
  }
  return false;
}

// Drops all held state together: an entry left in ConsumedKeys or ConsumedPresses would make a
// later, unrelated release count as consumed.
void FSlateApplication::ProcessFocusLost() {
  ReleaseMouseCapture();
  PressedButtons.clear();
  ConsumedPresses.clear();
  ConsumedKeys.clear();
  ConsumedTouches.clear();
  Modifiers = {};
}

namespace {
// Registration is a side effect of initializing this constant. The application is looked up per
// event, not at registration.
const bool GInputHookInstalled = [] {
  FInputSystem::Get().SetPreprocessor([](const FInputEvent& Event) { return FSlateApplication::Get().ProcessInputEvent(Event); });
  return true;
}();
}  // namespace
