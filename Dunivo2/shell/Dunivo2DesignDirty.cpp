// The controller's design-dirty hooks and undo batches: every design change
// calls MarkDesignDirty with its undo label.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/core/Log.h"

void ADunivo2PlayerController::MarkDesignDirty(const FString& UndoLabel) {
  bDesignDirty = true;
  if (bApplyingProjectState) return;
  D2_LOG(LogDunivo2, Verbose, "design changed: %s", UndoLabel.c_str());
  if (UDunivo2UndoSubsystem* Undo = FindUndoService(this)) Undo->RecordChange(this, UndoLabel);
}

// For changes that should count as unsaved without adding an undo step.
void ADunivo2PlayerController::MarkDesignDirtyNoLabel() { bDesignDirty = true; }

void ADunivo2PlayerController::ClearDesignDirty() { bDesignDirty = false; }

void ADunivo2PlayerController::BeginUndoBatch(const FString& Label) {
  if (UDunivo2UndoSubsystem* Undo = FindUndoService(this)) Undo->BeginBatch(this, Label);
}

void ADunivo2PlayerController::EndUndoBatch() {
  if (UDunivo2UndoSubsystem* Undo = FindUndoService(this)) Undo->EndBatch(this);
  RefreshHistoryWidget();
}
