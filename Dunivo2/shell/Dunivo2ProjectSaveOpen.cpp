// Saving the design to a ".dunivo2" file and opening one, by path or through
// the file dialogs; a file of another level waits for that level.
#include <filesystem>

#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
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
#include "engine/world/level/LevelLoader.h"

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

const char* const MsgLevelNotOpened = "Khong mo duoc level cua du an: %s";
const char* const MsgNotARoom = "Du an khong thuoc phong thiet ke nao: %s";
const char* const MsgNoLevelOnMenu = "Du an khong ghi phong thiet ke; hay mo mot phong roi mo lai file.";

// Whether a project may be opened from World, before anything changes. OutTravelTo: the
// level package to travel to, empty when the project is applied to the current room.
bool CheckProjectLevel(const UWorld* World, const FString& BaseLevelPackagePath, FString& OutTravelTo,
                       FString& OutStatus) {
  OutTravelTo.clear();
  const bool bOnMenu = !World || UDunivo2LevelCatalogLibrary::IsMenuLevel(World);
  const FString Stem = LevelStem(BaseLevelPackagePath);
  if (Stem.empty()) {
    if (!bOnMenu) return true;
    OutStatus = MsgNoLevelOnMenu;
    return false;
  }
  if (UDunivo2LevelCatalogLibrary::IsMenuLevel(Stem)) {
    OutStatus = Printf(MsgNotARoom, BaseLevelPackagePath.c_str());
    return false;
  }
  if (!bOnMenu && Str::EqualsIgnoreCase(Stem, CurrentLevelStem(*World))) return true;
  const FString Package = UEngine::ResolveLevelPackage(BaseLevelPackagePath);
  if (Package.empty() || !LevelLoader::LevelFileExists(Package)) {
    OutStatus = Printf(MsgLevelNotOpened, BaseLevelPackagePath.c_str());
    return false;
  }
  OutTravelTo = Package;
  return true;
}
}  // namespace

UDunivo2ProjectSaveSubsystem* FindProjectSaveSubsystem(const ADunivo2PlayerController* Controller) {
  return Controller ? UGameInstance::GetSubsystem<UDunivo2ProjectSaveSubsystem>(Controller->GetGameInstance())
                    : nullptr;
}

bool UDunivo2ProjectSaveSubsystem::SaveProjectToFile(ADunivo2PlayerController* Controller, const FString& Path) {
  if (!Controller) return false;
  FlushPendingGachChieuSurfaces(Controller);
  UDunivo2UndoSubsystem* Undo = FindUndoService(Controller);
  if (Undo) Undo->FlushPendingChange();

  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  CaptureProjectState(Controller, Data, Assets, true);
  const FString Now = FormatLocalTime(TimeFormat);
  if (Data.CreatedAt.empty()) Data.CreatedAt = Now;
  Data.UpdatedAt = Now;
  if (Data.DisplayName.empty()) Data.DisplayName = FPaths::GetBaseFilename(Path);

  FString Status;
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
  FString LevelPackage;
  if (!CheckProjectLevel(World, Data.BaseLevelPackagePath, LevelPackage, LastStatus)) return false;

  if (!LevelPackage.empty()) {
    UGameplayStatics::OpenLevel(Controller, LevelPackage, true);
    if (!GEngine || !GEngine->HasPendingTravel()) {
      LastStatus = Printf(MsgLevelNotOpened, Data.BaseLevelPackagePath.c_str());
      return false;
    }
  }
  ActiveFilePath = Path;
  Dunivo2RecentProjects::AddRecentProject(Path, Data.DisplayName);
  if (LevelPackage.empty()) {
    ApplyProjectState(Controller, Data, Assets, nullptr);
    LastStatus = Printf("Da mo: %s", Path.c_str());
    return true;
  }
  PendingData = std::move(Data);
  PendingAssets = std::move(Assets);
  PendingLevelPackage = LevelPackage;
  bHasPendingProject = true;
  return true;
}

FString UDunivo2ProjectSaveSubsystem::TakeStartupProjectPath() { return std::exchange(StartupProjectPath, FString()); }
