#pragma once
// Arranged geometry, input events and replies.
//
// Coordinates: absolute (screen) positions are viewport pixels; local sizes are
// slate units; Scale is the DPI scale that turns one into the other.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/SlateKeys.h"
#include "engine/ui/SlateTypes.h"

class UWidget;

// Scale then translation, local units to absolute pixels.
struct FSlateLayoutTransform {
  float Scale = 1.f;
  FVector2D Translation;
  // With scale 2 and translation (100, 50), local (10, 5) becomes (120, 60); InverseTransformPoint
  // undoes this and needs a scale other than zero.
  FVector2D TransformPoint(const FVector2D& Local) const { return Local * double(Scale) + Translation; }
  FVector2D InverseTransformPoint(const FVector2D& Absolute) const { return (Absolute - Translation) / double(Scale); }
  float GetScale() const { return Scale; }
  const FVector2D& GetTranslation() const { return Translation; }
};

// Mixes two units on purpose: the position is in pixels and the size in slate units. Multiply the
// size by Scale, as GetAbsoluteSize does, before combining it with the position.
struct FGeometry {
  FVector2D AbsolutePosition;  // top-left, pixels
  FVector2D LocalSize;         // slate units
  float Scale = 1.f;

  FGeometry() = default;
  FGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InScale)
      : AbsolutePosition(InAbsolutePosition), LocalSize(InLocalSize), Scale(InScale) {}

  const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
  const FVector2D& GetLocalSize() const { return LocalSize; }
  FVector2D GetAbsoluteSize() const { return LocalSize * double(Scale); }
  FSlateLayoutTransform GetAccumulatedLayoutTransform() const { return {Scale, AbsolutePosition}; }
  FVector2D AbsoluteToLocal(const FVector2D& Absolute) const { return (Absolute - AbsolutePosition) / double(Scale); }
  FVector2D LocalToAbsolute(const FVector2D& Local) const { return AbsolutePosition + Local * double(Scale); }
  bool IsUnderLocation(const FVector2D& Absolute) const {
    const FVector2D Size = GetAbsoluteSize();
    // The left and top edges are inside, the right and bottom edges outside. Two widgets that meet
    // at x = 200 therefore never both contain that point, and a widget of zero size contains none.
    return Absolute.X >= AbsolutePosition.X && Absolute.Y >= AbsolutePosition.Y &&
           Absolute.X < AbsolutePosition.X + Size.X && Absolute.Y < AbsolutePosition.Y + Size.Y;
  }
  // A child placed at Offset (local units) with Size (local units).
  FGeometry MakeChild(const FVector2D& Offset, const FVector2D& Size) const {
    // Only the offset is scaled here. In a parent at (100, 50) with scale 2, offset (10, 5) puts
    // the child at (120, 60); its size stays in local units and the scale is passed on.
    return FGeometry(LocalToAbsolute(Offset), Size, Scale);
  }
  FDrawRect ToPixelRect() const {
    const FVector2D Size = GetAbsoluteSize();
    return {float(AbsolutePosition.X), float(AbsolutePosition.Y), float(Size.X), float(Size.Y)};
  }
  // Exact comparison of every member, with no tolerance: a tiny rounding difference makes two
  // geometries unequal.
  bool operator==(const FGeometry&) const = default;
};

// The part common to pointer, key and character events. Modifiers are a copy held in the event, so
// they stay as they were set even if the keys change while it is being handled.
struct FSlateInputEvent {
  FModifierKeysState Modifiers;
  int32 UserIndex = 0;
  bool bIsRepeat = false;
  bool IsShiftDown() const { return Modifiers.bShift; }
  bool IsControlDown() const { return Modifiers.bCtrl; }
  bool IsAltDown() const { return Modifiers.bAlt; }
  bool IsCommandDown() const { return Modifiers.bCmd; }
  bool IsRepeat() const { return bIsRepeat; }
  const FModifierKeysState& GetModifierKeys() const { return Modifiers; }
  int32 GetUserIndex() const { return UserIndex; }
};

