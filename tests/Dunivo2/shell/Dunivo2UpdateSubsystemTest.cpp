#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2UpdateSubsystem.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/core/time/Async.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/paths/Paths.h"
#include "engine/io/settings/CommandLine.h"
#include "engine/io/settings/ConfigCacheIni.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBlock.h"
#include "support/FakeVelopackLibC.h"

namespace fs = std::filesystem;

class UUpdateListener : public UObject {
  D2_CLASS(UUpdateListener, UObject)
 public:
  // Weak, so the listener does not keep the subsystem alive once the engine has shut down.
  TWeakObjectPtr<UDunivo2UpdateSubsystem> Service;
  std::vector<EDunivo2UpdatePhase> Seen;  // the phase at every broadcast
  // Reads the phase inside the broadcast, which catches passing phases that a look afterwards
  // would miss. Service must be set before the binding, as StartWithFeed does.
  void HandleChanged() { Seen.push_back(Service->GetPhase()); }
};
D2_AUTO_REGISTER_CLASS(UUpdateListener);
// StartWithFeed binds the handler by its name as text, so the function has to be registered under
// that name.
D2_REGISTER_FUNCTION(UUpdateListener, HandleChanged);

namespace {
using EPhase = EDunivo2UpdatePhase;
constexpr const char* MenuLevel = "/Game/LevelMap/LV_Menu";

struct FUpdateTest : FDunivo2ShellTest {
  FFakeVpkcScript Script;
  FFakeVpkcScriptFn SetScript = nullptr;
  FFakeVpkcRecordFn ReadRecord = nullptr;
  FFakeVpkcHoldFn Hold = nullptr;
  TObjectPtr<UUpdateListener> Listener;

