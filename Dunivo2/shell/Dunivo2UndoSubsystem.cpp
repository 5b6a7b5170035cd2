#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/render/Material.h"
#include "engine/world/Engine.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"

#include <set>

D2_AUTO_REGISTER_CLASS(UDunivo2UndoSubsystem);

void UDunivo2UndoSubsystem::Initialize(FSubsystemCollectionBase& Collection) {
  Super::Initialize(Collection);
  TickerHandle = FTSTicker::GetCoreTicker().AddTicker(
      [Weak = TWeakObjectPtr<UDunivo2UndoSubsystem>(this)](float) {
        UDunivo2UndoSubsystem* Self = Weak.Get();
        return Self && Self->TickDebounce();
      },
      TickerSeconds);
  // Travel ends the design of the level that goes: what it changed is committed
  // while its controller still lives, and no batch stays open into the next level.
  TearDownHandle = FWorldDelegates::OnWorldBeginTearDown().AddWeak(this, [this](UWorld*) {
    FlushPendingChange();
    EndBatch(nullptr);
    DiscardOpenChanges();
  });
}

void UDunivo2UndoSubsystem::Deinitialize() {
  FWorldDelegates::OnWorldBeginTearDown().Remove(TearDownHandle);
  FTSTicker::RemoveTicker(TickerHandle);
  TickerHandle.Reset();
  Super::Deinitialize();
}

bool UDunivo2UndoSubsystem::TickDebounce() {
  // True keeps the ticker registered. An open batch is left alone here, since its entry is due at
  // EndBatch.
  if (bBatchOpen || !bPendingChange) return true;
  if (FPlatformTime::Seconds() - LastChangeTime >= QuietSeconds) FlushPendingChange();
  return true;
}

void UDunivo2UndoSubsystem::RecordChange(ADunivo2PlayerController* Controller, const FString& Label) {
  if (!Controller) return;
  // Inside a batch the label is ignored, because the entry takes the batch's own label.
  if (bBatchOpen) {
    bBatchDirty = true;
    PendingController = Controller;
    return;
  }
  // The same label, ignoring case, only restarts the quiet time, so a run of like changes ends up
  // in one entry.
  if (bPendingChange && !Str::EqualsIgnoreCase(PendingLabel, Label)) FlushPendingChange();
  PendingController = Controller;
  PendingLabel = Label;
  bPendingChange = true;
  LastChangeTime = FPlatformTime::Seconds();
}

void UDunivo2UndoSubsystem::FlushPendingChange() {
  // A flush during a batch commits the work so far and leaves the batch open; later changes set
  // the flag again and give a further entry with the same label.
  if (bBatchOpen && bBatchDirty) {
    bBatchDirty = false;
    CommitSnapshot(PendingController.Get(), BatchLabel);
  }
  if (bPendingChange) {
    // The waiting state is emptied before the commit, so a call back into this method during the
    // capture finds nothing to commit twice.
    bPendingChange = false;
    const FString Label = std::move(PendingLabel);
    ADunivo2PlayerController* Controller = PendingController.Get();
    PendingLabel.clear();
    PendingController.Reset();
    if (Controller) CommitSnapshot(Controller, Label);
  }
}

void UDunivo2UndoSubsystem::BeginBatch(ADunivo2PlayerController* Controller, const FString& Label) {
  // Changes from before the batch get their own entry. Batches do not nest: starting one while
  // another is open commits the first one's changes and replaces it.
  FlushPendingChange();
  bBatchOpen = true;
  bBatchDirty = false;
  BatchLabel = Label;
  PendingController = Controller;
}

void UDunivo2UndoSubsystem::EndBatch(ADunivo2PlayerController* Controller) {
  if (!bBatchOpen) return;
  bBatchOpen = false;
  const FString Label = std::move(BatchLabel);
  BatchLabel.clear();
  // A batch without a recorded change leaves no entry.
  if (bBatchDirty) {
    bBatchDirty = false;
    CommitSnapshot(Controller ? Controller : PendingController.Get(), Label);
  }
}

namespace {
// Every texture bound on a dynamic material instance of the world, and the tile images the
// controller records per surface.
std::vector<TObjectPtr<UTexture>> TexturesInUse(const ADunivo2PlayerController& Controller) {
  std::set<UTexture*> Found;
  if (const UWorld* World = Controller.GetWorld()) {
    for (TActorIterator<AActor> It(World); It; ++It) {
      std::vector<UPrimitiveComponent*> Components;
      It->GetComponents(Components);
      for (const UPrimitiveComponent* Component : Components) {
        for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot) {
          const auto* Instance = Cast<UMaterialInstanceDynamic>(Component->GetMaterial(Slot));
          if (!Instance) continue;
          for (const FTextureParameterValue& Value : Instance->TextureParameterValues) {
            if (UTexture* Texture = Value.ParameterValue.Get()) Found.insert(Texture);
          }
        }
      }
    }
  }
  for (const auto& [Name, Applied] : Controller.AppliedGachChieuTexByActor) {
    for (const FDunivo2TileTextureSetEntry& Entry : Applied.Entries) {
      for (UTexture* Texture : {static_cast<UTexture*>(Entry.Texture.Get()), static_cast<UTexture*>(Entry.RoughnessTexture.Get()),
                                static_cast<UTexture*>(Entry.NormalTexture.Get())}) {
        if (Texture) Found.insert(Texture);
      }
    }
  }
  return {Found.begin(), Found.end()};
}

