#pragma once
// The update library's C interface, bound at run time from
// "libvelopack_libc.so". Without the library every call site sees null and
// quietly does nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/CoreTypes.h"

extern "C" {
// A release as the library describes it.
struct FDunivo2VpkcAsset {
  char* PackageId;
  char* Version;
  char* Type;
  char* FileName;
  char* SHA1;
  char* SHA256;
  uint64_t Size;
  char* NotesMarkdown;
  char* NotesHtml;
};

// The result of a check; only the target release is read here.
struct FDunivo2VpkcUpdateInfo {
  FDunivo2VpkcAsset* TargetFullRelease;
};

// Where an installation keeps its parts, for when the library cannot find them itself.
struct FDunivo2VpkcLocator {
  char* RootAppDir;
  char* UpdateExePath;
  char* PackagesDir;
  char* ManifestPath;
  char* CurrentBinaryDir;
  bool IsPortable;
};

using FDunivo2VpkcManager = void;
using FDunivo2VpkcProgress = void (*)(void* UserData, size_t Percent);
}

// Check results of the library: an 8-bit signed enum in current releases (16-bit in older
// ones, whose low byte is the same value), so only the low byte is read.
enum class EDunivo2VpkcCheck : int8 { Error = -1, UpdateAvailable = 0, NoUpdate = 1, RemoteEmpty = 2 };

struct FDunivo2UpdateLibrary {
  void (*AppRun)(void* UserData) = nullptr;
  bool (*NewUpdateManager)(const char* UrlOrPath, void* Options, FDunivo2VpkcLocator* Locator,
                           FDunivo2VpkcManager** OutManager) = nullptr;
  size_t (*GetCurrentVersion)(FDunivo2VpkcManager* Manager, char* Buffer, size_t Size) = nullptr;
  size_t (*GetLastError)(char* Buffer, size_t Size) = nullptr;
  bool (*UpdatePendingRestart)(FDunivo2VpkcManager* Manager, FDunivo2VpkcAsset** OutAsset) = nullptr;
  int8 (*CheckForUpdates)(FDunivo2VpkcManager* Manager, FDunivo2VpkcUpdateInfo** OutInfo) = nullptr;
  bool (*DownloadUpdates)(FDunivo2VpkcManager* Manager, FDunivo2VpkcUpdateInfo* Info, FDunivo2VpkcProgress Progress,
                          void* UserData) = nullptr;
  bool (*WaitExitThenApplyUpdates)(FDunivo2VpkcManager* Manager, FDunivo2VpkcAsset* Asset, bool bSilent,
                                   bool bRestart, char** RestartArgs, size_t RestartArgCount) = nullptr;
  void (*FreeAsset)(FDunivo2VpkcAsset* Asset) = nullptr;
  void (*FreeUpdateInfo)(FDunivo2VpkcUpdateInfo* Info) = nullptr;
  void (*FreeUpdateManager)(FDunivo2VpkcManager* Manager) = nullptr;

  // The library's last error text (empty when it has none).
  FString LastErrorText() const;
  FString CurrentVersionOf(FDunivo2VpkcManager* Manager) const;
};

namespace Dunivo2Update {
inline constexpr const char* LibraryFileName = "libvelopack_libc.so";
// The installer's updater, beside "current/" in an installation root.
inline constexpr const char* UpdaterFileName = "Update";
inline constexpr int32 MaxInstallSearchFolders = 6;

// The executable's folder, then the project's "Binaries/Linux" and "Binaries/ThirdParty/VelopackLibC/Linux".
std::vector<FString> LibraryCandidates();
// Loads the first candidate that exists and loads, once per process; null when there is none.
const FDunivo2UpdateLibrary* LoadUpdateLibrary();
// The library loaded so far, without trying to load it.
const FDunivo2UpdateLibrary* GetUpdateLibrary();
// Start-up of the game module: loads the library and runs its start-up hook.
void RunLibraryStartup();
// Tests: binds the library at Path from now on (empty Path: no library). False when it does not bind.
bool UseLibraryForTesting(const FString& Path);

// The folder from StartFolder upwards (MaxInstallSearchFolders at most) that holds the updater; empty when none.
FString FindInstallationRoot(const FString& StartFolder);
// Blanks trimmed; a bare "https:" or "http:" (any case) becomes empty, and so does (with a
// log line) any feed that is not an https:// address or a local folder.
FString NormalizeFeedAddress(const FString& Address);
// An https:// address with a host, or a path without a scheme.
bool IsTrustedFeed(const FString& Feed);
// Negative, 0 or positive as A is below, equal to or above B, compared part by part at ".".
int32 CompareVersions(const FString& A, const FString& B);
}  // namespace Dunivo2Update
