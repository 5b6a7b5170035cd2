#include "Dunivo2/shell/Dunivo2UpdateSubsystem.h"

#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/Async.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/settings/CommandLine.h"
#include "engine/io/settings/ConfigCacheIni.h"
#include "engine/world/World.h"

D2_AUTO_REGISTER_CLASS(UDunivo2UpdateSubsystem);

namespace {
// Game thread only: the subsystem that progress posts report to.
TWeakObjectPtr<UDunivo2UpdateSubsystem> GLiveUpdateSubsystem;
// Atomic because the library's thread writes it during a download while other code reads it.
std::atomic<int32> GDownloadPercent{0};

constexpr const char* ConfigSection = "Dunivo2Update";
}  // namespace

UDunivo2UpdateSubsystem* FindUpdateSubsystem(const UObject* WorldContext) {
  UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
  return World ? UGameInstance::GetSubsystem<UDunivo2UpdateSubsystem>(World->GetGameInstance()) : nullptr;
}

int32 UDunivo2UpdateSubsystem::GetDownloadPercent() { return GDownloadPercent.load(); }

FString UDunivo2UpdateSubsystem::ResolveFeedAddress(const std::vector<FString>& Args, const FString& ConfiguredFeed) {
  FString Feed;
  if (!FParse::Value(Args, "Dunivo2UpdateFeed=", Feed) || Feed.empty()) Feed = ConfiguredFeed;
  return Dunivo2Update::NormalizeFeedAddress(Feed);
}

void UDunivo2UpdateSubsystem::Initialize(FSubsystemCollectionBase& Collection) {
  Super::Initialize(Collection);
  GLiveUpdateSubsystem = this;
  FString Configured;
  if (GConfig) GConfig->GetString(ConfigSection, "FeedUrl", Configured, GGameIni);
  FeedAddress = ResolveFeedAddress(FCommandLine::GetArgs(), Configured);
  if (FeedAddress.empty()) return;
  if (UGameInstance* Instance = GetGameInstance()) {
    Instance->GetTimerManager().SetTimer(CheckTimer, this, &UDunivo2UpdateSubsystem::StartUpdateCheck,
                                         CheckDelaySeconds, false);
  }
}

void UDunivo2UpdateSubsystem::Deinitialize() {
  // Cleared only if it still points here, so a newer instance that has registered itself is kept.
  if (GLiveUpdateSubsystem.Get() == this) GLiveUpdateSubsystem.Reset();
  if (UGameInstance* Instance = GetGameInstance()) Instance->GetTimerManager().ClearTimer(CheckTimer);
  // A worker still uses the handles; they stay with it.
  if (!bBusy) ReleaseHandles();
  Super::Deinitialize();
}

void UDunivo2UpdateSubsystem::ReleaseHandles() {
  // Library is set together with the manager, so null here means there are no handles to free.
  if (!Library) return;
  if (UpdateInfo) Library->FreeUpdateInfo(UpdateInfo);
  if (UpdateManager) Library->FreeUpdateManager(UpdateManager);
  UpdateInfo = nullptr;
  UpdateManager = nullptr;
}

void UDunivo2UpdateSubsystem::SetPhaseAndBroadcast(EDunivo2UpdatePhase NewPhase) {
  // Set before the broadcast so that listeners read the new phase. Callers likewise fill
  // LatestVersion or LastError before calling this.
  Phase = NewPhase;
  OnUpdateStateChanged.Broadcast();
}

bool UDunivo2UpdateSubsystem::EnsureUpdateManager() {
  if (UpdateManager) return true;
  const FDunivo2UpdateLibrary* Api = Dunivo2Update::LoadUpdateLibrary();
  if (!Api) return false;
  FDunivo2VpkcManager* Made = nullptr;
  // First without a locator, leaving the library to find the installation itself; the second
  // attempt passes the paths built from the folder found here.
  if (!Api->NewUpdateManager(FeedAddress.c_str(), nullptr, nullptr, &Made) || !Made) {
    // Read at once, since a later library call may replace the text.
    const FString FirstError = Api->LastErrorText();
    const FString Root = Dunivo2Update::FindInstallationRoot(FPaths::BaseDir());
    if (Root.empty()) {
      LastError = FirstError;
      return false;
    }
    // Non-const strings because the locator takes char pointers. They must outlive the call below,
    // as the locator only points into them.
    FString RootDir = Root;
    FString UpdaterPath = FPaths::Combine(Root, Dunivo2Update::UpdaterFileName);
    FString PackagesDir = FPaths::Combine(Root, "packages");
    FString ManifestPath = FPaths::Combine(Root, "current/sq.version");
    FString CurrentDir = FPaths::Combine(Root, "current");
    FDunivo2VpkcLocator Locator{RootDir.data(),      UpdaterPath.data(), PackagesDir.data(),
                                ManifestPath.data(), CurrentDir.data(),  false};
    // Cleared so that a value left by the first attempt is not taken for the second one's result.
    Made = nullptr;
    if (!Api->NewUpdateManager(FeedAddress.c_str(), nullptr, &Locator, &Made) || !Made) {
      LastError = Api->LastErrorText();
      return false;
    }
  }
  // Members are set only on success, so after a failure UpdateManager stays null and the next call
  // tries again.
  Library = Api;
  UpdateManager = Made;
  CurrentVersion = Api->CurrentVersionOf(Made);
  return true;
}

