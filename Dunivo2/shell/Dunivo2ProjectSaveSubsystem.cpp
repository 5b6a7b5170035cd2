#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"

D2_AUTO_REGISTER_CLASS(UDunivo2ProjectSaveSubsystem);

bool UDunivo2ProjectSaveSubsystem::ApplyPendingProject(ADunivo2PlayerController* Controller) {
  if (!bHasPendingProject || !Controller) return false;
  bHasPendingProject = false;
  PendingData = FDunivo2ProjectSaveData();  // the record goes to the level through the snapshot apply
  LastStatus = "Da khoi phuc thiet ke sau khi mo level.";
  return true;
}
