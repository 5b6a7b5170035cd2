#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/settings/ConfigCacheIni.h"
#include "engine/render/GameUserSettings.h"

namespace {
// A window that only remembers what was asked of it.
struct FFakeWindow {
  EWindowMode Mode = EWindowMode::Fullscreen;
  FIntPoint Size{1920, 1080};
  bool bMaximized = false;
  int32 Maximizes = 0;
};

struct FWindowSetupTest : FDunivo2ShellTest {
  FFakeWindow Window;
  UGameUserSettings* Settings = nullptr;
  void SetUp() override {
    FDunivo2ShellTest::SetUp();
    // Drops cached config values, so a key set by an earlier test cannot decide this one.
    GConfig->Flush(/*bRemoveFromCache=*/true);
    FGameWindowHooks& Hooks = UGameUserSettings::WindowHooks();
    Hooks.GetDesktopResolution = [](int32& W, int32& H) {
      W = 1920;
      H = 1080;
      return true;
    };
    Hooks.ApplyWindowSettings = [this](EWindowMode Mode, const FIntPoint& Size) {
      Window.Mode = Mode;
      Window.Size = Size;
    };
    Hooks.GetWindowMode = [this] { return Window.Mode; };
    Hooks.IsMaximized = [this] { return Window.bMaximized; };
    Hooks.Maximize = [this] {
      Window.bMaximized = true;
      ++Window.Maximizes;
    };
    Settings = UGameUserSettings::GetGameUserSettings();
  }
  void TearDown() override {
    // The hooks capture this fixture and must be replaced before it is destroyed.
    UGameUserSettings::WindowHooks() = FGameWindowHooks();
    FDunivo2ShellTest::TearDown();
    GConfig->Flush(/*bRemoveFromCache=*/true);
  }
  // A missing key counts as not switched.
  bool SwitchedKey() const {
    bool bValue = false;
    return GConfig->GetBool("Dunivo2", ADunivo2GameMode::WindowSwitchedKey, bValue, GGameUserSettingsIni) && bValue;
  }
};
}  // namespace

TEST_F(FWindowSetupTest, FirstStartInFullScreenEndsInAMaximisedWindowOnce) {
  Settings->SetFullscreenMode(EWindowMode::Fullscreen);
  Settings->SetScreenResolution(FIntPoint(1920, 1080));
  Start("LV_TestBox");
  EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::Windowed);
  EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1600, 900));  // a window as large as the desktop shrinks
  EXPECT_TRUE(SwitchedKey());
  EXPECT_EQ(Window.Maximizes, 0);  // on the next tick
  Frames(1);
  EXPECT_EQ(Window.Maximizes, 1);

  // The user goes back to full screen; later levels and starts leave it alone.
  Settings->SetFullscreenMode(EWindowMode::Fullscreen);
  GEngine->SetClientTravel("LV_TestBox");
  Frames(2);
  EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::Fullscreen);
  ADunivo2GameMode::ResetWindowSetupForTesting();
  GEngine->SetClientTravel("LV_TestBox");
  Frames(2);
  EXPECT_EQ(Settings->GetFullscreenMode(), EWindowMode::Fullscreen);
  EXPECT_EQ(Window.Mode, EWindowMode::Fullscreen);  // the next start goes back to full screen
  EXPECT_EQ(Window.Maximizes, 1);
}

TEST_F(FWindowSetupTest, ALaterStartAppliesTheStoredModeAndResolutionFromTheSettingsFile) {
  struct FCase {
    const char* Stored;
    EWindowMode Mode;
    FIntPoint Size;
    int32 Maximizes;
  };
  const FCase Cases[] = {
      {"FullscreenMode=0\nResolutionSizeX=1920\nResolutionSizeY=1080\n", EWindowMode::Fullscreen, {1920, 1080}, 0},
      {"FullscreenMode=1\n", EWindowMode::WindowedFullscreen, {1920, 1080}, 0},
      {"FullscreenMode=2\nResolutionSizeX=1280\nResolutionSizeY=720\n", EWindowMode::Windowed, {1280, 720}, 1},
  };
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Stored);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        FString("[Dunivo2]\nbDaChuyenCheDoCuaSo=True\n[/Script/Engine.GameUserSettings]\n") + C.Stored,
        FConfigCacheIni::ResolveFilename(GGameUserSettingsIni)));
    GConfig->Flush(/*bRemoveFromCache=*/true);
    Settings->LoadSettings();
    Window = FFakeWindow{EWindowMode::Windowed, {1920, 1080}};
    ADunivo2GameMode::ResetWindowSetupForTesting();
    Start("LV_TestBox");
    Frames(1);
    EXPECT_EQ(Window.Mode, C.Mode);
    EXPECT_EQ(Window.Size, C.Size);
    EXPECT_EQ(Window.Maximizes, C.Maximizes);
    UEngine::Shutdown();
  }
}

TEST_F(FWindowSetupTest, SmallerWindowKeepsItsSizeAndIsMaximised) {
  // Marks the switch as already done, which leaves only the maximise step to observe.
  GConfig->SetBool("Dunivo2", ADunivo2GameMode::WindowSwitchedKey, true, GGameUserSettingsIni);
  Settings->SetFullscreenMode(EWindowMode::Windowed);
  Settings->SetScreenResolution(FIntPoint(1280, 720));
  // The fake window starts in full screen and GetWindowMode reports its mode, so it has to agree
  // with the settings.
  Window.Mode = EWindowMode::Windowed;
  Start("LV_TestBox");
  Frames(1);
  EXPECT_EQ(Settings->GetScreenResolution(), FIntPoint(1280, 720));
  EXPECT_EQ(Window.Maximizes, 1);
}
