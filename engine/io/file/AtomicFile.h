#pragma once
// Replaces a file atomically: the bytes go to a temporary file in the same
// folder, which is flushed to disk and renamed over the target. Until Commit()
// succeeds the old file is untouched; an abandoned write leaves no temporary.
#include "engine/core/CoreTypes.h"

class FAtomicFileWriter {
 public:
  FAtomicFileWriter() = default;
  ~FAtomicFileWriter();
  FAtomicFileWriter(const FAtomicFileWriter&) = delete;
  FAtomicFileWriter& operator=(const FAtomicFileWriter&) = delete;

  // Creates the parent folders and the temporary file.
  bool Open(const FString& TargetPath);
  bool Write(const void* Data, size_t Size);
  // Flushes, syncs and renames; false (old file kept) on any earlier or present failure.
  bool Commit();
  void Abandon();
  bool IsOpen() const { return Fd >= 0; }
  bool HasFailed() const { return bFailed; }

 private:
  int Fd = -1;
  bool bFailed = false;
  FString Target;
  FString TempPath;
};

// Whole-buffer convenience over FAtomicFileWriter.
bool WriteFileAtomically(const FString& Path, const void* Data, size_t Size);
