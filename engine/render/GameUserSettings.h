#pragma once
// The user's display settings (window mode and resolution), kept in section
// "/Script/Engine.GameUserSettings" of the user settings file, and the game
// window they apply to. Without a window (headless runs, tests) the window
// hooks stay unset: the desktop answers 0 x 0 and applying only records.
#include <functional>

#include "engine/core/math/Vector.h"
#include "engine/core/object/Object.h"
#include "engine/render/SdlWindow.h"

// What the settings need of the game window; the frame loop connects it to the real window.
struct FGameWindowHooks {
  std::function<bool(int32& OutWidth, int32& OutHeight)> GetDesktopResolution;
  std::function<void(EWindowMode Mode, const FIntPoint& Resolution)> ApplyWindowSettings;
  std::function<EWindowMode()> GetWindowMode;
  std::function<bool()> IsMaximized;
  std::function<void()> Maximize;
};

class UGameUserSettings : public UObject {
  D2_CLASS(UGameUserSettings, UObject)
 public:
  static const char* const SectionName;  // "/Script/Engine.GameUserSettings"

  // The process-wide settings object, read from the user settings file on first use.
  static UGameUserSettings* GetGameUserSettings();
  static FGameWindowHooks& WindowHooks();

  EWindowMode GetFullscreenMode() const { return FullscreenMode; }
  void SetFullscreenMode(EWindowMode Mode) { FullscreenMode = Mode; }
  FIntPoint GetScreenResolution() const { return ScreenResolution; }
  void SetScreenResolution(const FIntPoint& Resolution) { ScreenResolution = Resolution; }
  // 0 x 0 when no desktop is known.
  static FIntPoint GetDesktopResolution();

  // Hands the values to the window (when one is connected).
  void ApplySettings(bool bCheckForCommandLineOverrides);
  // Reads the stored values (missing ones: windowed full screen at the desktop's size).
  void LoadSettings();
  // Writes the values and flushes the user settings file.
  void SaveSettings();
  int32 GetApplyCount() const { return ApplyCount; }

 private:
  EWindowMode FullscreenMode = EWindowMode::WindowedFullscreen;
  FIntPoint ScreenResolution{1920, 1080};
  int32 ApplyCount = 0;
};
