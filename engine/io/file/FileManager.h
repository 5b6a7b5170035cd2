#pragma once
// File and directory operations on the local file system.
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"

class FArchive;

class IFileManager {
 public:
  static IFileManager& Get();

  bool FileExists(const FString& Path) const;
  bool DirectoryExists(const FString& Path) const;
  // Size in bytes, -1 when there is no such file.
  int64 FileSize(const FString& Path) const;
  bool MakeDirectory(const FString& Path, bool bTree = false) const;
  // bTree removes the contents too; a missing directory counts as success unless bRequireExists.
  bool DeleteDirectory(const FString& Path, bool bRequireExists = false, bool bTree = false) const;
  bool Delete(const FString& Path) const;
  // Replaces Dest atomically with a copy of Source.
  bool Copy(const FString& Dest, const FString& Source) const;
  bool Move(const FString& Dest, const FString& Source) const;
  // Names (not paths) of the files in Directory, sorted; Extension "" or "png" or ".png" (ignoring case).
  void FindFiles(std::vector<FString>& OutNames, const FString& Directory, const FString& Extension = "") const;
  void FindDirectories(std::vector<FString>& OutNames, const FString& Directory) const;

  // Null when the file cannot be opened.
  std::unique_ptr<FArchive> CreateFileReader(const FString& Path) const;
  // Writes go to a temporary file that replaces Path on Close() (see FAtomicFileWriter).
  std::unique_ptr<FArchive> CreateFileWriter(const FString& Path) const;
};
