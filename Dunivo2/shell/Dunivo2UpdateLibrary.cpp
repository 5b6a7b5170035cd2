#include "Dunivo2/shell/Dunivo2UpdateLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"

namespace {
struct FLoadedLibrary {
  std::mutex Mutex;
  // Remembers failure as well as success, so a missing library does not cost a new search on each
  // call.
  bool bTried = false;
  void* Handle = nullptr;
  FDunivo2UpdateLibrary Api;
  bool bBound = false;
};

FLoadedLibrary& Loaded() {
  // A function-local static is built on first use, and the language makes that construction
  // thread-safe.
  static FLoadedLibrary State;
  return State;
}

template <class F>
bool BindSymbol(void* Handle, const char* Name, F& Out) {
  // The target type comes from the table's member. Nothing checks it against the real function, so
  // the declarations must match the library's interface.
  Out = reinterpret_cast<F>(::dlsym(Handle, Name));
  return Out != nullptr;
}

// Every function must be present; a partial library is treated as none.
bool BindAll(void* Handle, FDunivo2UpdateLibrary& Api) {
  return BindSymbol(Handle, "vpkc_app_run", Api.AppRun) &&
         BindSymbol(Handle, "vpkc_new_update_manager", Api.NewUpdateManager) &&
         BindSymbol(Handle, "vpkc_get_current_version", Api.GetCurrentVersion) &&
         BindSymbol(Handle, "vpkc_get_last_error", Api.GetLastError) &&
         BindSymbol(Handle, "vpkc_update_pending_restart", Api.UpdatePendingRestart) &&
         BindSymbol(Handle, "vpkc_check_for_updates", Api.CheckForUpdates) &&
         BindSymbol(Handle, "vpkc_download_updates", Api.DownloadUpdates) &&
         BindSymbol(Handle, "vpkc_wait_exit_then_apply_updates", Api.WaitExitThenApplyUpdates) &&
         BindSymbol(Handle, "vpkc_free_asset", Api.FreeAsset) &&
         BindSymbol(Handle, "vpkc_free_update_info", Api.FreeUpdateInfo) &&
         BindSymbol(Handle, "vpkc_free_update_manager", Api.FreeUpdateManager);
}

// Caller holds the lock.
bool TryLoad(FLoadedLibrary& State, const FString& Path) {
  // A missing file is normal and passes silently; a file that exists but fails to load or bind is
  // logged.
  if (!FPaths::FileExists(Path)) return false;
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
  // the library's symbols from resolving those of others.
  void* Handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    D2_LOG(LogDunivo2, Warning, "Update library %s did not load: %s", Path.c_str(), ::dlerror());
    return false;
  }
  // Bound into a local table, so a library lacking a function leaves State untouched.
  FDunivo2UpdateLibrary Api;
  if (!BindAll(Handle, Api)) {
    D2_LOG(LogDunivo2, Warning, "Update library %s lacks a function", Path.c_str());
    ::dlclose(Handle);
    return false;
  }
  State.Handle = Handle;  // kept for the life of the process
  State.Api = Api;
  State.bBound = true;
  return true;
}

// Text from a call that reports its length when given no buffer.
template <class F>
FString ReadSizedText(F&& Call) {
  const size_t Length = Call(nullptr, 0);
  if (Length == 0) return {};
  // One extra byte leaves room for the terminator.
  FString Text(Length + 1, '\0');
  Call(Text.data(), Text.size());
  // Copes with a length that counts the terminator and one that does not. For "1.2.3", a reported
  // 5 or 6 both end as 5 characters; with no terminator found, Length is the limit.
  Text.resize(std::min(Text.find('\0'), Length));
  return Text;
}
}  // namespace

FString FDunivo2UpdateLibrary::LastErrorText() const {
  if (!GetLastError) return {};
  return ReadSizedText([this](char* Buffer, size_t Size) { return GetLastError(Buffer, Size); });
}

FString FDunivo2UpdateLibrary::CurrentVersionOf(FDunivo2VpkcManager* Manager) const {
  if (!GetCurrentVersion || !Manager) return {};
  return ReadSizedText([this, Manager](char* Buffer, size_t Size) { return GetCurrentVersion(Manager, Buffer, Size); });
}

