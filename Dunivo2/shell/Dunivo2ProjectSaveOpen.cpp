// Saving the design to a ".dunivo2" file and opening one, by path or through
// the file dialogs; a file of another level waits for that level.
#include <filesystem>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2RecentProjects.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2SnapshotCapture.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/time/DateTime.h"
#include "engine/os/FileDialogs.h"
#include "engine/world/Engine.h"
#include "engine/world/GameplayStatics.h"

namespace {
const char* const TimeFormat = "%Y-%m-%d %H:%M:%S";

// The folder is made on demand so that a dialog has a place to start in before anything was saved.
// The error code overload does not throw when the creation fails, and the path is returned either
// way.
FString SavedFolderForDialogs() {
  const FString Folder = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir());
  std::error_code Error;
  std::filesystem::create_directories(Folder, Error);
  return Folder;
}

// Both dialogs share the filter and the default extension. The direction decides the two checks: a
// save asks before replacing a file, and an open accepts only one that exists.
FFileDialogRequest MakeProjectDialog(EFileDialogKind Kind, const FString& Title) {
  FFileDialogRequest Request;
  Request.Kind = Kind;
  Request.Title = Title;
  Request.InitialFolder = SavedFolderForDialogs();
  Request.Filters = {{"Dunivo2 Project (*.dunivo2)", "*.dunivo2"}};
  Request.DefaultExtension = "dunivo2";
  Request.bOverwritePrompt = Kind == EFileDialogKind::SaveFile;
  Request.bFileMustExist = Kind == EFileDialogKind::OpenFile;
  return Request;
}

// "/Game/Maps/LV_Phong1.LV_Phong1" -> "LV_Phong1".
FString LevelStem(const FString& PackagePath) {
  // Without a dot, find gives npos and the whole path is kept. An empty path gives an empty stem,
  // which OpenProjectFile takes as the current level.
  FString Stem = PackagePath.substr(0, PackagePath.find('.'));
  const size_t Slash = Stem.rfind('/');
  return Slash == FString::npos ? Stem : Stem.substr(Slash + 1);
}

FString CurrentLevelStem(const UWorld& World) {
  FString Name = World.GetMapName();
  // The prefix is nine characters long, so "UEDPIE_0_LV_Phong1" becomes "LV_Phong1" and can match
  // the stem of a saved package path.
  if (Str::StartsWith(Name, "UEDPIE_0_", true)) Name = Name.substr(9);
  const size_t Slash = Name.rfind('/');
  return Slash == FString::npos ? Name : Name.substr(Slash + 1);
}

UDunivo2UndoSubsystem* FindUndo(const ADunivo2PlayerController* Controller) {
  return Controller ? UGameInstance::GetSubsystem<UDunivo2UndoSubsystem>(Controller->GetGameInstance()) : nullptr;
}
}  // namespace

UDunivo2ProjectSaveSubsystem* FindProjectSaveSubsystem(const ADunivo2PlayerController* Controller) {
  return Controller ? UGameInstance::GetSubsystem<UDunivo2ProjectSaveSubsystem>(Controller->GetGameInstance())
                    : nullptr;
}

bool UDunivo2ProjectSaveSubsystem::SaveProjectToFile(ADunivo2PlayerController* Controller, const FString& Path) {
  if (!Controller) return false;
  // Both flushes come before the capture: tile surfaces still waiting in the queue would otherwise
  // not be on their actors yet, and an edit still pending in the undo history would miss the step
  // that MarkCurrentSaved marks below.
  FlushPendingGachChieuSurfaces(Controller);
  UDunivo2UndoSubsystem* Undo = FindUndo(Controller);
  if (Undo) Undo->FlushPendingChange();

  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  CaptureProjectState(Controller, Data, Assets, true);
  const FString Now = FormatLocalTime(TimeFormat);
  // A creation time delivered by the capture is kept, so saving again moves only UpdatedAt.
  if (Data.CreatedAt.empty()) Data.CreatedAt = Now;
  Data.UpdatedAt = Now;
  if (Data.DisplayName.empty()) Data.DisplayName = FPaths::GetBaseFilename(Path);

  FString Status;
  // The active path, the recent list and the saved mark change only after a successful write; a
  // failed one leaves them at the previous file.
  if (!Dunivo2ProjectFile::WriteProjectFile(Data, Assets, Path, Status)) {
    LastStatus = Status;
    return false;
  }
  ActiveFilePath = Path;
  Dunivo2RecentProjects::AddRecentProject(Path, Data.DisplayName);
  LastStatus = Printf("Da luu: %s", Path.c_str());
  if (Undo) Undo->MarkCurrentSaved();
  Controller->RefreshHistoryWidget();
  return true;
}