  void SetUp() override {
    FDunivo2ShellTest::SetUp();
    ASSERT_TRUE(Dunivo2Update::UseLibraryForTesting(D2_FAKE_UPDATE_LIBRARY));
    void* Handle = ::dlopen(D2_FAKE_UPDATE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(Handle, nullptr);
    SetScript = reinterpret_cast<FFakeVpkcScriptFn>(::dlsym(Handle, "fake_vpkc_script"));
    ReadRecord = reinterpret_cast<FFakeVpkcRecordFn>(::dlsym(Handle, "fake_vpkc_record"));
    Hold = reinterpret_cast<FFakeVpkcHoldFn>(::dlsym(Handle, "fake_vpkc_hold"));
    ::dlclose(Handle);
    ASSERT_TRUE(SetScript && ReadRecord && Hold);
    SetScript(&Script);
  }
  void TearDown() override {
    Hold(false);
    UEngine::Shutdown();
    FQueuedThreadPool::Shutdown();
    FGameThreadQueue::Drain();
    Listener = nullptr;
    FCommandLine::SetArgs({});
    GConfig->RemoveKey("Dunivo2Update", "FeedUrl", GGameIni);
    GConfig->RemoveKey("/Script/EngineSettings.GeneralProjectSettings", "ProjectVersion", GGameIni);
    Dunivo2Update::UseLibraryForTesting("");
    FDunivo2ShellTest::TearDown();
  }

  // Starts the application with this feed on the command line and the script in force.
  UDunivo2UpdateSubsystem* StartWithFeed(const std::vector<FString>& Args, const FString& Configured = "") {
    SetScript(&Script);
    FCommandLine::SetArgs(Args);
    if (!Configured.empty()) GConfig->SetString("Dunivo2Update", "FeedUrl", Configured, GGameIni);
    Start(MenuLevel);
    auto* Service = GEngine->GetGameInstance()->GetSubsystem<UDunivo2UpdateSubsystem>();
    Listener = NewObject<UUpdateListener>(GetTransientPackage());
    Listener->Service = Service;
    Service->OnUpdateStateChanged.AddUnique(Listener.Get(), "HandleChanged");
    return Service;
  }
  FFakeVpkcRecord Record() const {
    FFakeVpkcRecord R;
    ReadRecord(&R);
    return R;
  }
  // Runs posted game-thread steps until the service is idle (or a second has passed).
  static void WaitIdle(UDunivo2UpdateSubsystem* Service) {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Service->IsBusy() && std::chrono::steady_clock::now() < Until) {
      FGameThreadQueue::Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FGameThreadQueue::Drain();
  }
  // Fires the check after its five seconds and waits for its answer.
  void RunStartupCheck(UDunivo2UpdateSubsystem* Service) {
    Frames(static_cast<int32>(5.1f / Step));
    WaitIdle(Service);
  }
};

TEST(Dunivo2UpdateRules, FeedAddressVersionsAndLibraryPlaces) {
  const struct {
    const char* CommandLine;
    const char* Configured;
    const char* Expected;
  } Feeds[] = {
      {"", "  https://cdn.example/app  ", "https://cdn.example/app"},
      {"", "https:", ""},
      {"", " HTTP: ", ""},
      {"-Dunivo2UpdateFeed=/srv/releases", "https://cdn.example/app", "/srv/releases"},
      {"-Dunivo2UpdateFeed=", "https://cdn.example/app", "https://cdn.example/app"},
      {"Dunivo2UpdateFeed=https:", "/srv/releases", ""},
      {"", "", ""},
      // Updates are code that will run: plain http and other schemes are refused.
      {"-Dunivo2UpdateFeed=http://cdn.example/app", "https://cdn.example/app", ""},
      {"", "HTTP://cdn.example/app", ""},
      {"", "http:cdn.example", ""},
      {"", "ftp://cdn.example/app", ""},
      {"", "file:///srv/releases", ""},
      {"", "https:///no-host", ""},
      {"", "HTTPS://cdn.example/app", "HTTPS://cdn.example/app"},
      {"", "releases/local", "releases/local"},
  };
  for (const auto& F : Feeds) {
    EXPECT_EQ(UDunivo2UpdateSubsystem::ResolveFeedAddress(F.CommandLine[0] ? std::vector<FString>{F.CommandLine} : std::vector<FString>{}, F.Configured), F.Expected)
        << F.CommandLine << " | " << F.Configured;
  }

  const struct {
    const char* A;
    const char* B;
    int32 Sign;
  } Versions[] = {
      {"1.10.0", "1.2", 1}, {"1.1.9", "1.2", -1}, {"1.2", "1.2.0", 0},   {"1..2", "1.2", 0},
      {"1.2rc", "1.2", 0},  {"x.1", "0.1", 0},    {"2", "10", -1},       {"99999999999999999999999", "1", 1},
  };
  for (const auto& V : Versions) {
    const int32 Got = Dunivo2Update::CompareVersions(V.A, V.B);
    EXPECT_EQ((Got > 0) - (Got < 0), V.Sign) << V.A << " vs " << V.B;
  }

  const std::vector<FString> Places = Dunivo2Update::LibraryCandidates();
  ASSERT_EQ(Places.size(), 3u);
  EXPECT_EQ(Places[0], FPaths::Combine(FPaths::BaseDir(), "libvelopack_libc.so"));
  EXPECT_EQ(Places[1], FPaths::Combine(FPaths::ProjectDir(), "Binaries/Linux/libvelopack_libc.so"));
  EXPECT_EQ(Places[2],
            FPaths::Combine(FPaths::ProjectDir(), "Binaries/ThirdParty/VelopackLibC/Linux/libvelopack_libc.so"));
}

TEST_F(FUpdateTest, WithoutLibraryOrFeedNothingHappensQuietly) {
  // A feed of only the scheme: no check at all.
  UDunivo2UpdateSubsystem* Service = StartWithFeed({}, "https:");
  EXPECT_TRUE(Service->GetFeedAddress().empty());
  RunStartupCheck(Service);
  EXPECT_EQ(Record().NewManagerCalls, 0);
  EXPECT_EQ(Service->GetPhase(), EPhase::KhongCo);
  UEngine::Shutdown();

  // A feed but no library: every operation does nothing.
  Dunivo2Update::UseLibraryForTesting("");
  Service = StartWithFeed({"-Dunivo2UpdateFeed=/srv/releases"});
  RunStartupCheck(Service);
  Service->StartUpdateCheck();
  Service->StartUpdateDownload();
  Service->ApplyUpdateAndRestart();
  EXPECT_EQ(Service->GetPhase(), EPhase::KhongCo);
  EXPECT_TRUE(Service->GetLastError().empty());
  EXPECT_TRUE(Listener->Seen.empty());
  EXPECT_FALSE(Dunivo2Update::UseLibraryForTesting("/nonexistent/libvelopack_libc.so"));
}

TEST_F(FUpdateTest, CheckFindsReleaseDownloadsAndApplies) {
  Script.CurrentVersion = "1.4.0";
  Script.CheckResult = 0;
  Script.CheckVersion = "1.5.0";
  Script.ProgressCount = 6;
  for (int32 I = 0; int32 P : {0, 10, 10, 40, 40, 100}) Script.Progress[I++] = P;
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/cmd/feed"}, "https://config/feed");
  Dunivo2Update::RunLibraryStartup();  // what the game module does when it starts
  EXPECT_EQ(Record().AppRunCalls, 1);

  Frames(static_cast<int32>(4.9f / Step));
  EXPECT_EQ(Record().NewManagerCalls, 0) << "checked before five seconds";
  RunStartupCheck(Service);
  FFakeVpkcRecord R = Record();
  EXPECT_STREQ(R.LastFeed, "/cmd/feed");
  EXPECT_FALSE(R.bLastHadLocator);
  EXPECT_EQ(R.CheckCalls, 1);
  EXPECT_EQ(Service->GetCurrentVersion(), "1.4.0");
  EXPECT_EQ(Service->GetPhase(), EPhase::CoBanMoi);
  EXPECT_EQ(Service->GetLatestVersion(), "1.5.0");
  EXPECT_EQ(Listener->Seen, (std::vector<EPhase>{EPhase::DangKiemTra, EPhase::CoBanMoi}));

  Service->ApplyUpdateAndRestart();  // not ready yet
  EXPECT_EQ(Record().ApplyCalls, 0);
  Listener->Seen.clear();
  Service->StartUpdateDownload();
  Service->StartUpdateDownload();  // busy: ignored
  WaitIdle(Service);
  EXPECT_EQ(Record().DownloadCalls, 1);
  EXPECT_EQ(Service->GetPhase(), EPhase::SanSangKhoiDongLai);
  // The phase change, then one broadcast per new percentage (10, 40, 100): none for repeats or the starting 0.
  EXPECT_EQ(Listener->Seen, (std::vector<EPhase>{EPhase::DangTai, EPhase::DangTai, EPhase::DangTai, EPhase::DangTai,
                                                 EPhase::SanSangKhoiDongLai}));
  EXPECT_EQ(UDunivo2UpdateSubsystem::GetDownloadPercent(), 100);

  Service->ApplyUpdateAndRestart();
  R = Record();
  EXPECT_EQ(R.ApplyCalls, 1);
  EXPECT_STREQ(R.ApplyVersion, "1.5.0");
  EXPECT_FALSE(R.bApplySilent);
  EXPECT_TRUE(R.bApplyRestart);
  EXPECT_EQ(Service->GetPhase(), EPhase::SanSangKhoiDongLai);

  UEngine::Shutdown();
  R = Record();
  EXPECT_EQ(R.LiveInfos, 0);
  EXPECT_EQ(R.LiveManagers, 0);
  EXPECT_EQ(R.BadFrees, 0);
}

TEST_F(FUpdateTest, PendingDownloadGoesStraightToRestartAndAppliesThatRelease) {
  Script.PendingVersion = "2.0.1";
  UDunivo2UpdateSubsystem* Service = StartWithFeed({}, "https://config/feed");
  RunStartupCheck(Service);
  FFakeVpkcRecord R = Record();
  EXPECT_STREQ(R.LastFeed, "https://config/feed");
  EXPECT_EQ(R.CheckCalls, 0);
  EXPECT_EQ(R.LiveAssets, 0);
  EXPECT_EQ(Service->GetPhase(), EPhase::SanSangKhoiDongLai);
  EXPECT_EQ(Service->GetLatestVersion(), "2.0.1");
  EXPECT_EQ(Listener->Seen, (std::vector<EPhase>{EPhase::SanSangKhoiDongLai}));

  Service->ApplyUpdateAndRestart();
  R = Record();
  EXPECT_EQ(R.ApplyCalls, 1);
  EXPECT_STREQ(R.ApplyVersion, "2.0.1");
  EXPECT_EQ(R.LiveAssets, 0);
  EXPECT_EQ(R.BadFrees, 0);
}

TEST_F(FUpdateTest, FailuresEndInErrorWithTheLibrarysText) {
  struct FCase {
    const char* Name;
    void (*Arrange)(FFakeVpkcScript&);
    const char* Error;
  };
  const FCase Cases[] = {
      {"check", [](FFakeVpkcScript& S) { S.CheckResult = -1, S.CheckError = "mat ket noi"; }, "mat ket noi"},
      {"download",
       [](FFakeVpkcScript& S) { S.CheckResult = 0, S.CheckVersion = "1.1", S.bDownloadSucceeds = false,
                                S.DownloadError = "tai hong"; },
       "tai hong"},
      {"apply",
       [](FFakeVpkcScript& S) { S.CheckResult = 0, S.CheckVersion = "1.1", S.bApplySucceeds = false,
                                S.ApplyError = "khong ap dung"; },
       "khong ap dung"},
  };
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Script = FFakeVpkcScript{};
    C.Arrange(Script);
    UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
    RunStartupCheck(Service);
    Service->StartUpdateDownload();
    WaitIdle(Service);
    Service->ApplyUpdateAndRestart();
    EXPECT_EQ(Service->GetPhase(), EPhase::Loi);
    EXPECT_EQ(Service->GetLastError(), C.Error);
    ASSERT_FALSE(Listener->Seen.empty());
    EXPECT_EQ(Listener->Seen.back(), EPhase::Loi);
    UEngine::Shutdown();
    EXPECT_EQ(Record().LiveInfos, 0);
  }

