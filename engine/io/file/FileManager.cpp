/*
 * Wraps std::filesystem in calls that report failure through their return value, using the
 * error_code overloads. Size, delete and move test FileExists first, while making or deleting a
 * directory is judged by what DirectoryExists finds afterwards. Both listing calls share
 * ListDirectory, and whole-file copies go through FFileHelper. The manager has no fields, so Get
 * can hand the same instance to every caller.
 */
#include "engine/io/file/FileManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/StringUtil.h"
#include "engine/io/archive/FileArchive.h"
#include "engine/io/file/FileHelper.h"

namespace fs = std::filesystem;

namespace {
void ListDirectory(std::vector<FString>& Out, const FString& Directory, bool bFiles, const FString& Extension) {
  Out.clear();
  std::string Suffix = Extension;
  // The dot lets "png" match "a.png" but not "apng".
  if (!Suffix.empty() && Suffix[0] != '.') Suffix.insert(Suffix.begin(), '.');
  std::error_code Ec;
  for (fs::directory_iterator It(Directory, Ec), End; !Ec && It != End; It.increment(Ec)) {
    // A separate code for the type query: an entry that cannot be inspected is skipped, while Ec
    // alone decides whether the walk goes on.
    std::error_code TypeEc;
    const bool bMatchesType = bFiles ? It->is_regular_file(TypeEc) : It->is_directory(TypeEc);
    if (!bMatchesType) continue;
    const FString Name = It->path().filename().string();
    if (bFiles && !Suffix.empty() && !Str::EndsWith(Name, Suffix, true)) continue;
    Out.push_back(Name);
  }
  std::sort(Out.begin(), Out.end());
}
}  // namespace

IFileManager& IFileManager::Get() {
  static IFileManager Instance;
  return Instance;
}

bool IFileManager::FileExists(const FString& Path) const {
  std::error_code Ec;
  return !Path.empty() && fs::is_regular_file(Path, Ec);
}

bool IFileManager::DirectoryExists(const FString& Path) const {
  std::error_code Ec;
  return !Path.empty() && fs::is_directory(Path, Ec);
}

int64 IFileManager::FileSize(const FString& Path) const {
  std::error_code Ec;
  if (!FileExists(Path)) return -1;
  const auto Size = fs::file_size(Path, Ec);
  return Ec ? -1 : static_cast<int64>(Size);
}

bool IFileManager::MakeDirectory(const FString& Path, bool bTree) const {
  if (Path.empty()) return false;
  std::error_code Ec;
  if (bTree) fs::create_directories(Path, Ec);
  else fs::create_directory(Path, Ec);
  // Judged by presence, so a directory that already existed counts as success.
  return DirectoryExists(Path);
}

bool IFileManager::DeleteDirectory(const FString& Path, bool bRequireExists, bool bTree) const {
  if (Path.empty()) return false;
  // A regular file under this name is a failure even when a missing directory would be accepted.
  if (!DirectoryExists(Path)) return !bRequireExists && !FileExists(Path);
  std::error_code Ec;
  if (bTree) fs::remove_all(Path, Ec);
  else fs::remove(Path, Ec);
  return !Ec && !DirectoryExists(Path);
}

bool IFileManager::Delete(const FString& Path) const {
  // fs::remove would also take an empty directory, which this check rules out.
  if (!FileExists(Path)) return false;
  std::error_code Ec;
  return fs::remove(Path, Ec) && !Ec;
}

bool IFileManager::Copy(const FString& Dest, const FString& Source) const {
  std::vector<uint8> Bytes;
  // The source is read fully into memory first, so Dest is not touched when the load fails.
  return FFileHelper::LoadFileToArray(Bytes, Source) && FFileHelper::SaveArrayToFile(Bytes, Dest);
}

bool IFileManager::Move(const FString& Dest, const FString& Source) const {
  if (!FileExists(Source)) return false;
  std::error_code Ec;
  const FString Dir = fs::path(Dest).parent_path().string();
  if (!Dir.empty()) fs::create_directories(Dir, Ec);
  // Replaces any code left by create_directories; a parent that could not be made shows up as a
  // failed rename.
  fs::rename(Source, Dest, Ec);
  if (!Ec) return true;
  // A rename cannot cross file systems. Source is deleted only once the copy has succeeded.
  return Copy(Dest, Source) && Delete(Source);
}

void IFileManager::FindFiles(std::vector<FString>& OutNames, const FString& Directory, const FString& Extension) const {
  ListDirectory(OutNames, Directory, true, Extension);
}

void IFileManager::FindDirectories(std::vector<FString>& OutNames, const FString& Directory) const {
  ListDirectory(OutNames, Directory, false, "");
}

std::unique_ptr<FArchive> IFileManager::CreateFileReader(const FString& Path) const {
  auto Reader = std::make_unique<FArchiveFileReader>(Path);
  if (!Reader->IsOpen()) return nullptr;
  return Reader;
}

std::unique_ptr<FArchive> IFileManager::CreateFileWriter(const FString& Path) const {
  auto Writer = std::make_unique<FArchiveFileWriter>(Path);
  if (!Writer->IsOpen()) return nullptr;
  return Writer;
}
