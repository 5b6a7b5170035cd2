#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "engine/core/StringUtil.h"

D2_AUTO_REGISTER_CLASS(UDunivo2ProjectSaveSubsystem);

namespace {
const char* const MsgLevelNotOpened = "Khong mo duoc level cua du an: %s";
}  // namespace

bool UDunivo2ProjectSaveSubsystem::ApplyPendingProject(ADunivo2PlayerController* Controller) {
  if (!bHasPendingProject || !Controller) return false;
  const UWorld* World = Controller->GetWorld();
  if (!World || !Str::EqualsIgnoreCase(World->GetPackageName(), PendingLevelPackage)) {
    const FString Level = PendingLevelPackage;
    DropPendingProject();
    LastStatus = Printf(MsgLevelNotOpened, Level.c_str());
    return false;
  }
  bHasPendingProject = false;
  PendingLevelPackage.clear();
  const FDunivo2ProjectSaveData Data = std::exchange(PendingData, FDunivo2ProjectSaveData());
  const FDunivo2AssetMap Assets = std::exchange(PendingAssets, FDunivo2AssetMap());
  ApplyProjectState(Controller, Data, Assets, nullptr);
  LastStatus = "Da khoi phuc thiet ke sau khi mo level.";
  return true;
}

bool UDunivo2ProjectSaveSubsystem::DropPendingProject() {
  const bool bHad = bHasPendingProject;
  bHasPendingProject = false;
  PendingLevelPackage.clear();
  PendingData = FDunivo2ProjectSaveData();
  PendingAssets.Empty();
  return bHad;
}

bool UDunivo2ProjectSaveSubsystem::OnMenuLevelStarted() {
  ActiveFilePath.clear();
  if (!bHasPendingProject) return false;
  const FString Level = PendingLevelPackage;
  DropPendingProject();
  LastStatus = Printf(MsgLevelNotOpened, Level.c_str());
  return true;
}