// Mouse and touch. Screen positions are viewport pixels.
struct FPointerEvent : FSlateInputEvent {
  FVector2D ScreenSpacePosition;
  // Must be filled in along with the current position, since GetCursorDelta is the difference of
  // the two, in pixels and not in slate units.
  FVector2D LastScreenSpacePosition;
  FKey EffectingButton;                // the button pressed or released (none for moves)
  std::vector<FKey> PressedButtons;    // buttons held during the event
  float WheelDelta = 0.f;              // notches, positive away from the user
  int32 PointerIndex = 0;              // touch finger index
  bool bIsTouchEvent = false;

  const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
  const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
  FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
  const FKey& GetEffectingButton() const { return EffectingButton; }
  bool IsMouseButtonDown(const FKey& Button) const;
  float GetWheelDelta() const { return WheelDelta; }
  int32 GetPointerIndex() const { return PointerIndex; }
  bool IsTouchEvent() const { return bIsTouchEvent; }
};

struct FKeyEvent : FSlateInputEvent {
  FKey Key;
  // Stays 0 when no character was supplied with the key.
  uint32 CharacterCode = 0;
  const FKey& GetKey() const { return Key; }
  uint32 GetCharacter() const { return CharacterCode; }
};

// Typed text: one code point as UTF-8.
struct FCharacterEvent : FSlateInputEvent {
  FString Character;
  const FString& GetCharacter() const { return Character; }
};

// What an input method is composing, shown at the caret until it commits text
// (a character event) or ends with an empty composition.
struct FTextCompositionEvent : FSlateInputEvent {
  FString Text;              // UTF-8; empty: no composition any more
  int32 CursorInCharacters = 0;  // caret inside the composition
};

// Tells focus handlers why the focus moved; it travels in FFocusEvent and in a reply's focus
// request.
enum class EFocusCause : uint8 { Mouse, Navigation, SetDirectly, Cleared, OtherWidgetLostFocus, WindowActivate };

struct FFocusEvent {
  EFocusCause Cause = EFocusCause::SetDirectly;
  FFocusEvent() = default;
  explicit FFocusEvent(EFocusCause InCause) : Cause(InCause) {}
  EFocusCause GetCause() const { return Cause; }
};

// A widget's answer to an event, with the requests the application carries out.
class FReply {
 public:
  // Replies start from Handled or Unhandled, as the constructor is private. The request methods
  // return the reply itself, so they can be chained: FReply::Handled().CaptureMouse(Widget).
  static FReply Handled() { return FReply(true); }
  static FReply Unhandled() { return FReply(false); }

  bool IsEventHandled() const { return bHandled; }
  FReply& CaptureMouse(UWidget* Widget) {
    MouseCaptor = Widget;
    // Capturing and releasing cancel each other, so a reply carries at most one of them and the
    // last call wins.
    bReleaseCapture = false;
    return *this;
  }
  FReply& ReleaseMouseCapture() {
    bReleaseCapture = true;
    MouseCaptor = nullptr;
    return *this;
  }
  FReply& SetUserFocus(UWidget* Widget, EFocusCause Cause = EFocusCause::SetDirectly) {
    FocusRecipient = Widget;
    FocusCause = Cause;
    // The flag is what marks a request; a recipient alone cannot, because null has a meaning of
    // its own.
    bSetFocus = true;
    return *this;
  }
  FReply& ClearUserFocus() {
    // A null recipient with bSetFocus set asks for the focus to be cleared. Check ShouldSetFocus
    // before reading the recipient, or a reply without any focus request looks the same.
    FocusRecipient = nullptr;
    bSetFocus = true;
    FocusCause = EFocusCause::Cleared;
    return *this;
  }

  UWidget* GetMouseCaptor() const { return MouseCaptor; }
  bool ShouldReleaseMouse() const { return bReleaseCapture; }
  bool ShouldSetFocus() const { return bSetFocus; }
  UWidget* GetFocusRecipient() const { return FocusRecipient; }
  EFocusCause GetFocusCause() const { return FocusCause; }

 private:
  explicit FReply(bool bInHandled) : bHandled(bInHandled) {}
  bool bHandled = false;
  bool bReleaseCapture = false;
  bool bSetFocus = false;
  EFocusCause FocusCause = EFocusCause::SetDirectly;
  // Plain pointers that keep nothing alive: a reply is meant to be acted on at once, not stored.
  UWidget* MouseCaptor = nullptr;
  UWidget* FocusRecipient = nullptr;
};
