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
  FString PendingLevelPackage;  // the level the pending project belongs to ("/Game/LevelMap/LV_PhongNgu")

  // --- Save and open (Dunivo2ProjectSaveOpen.cpp, Dunivo2FileAssociation.cpp) ---
  FString ActiveFilePath;  // last saved to or opened from; empty for a new design

  // Registers the file type, then takes a ".dunivo2" path from the command line.
  void Initialize(FSubsystemCollectionBase& Collection) override;
  FString GetActiveFilePath() const { return ActiveFilePath; }
  bool SaveProjectToFile(ADunivo2PlayerController* Controller, const FString& Path);
  bool ShowSaveProjectDialog(ADunivo2PlayerController* Controller);
  bool ShowOpenProjectDialog(ADunivo2PlayerController* Controller);
  // Applies the file at once on its own level, else keeps it pending and travels there.
  bool OpenProjectFile(ADunivo2PlayerController* Controller, const FString& Path);
  // The command-line project path, handed out once.
  FString TakeStartupProjectPath();
  // Writes the XDG file association for the running executable.
  static void RegisterFileAssociation();
  // The first existing ".dunivo2" argument, as an absolute path; empty when none.
  static FString FindStartupProjectPath(const std::vector<FString>& Args);
  // The installed executable ("current/<name>" beside "Update") when one of up to six
  // folders from ExecutablePath's own upwards is an installation root, else ExecutablePath.
  static FString ResolveAssociatedExecutable(const FString& ExecutablePath);
  // --- end of save and open ---

  FString GetLastStatus() const { return LastStatus; }
  void SetLastStatus(const FString& Status) { LastStatus = Status; }

  // Applies the project that waited for this level (a full apply); true when there was one.
  // A pending project of another level is dropped instead (the travel ended elsewhere).
  bool ApplyPendingProject(ADunivo2PlayerController* Controller);
  // Forgets the pending project; true when there was one.
  bool DropPendingProject();
  // The level start-up on the menu: no design is open, so no file is active; a project
  // still waiting for its level lost its travel (true: it was dropped, the status says so).
  bool OnMenuLevelStarted();

 private:
  FString LastStatus;
  FString StartupProjectPath;  // save and open
};

// The project-file service of the controller's game instance, or null.
UDunivo2ProjectSaveSubsystem* FindProjectSaveSubsystem(const ADunivo2PlayerController* Controller);
