// Undo and redo, from the keyboard chords.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

namespace {
// Null when the controller has no game instance, so both callers test the result before using it.
UDunivo2UndoSubsystem* FindUndo(const ADunivo2PlayerController& Controller) {
  UGameInstance* GameInstance = Controller.GetGameInstance();
  return GameInstance ? GameInstance->GetSubsystem<UDunivo2UndoSubsystem>() : nullptr;
}
}  // namespace

// The widget is refreshed only when Undo reports success. Undo first commits a change still
// waiting, so the chord takes back the newest edit even within its quiet time.
void ADunivo2PlayerController::UndoLastAction() {
  UDunivo2UndoSubsystem* Undo = FindUndo(*this);
  if (Undo && Undo->Undo(this)) RefreshHistoryWidget();
}

void ADunivo2PlayerController::RedoLastAction() {
  UDunivo2UndoSubsystem* Undo = FindUndo(*this);
  if (Undo && Undo->Redo(this)) RefreshHistoryWidget();
}
