#include "engine/io/file/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/paths/Paths.h"

namespace {
constexpr const char* TempSuffix = ".tmpXXXXXX";

// A symbolic link is written through: the file it points to is replaced, the link stays.
FString FollowLinks(const FString& Path) {
  std::filesystem::path Current(Path);
  for (int Hop = 0; Hop < 40; ++Hop) {
    std::error_code Ec;
    if (!std::filesystem::is_symlink(Current, Ec)) break;
    const std::filesystem::path Next = std::filesystem::read_symlink(Current, Ec);
    if (Ec) break;
    Current = Next.is_absolute() ? Next : Current.parent_path() / Next;
  }
  return Current.lexically_normal().string();
}

// Temporaries of the same target left by a write that never finished (the process
// died): nobody holds their lock any more.
void RemoveStaleTemporaries(const FString& Dir, const FString& CleanName) {
  const FString Prefix = "." + CleanName + ".tmp";
  const size_t NameLength = Prefix.size() + 6;
  std::error_code Ec;
  for (std::filesystem::directory_iterator It(Dir, Ec), End; !Ec && It != End; It.increment(Ec)) {
    const FString Name = It->path().filename().string();
    if (Name.size() != NameLength || Name.compare(0, Prefix.size(), Prefix) != 0) continue;
    const FString Path = It->path().string();
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (Fd < 0) continue;
    struct stat Info {};
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::geteuid() &&
        ::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
      D2_LOG(LogFile, Log, "Removing the unfinished temporary %s", Path.c_str());
      ::unlink(Path.c_str());
    }
    ::close(Fd);
  }
}
}  // namespace

FAtomicFileWriter::~FAtomicFileWriter() { Abandon(); }

bool FAtomicFileWriter::Open(const FString& TargetPath) {
  Abandon();
  bFailed = false;
  Target = FollowLinks(TargetPath);
  const FString Dir = FPaths::GetPath(Target);
  const FString Folder = Dir.empty() ? FString(".") : Dir;
  std::error_code Ec;
  if (!Dir.empty()) std::filesystem::create_directories(Dir, Ec);
  RemoveStaleTemporaries(Folder, FPaths::GetCleanFilename(Target));
  for (int Attempt = 0; Attempt < 3 && Fd < 0; ++Attempt) {
    FString Pattern = Folder + "/." + FPaths::GetCleanFilename(Target) + TempSuffix;
    Fd = mkstemp(Pattern.data());
    if (Fd < 0) break;
    // The lock marks the temporary as in use until it is renamed or removed.
    struct stat Info {};
    if (::flock(Fd, LOCK_EX) != 0 || ::fstat(Fd, &Info) != 0 || Info.st_nlink == 0) {
      ::close(Fd);  // another writer's clean-up took it between creation and lock
      Fd = -1;
      continue;
    }
    TempPath = Pattern;
  }
  if (Fd < 0) {
    D2_LOG(LogFile, Warning, "Cannot create a temporary file for %s: %s", Target.c_str(), std::strerror(errno));
    bFailed = true;
    return false;
  }
  struct stat Old {};
  const mode_t Mode = (stat(Target.c_str(), &Old) == 0) ? (Old.st_mode & 07777) : 0644;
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
  // Renamed while still open, so the lock covers the temporary until it is the target.
  const bool bRenamed = ::fsync(Fd) == 0 && std::rename(TempPath.c_str(), Target.c_str()) == 0;
  if (!bRenamed) {
    D2_LOG(LogFile, Warning, "Cannot replace %s: %s", Target.c_str(), std::strerror(errno));
    ::close(Fd);
    Fd = -1;
    ::unlink(TempPath.c_str());
    TempPath.clear();
    bFailed = true;
    return false;
  }
  ::close(Fd);
  Fd = -1;
  TempPath.clear();
  const FString Dir = FPaths::GetPath(Target);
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