void UDunivo2UpdateSubsystem::StartUpdateCheck() {
  if (bBusy || FeedAddress.empty() || !EnsureUpdateManager()) return;
  FDunivo2VpkcAsset* Pending = nullptr;
  if (Library->UpdatePendingRestart(UpdateManager, &Pending) && Pending) {
    LatestVersion = Pending->Version ? Pending->Version : "";
    Library->FreeAsset(Pending);
    SetPhaseAndBroadcast(EDunivo2UpdatePhase::SanSangKhoiDongLai);
    return;
  }
  bBusy = true;
  SetPhaseAndBroadcast(EDunivo2UpdatePhase::DangKiemTra);
  const FDunivo2UpdateLibrary* Api = Library;
  FDunivo2VpkcManager* Manager = UpdateManager;
  TWeakObjectPtr<UDunivo2UpdateSubsystem> Weak(this);
  AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Api, Manager, Weak]() {
    FDunivo2VpkcUpdateInfo* Info = nullptr;
    const int8 Result = Api->CheckForUpdates(Manager, &Info);
    const FString Error = Result == static_cast<int8>(EDunivo2VpkcCheck::Error) ? Api->LastErrorText() : FString();
    AsyncTask(ENamedThreads::GameThread, [Api, Manager, Weak, Result, Info, Error]() {
      if (UDunivo2UpdateSubsystem* Self = Weak.Get()) {
        Self->FinishCheck(Result, Info, Error);
        return;
      }
      // The subsystem shut down meanwhile and left the handles to this answer.
      if (Info) Api->FreeUpdateInfo(Info);
      Api->FreeUpdateManager(Manager);
    });
  });
}

void UDunivo2UpdateSubsystem::FinishCheck(int8 Result, FDunivo2VpkcUpdateInfo* Info, const FString& Error) {
  bBusy = false;
  const bool bFound = Result == static_cast<int8>(EDunivo2VpkcCheck::UpdateAvailable) && Info &&
                      Info->TargetFullRelease;
  if (bFound) {
    if (UpdateInfo && UpdateInfo != Info) Library->FreeUpdateInfo(UpdateInfo);
    UpdateInfo = Info;
    LatestVersion = Info->TargetFullRelease->Version ? Info->TargetFullRelease->Version : "";
    SetPhaseAndBroadcast(EDunivo2UpdatePhase::CoBanMoi);
    return;
  }
  if (Info) Library->FreeUpdateInfo(Info);
  if (Result == static_cast<int8>(EDunivo2VpkcCheck::Error)) {
    LastError = Error;
    SetPhaseAndBroadcast(EDunivo2UpdatePhase::Loi);
  } else {
    SetPhaseAndBroadcast(EDunivo2UpdatePhase::KhongCo);
  }
}

void UDunivo2UpdateSubsystem::StartUpdateDownload() {
  if (bBusy || Phase != EDunivo2UpdatePhase::CoBanMoi || !UpdateManager || !UpdateInfo) return;
  bBusy = true;
  GDownloadPercent.store(0);
  SetPhaseAndBroadcast(EDunivo2UpdatePhase::DangTai);
  const FDunivo2UpdateLibrary* Api = Library;
  FDunivo2VpkcManager* Manager = UpdateManager;
  FDunivo2VpkcUpdateInfo* Info = UpdateInfo;
  TWeakObjectPtr<UDunivo2UpdateSubsystem> Weak(this);
  AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Api, Manager, Info, Weak]() {
    const bool bSucceeded = Api->DownloadUpdates(Manager, Info, &UDunivo2UpdateSubsystem::HandleProgress, nullptr);
    const FString Error = bSucceeded ? FString() : Api->LastErrorText();
    AsyncTask(ENamedThreads::GameThread, [Api, Manager, Info, Weak, bSucceeded, Error]() {
      if (UDunivo2UpdateSubsystem* Self = Weak.Get()) {
        Self->FinishDownload(bSucceeded, Error);
        return;
      }
      Api->FreeUpdateInfo(Info);
      Api->FreeUpdateManager(Manager);
    });
  });
}

