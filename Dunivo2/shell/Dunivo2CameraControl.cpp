// Camera settings on the controller: applying and previewing them (committing them
// is with the camera panel, Dunivo2/finishes/Dunivo2FinishPanelHosting.cpp).
#include <algorithm>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ViewPawn.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

FString ADunivo2PlayerController::MakeNearClipCommand(float NearClip) {
  // Values under 1 are raised: 0.2 is sent as 1.000000.
  return Printf("r.SetNearClipPlane %f", std::max(NearClip, 1.f));
}

void ADunivo2PlayerController::ApplyCameraSettings() {
  MoveSpeed = std::max(CameraSettings.MoveSpeed, 1.f);
  MouseWheelZoomStep = std::max(CameraSettings.ZoomStep, 1.f);
  // New pitch limits take effect on the current view at once: with PitchMin at -30, a view at -60
  // moves to -30. Yaw is kept and roll is reset to 0.
  const FRotator Current = GetControlRotation();
  SetControlRotation(
      FRotator(FMath::ClampAngle(Current.Pitch, CameraSettings.PitchMin, CameraSettings.PitchMax), Current.Yaw, 0.0));
  if (auto* ViewPawn = Cast<ADunivo2ViewPawn>(GetPawn())) ViewPawn->ApplyCameraSettings(CameraSettings);
  if (GEngine) GEngine->Exec(GetWorld(), MakeNearClipCommand(CameraSettings.NearClip));
}

// Changes the live settings without saving them, so undoing a preview means passing the earlier
// settings in again.
void ADunivo2PlayerController::PreviewCameraSettings(const FDunivo2CameraSettings& Settings) {
  CameraSettings = Settings;
  ApplyCameraSettings();
}