  // Nothing found: back to nothing to do, no message.
  Script = FFakeVpkcScript{};
  Script.CheckResult = 1;
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  RunStartupCheck(Service);
  EXPECT_EQ(Service->GetPhase(), EPhase::KhongCo);
  EXPECT_TRUE(Service->GetLastError().empty());
  EXPECT_EQ(Record().LiveInfos, 0);
}

TEST_F(FUpdateTest, ManagerFailureRetriesWithTheInstallationLayoutAndKeepsThePhase) {
  Script.ManagerFailures = 2;
  Script.ManagerErrors[0] = "khong tim thay ban cai";
  Script.ManagerErrors[1] = "locator hong";
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  // The test runs from no installation: the first error stands.
  RunStartupCheck(Service);
  EXPECT_EQ(Record().NewManagerCalls, 1);
  EXPECT_EQ(Service->GetLastError(), "khong tim thay ban cai");
  EXPECT_EQ(Service->GetPhase(), EPhase::KhongCo);
  EXPECT_TRUE(Listener->Seen.empty());

  const fs::path Root = fs::path(SavedDir) / "install";
  fs::create_directories(Root / "a/b/c/d/e/f");
  ASSERT_TRUE(FFileHelper::SaveStringToFile("x", (Root / "Update").string()));
  EXPECT_EQ(Dunivo2Update::FindInstallationRoot((Root / "a/b/c/d/e").string()), Root.string());
  EXPECT_EQ(Dunivo2Update::FindInstallationRoot((Root / "a/b/c/d/e/f").string()), "");  // seven folders up
}

TEST_F(FUpdateTest, MinimumVersionAgainstTheRunningVersion) {
  Script.CurrentVersion = "1.10.0";
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  RunStartupCheck(Service);
  EXPECT_FALSE(Service->IsUpdateRequired());
  Service->SetMinimumRequiredVersion("1.2");
  EXPECT_FALSE(Service->IsUpdateRequired());
  EXPECT_TRUE(Listener->Seen.empty() || Listener->Seen.back() == EPhase::KhongCo);
  const size_t Before = Listener->Seen.size();
  Service->SetMinimumRequiredVersion("1.11");
  EXPECT_TRUE(Service->IsUpdateRequired());
  EXPECT_EQ(Listener->Seen.size(), Before + 1);
  Service->SetMinimumRequiredVersion("1.11");  // same text: nothing
  EXPECT_EQ(Listener->Seen.size(), Before + 1);
  UEngine::Shutdown();

  // Without a library version: the configured project version, else 1.0.0.
  Script = FFakeVpkcScript{};
  Service = StartWithFeed({});
  Service->SetMinimumRequiredVersion("1.0");
  EXPECT_FALSE(Service->IsUpdateRequired());
  GConfig->SetString("/Script/EngineSettings.GeneralProjectSettings", "ProjectVersion", "1.1.9", GGameIni);
  Service->SetMinimumRequiredVersion("1.2");
  EXPECT_TRUE(Service->IsUpdateRequired());
}

TEST_F(FUpdateTest, ShutdownDuringACheckKeepsTheHandlesForTheWorker) {
  Script.CheckResult = 0;
  Script.CheckVersion = "3.0";
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  Hold(true);
  Frames(static_cast<int32>(5.1f / Step));
  EXPECT_TRUE(Service->IsBusy());
  UEngine::Shutdown();
  EXPECT_EQ(Record().LiveManagers, 1);  // still in the worker's hands
  Hold(false);
  FQueuedThreadPool::Shutdown();
  FGameThreadQueue::Drain();
  const FFakeVpkcRecord R = Record();
  EXPECT_EQ(R.CheckCalls, 1);
  EXPECT_EQ(R.LiveInfos, 0);  // the late answer freed its info
  EXPECT_EQ(R.LiveManagers, 0);  // and the manager the subsystem left to it
  EXPECT_EQ(R.BadFrees, 0);
}
}  // namespace

