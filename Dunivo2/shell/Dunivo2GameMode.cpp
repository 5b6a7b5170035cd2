#include "Dunivo2/shell/Dunivo2GameMode.h"

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ViewPawn.h"
#include "engine/io/settings/ConfigCacheIni.h"
#include "engine/render/GameUserSettings.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

D2_AUTO_REGISTER_CLASS(ADunivo2GameMode);

const char* const ADunivo2GameMode::WindowSwitchedKey = "bDaChuyenCheDoCuaSo";

namespace {
bool GWindowSetupDone = false;

// The comma expression makes the registration call run during static initialisation.
const bool GDefaultGameMode = (AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass()), true);
}  // namespace

ADunivo2GameMode::ADunivo2GameMode() {
  PlayerControllerClass = ADunivo2PlayerController::StaticClass();
  DefaultPawnClass = ADunivo2ViewPawn::StaticClass();
}

void ADunivo2GameMode::ResetWindowSetupForTesting() { GWindowSetupDone = false; }

void ADunivo2GameMode::BeginPlay() {
  Super::BeginPlay();
  RunWindowSetup();
}

void ADunivo2GameMode::RunWindowSetup() {
  if (GWindowSetupDone) return;
  if (!GEngine || !GEngine->GameViewport()) return;
  GWindowSetupDone = true;

  if (UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings()) {
    const int32 AppliesBefore = Settings->GetApplyCount();
    bool bSwitched = false;
    if (!GConfig->GetBool("Dunivo2", WindowSwitchedKey, bSwitched, GGameUserSettingsIni) || !bSwitched) {
      GConfig->SetBool("Dunivo2", WindowSwitchedKey, true, GGameUserSettingsIni);
      GConfig->Flush(false, GGameUserSettingsIni);
      if (Settings->GetFullscreenMode() != EWindowMode::Windowed) {
        Settings->SetFullscreenMode(EWindowMode::Windowed);
        Settings->ApplySettings(/*bCheckForCommandLineOverrides=*/false);
        Settings->SaveSettings();
      }
    }
    if (Settings->GetFullscreenMode() == EWindowMode::Windowed) {
      const FIntPoint Desktop = UGameUserSettings::GetDesktopResolution();
      const FIntPoint Screen = Settings->GetScreenResolution();
      if (Desktop.X > 0 && (Screen.X >= Desktop.X || Screen.Y >= Desktop.Y)) {
        Settings->SetScreenResolution(FIntPoint(1600, 900));
        Settings->ApplySettings(/*bCheckForCommandLineOverrides=*/false);
        Settings->SaveSettings();
      }
    }
    // The window opens at the desktop's size: the stored mode and resolution (full screen again,
    // or a smaller window) take effect here unless a step above applied them already.
    if (Settings->GetApplyCount() == AppliesBefore) Settings->ApplySettings(/*bCheckForCommandLineOverrides=*/false);
  }

  GetWorldTimerManager().SetTimerForNextTick(FTimerDelegate::CreateLambda([] {
    const FGameWindowHooks& Window = UGameUserSettings::WindowHooks();
    if (!Window.GetWindowMode || !Window.IsMaximized || !Window.Maximize) return;
    if (Window.GetWindowMode() == EWindowMode::Windowed && !Window.IsMaximized()) Window.Maximize();
  }));
}
