#pragma once
// Input bindings of a player controller (or pawn): axis keys, action mappings and key chords.
// Bindings run while the controller processes the frame's input (before its PlayerTick work).
#include <functional>
#include <vector>

#include "engine/input/InputCoreTypes.h"
#include "engine/world/ActorComponent.h"

class FInputState;

class UInputComponent : public UActorComponent {
  D2_CLASS(UInputComponent, UActorComponent)
 public:
  using FActionHandler = std::function<void()>;
  using FAxisHandler = std::function<void(float)>;

  // Every frame with the key's value (the wheel: notches this frame; 0 when none).
  template <class T>
  void BindAxisKey(const FKey& Key, T* Object, void (T::*Method)(float)) {
    AddAxisKey(Key, Object, [W = TWeakObjectPtr<T>(Object), Method](float V) { if (T* O = W.Get()) (O->*Method)(V); });
  }
  // Every frame with the sum of the named axis mapping's keys times their scales.
  template <class T>
  void BindAxis(const FName& AxisName, T* Object, void (T::*Method)(float)) {
    AddAxis(AxisName, Object, [W = TWeakObjectPtr<T>(Object), Method](float V) { if (T* O = W.Get()) (O->*Method)(V); });
  }
  // An action mapping's key pressed (or released) with exactly its modifiers.
  template <class T>
  void BindAction(const FName& ActionName, EInputEvent Event, T* Object, void (T::*Method)()) {
    AddAction(ActionName, Event, Object, [W = TWeakObjectPtr<T>(Object), Method]() { if (T* O = W.Get()) (O->*Method)(); });
  }
  // A key pressed (or released) with exactly the chord's modifiers.
  template <class T>
  void BindKey(const FInputChord& Chord, EInputEvent Event, T* Object, void (T::*Method)()) {
    AddKey(Chord, Event, Object, [W = TWeakObjectPtr<T>(Object), Method]() { if (T* O = W.Get()) (O->*Method)(); });
  }
  template <class T>
  void BindKey(const FKey& Key, EInputEvent Event, T* Object, void (T::*Method)()) {
    BindKey(FInputChord(Key), Event, Object, Method);
  }

  void AddAxisKey(const FKey& Key, const UObject* Owner, FAxisHandler Handler);
  void AddAxis(const FName& AxisName, const UObject* Owner, FAxisHandler Handler);
  void AddAction(const FName& ActionName, EInputEvent Event, const UObject* Owner, FActionHandler Handler);
  void AddKey(const FInputChord& Chord, EInputEvent Event, const UObject* Owner, FActionHandler Handler);
  void ClearBindingsForObject(const UObject* Owner);
  void ClearActionBindings() { Actions.clear(); }
  int32 GetNumActionBindings() const { return int32(Actions.size()); }
  int32 GetNumKeyBindings() const { return int32(Keys.size()); }
  int32 GetNumAxisBindings() const { return int32(AxisKeys.size() + Axes.size()); }

  // Runs the bindings against a frame of input.
  void ProcessInput(const FInputState& State);

 private:
  struct FAxisKeyBinding { FKey Key; TWeakObjectPtr<UObject> Owner; FAxisHandler Handler; };
  struct FAxisBinding { FName Name; TWeakObjectPtr<UObject> Owner; FAxisHandler Handler; };
  struct FActionBinding { FName Name; EInputEvent Event; TWeakObjectPtr<UObject> Owner; FActionHandler Handler; };
  struct FKeyBinding { FInputChord Chord; EInputEvent Event; TWeakObjectPtr<UObject> Owner; FActionHandler Handler; };
  std::vector<FAxisKeyBinding> AxisKeys;
  std::vector<FAxisBinding> Axes;
  std::vector<FActionBinding> Actions;
  std::vector<FKeyBinding> Keys;
};
