// Window events to the input layer (keys, mouse, wheel, touch: polled input and
// widget routing) and to the widgets directly (text input); close quits.
#include <unordered_map>

#include "engine/app/EngineLoop.h"
#include "engine/app/Viewport.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/SlateApplication.h"

namespace {
// SDL_GetKeyName spellings that differ from the engine's key names.
const std::unordered_map<FString, FString, FCaseInsensitiveHash, FCaseInsensitiveEqual>& SdlKeyNames() {
  static const std::unordered_map<FString, FString, FCaseInsensitiveHash, FCaseInsensitiveEqual> Names = {
      {"Left Shift", "LeftShift"},  {"Right Shift", "RightShift"}, {"Left Ctrl", "LeftControl"},
      {"Right Ctrl", "RightControl"}, {"Left Alt", "LeftAlt"},     {"Right Alt", "RightAlt"},
      {"Left GUI", "LeftCommand"},  {"Right GUI", "RightCommand"}, {"Space", "SpaceBar"},
      {"Return", "Enter"},          {"Keypad Enter", "Enter"},     {"Backspace", "BackSpace"},
      {"0", "Zero"},                {"1", "One"},                  {"2", "Two"},
      {"3", "Three"},               {"4", "Four"},                 {"5", "Five"},
      {"6", "Six"},                 {"7", "Seven"},                {"8", "Eight"},
      {"9", "Nine"},
  };
  return Names;
}

FKey MouseButtonKey(int32 Button) {
  switch (Button) {
    case 1: return EKeys::LeftMouseButton;
    case 2: return EKeys::MiddleMouseButton;
    case 3: return EKeys::RightMouseButton;
    case 4: return EKeys::ThumbMouseButton;
    case 5: return EKeys::ThumbMouseButton2;
    default: return EKeys::Invalid;
  }
}
}  // namespace

FKey FAppViewport::KeyForPlatformName(const FString& SdlKeyName) {
  if (SdlKeyName.empty()) return EKeys::Invalid;
  const auto It = SdlKeyNames().find(SdlKeyName);
  if (It != SdlKeyNames().end()) return FKey(It->second);
  // Letters, F-keys, arrows, Escape, Tab, Delete, Home, End, PageUp, ... share their names.
  FString Name;
  for (char C : SdlKeyName) {
    if (C != ' ') Name += C;
  }
  return FKey(Name);
}

void FAppViewport::PumpEvents() {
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
      if (!Event.Text.empty()) FSlateApplication::Get().ProcessKeyChar(Event.Text);
      break;
    case EPlatformEventType::MouseMove:
      Input.MoveMouse(Position);
      break;
    case EPlatformEventType::MouseButtonDown:
    case EPlatformEventType::MouseButtonUp: {
      const FKey Button = MouseButtonKey(Event.Button);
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
