#pragma once
// The recently saved or opened project files, newest first, kept as pretty JSON
// in "Dunivo2RecentProjects.json" in the saved-data folder: at most 20 entries,
// no two with the same path ignoring ASCII case.
#include <vector>

#include "engine/core/object/Reflection.h"

struct FDunivo2RecentProjectEntry {
  D2_STRUCT(FDunivo2RecentProjectEntry)
  FString FilePath;  // full path of the project file
  FString DisplayName;
  FString SavedAt;  // "%Y-%m-%d %H:%M:%S", local time
};

struct FDunivo2RecentProjectList {
  D2_STRUCT(FDunivo2RecentProjectList)
  std::vector<FDunivo2RecentProjectEntry> Entries;  // newest first
};

namespace Dunivo2RecentProjects {
inline constexpr int32 MaxEntries = 20;
inline constexpr const char* ListFileName = "Dunivo2RecentProjects.json";

FString GetListFilePath();
// A missing file, or text that is not a list, leaves OutList empty (the latter is logged).
void LoadRecentProjects(FDunivo2RecentProjectList& OutList);
// A failed write is logged and otherwise ignored.
void SaveRecentProjects(const FDunivo2RecentProjectList& List);
// Moves Path to the front with the current time; DisplayName empty: the path's base name.
void AddRecentProject(const FString& Path, const FString& DisplayName);
// The list without entries whose file no longer exists (rewritten when any was dropped).
std::vector<FDunivo2RecentProjectEntry> GetRecentProjects();
}  // namespace Dunivo2RecentProjects
