// Window events to the input layer (keys, mouse, wheel, touch, text and input-method
// compositions: polled input and widget routing, in the order they came); close quits.
// Text input is on only while a text box has the focus.
#include <cmath>

#include "engine/app/EngineLoop.h"
#include "engine/app/Viewport.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/SlateApplication.h"

FKey FAppViewport::KeyForPlatformName(const FString& SdlKeyName) { return KeyFromSdlKeyName(SdlKeyName); }

void FAppViewport::SyncTextInput() {
  FDrawRect Caret;
  const bool bWanted = FSlateApplication::Get().GetTextInputCaret(Caret);
  if (bWanted != bTextInputActive) {
    bTextInputActive = bWanted;
    if (Window) Window->SetTextInputActive(bWanted);
    if (!bWanted) TextInputCaret = FDrawRect();
  }
  if (!bWanted || (Caret.X == TextInputCaret.X && Caret.Y == TextInputCaret.Y && Caret.W == TextInputCaret.W &&
                   Caret.H == TextInputCaret.H)) {
    return;
  }
  TextInputCaret = Caret;
  if (!Window) return;
  int32 W = 0, H = 0;
  Window->GetSize(W, H);
  const float ToWindow = W > 0 ? float(W) / float(GetWidth()) : 1.0f;  // pixels to window units
  Window->SetTextInputRect(int32(Caret.X * ToWindow), int32(Caret.Y * ToWindow), int32(std::ceil(Caret.W * ToWindow)),
                           int32(std::ceil(Caret.H * ToWindow)));
}

void FAppViewport::PumpEvents() {
  SyncTextInput();  // before SDL reads the keys: they go to the input method only for a text box
  if (Window) {
    for (const FPlatformEvent& Event : Window->PumpEvents()) HandleEvent(Event);
  }
  SyncViewportSize();
}

void FAppViewport::HandleEvent(const FPlatformEvent& Event) {
  FInputSystem& Input = FInputSystem::Get();
  // Events come in window units; the viewport is in drawable pixels.
  float Scale = 1.0f;
  if (Window) {
    int32 W = 0, H = 0;
    Window->GetSize(W, H);
    if (W > 0) Scale = float(GetWidth()) / float(W);
  }
  const FVector2D Position(Event.X * Scale, Event.Y * Scale);
  auto FingerIndex = [this](int64 Id, bool bStart) {
    for (int32 I = 0; I < 2; ++I) {
      if (Fingers[I] == Id) return I;
    }
    if (!bStart) return int32(INDEX_NONE);
    for (int32 I = 0; I < 2; ++I) {
      if (Fingers[I] < 0) return Fingers[I] = Id, I;
    }
    return int32(INDEX_NONE);  // only two fingers are tracked
  };
  switch (Event.Type) {
    case EPlatformEventType::Quit:
      if (FEngineLoop* Loop = FEngineLoop::Get()) Loop->RequestExit(0);
      break;
    case EPlatformEventType::WindowResized:
    case EPlatformEventType::WindowMaximized:
    case EPlatformEventType::WindowRestored:
      SyncViewportSize();
      bPresentAgain = true;
      break;
    case EPlatformEventType::WindowExposed:
      bPresentAgain = true;  // the window shows the last frame again
      break;
    case EPlatformEventType::WindowFocusGained:
      break;
    case EPlatformEventType::WindowFocusLost:
      Input.FocusLost();
      break;
    case EPlatformEventType::KeyDown:
    case EPlatformEventType::KeyUp: {
      const FKey Key = KeyForPlatformName(Event.KeyName);
      if (!Key.IsValid()) break;
      if (Event.Type == EPlatformEventType::KeyDown) {
        Input.PressKey(Key, Event.bRepeat);
      } else {
        Input.ReleaseKey(Key);
      }
      break;
    }
    case EPlatformEventType::TextInput:
      if (!Event.Text.empty()) Input.TypeText(Event.Text);
      break;
    case EPlatformEventType::TextEditing:
      Input.ComposeText(Event.Text, Event.EditCursor);
      break;
    case EPlatformEventType::MouseMove:
      Input.MoveMouse(Position);
      break;
    case EPlatformEventType::MouseButtonDown:
    case EPlatformEventType::MouseButtonUp: {
      const FKey Button = KeyFromMouseButton(Event.Button);
      if (!Button.IsValid()) break;
      Input.MoveMouse(Position);
      if (Event.Type == EPlatformEventType::MouseButtonDown) {
        Input.PressMouseButton(Button);
      } else {
        Input.ReleaseMouseButton(Button);
      }
      break;
    }
    case EPlatformEventType::MouseWheel:
      Input.Wheel(Event.WheelDelta);
      break;
    case EPlatformEventType::FingerDown:
    case EPlatformEventType::FingerMove:
    case EPlatformEventType::FingerUp: {
      const int32 Index = FingerIndex(Event.FingerId, Event.Type == EPlatformEventType::FingerDown);
      if (Index == INDEX_NONE) break;
      if (Event.Type == EPlatformEventType::FingerDown) {
        Input.TouchDown(Index, Position);
      } else if (Event.Type == EPlatformEventType::FingerMove) {
        Input.TouchMove(Index, Position);
      } else {
        Input.TouchUp(Index, Position);
        Fingers[Index] = -1;
      }
      break;
    }
  }
}