void UDunivo2UpdateSubsystem::FinishDownload(bool bSucceeded, const FString& Error) {
  bBusy = false;
  if (!bSucceeded) LastError = Error;
  // UpdateInfo is kept on success, because ApplyUpdateAndRestart passes its release to the
  // library.
  SetPhaseAndBroadcast(bSucceeded ? EDunivo2UpdatePhase::SanSangKhoiDongLai : EDunivo2UpdatePhase::Loi);
}

// On the library's thread.
void UDunivo2UpdateSubsystem::HandleProgress(void* /*UserData*/, size_t Percent) {
  // Limited before the cast, so a large size_t cannot become a negative int32; 250 gives 100.
  const int32 Clamped = static_cast<int32>(std::min<size_t>(Percent, 100));
  // The exchange stores the new value and returns the old one in a single step. Repeated reports
  // of 42 therefore post one broadcast, not one per call.
  if (GDownloadPercent.exchange(Clamped) == Clamped) return;
  AsyncTask(ENamedThreads::GameThread, []() {
    UDunivo2UpdateSubsystem* Live = GLiveUpdateSubsystem.Get();
    // A post can arrive after the download has finished; the phase test drops it.
    if (Live && Live->Phase == EDunivo2UpdatePhase::DangTai) Live->OnUpdateStateChanged.Broadcast();
  });
}

void UDunivo2UpdateSubsystem::ApplyUpdateAndRestart() {
  if (Phase != EDunivo2UpdatePhase::SanSangKhoiDongLai || !UpdateManager) return;
  bool bAccepted = false;
  // UpdateInfo is set when a check in this run found the release. Without it the pending update is
  // asked for again, since StartUpdateCheck freed the asset it had received.
  if (UpdateInfo) {
    bAccepted = Library->WaitExitThenApplyUpdates(UpdateManager, UpdateInfo->TargetFullRelease, false, true,
                                                  nullptr, 0);
  } else {
    FDunivo2VpkcAsset* Pending = nullptr;
    if (Library->UpdatePendingRestart(UpdateManager, &Pending) && Pending) {
      bAccepted = Library->WaitExitThenApplyUpdates(UpdateManager, Pending, false, true, nullptr, 0);
      // Freed whether or not the library accepted it, since this asset came from the query above.
      Library->FreeAsset(Pending);
    }
  }
  if (!bAccepted) {
    LastError = Library->LastErrorText();
    SetPhaseAndBroadcast(EDunivo2UpdatePhase::Loi);
    return;
  }
  // The library applies the update once this process has ended, then starts the new version.
  if (FEngineLoop* Loop = FEngineLoop::Get()) {
    Loop->RequestExit(0);
  } else {
    D2_LOG(LogDunivo2, Display, "Update accepted; no engine loop to end");
  }
}

bool UDunivo2UpdateSubsystem::IsUpdateRequired() const {
  // No known minimum means nothing is required.
  if (MinimumVersion.empty()) return false;
  FString Running = CurrentVersion;
  // The version reported by the library comes first, then the project's configured one, then
  // "1.0.0". With a minimum of "1.2.0" that last value compares as -1, so an update is required;
  // an equal version requires none.
  if (Running.empty() && GConfig) {
    GConfig->GetString("/Script/EngineSettings.GeneralProjectSettings", "ProjectVersion", Running, GGameIni);
  }
  if (Running.empty()) Running = "1.0.0";
  return Dunivo2Update::CompareVersions(Running, MinimumVersion) < 0;
}

void UDunivo2UpdateSubsystem::SetMinimumRequiredVersion(const FString& Version) {
  // Setting the same minimum again does not notify listeners a second time.
  if (Str::EqualsIgnoreCase(Version, MinimumVersion)) return;
  MinimumVersion = Version;
  if (IsUpdateRequired()) OnUpdateStateChanged.Broadcast();
}