namespace {
struct FUpdateMenuTest : FUpdateTest {
  // Looked up through the current controller and null without one. A pointer from before a restart
  // is stale, so the test asks again.
  UDunivo2MenuLevelWidget* Menu() const { return PC() ? PC()->MenuLevelWidget.Get() : nullptr; }
  // Visibility is set on the button's parent, so the button's own state would not tell whether it
  // is shown.
  static bool ButtonShown(const UDunivo2MenuLevelWidget* M) { return M->UpdateButton->GetParent()->IsVisible(); }
};

TEST_F(FUpdateMenuTest, UpdateButtonFollowsThePhaseAndDrivesTheUpdate) {
  Script.CheckResult = 0;
  Script.CheckVersion = "1.5.0";
  Script.ProgressCount = 1;
  Script.Progress[0] = 40;
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  UDunivo2MenuLevelWidget* M = Menu();
  ASSERT_NE(M, nullptr);
  EXPECT_FALSE(ButtonShown(M));
  RunStartupCheck(Service);
  ASSERT_EQ(Service->GetPhase(), EPhase::CoBanMoi);
  EXPECT_TRUE(ButtonShown(M));
  EXPECT_TRUE(M->UpdateButton->GetIsEnabled());
  EXPECT_EQ(M->UpdateButtonText->GetText(), "Cap nhat len 1.5.0");

  Hold(true);
  M->UpdateButton->OnClicked.Broadcast();
  EXPECT_EQ(Service->GetPhase(), EPhase::DangTai);
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (UDunivo2UpdateSubsystem::GetDownloadPercent() != 40 && std::chrono::steady_clock::now() < Until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FGameThreadQueue::Drain();
  EXPECT_EQ(M->UpdateButtonText->GetText(), "Dang tai... 40%");
  EXPECT_FALSE(M->UpdateButton->GetIsEnabled());
  Hold(false);
  WaitIdle(Service);
  EXPECT_EQ(M->UpdateButtonText->GetText(), "Khoi dong lai de cap nhat");
  EXPECT_TRUE(M->UpdateButton->GetIsEnabled());
  M->UpdateButton->OnClicked.Broadcast();
  EXPECT_EQ(Record().ApplyCalls, 1);

  Script = FFakeVpkcScript{};
  Script.CheckResult = -1;
  UEngine::Shutdown();
  Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  RunStartupCheck(Service);
  EXPECT_EQ(Service->GetPhase(), EPhase::Loi);
  EXPECT_FALSE(ButtonShown(Menu()));
}

TEST_F(FUpdateMenuTest, MandatoryUpdateAsksInsteadOfOpeningTheLevel) {
  Script.CurrentVersion = "1.1.9";
  Script.CheckResult = 0;
  Script.CheckVersion = "1.3";
  UDunivo2UpdateSubsystem* Service = StartWithFeed({"-Dunivo2UpdateFeed=/feed"});
  RunStartupCheck(Service);
  Service->SetMinimumRequiredVersion("1.2");
  UDunivo2MenuLevelWidget* M = Menu();
  ASSERT_NE(M, nullptr);
  ASSERT_FALSE(M->LevelCardForwarders.empty());
  M->LevelCardForwarders[0]->HandleClicked();
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");
  UDunivo2XacNhanWidget* Dialog = PC()->XacNhanWidget.Get();
  ASSERT_NE(Dialog, nullptr);
  EXPECT_EQ(Dialog->TitleText->GetText(), "CẬP NHẬT BẮT BUỘC");
  EXPECT_EQ(Dialog->MessageText->GetText(),
            "Phiên bản này đã quá cũ và không thể tiếp tục sử dụng. Bấm Xác nhận để tải bản cập nhật.");
  Dialog->ConfirmButton->OnClicked.Broadcast();
  WaitIdle(Service);
  EXPECT_EQ(Record().DownloadCalls, 1);
  EXPECT_EQ(Service->GetPhase(), EPhase::SanSangKhoiDongLai);
}
}  // namespace
