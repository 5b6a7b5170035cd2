/*
 * Moves the window mode and resolution between the user ini file, one process-wide object and the
 * window hooks. The first GetGameUserSettings call creates and loads the object; after that the
 * setters change memory only, ApplySettings passes the values to the hook and SaveSettings writes
 * them out. Connect the desktop hook before that first call, or loading cannot use the desktop
 * size as its default.
 */
#include "engine/render/GameUserSettings.h"

#include "engine/io/settings/ConfigCacheIni.h"

const char* const UGameUserSettings::SectionName = "/Script/Engine.GameUserSettings";

UGameUserSettings* UGameUserSettings::GetGameUserSettings() {
  static UGameUserSettings* const Settings = [] {
    auto* S = NewObject<UGameUserSettings>(nullptr, "GameUserSettings");
    S->AddToRoot();
    S->LoadSettings();
    return S;
  }();
  return Settings;
}

FGameWindowHooks& UGameUserSettings::WindowHooks() {
  static FGameWindowHooks Hooks;
  return Hooks;
}

FIntPoint UGameUserSettings::GetDesktopResolution() {
  int32 W = 0, H = 0;
  const FGameWindowHooks& Hooks = WindowHooks();
  // An unset hook, a failed query and a negative size end alike in 0 x 0, which LoadSettings
  // treats as no desktop.
  if (!Hooks.GetDesktopResolution || !Hooks.GetDesktopResolution(W, H) || W < 0 || H < 0) return FIntPoint(0, 0);
  return FIntPoint(W, H);
}

void UGameUserSettings::ApplySettings(bool /*bCheckForCommandLineOverrides*/) {
  ++ApplyCount;
  if (const auto& Apply = WindowHooks().ApplyWindowSettings) Apply(FullscreenMode, ScreenResolution);
}

void UGameUserSettings::LoadSettings() {
  int32 Mode = static_cast<int32>(EWindowMode::WindowedFullscreen);
  GConfig->GetInt(SectionName, "FullscreenMode", Mode, GGameUserSettingsIni);
  // Checked before the cast: a stored 7 becomes WindowedFullscreen instead of an invalid enum
  // value.
  FullscreenMode = (Mode >= 0 && Mode <= 2) ? static_cast<EWindowMode>(Mode) : EWindowMode::WindowedFullscreen;
  const FIntPoint Desktop = GetDesktopResolution();
  FIntPoint Resolution = Desktop.X > 0 && Desktop.Y > 0 ? Desktop : FIntPoint(1920, 1080);
  GConfig->GetInt(SectionName, "ResolutionSizeX", Resolution.X, GGameUserSettingsIni);
  GConfig->GetInt(SectionName, "ResolutionSizeY", Resolution.Y, GGameUserSettingsIni);
  // Both sides must lie in 1 to 16384; a stored 0 x 1080 leaves the previous ScreenResolution
  // whole.
  if (Resolution.X > 0 && Resolution.Y > 0 && Resolution.X <= 16384 && Resolution.Y <= 16384) ScreenResolution = Resolution;
}

void UGameUserSettings::SaveSettings() {
  GConfig->SetInt(SectionName, "FullscreenMode", static_cast<int32>(FullscreenMode), GGameUserSettingsIni);
  GConfig->SetInt(SectionName, "ResolutionSizeX", ScreenResolution.X, GGameUserSettingsIni);
  GConfig->SetInt(SectionName, "ResolutionSizeY", ScreenResolution.Y, GGameUserSettingsIni);
  GConfig->Flush(false, GGameUserSettingsIni);
}
