#pragma once
// The game mode of every level: the Dunivo2 controller and view pawn, and the
// one-time switch of the window to windowed mode on the first start.
#include "engine/world/framework/GameModeBase.h"

class ADunivo2GameMode : public AGameModeBase {
  D2_CLASS(ADunivo2GameMode, AGameModeBase)
 public:
  ADunivo2GameMode();

  // User settings key (section "Dunivo2") remembering that the first-start switch happened.
  static const char* const WindowSwitchedKey;  // "bDaChuyenCheDoCuaSo"

  // The window set-up runs once per process; tests start it again.
  static void ResetWindowSetupForTesting();

 protected:
  void BeginPlay() override;

 private:
  void RunWindowSetup();
};
