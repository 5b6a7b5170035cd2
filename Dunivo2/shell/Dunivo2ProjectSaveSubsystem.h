#pragma once
// Project files: the project waiting for its level and the last status text.
#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/world/GameInstance.h"
#include "engine/world/World.h"

class ADunivo2PlayerController;

class UDunivo2ProjectSaveSubsystem : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2ProjectSaveSubsystem, UGameInstanceSubsystem)
 public:
  // An opened project whose level is loading, with the images of its file.
  FDunivo2ProjectSaveData PendingData;
  FDunivo2AssetMap PendingAssets;
  bool bHasPendingProject = false;

  FString GetLastStatus() const { return LastStatus; }
  void SetLastStatus(const FString& Status) { LastStatus = Status; }

  // Applies the project that waited for this level (a full apply); true when there was one.
  bool ApplyPendingProject(ADunivo2PlayerController* Controller);

 private:
  FString LastStatus;
};
