/*
 * Hands a project that waited for its level to the apply code once a controller asks for it.
 */
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"

D2_AUTO_REGISTER_CLASS(UDunivo2ProjectSaveSubsystem);

bool UDunivo2ProjectSaveSubsystem::ApplyPendingProject(ADunivo2PlayerController* Controller) {
  if (!bHasPendingProject || !Controller) return false;
  // Flag and data are taken before the apply, so a repeated call returns false.
  bHasPendingProject = false;
  const FDunivo2ProjectSaveData Data = std::exchange(PendingData, FDunivo2ProjectSaveData());
  const FDunivo2AssetMap Assets = std::exchange(PendingAssets, FDunivo2AssetMap());
  ApplyProjectState(Controller, Data, Assets, nullptr);
  LastStatus = "Da khoi phuc thiet ke sau khi mo level.";
  return true;
}
