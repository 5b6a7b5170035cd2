#pragma once
// Keys by name (EKeys::W, EKeys::LeftMouseButton, EKeys::MouseWheelAxis, ...),
// key chords and input event kinds. Key names compare ignoring case.
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/StringUtil.h"

using FName = std::string;

struct FKey {
  FKey() = default;
  FKey(const char* InName) : KeyName(InName ? InName : "") {}
  FKey(FName InName) : KeyName(std::move(InName)) {}

  bool IsValid() const { return !KeyName.empty(); }
  const FName& GetFName() const { return KeyName; }
  FString ToString() const { return KeyName; }
  bool IsMouseButton() const;
  bool IsModifierKey() const;
  // Mouse axes and the wheel axis: they carry a value, never a pressed state.
  bool IsAxis1D() const;
  bool IsTouch() const;

  friend bool operator==(const FKey& A, const FKey& B) { return Str::EqualsIgnoreCase(A.KeyName, B.KeyName); }
  friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
  friend bool operator<(const FKey& A, const FKey& B) { return Str::CompareIgnoreCase(A.KeyName, B.KeyName) < 0; }

 private:
  FName KeyName;
};

template <>
struct std::hash<FKey> {
  size_t operator()(const FKey& K) const { return FCaseInsensitiveHash{}(K.GetFName()); }
};

namespace EKeys {
extern const FKey Invalid;
extern const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
extern const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
extern const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
extern const FKey LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;
extern const FKey SpaceBar, Enter, Escape, Tab, BackSpace, Delete, Insert, Home, End, PageUp, PageDown;
extern const FKey Up, Down, Left, Right;
extern const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton, ThumbMouseButton, ThumbMouseButton2;
extern const FKey MouseX, MouseY, MouseWheelAxis, MouseScrollUp, MouseScrollDown;
extern const FKey Touch1, Touch2;
}  // namespace EKeys

// The key an SDL key name stands for ("Left Shift", "A", "Space", "Up", "F5", ...);
// Invalid when there is none.
FKey KeyFromSdlKeyName(const FString& SdlName);
// Mouse buttons as SDL numbers them: 1 left, 2 middle, 3 right, 4 and 5 thumb buttons.
FKey KeyFromMouseButton(int32 Button);

struct FModifierKeysState {
  bool bShift = false;
  bool bCtrl = false;
  bool bAlt = false;
  bool bCmd = false;
  friend bool operator==(const FModifierKeysState&, const FModifierKeysState&) = default;
};

// A key with the modifiers that must be held with it, no more and no fewer.
struct FInputChord {
  FKey Key;
  bool bShift = false;
  bool bCtrl = false;
  bool bAlt = false;
  bool bCmd = false;

  FInputChord() = default;
  FInputChord(const FKey& InKey) : Key(InKey) {}
  FInputChord(const FKey& InKey, bool bInShift, bool bInCtrl, bool bInAlt, bool bInCmd)
      : Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd) {}

  bool Matches(const FKey& Pressed, const FModifierKeysState& Mods) const {
    return Key == Pressed && bShift == Mods.bShift && bCtrl == Mods.bCtrl && bAlt == Mods.bAlt && bCmd == Mods.bCmd;
  }
};

enum EInputEvent : uint8 { IE_Pressed = 0, IE_Released = 1, IE_Repeat = 2, IE_DoubleClick = 3, IE_Axis = 4 };

enum class ETouchIndex : uint8 { Touch1 = 0, Touch2 = 1, MaxTouches = 2 };