bool UDunivo2ProjectSaveSubsystem::ShowSaveProjectDialog(ADunivo2PlayerController* Controller) {
  if (!Controller) return false;
  FString Path;
  if (!FFileDialogs::Show(MakeProjectDialog(EFileDialogKind::SaveFile, "Luu phong thiet ke"), Path)) {
    LastStatus = "Da huy luu.";
    return false;
  }
  return SaveProjectToFile(Controller, Path);
}

bool UDunivo2ProjectSaveSubsystem::ShowOpenProjectDialog(ADunivo2PlayerController* Controller) {
  if (!Controller) return false;
  FString Path;
  if (!FFileDialogs::Show(MakeProjectDialog(EFileDialogKind::OpenFile, "Mo phong thiet ke"), Path)) {
    LastStatus = "Da huy mo file.";
    return false;
  }
  return OpenProjectFile(Controller, Path);
}

bool UDunivo2ProjectSaveSubsystem::OpenProjectFile(ADunivo2PlayerController* Controller, const FString& Path) {
  if (!Controller) return false;
  if (!FPaths::FileExists(Path)) {
    LastStatus = "Khong tim thay file.";
    return false;
  }
  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  FString Status;
  if (!Dunivo2ProjectFile::ReadProjectFile(Path, Data, Assets, Status)) {
    LastStatus = Status;
    return false;
  }
  UWorld* World = Controller->GetWorld();
  const FString Stem = LevelStem(Data.BaseLevelPackagePath);
  // Only the level names are compared, without their folders and ignoring case. A file that names
  // no level counts as belonging to the current one.
  const bool bSameLevel = Stem.empty() || (World && Str::EqualsIgnoreCase(Stem, CurrentLevelStem(*World)));
  // The level named by the file is outside input: one the engine cannot load keeps the current design.
  if (!bSameLevel && UEngine::ResolveLevelPackage(Data.BaseLevelPackagePath).empty()) {
    LastStatus = Printf("Khong mo duoc level cua du an: %s", Data.BaseLevelPackagePath.c_str());
    return false;
  }

  ActiveFilePath = Path;
  Dunivo2RecentProjects::AddRecentProject(Path, Data.DisplayName);
  if (bSameLevel) {
    ApplyProjectState(Controller, Data, Assets, nullptr);
    LastStatus = Printf("Da mo: %s", Path.c_str());
    return true;
  }
  // Copied before Data is moved away, since the travel and the failure message still need it. The
  // pending fields are filled before OpenLevel, so they are ready whenever the new level's
  // controller calls ApplyPendingProject.
  const FString LevelPath = Data.BaseLevelPackagePath;
  PendingData = std::move(Data);
  PendingAssets = std::move(Assets);
  bHasPendingProject = true;
  UGameplayStatics::OpenLevel(Controller, LevelPath, true);
  // True here means only that the travel is under way. The design is applied later, and FinishOpen
  // holds back the notice while bHasPendingProject is set.
  if (GEngine && GEngine->HasPendingTravel()) return true;
  // Not travelling: nothing would ever apply the pending project.
  bHasPendingProject = false;
  PendingData = FDunivo2ProjectSaveData();
  PendingAssets.Empty();
  LastStatus = Printf("Khong mo duoc level cua du an: %s", LevelPath.c_str());
  return false;
}

FString UDunivo2ProjectSaveSubsystem::TakeStartupProjectPath() { return std::exchange(StartupProjectPath, FString()); }
