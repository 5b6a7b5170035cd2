// Undo, redo and the history panel, from the keyboard chords and the toolbar.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

namespace {
UDunivo2UndoSubsystem* FindUndo(const ADunivo2PlayerController& Controller) {
  UGameInstance* GameInstance = Controller.GetGameInstance();
  return GameInstance ? GameInstance->GetSubsystem<UDunivo2UndoSubsystem>() : nullptr;
}
}  // namespace

void ADunivo2PlayerController::UndoLastAction() {
  if (UDunivo2UndoSubsystem* Undo = FindUndo(*this)) Undo->Undo(this);
}

void ADunivo2PlayerController::RedoLastAction() {
  if (UDunivo2UndoSubsystem* Undo = FindUndo(*this)) Undo->Redo(this);
}

void ADunivo2PlayerController::ToggleHistoryWidget() {
  if (UDunivo2HistoryWidget* History = HistoryWidget.Get(); History && History->IsInViewport()) {
    History->RemoveFromParent();
    return;
  }
  if (!HistoryWidget) HistoryWidget = CreateWidget<UDunivo2HistoryWidget>(this);
  if (HistoryWidget) HistoryWidget->AddToViewport(1000);
}
