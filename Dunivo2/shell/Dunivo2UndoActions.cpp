// Undo and redo, from the keyboard chords.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/world/World.h"

void ADunivo2PlayerController::UndoLastAction() {
  UDunivo2UndoSubsystem* Undo = FindUndoService(this);
  if (Undo && Undo->Undo(this)) RefreshHistoryWidget();
}

void ADunivo2PlayerController::RedoLastAction() {
  UDunivo2UndoSubsystem* Undo = FindUndoService(this);
  if (Undo && Undo->Redo(this)) RefreshHistoryWidget();
}
