#pragma once
// The user's view-camera settings: field of view, speeds, clip planes,
// projection and pitch limits. Kept in the saved-game slot "Dunivo2CameraSettings".
#include "engine/core/object/Reflection.h"

struct FDunivo2CameraSettings {
  D2_STRUCT(FDunivo2CameraSettings)
  float FieldOfView = 90.f;   // horizontal, degrees
  float MoveSpeed = 450.f;    // cm per second
  float ZoomStep = 120.f;     // cm per wheel notch
  float NearClip = 10.f;      // cm
  float FarClip = 100000.f;   // cm, orthographic far plane
  bool bOrthographic = false;
  float OrthoWidth = 2048.f;  // cm
  float PitchMin = -85.f;     // degrees
  float PitchMax = 85.f;      // degrees

  friend bool operator==(const FDunivo2CameraSettings&, const FDunivo2CameraSettings&) = default;
};

namespace Dunivo2CameraSettings {
inline const FString SlotName{"Dunivo2CameraSettings"};
inline constexpr int32 UserIndex = 0;

// Every field brought into the camera panel's slider range (a value that is not
// finite becomes the default); PitchMin is kept at least one degree below PitchMax.
FDunivo2CameraSettings ClampToPanelRanges(const FDunivo2CameraSettings& Settings);

// True when the slot holds camera settings; Out then receives them, clamped.
// A missing slot, another class or a corrupt file leaves Out alone (the reason is logged).
bool LoadFromSlot(FDunivo2CameraSettings& Out);
// Rewrites the whole slot. False when the write failed.
bool SaveToSlot(const FDunivo2CameraSettings& Settings);
}  // namespace Dunivo2CameraSettings
