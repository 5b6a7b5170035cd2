#pragma once
// The saved-game object of the camera settings slot.
#include "Dunivo2/shell/Dunivo2CameraSettings.h"
#include "engine/io/savegame/SaveGame.h"

class UDunivo2CameraSettingsSaveGame : public USaveGame {
  D2_CLASS(UDunivo2CameraSettingsSaveGame, USaveGame)
 public:
  FDunivo2CameraSettings Settings;
};
