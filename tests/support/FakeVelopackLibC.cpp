#include "FakeVelopackLibC.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
// Callers read and pass these structs across the C boundary, so field order and types are part of
// the interface.
struct FAsset {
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
struct FInfo {
  FAsset* TargetFullRelease;
};
struct FLocator {
  char* RootAppDir;
  char* UpdateExePath;
  char* PackagesDir;
  char* ManifestPath;
  char* CurrentBinaryDir;
  bool IsPortable;
};
using FProgress = void (*)(void*, size_t);

std::mutex Mutex;
FFakeVpkcRecord Record;
std::string CurrentVersion, PendingVersion, CheckVersion, CheckError, DownloadError, ApplyError, LastError;
std::string ManagerErrors[2];
int32_t ManagerFailures = 0, CheckResult = 1;
bool bDownloadSucceeds = true, bApplySucceeds = true;
std::vector<int32_t> Progress;
// Handles given out and not yet returned. Membership is tested before a handle is freed, so a
// wrong pointer is counted and not dereferenced.
std::set<void*> LiveInfos, LiveAssets, LiveManagers;
std::atomic<bool> bHold{false};

// Truncates to Size - 1 characters and always terminates; a null source becomes an empty string.
// Size must be at least 1.
void Copy(char* To, size_t Size, const char* From) {
  std::strncpy(To, From ? From : "", Size - 1);
  To[Size - 1] = '\0';
}
// Just the version is filled in and the other pointers stay null, which is why DeleteAsset frees
// nothing else.
FAsset* MakeAsset(const std::string& Version) {
  auto* Asset = new FAsset{};
  Asset->Version = new char[Version.size() + 1];
  std::memcpy(Asset->Version, Version.c_str(), Version.size() + 1);
  return Asset;
}
void DeleteAsset(FAsset* Asset) {
  delete[] Asset->Version;
  delete Asset;
}
// Returns the full text length without the terminator, even when the copy is cut short. For
// "1.2.3" and a Size of 4 it writes "1.2" and returns 5, so a caller can pass a null buffer to
// learn the length first.
size_t CopyOut(const std::string& Text, char* Buffer, size_t Size) {
  if (Buffer && Size > 0) {
    const size_t N = std::min(Text.size(), Size - 1);
    std::memcpy(Buffer, Text.data(), N);
    Buffer[N] = '\0';
  }
  return Text.size();
}
void Fail(const std::string& Error) { LastError = Error; }
}  // namespace

