#pragma once
// Updates of the application through the update library: a check of the feed
// five seconds after start, a download on request, and applying it with a
// restart. Library work runs on the thread pool; every change of state and
// every broadcast happens on the game thread.
#include <atomic>

#include "Dunivo2/shell/Dunivo2UpdateLibrary.h"
#include "engine/core/object/Delegates.h"
#include "engine/core/time/TimerManager.h"
#include "engine/world/GameInstance.h"

enum class EDunivo2UpdatePhase : uint8 {
  KhongCo = 0,             // nothing to do
  DangKiemTra = 1,         // checking
  CoBanMoi = 2,            // a new version is available
  DangTai = 3,             // downloading
  SanSangKhoiDongLai = 4,  // ready to restart
  Loi = 5,                 // error
};

using FDunivo2UpdateStateChanged = TDynamicMulticastDelegate<void()>;

class UDunivo2UpdateSubsystem : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2UpdateSubsystem, UGameInstanceSubsystem)
 public:
  static constexpr float CheckDelaySeconds = 5.0f;

  // After every change of phase and during the download.
  FDunivo2UpdateStateChanged OnUpdateStateChanged;

  void Initialize(FSubsystemCollectionBase& Collection) override;
  void Deinitialize() override;

  EDunivo2UpdatePhase GetPhase() const { return Phase; }
  const FString& GetLatestVersion() const { return LatestVersion; }
  const FString& GetLastError() const { return LastError; }
  const FString& GetFeedAddress() const { return FeedAddress; }
  const FString& GetCurrentVersion() const { return CurrentVersion; }
  bool IsBusy() const { return bBusy; }
  static int32 GetDownloadPercent();

  // Runs now what the start-up timer runs after its delay.
  void StartUpdateCheck();
  void StartUpdateDownload();
  void ApplyUpdateAndRestart();
  // The running version is below the minimum version.
  bool IsUpdateRequired() const;
  void SetMinimumRequiredVersion(const FString& Version);

  // The feed from "Dunivo2UpdateFeed=" on CommandLine, else ConfiguredFeed; normalised.
  static FString ResolveFeedAddress(const std::vector<FString>& Args, const FString& ConfiguredFeed);

 private:
  bool EnsureUpdateManager();
  void SetPhaseAndBroadcast(EDunivo2UpdatePhase NewPhase);
  void FinishCheck(int8 Result, FDunivo2VpkcUpdateInfo* Info, const FString& Error);
  void FinishDownload(bool bSucceeded, const FString& Error);
  void ReleaseHandles();
  static void HandleProgress(void* UserData, size_t Percent);

  EDunivo2UpdatePhase Phase = EDunivo2UpdatePhase::KhongCo;
  FString LatestVersion;
  FString LastError;
  FString MinimumVersion;
  FString FeedAddress;
  FString CurrentVersion;
  FDunivo2VpkcManager* UpdateManager = nullptr;
  FDunivo2VpkcUpdateInfo* UpdateInfo = nullptr;
  const FDunivo2UpdateLibrary* Library = nullptr;  // the one that made the handles
  bool bBusy = false;
  FTimerHandle CheckTimer;
};

// The update service of the object's game instance, or null.
UDunivo2UpdateSubsystem* FindUpdateSubsystem(const UObject* WorldContext);
