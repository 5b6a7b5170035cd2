#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"

D2_AUTO_REGISTER_CLASS(UDunivo2UndoSubsystem);

void UDunivo2UndoSubsystem::ResetHistory(ADunivo2PlayerController* Controller, const FString& Label) {
  Entries.clear();
  CurrentIndex = SavedIndex = -1;
  if (!Controller) return;
  FDunivo2UndoEntry Entry;
  Entry.Label = Label;
  Entry.Time = FDateTime::Now();
  Entries.push_back(std::move(Entry));
  CurrentIndex = SavedIndex = 0;
}

bool UDunivo2UndoSubsystem::Undo(ADunivo2PlayerController* Controller) {
  if (!Controller || CurrentIndex <= 0) return false;
  --CurrentIndex;
  return true;
}

bool UDunivo2UndoSubsystem::Redo(ADunivo2PlayerController* Controller) {
  if (!Controller || CurrentIndex < 0 || CurrentIndex + 1 >= static_cast<int32>(Entries.size())) return false;
  ++CurrentIndex;
  return true;
}
