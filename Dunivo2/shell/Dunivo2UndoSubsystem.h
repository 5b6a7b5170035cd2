#pragma once
// The undo history of the design: full snapshots with labels, surviving level
// travel. A change only names itself (RecordChange); the snapshot is captured
// once 0.5 s have passed without a further change, or at once when a change of
// another label arrives. Batches group every change between Begin and End.
#include <vector>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/core/object/Delegates.h"
#include "engine/core/object/ObjectPtr.h"
#include "engine/core/time/Ticker.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

class ADunivo2PlayerController;

class UDunivo2UndoSubsystem : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2UndoSubsystem, UGameInstanceSubsystem)
 public:
  static constexpr int32 MaxEntries = 50;
  static constexpr double QuietSeconds = 0.5;
  static constexpr float TickerSeconds = 0.1f;

  void Initialize(FSubsystemCollectionBase& Collection) override;
  void Deinitialize() override;

  // A design change happened.
  void RecordChange(ADunivo2PlayerController* Controller, const FString& Label);
  void BeginBatch(ADunivo2PlayerController* Controller, const FString& Label);
  void EndBatch(ADunivo2PlayerController* Controller);
  // Commits what is waiting now.
  void FlushPendingChange();
  // Appends an entry when the design differs from the current entry.
  void CommitSnapshot(ADunivo2PlayerController* Controller, const FString& Label);

  // Each returns true when the world changed or already matched.
  bool Undo(ADunivo2PlayerController* Controller);
  bool Redo(ADunivo2PlayerController* Controller);
  bool JumpTo(ADunivo2PlayerController* Controller, int32 Index);

  // The history becomes one entry holding the current design, marked as saved.
  void ResetHistory(ADunivo2PlayerController* Controller, const FString& Label);
  // The current entry matches the file just saved.
  void MarkCurrentSaved() { SavedIndex = CurrentIndex; }

  const std::vector<FDunivo2UndoEntry>& GetEntries() const { return Entries; }
  int32 GetCurrentIndex() const { return CurrentIndex; }
  int32 GetSavedIndex() const { return SavedIndex; }
  bool HasPendingChange() const { return bPendingChange; }
  bool IsBatchOpen() const { return bBatchOpen; }

 private:
  bool TickDebounce();
  // Closes the open batch without recording it, and forgets a waiting change.
  void DiscardOpenChanges();
  // One entry holding the current design; open batches and waiting changes are left alone.
  void StartHistory(ADunivo2PlayerController* Controller, const FString& Label);
  bool ApplyHistoryIndex(ADunivo2PlayerController* Controller, int32 Target);
  bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < static_cast<int32>(Entries.size()); }

  std::vector<FDunivo2UndoEntry> Entries;
  int32 CurrentIndex = -1;
  int32 SavedIndex = -1;
  uint32 HistoryGeneration = 0;  // counts resets
  FTSTicker::FDelegateHandle TickerHandle;
  ::FDelegateHandle TearDownHandle;

  TWeakObjectPtr<ADunivo2PlayerController> PendingController;
  FString PendingLabel;
  bool bPendingChange = false;
  double LastChangeTime = 0.0;

  bool bBatchOpen = false;
  bool bBatchDirty = false;
  FString BatchLabel;
};

// The undo service of the controller's game instance, or null.
UDunivo2UndoSubsystem* FindUndoService(const ADunivo2PlayerController* Controller);
