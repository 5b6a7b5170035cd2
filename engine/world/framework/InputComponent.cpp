/*
 * Stores input bindings in four lists and runs them against one frame's state. Key events go
 * first, in order, each tried against key chords and then named actions; axis keys and named axes
 * follow once per frame. Handlers may run arbitrary game code, so the lists are copied before
 * iteration and weak pointers are checked before each call.
 */
#include "engine/world/framework/InputComponent.h"

#include <algorithm>

#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"

void UInputComponent::AddAxisKey(const FKey& Key, const UObject* Owner, FAxisHandler Handler) {
  // Bindings are appended without a duplicate check, so adding the same one twice runs its handler
  // twice.
  AxisKeys.push_back({Key, TWeakObjectPtr<UObject>(Owner), std::move(Handler)});
}

void UInputComponent::AddAxis(const FName& AxisName, const UObject* Owner, FAxisHandler Handler) {
  Axes.push_back({AxisName, TWeakObjectPtr<UObject>(Owner), std::move(Handler)});
}

void UInputComponent::AddAction(const FName& ActionName, EInputEvent Event, const UObject* Owner, FActionHandler Handler) {
  Actions.push_back({ActionName, Event, TWeakObjectPtr<UObject>(Owner), std::move(Handler)});
}

void UInputComponent::AddKey(const FInputChord& Chord, EInputEvent Event, const UObject* Owner, FActionHandler Handler) {
  Keys.push_back({Chord, Event, TWeakObjectPtr<UObject>(Owner), std::move(Handler)});
}

void UInputComponent::ClearBindingsForObject(const UObject* Owner) {
  // Matches on object ids, so the weak pointers need not be resolved.
  const uint64 Id = Owner ? Owner->GetUniqueID() : 0;
  std::erase_if(AxisKeys, [Id](const auto& B) { return B.Owner.GetId() == Id; });
  std::erase_if(Axes, [Id](const auto& B) { return B.Owner.GetId() == Id; });
  std::erase_if(Actions, [Id](const auto& B) { return B.Owner.GetId() == Id; });
  std::erase_if(Keys, [Id](const auto& B) { return B.Owner.GetId() == Id; });
}

void UInputComponent::ProcessInput(const FInputState& State) {
  // Copies: a handler may change the bindings (or end the owner).
  const TWeakObjectPtr<UInputComponent> Self(this);
  // Bindings added by a press handler miss the rest of this frame's key events, and removed ones
  // still run from the copy while their owner lives.
  const auto KeyBindings = Keys;
  const auto ActionBindings = Actions;
  const UInputSettings* Settings = UInputSettings::GetInputSettings();
  std::vector<FInputActionKeyMapping> Mappings;
  for (const FInputState::FPress& Press : State.GetFrameKeyEvents()) {
    for (const auto& B : KeyBindings) {
      // A previous handler may have destroyed this component; the local copies remain usable, but
      // the member lists read further down would not.
      if (!Self.IsValid()) return;
      if (B.Event == Press.Event && B.Owner.IsValid() && B.Chord.Matches(Press.Key, Press.Modifiers)) B.Handler();
    }
    for (const auto& B : ActionBindings) {
      if (!Self.IsValid()) return;
      if (B.Event != Press.Event || !B.Owner.IsValid()) continue;
      // Looked up for every event, so a mapping changed by an earlier handler counts at once.
      Settings->GetActionMappingByName(B.Name, Mappings);
      // Several mappings matching the same press still fire the handler once.
      const bool bMatch = std::any_of(Mappings.begin(), Mappings.end(), [&](const FInputActionKeyMapping& M) {
        return M.GetChord().Matches(Press.Key, Press.Modifiers);
      });
      if (bMatch) B.Handler();
    }
  }
  // Copied only now, so axis bindings changed by the press handlers above take effect in this same
  // frame.
  const auto AxisKeyBindings = AxisKeys;
  for (const auto& B : AxisKeyBindings) {
    if (!Self.IsValid()) return;
    if (B.Owner.IsValid()) B.Handler(State.GetAxisValue(B.Key));
  }
  const auto AxisBindings = Axes;
  std::vector<FInputAxisKeyMapping> AxisMappings;
  for (const auto& B : AxisBindings) {
    if (!Self.IsValid()) return;
    if (!B.Owner.IsValid()) continue;
    Settings->GetAxisMappingByName(B.Name, AxisMappings);
    float Value = 0.f;
    // Opposite keys cancel: two held keys reading 1 with scales 1 and -1 give 0. The sum is not
    // clamped, and the handler is called even when it is 0.
    for (const auto& M : AxisMappings) Value += State.GetAxisValue(M.Key) * M.Scale;
    B.Handler(Value);
  }
}
