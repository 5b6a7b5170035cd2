#pragma once
// The flying view pawn: a small capsule that carries the view camera.
#include "Dunivo2/shell/Dunivo2CameraSettings.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/framework/Pawn.h"

class ADunivo2ViewPawn : public ACharacter {
  D2_CLASS(ADunivo2ViewPawn, ACharacter)
 public:
  ADunivo2ViewPawn();

  TObjectPtr<UCameraComponent> CameraComponent;

  // Field of view, projection, orthographic width and clip planes.
  void ApplyCameraSettings(const FDunivo2CameraSettings& Settings);
};
