#pragma once
// The undo history of the design: snapshots with labels, survives level travel.
#include <vector>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

class ADunivo2PlayerController;

class UDunivo2UndoSubsystem : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2UndoSubsystem, UGameInstanceSubsystem)
 public:
  // The history becomes one entry holding the current design.
  void ResetHistory(ADunivo2PlayerController* Controller, const FString& Label);
  // Each returns true when the world changed or already matched.
  bool Undo(ADunivo2PlayerController* Controller);
  bool Redo(ADunivo2PlayerController* Controller);

  const std::vector<FDunivo2UndoEntry>& GetEntries() const { return Entries; }
  int32 GetCurrentIndex() const { return CurrentIndex; }

 private:
  std::vector<FDunivo2UndoEntry> Entries;
  int32 CurrentIndex = -1;
  int32 SavedIndex = -1;
};
