/*
 * Bytes go to a hidden temporary file beside the target, which is renamed into place once they are
 * synced. The calls run Open, any number of Writes, then Commit. Fd and TempPath record what still
 * needs cleaning up, and a failed write sticks until the next Open. The destructor abandons
 * whatever was not committed.
 */
#include "engine/io/file/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/paths/Paths.h"

FAtomicFileWriter::~FAtomicFileWriter() { Abandon(); }

bool FAtomicFileWriter::Open(const FString& TargetPath) {
  Abandon();
  bFailed = false;
  Target = TargetPath;
  const FString Dir = FPaths::GetPath(TargetPath);
  std::error_code Ec;
  if (!Dir.empty()) std::filesystem::create_directories(Dir, Ec);
  // Staying in the target's folder keeps the rename within one file system. For a.json in save the
  // pattern is "save/.a.json.tmpXXXXXX", and mkstemp replaces the X's in place.
  FString Pattern = (Dir.empty() ? FString(".") : Dir) + "/." + FPaths::GetCleanFilename(TargetPath) + ".tmpXXXXXX";
  Fd = mkstemp(Pattern.data());
  if (Fd < 0) {
    D2_LOG(LogFile, Warning, "Cannot create a temporary file for %s: %s", TargetPath.c_str(), std::strerror(errno));
    bFailed = true;
    return false;
  }
  TempPath = Pattern;
  struct stat Old {};
  // mkstemp creates a file only its owner can access, so the old file's permissions are copied, or
  // 0644 is used for a new one.
  const mode_t Mode = (stat(TargetPath.c_str(), &Old) == 0) ? (Old.st_mode & 07777) : 0644;
  fchmod(Fd, Mode);
  return true;
}

bool FAtomicFileWriter::Write(const void* Data, size_t Size) {
  if (Fd < 0 || bFailed) return false;
  const char* Bytes = static_cast<const char*>(Data);
  while (Size > 0) {
    const ssize_t Written = ::write(Fd, Bytes, Size);
    // An interrupted call is retried; a short write advances the pointer and loops for the rest.
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) {
      D2_LOG(LogFile, Warning, "Write failed for %s: %s", Target.c_str(), std::strerror(errno));
      bFailed = true;
      return false;
    }
    Bytes += Written;
    Size -= static_cast<size_t>(Written);
  }
  return true;
}

bool FAtomicFileWriter::Commit() {
  if (Fd < 0 || bFailed) {
    Abandon();
    return false;
  }
  // Syncing before the rename keeps the target's name from pointing at data that has not reached
  // the disk.
  const bool bSynced = ::fsync(Fd) == 0;
  const bool bClosed = ::close(Fd) == 0;
  Fd = -1;
  if (!bSynced || !bClosed || std::rename(TempPath.c_str(), Target.c_str()) != 0) {
    D2_LOG(LogFile, Warning, "Cannot replace %s: %s", Target.c_str(), std::strerror(errno));
    ::unlink(TempPath.c_str());
    TempPath.clear();
    bFailed = true;
    return false;
  }
  TempPath.clear();
  const FString Dir = FPaths::GetPath(Target);
  // Syncing the folder makes the rename itself durable; its result does not affect the return
  // value.
  const int DirFd = ::open(Dir.empty() ? "." : Dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (DirFd >= 0) {
    ::fsync(DirFd);
    ::close(DirFd);
  }
  return true;
}

void FAtomicFileWriter::Abandon() {
  if (Fd >= 0) {
    ::close(Fd);
    Fd = -1;
  }
  if (!TempPath.empty()) {
    ::unlink(TempPath.c_str());
    TempPath.clear();
  }
}

bool WriteFileAtomically(const FString& Path, const void* Data, size_t Size) {
  FAtomicFileWriter Writer;
  return Writer.Open(Path) && Writer.Write(Data, Size) && Writer.Commit();
}