extern "C" {
// Starts a new scenario with a zeroed record. Strings and progress steps are copied, so the script
// need not outlive the call, but ProgressCount must not exceed the 16 entries of its array. The
// hold flag is separate and keeps its value.
__attribute__((visibility("default"))) void fake_vpkc_script(const FFakeVpkcScript* S) {
  std::lock_guard Lock(Mutex);
  Record = FFakeVpkcRecord{};
  // Whatever the previous test left behind is dropped, not freed: only this test's handles count.
  LiveInfos.clear();
  LiveAssets.clear();
  LiveManagers.clear();
  ManagerFailures = S->ManagerFailures;
  ManagerErrors[0] = S->ManagerErrors[0];
  ManagerErrors[1] = S->ManagerErrors[1];
  CurrentVersion = S->CurrentVersion;
  PendingVersion = S->PendingVersion;
  CheckResult = S->CheckResult;
  CheckVersion = S->CheckVersion;
  CheckError = S->CheckError;
  bDownloadSucceeds = S->bDownloadSucceeds;
  Progress.assign(S->Progress, S->Progress + S->ProgressCount);
  DownloadError = S->DownloadError;
  bApplySucceeds = S->bApplySucceeds;
  ApplyError = S->ApplyError;
  LastError.clear();
}

__attribute__((visibility("default"))) void fake_vpkc_record(FFakeVpkcRecord* Out) {
  std::lock_guard Lock(Mutex);
  // The live counts are worked out from the sets when the record is read, not kept up to date by
  // each call.
  Record.LiveInfos = static_cast<int32_t>(LiveInfos.size());
  Record.LiveAssets = static_cast<int32_t>(LiveAssets.size());
  Record.LiveManagers = static_cast<int32_t>(LiveManagers.size());
  *Out = Record;
}

__attribute__((visibility("default"))) void fake_vpkc_hold(bool bOn) { bHold = bOn; }

__attribute__((visibility("default"))) void vpkc_app_run(void*) {
  std::lock_guard Lock(Mutex);
  ++Record.AppRunCalls;
}

__attribute__((visibility("default"))) bool vpkc_new_update_manager(const char* Feed, void*, FLocator* Locator,
                                                                    void** OutManager) {
  std::lock_guard Lock(Mutex);
  // Zero-based number of this call. With ManagerFailures at 2, calls 0 and 1 fail and call 2
  // succeeds.
  const int32_t Call = Record.NewManagerCalls++;
  Copy(Record.LastFeed, sizeof(Record.LastFeed), Feed);
  Record.bLastHadLocator = Locator != nullptr;
  if (Locator) {
    Copy(Record.LocatorRoot, sizeof(Record.LocatorRoot), Locator->RootAppDir);
    Copy(Record.LocatorUpdater, sizeof(Record.LocatorUpdater), Locator->UpdateExePath);
    Copy(Record.LocatorManifest, sizeof(Record.LocatorManifest), Locator->ManifestPath);
    Record.bLocatorPortable = Locator->IsPortable;
  }
  if (Call < ManagerFailures) {
    // There are two error texts, so a third or later failure repeats the second.
    Fail(ManagerErrors[Call < 2 ? Call : 1]);
    return false;
  }
  *OutManager = new char(0);
  LiveManagers.insert(*OutManager);
  return true;
}

__attribute__((visibility("default"))) size_t vpkc_get_current_version(void*, char* Buffer, size_t Size) {
  std::lock_guard Lock(Mutex);
  return CopyOut(CurrentVersion, Buffer, Size);
}

__attribute__((visibility("default"))) size_t vpkc_get_last_error(char* Buffer, size_t Size) {
  std::lock_guard Lock(Mutex);
  return CopyOut(LastError, Buffer, Size);
}

__attribute__((visibility("default"))) bool vpkc_update_pending_restart(void*, FAsset** OutAsset) {
  std::lock_guard Lock(Mutex);
  if (PendingVersion.empty()) return false;
  *OutAsset = MakeAsset(PendingVersion);
  // Tracked on its own, because the caller must return it through vpkc_free_asset.
  LiveAssets.insert(*OutAsset);
  return true;
}

// Current releases return an 8-bit enum: only the low byte is the result, the rest of the
// register is whatever was there. The fake puts noise there to show who reads too much.
int16_t WithNoiseAbove(int32_t Result) { return static_cast<int16_t>(0x5A00 | (Result & 0xFF)); }

__attribute__((visibility("default"))) int16_t vpkc_check_for_updates(void*, FInfo** OutInfo) {
  while (bHold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::lock_guard Lock(Mutex);
  ++Record.CheckCalls;
  if (CheckResult == -1) {
    Fail(CheckError);
    return WithNoiseAbove(-1);
  }
  auto* Info = new FInfo{CheckVersion.empty() ? nullptr : MakeAsset(CheckVersion)};
  LiveInfos.insert(Info);
  *OutInfo = Info;
  return WithNoiseAbove(CheckResult);
}

__attribute__((visibility("default"))) bool vpkc_download_updates(void*, FInfo* Info, FProgress Callback, void* User) {
  std::vector<int32_t> Steps;
  {
    std::lock_guard Lock(Mutex);
    ++Record.DownloadCalls;
    // BadFrees also counts a download started with an info that is not live.
    if (!LiveInfos.count(Info)) ++Record.BadFrees;
    Steps = Progress;
  }
  // Works on a copy with the mutex released, because the callback may call back into this library
  // and the mutex is not recursive.
  for (int32_t Step : Steps) Callback(User, static_cast<size_t>(Step));
  while (bHold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::lock_guard Lock(Mutex);
  if (!bDownloadSucceeds) Fail(DownloadError);
  return bDownloadSucceeds;
}

__attribute__((visibility("default"))) bool vpkc_wait_exit_then_apply_updates(void*, FAsset* Asset, bool bSilent,
                                                                              bool bRestart, char**, size_t) {
  std::lock_guard Lock(Mutex);
  ++Record.ApplyCalls;
  // The version is copied into the record, so it stays readable after the asset is freed.
  Copy(Record.ApplyVersion, sizeof(Record.ApplyVersion), Asset && Asset->Version ? Asset->Version : "");
  Record.bApplySilent = bSilent;
  Record.bApplyRestart = bRestart;
  if (!bApplySucceeds) Fail(ApplyError);
  return bApplySucceeds;
}

__attribute__((visibility("default"))) void vpkc_free_asset(FAsset* Asset) {
  std::lock_guard Lock(Mutex);
  // Erasing first makes a second free of the same pointer a counted error instead of a double
  // delete.
  if (!LiveAssets.erase(Asset)) {
    ++Record.BadFrees;
    return;
  }
  DeleteAsset(Asset);
}

__attribute__((visibility("default"))) void vpkc_free_update_info(FInfo* Info) {
  std::lock_guard Lock(Mutex);
  if (!LiveInfos.erase(Info)) {
    ++Record.BadFrees;
    return;
  }
  // The info owns its asset, which is null when the script named no version.
  if (Info->TargetFullRelease) DeleteAsset(Info->TargetFullRelease);
  delete Info;
}

__attribute__((visibility("default"))) void vpkc_free_update_manager(void* Manager) {
  std::lock_guard Lock(Mutex);
  if (!LiveManagers.erase(Manager)) {
    ++Record.BadFrees;
    return;
  }
  // Managers are allocated as a single char, so they have to be deleted through that type.
  delete static_cast<char*>(Manager);
}
}