namespace Dunivo2Update {
std::vector<FString> LibraryCandidates() {
  const FString Project = FPaths::ProjectDir();
  return {FPaths::Combine(FPaths::BaseDir(), LibraryFileName),
          FPaths::Combine(Project, "Binaries/Linux", LibraryFileName),
          FPaths::Combine(Project, "Binaries/ThirdParty/VelopackLibC/Linux", LibraryFileName)};
}

const FDunivo2UpdateLibrary* LoadUpdateLibrary() {
  FLoadedLibrary& State = Loaded();
  // Held through the whole load, so a second thread waits and then sees the finished result.
  std::lock_guard Lock(State.Mutex);
  if (!State.bTried) {
    State.bTried = true;
    for (const FString& Candidate : LibraryCandidates()) {
      if (TryLoad(State, Candidate)) break;
    }
  }
  return State.bBound ? &State.Api : nullptr;
}

const FDunivo2UpdateLibrary* GetUpdateLibrary() {
  FLoadedLibrary& State = Loaded();
  std::lock_guard Lock(State.Mutex);
  return State.bBound ? &State.Api : nullptr;
}

void RunLibraryStartup() {
  // The lock is already released when AppRun runs, so the hook does not hold up other callers.
  if (const FDunivo2UpdateLibrary* Library = LoadUpdateLibrary()) Library->AppRun(nullptr);
}

bool UseLibraryForTesting(const FString& Path) {
  FLoadedLibrary& State = Loaded();
  std::lock_guard Lock(State.Mutex);
  // Marked as tried even for an empty path, otherwise LoadUpdateLibrary would go on to search the
  // normal candidates.
  State.bTried = true;
  State.bBound = false;
  State.Api = FDunivo2UpdateLibrary();
  return !Path.empty() && TryLoad(State, Path);
}

FString FindInstallationRoot(const FString& StartFolder) {
  FString Folder = FPaths::NormalizeDirectoryName(FPaths::ConvertRelativePathToFull(StartFolder));
  // The start folder counts as one of the tries. From "/opt/app/current" the search goes to
  // "/opt/app", "/opt" and "/", and stops there because the root is its own parent.
  for (int32 Tried = 0; Tried < MaxInstallSearchFolders; ++Tried) {
    if (FPaths::FileExists(FPaths::Combine(Folder, UpdaterFileName))) return Folder;
    const size_t Slash = Folder.rfind('/');
    const FString Parent = Slash == FString::npos ? FString() : Folder.substr(0, Slash == 0 ? 1 : Slash);
    if (Parent.empty() || Parent == Folder) break;
    Folder = Parent;
  }
  return {};
}

FString NormalizeFeedAddress(const FString& Address) {
  FString Feed = Str::Trim(Address);
  if (Str::EqualsIgnoreCase(Feed, "https:") || Str::EqualsIgnoreCase(Feed, "http:")) Feed.clear();
  if (Feed.empty() || IsTrustedFeed(Feed)) return Feed;
  D2_LOG(LogDunivo2, Warning, "Update feed %s refused: only https:// addresses or a local folder are used",
         Feed.c_str());
  return {};
}

bool IsTrustedFeed(const FString& Feed) {
  if (Str::StartsWith(Feed, "https://", true)) return Feed.size() > 8 && Feed[8] != '/';
  // Anything else with a scheme (http:, file:, ftp:, ...) is no local folder.
  const size_t Colon = Feed.find(':');
  const bool bHasScheme = Colon != FString::npos && Colon > 0 &&
                          Feed.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") == Colon;
  return !bHasScheme;
}

namespace {
// A part's leading digits as a number (saturating); 0 when it has none.
uint64 PartValue(const FString& Part) {
  uint64 Value = 0;
  for (char C : Part) {
    if (C < '0' || C > '9') break;
    const uint64 Digit = static_cast<uint64>(C - '0');
    // Tested before the multiplication, since unsigned overflow would wrap to a small number and
    // make a huge part look old.
    if (Value > (std::numeric_limits<uint64>::max() - Digit) / 10) return std::numeric_limits<uint64>::max();
    Value = Value * 10 + Digit;
  }
  return Value;
}
}  // namespace

// Parts compare as numbers, so "1.10.0" is above "1.9.2", where text order would say the opposite.
// Missing parts count as 0, making "1.2" equal to "1.2.0", and text after the digits is ignored,
// making "1.0.0-beta" equal to "1.0.0".
int32 CompareVersions(const FString& A, const FString& B) {
  const std::vector<FString> PartsA = Str::Split(A, '.', true);
  const std::vector<FString> PartsB = Str::Split(B, '.', true);
  const size_t Count = std::max(PartsA.size(), PartsB.size());
  for (size_t I = 0; I < Count; ++I) {
    const uint64 ValueA = I < PartsA.size() ? PartValue(PartsA[I]) : 0;
    const uint64 ValueB = I < PartsB.size() ? PartValue(PartsB[I]) : 0;
    if (ValueA != ValueB) return ValueA < ValueB ? -1 : 1;
  }
  return 0;
}
}  // namespace Dunivo2Update