// The textures of the design now, with what going back to State will need made ahead
// (derived maps and atlases that the tile-image operations did not make), so that
// undo and redo only look them up.
std::vector<TObjectPtr<UTexture>> KeepForHistory(ADunivo2PlayerController& Controller,
                                                  const FDunivo2ProjectSaveData& State) {
  std::vector<TObjectPtr<UTexture>> Kept = TexturesInUse(Controller);
  const FDunivo2AssetMap& Images = Controller.TextureCaches.ImageBytesByKey;
  for (const FDunivo2SaveGachChieuSurface& Surface : State.GachChieuSurfaces) {
    for (UTexture* Texture : PrepareGachChieuSurfaceImages(&Controller, Surface, Images)) Kept.emplace_back(Texture);
  }
  return Kept;
}
}  // namespace

void UDunivo2UndoSubsystem::CommitSnapshot(ADunivo2PlayerController* Controller, const FString& Label) {
  if (!Controller) return;
  if (!IsValidIndex(CurrentIndex)) {
    StartHistory(Controller, Label);
    return;
  }
  FDunivo2ProjectSaveData State;
  FDunivo2AssetMap NoBytes;
  CaptureProjectState(Controller, State, NoBytes, false);
  if (Str::EqualsIgnoreCase(Dunivo2CondensedJson(State), Dunivo2CondensedJson(Entries[CurrentIndex].State))) return;

  Entries.resize(CurrentIndex + 1);  // the redo entries go
  if (SavedIndex > CurrentIndex) SavedIndex = -1;
  FDunivo2UndoEntry Entry;
  Entry.State = std::move(State);
  Entry.Label = Label;
  Entry.Time = FDateTime::Now();
  Entry.KeptTextures = KeepForHistory(*Controller, Entry.State);
  Entries.push_back(std::move(Entry));

  if (const int32 Excess = static_cast<int32>(Entries.size()) - MaxEntries; Excess > 0) {
    Entries.erase(Entries.begin(), Entries.begin() + Excess);
    SavedIndex = SavedIndex - Excess < 0 ? -1 : SavedIndex - Excess;
  }
  CurrentIndex = static_cast<int32>(Entries.size()) - 1;
}

bool UDunivo2UndoSubsystem::Undo(ADunivo2PlayerController* Controller) {
  FlushPendingChange();
  // Index 0 is the base entry, with nothing before it.
  return CurrentIndex > 0 && ApplyHistoryIndex(Controller, CurrentIndex - 1);
}

bool UDunivo2UndoSubsystem::Redo(ADunivo2PlayerController* Controller) {
  FlushPendingChange();
  // If the flush commits a new entry, it has cut off the redo entries, so there is nothing left to
  // redo.
  return IsValidIndex(CurrentIndex + 1) && ApplyHistoryIndex(Controller, CurrentIndex + 1);
}

bool UDunivo2UndoSubsystem::JumpTo(ADunivo2PlayerController* Controller, int32 Index) {
  FlushPendingChange();
  return ApplyHistoryIndex(Controller, Index);
}

bool UDunivo2UndoSubsystem::ApplyHistoryIndex(ADunivo2PlayerController* Controller, int32 Target) {
  if (!Controller || !IsValidIndex(Target) || !IsValidIndex(CurrentIndex)) return false;
  if (Target == CurrentIndex) return true;
  // Surfaces still waiting from an open are laid first; when that restarts the
  // history under the project's name, the entry asked for is gone.
  const uint32 Generation = HistoryGeneration;
  FlushPendingGachChieuSurfaces(Controller);
  if (Generation != HistoryGeneration || !IsValidIndex(Target) || !IsValidIndex(CurrentIndex)) return false;
  const FDunivo2ProjectSaveData Previous = Entries[CurrentIndex].State;
  const FDunivo2ProjectSaveData Next = Entries[Target].State;
  const FDunivo2AssetMap Images = Controller->TextureCaches.ImageBytesByKey;
  if (!ApplyProjectState(Controller, Next, Images, &Previous)) return false;
  CurrentIndex = Target;
  // The entry keeps what it shows now too, each texture once however often it is visited.
  std::vector<TObjectPtr<UTexture>>& Kept = Entries[Target].KeptTextures;
  const std::set<UTexture*> Already(Kept.begin(), Kept.end());
  for (TObjectPtr<UTexture>& Texture : TexturesInUse(*Controller)) {
    if (!Already.contains(Texture.Get())) Kept.push_back(std::move(Texture));
  }
  if (Target != SavedIndex) Controller->MarkDesignDirtyNoLabel();
  return true;
}

void UDunivo2UndoSubsystem::DiscardOpenChanges() {
  bBatchOpen = bBatchDirty = false;
  BatchLabel.clear();
  bPendingChange = false;
  PendingLabel.clear();
  PendingController.Reset();
}

void UDunivo2UndoSubsystem::ResetHistory(ADunivo2PlayerController* Controller, const FString& Label) {
  DiscardOpenChanges();  // the new first entry holds them
  StartHistory(Controller, Label);
}

void UDunivo2UndoSubsystem::StartHistory(ADunivo2PlayerController* Controller, const FString& Label) {
  ++HistoryGeneration;
  Entries.clear();
  CurrentIndex = SavedIndex = -1;
  if (!Controller) return;
  FDunivo2UndoEntry Entry;
  FDunivo2AssetMap NoBytes;
  CaptureProjectState(Controller, Entry.State, NoBytes, false);
  Entry.Label = Label;
  Entry.Time = FDateTime::Now();
  Entry.KeptTextures = KeepForHistory(*Controller, Entry.State);
  Entries.push_back(std::move(Entry));
  CurrentIndex = SavedIndex = 0;
}

UDunivo2UndoSubsystem* FindUndoService(const ADunivo2PlayerController* Controller) {
  return Controller ? UGameInstance::GetSubsystem<UDunivo2UndoSubsystem>(Controller->GetGameInstance()) : nullptr;
}
