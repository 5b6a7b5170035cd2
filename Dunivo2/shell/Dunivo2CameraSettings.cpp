/*
 * Loads and saves the camera settings as one saved-game object and brings values into the panel's
 * ranges. Loaded values are clamped before the caller gets them, while SaveToSlot writes what it
 * is given. A new numeric setting needs an entry in the field list and a range in
 * ClampToPanelRanges.
 */
#include "Dunivo2/shell/Dunivo2CameraSettings.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2CameraSettingsSaveGame.h"
#include "engine/core/Log.h"
#include "engine/world/GameplayStatics.h"

D2_DEFINE_STRUCT(FDunivo2CameraSettings, D2_FIELD(FieldOfView), D2_FIELD(MoveSpeed), D2_FIELD(ZoomStep),
                 D2_FIELD(NearClip), D2_FIELD(FarClip), D2_FIELD(bOrthographic), D2_FIELD(OrthoWidth),
                 D2_FIELD(PitchMin), D2_FIELD(PitchMax))

D2_DEFINE_CLASS_PROPERTIES(UDunivo2CameraSettingsSaveGame, D2_FIELD(Settings));

namespace Dunivo2CameraSettings {
namespace {
float ClampField(float Value, float Lo, float Hi, float Default) {
  // Must come before the clamp: std::clamp would let NaN through and turn infinity into a bound
  // instead of the default.
  if (!std::isfinite(Value)) return Default;
  return std::clamp(Value, Lo, Hi);
}
}  // namespace

FDunivo2CameraSettings ClampToPanelRanges(const FDunivo2CameraSettings& In) {
  const FDunivo2CameraSettings D;
  // Starting from a copy carries over bOrthographic, which has no range.
  FDunivo2CameraSettings S = In;
  S.FieldOfView = ClampField(In.FieldOfView, 20.f, 120.f, D.FieldOfView);
  S.MoveSpeed = ClampField(In.MoveSpeed, 50.f, 3000.f, D.MoveSpeed);
  S.ZoomStep = ClampField(In.ZoomStep, 10.f, 1000.f, D.ZoomStep);
  S.NearClip = ClampField(In.NearClip, 1.f, 200.f, D.NearClip);
  S.FarClip = ClampField(In.FarClip, 1000.f, 1000000.f, D.FarClip);
  S.OrthoWidth = ClampField(In.OrthoWidth, 256.f, 16384.f, D.OrthoWidth);
  S.PitchMin = ClampField(In.PitchMin, -89.f, 0.f, D.PitchMin);
  S.PitchMax = ClampField(In.PitchMax, 0.f, 89.f, D.PitchMax);
  // PitchMax wins: limits of 0 and 0 become -1 and 0. As PitchMax is at least 0 here, PitchMin
  // ends no lower than -1 and stays in its own range.
  if (!(S.PitchMin <= S.PitchMax - 1.f)) S.PitchMin = S.PitchMax - 1.f;
  return S;
}

bool LoadFromSlot(FDunivo2CameraSettings& Out) {
  if (!UGameplayStatics::DoesSaveGameExist(SlotName, UserIndex)) return false;
  const auto* Saved = UGameplayStatics::LoadGameFromSlot<UDunivo2CameraSettingsSaveGame>(SlotName, UserIndex);
  if (!Saved) {
    D2_LOG(LogDunivo2, Warning, "camera settings slot '%s' unusable; keeping the defaults", SlotName.c_str());
    return false;
  }
  Out = ClampToPanelRanges(Saved->Settings);
  return true;
}

bool SaveToSlot(const FDunivo2CameraSettings& Settings) {
  auto* SaveGame = NewObject<UDunivo2CameraSettingsSaveGame>();
  SaveGame->Settings = Settings;
  const bool bSaved = UGameplayStatics::SaveGameToSlot(SaveGame, SlotName, UserIndex);
  // The object is needed just for this write, so it is given up once SaveGameToSlot has returned.
  SaveGame->MarkAsGarbage();
  if (!bSaved) D2_LOG(LogDunivo2, Warning, "camera settings could not be saved to slot '%s'", SlotName.c_str());
  return bSaved;
}
}  // namespace Dunivo2CameraSettings
