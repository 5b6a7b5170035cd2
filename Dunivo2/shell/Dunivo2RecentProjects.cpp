/*
 * Keeps the recent-project list in its JSON file and holds nothing in memory between calls: a
 * change loads the whole list, edits it and writes it back. AddRecentProject removes an older
 * entry of the same path before putting the new one in front. GetRecentProjects also tidies the
 * file by dropping entries whose project is gone.
 */
#include "Dunivo2/shell/Dunivo2RecentProjects.h"

#include <algorithm>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/core/Log.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/json/JsonObjectConverter.h"
#include "engine/io/paths/Paths.h"

D2_DEFINE_STRUCT(FDunivo2RecentProjectEntry, D2_FIELD(FilePath), D2_FIELD(DisplayName), D2_FIELD(SavedAt))
D2_DEFINE_STRUCT(FDunivo2RecentProjectList, D2_FIELD(Entries))

namespace Dunivo2RecentProjects {
FString GetListFilePath() { return FPaths::Combine(FPaths::ProjectSavedDir(), ListFileName); }

void LoadRecentProjects(FDunivo2RecentProjectList& OutList) {
  OutList = FDunivo2RecentProjectList();
  const FString Path = GetListFilePath();
  if (!IFileManager::Get().FileExists(Path)) return;
  FString Text;
  if (!FFileHelper::LoadFileToString(Text, Path)) {
    D2_LOG(LogDunivo2, Warning, "recent projects: %s could not be read; the list starts empty", Path.c_str());
    return;
  }
  // Parsed into a separate list, so text that fails halfway leaves OutList empty rather than
  // partly filled.
  FDunivo2RecentProjectList Read;
  if (!FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Read)) {
    D2_LOG(LogDunivo2, Warning, "recent projects: %s is not a JSON object; the list starts empty", Path.c_str());
    return;
  }
  OutList = std::move(Read);
}

void SaveRecentProjects(const FDunivo2RecentProjectList& List) {
  FString Json;
  FJsonObjectConverter::UStructToJsonObjectString(List, Json, /*bPrettyPrint=*/true);
  const FString Path = GetListFilePath();
  if (!FFileHelper::SaveStringToFile(Json, Path, FFileHelper::EEncodingOptions::AutoDetect)) {
    D2_LOG(LogDunivo2, Warning, "recent projects: %s could not be written", Path.c_str());
  }
}

void AddRecentProject(const FString& Path, const FString& DisplayName) {
  FDunivo2RecentProjectList List;
  LoadRecentProjects(List);
  // Removing the old entry first keeps a reopened project from being listed twice; "A.dunivo2" and
  // "a.dunivo2" count as one.
  std::erase_if(List.Entries, [&](const FDunivo2RecentProjectEntry& E) { return Str::EqualsIgnoreCase(E.FilePath, Path); });
  FDunivo2RecentProjectEntry Entry;
  Entry.FilePath = Path;
  Entry.DisplayName = DisplayName.empty() ? FPaths::GetBaseFilename(Path) : DisplayName;
  Entry.SavedAt = Dunivo2SaveTimeNow();
  List.Entries.insert(List.Entries.begin(), std::move(Entry));
  // With 20 entries and a new path the list reaches 21, and the resize drops the last one, which
  // is the oldest.
  if (List.Entries.size() > size_t(MaxEntries)) List.Entries.resize(size_t(MaxEntries));
  SaveRecentProjects(List);
}

std::vector<FDunivo2RecentProjectEntry> GetRecentProjects() {
  FDunivo2RecentProjectList List;
  LoadRecentProjects(List);
  const size_t Before = List.Entries.size();
  std::erase_if(List.Entries, [](const FDunivo2RecentProjectEntry& E) {
    return E.FilePath.empty() || !IFileManager::Get().FileExists(E.FilePath);
  });
  // Written only when the count went down, so reading an intact list does not touch the file.
  if (List.Entries.size() != Before) SaveRecentProjects(List);
  return List.Entries;
}
}  // namespace Dunivo2RecentProjects
