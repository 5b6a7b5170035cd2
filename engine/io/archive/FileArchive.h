#pragma once
// Archives over files. The writer replaces its target atomically on Close().
#include <cstdio>

#include "engine/io/archive/Archive.h"
#include "engine/io/file/AtomicFile.h"

class FArchiveFileReader : public FArchive {
 public:
  explicit FArchiveFileReader(const FString& Path);
  ~FArchiveFileReader() override;
  bool IsOpen() const { return File != nullptr; }
  void Serialize(void* Data, int64 Num) override;
  int64 Tell() const override { return Pos; }
  int64 TotalSize() const override { return Size; }
  bool Close() override;

 private:
  std::FILE* File = nullptr;
  int64 Size = 0;
  int64 Pos = 0;
};

class FArchiveFileWriter : public FArchive {
 public:
  explicit FArchiveFileWriter(const FString& Path);
  // Closes (and so commits) unless Close() was called.
  ~FArchiveFileWriter() override;
  bool IsOpen() const { return Writer.IsOpen(); }
  void Serialize(void* Data, int64 Num) override;
  int64 Tell() const override { return Written; }
  int64 TotalSize() const override { return Written; }
  // Commits the file; after an error the old file stays and false is returned.
  bool Close() override;

 private:
  bool Flush();
  FAtomicFileWriter Writer;
  std::vector<uint8> Buffer;
  int64 Written = 0;
  bool bClosed = false;
};
