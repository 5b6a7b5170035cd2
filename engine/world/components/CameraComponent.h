#pragma once
// The view camera: projection, field of view, post-process blendables.
#include <vector>

#include "engine/world/SceneComponent.h"

namespace ECameraProjectionMode {
enum Type : uint8 { Perspective = 0, Orthographic = 1 };
}

struct FWeightedBlendable {
  float Weight = 1.f;
  TObjectPtr<UObject> Object;  // a post-process material
};

struct FWeightedBlendables {
  std::vector<FWeightedBlendable> Array;
};

// The post-process values the game sets on cameras; each has its override flag.
struct FPostProcessSettings {
  FWeightedBlendables WeightedBlendables;
  bool bOverride_AutoExposureMethod = false;
  uint8 AutoExposureMethod = 0;  // 0 histogram, 1 basic, 2 manual
  bool bOverride_AutoExposureBias = false;
  float AutoExposureBias = 0.f;
  bool bOverride_AutoExposureApplyPhysicalCameraExposure = false;
  bool AutoExposureApplyPhysicalCameraExposure = true;
  bool bOverride_BloomIntensity = false;
  float BloomIntensity = 0.675f;
  bool bOverride_VignetteIntensity = false;
  float VignetteIntensity = 0.4f;
  bool bOverride_MotionBlurAmount = false;
  float MotionBlurAmount = 0.5f;
  bool bOverride_SceneFringeIntensity = false;
  float SceneFringeIntensity = 0.f;
  bool bOverride_FilmGrainIntensity = false;
  float FilmGrainIntensity = 0.f;
  bool bOverride_LensFlareIntensity = false;
  float LensFlareIntensity = 1.f;
};

class UCameraComponent : public USceneComponent {
  D2_CLASS(UCameraComponent, USceneComponent)
 public:
  float FieldOfView = 90.f;  // horizontal, degrees
  ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
  float OrthoWidth = 512.f;
  float OrthoNearClipPlane = 0.f;
  float OrthoFarClipPlane = 2097152.f;
  float AspectRatio = 16.f / 9.f;
  bool bConstrainAspectRatio = false;
  // Follows the owning pawn's control rotation.
  bool bUsePawnControlRotation = false;
  float PostProcessBlendWeight = 1.f;
  FPostProcessSettings PostProcessSettings;

  void SetFieldOfView(float Value) { FieldOfView = Value; }
  void SetProjectionMode(ECameraProjectionMode::Type Mode) { ProjectionMode = Mode; }
  void SetOrthoWidth(float Value) { OrthoWidth = Value; }
  void SetOrthoNearClipPlane(float Value) { OrthoNearClipPlane = Value; }
  void SetOrthoFarClipPlane(float Value) { OrthoFarClipPlane = Value; }
  void SetAspectRatio(float Value) { AspectRatio = Value; }
  void SetConstraintAspectRatio(bool bValue) { bConstrainAspectRatio = bValue; }

  // Location and rotation of the view (the control rotation when following the pawn's controller).
  virtual void GetCameraView(FVector& OutLocation, FRotator& OutRotation) const;
};
