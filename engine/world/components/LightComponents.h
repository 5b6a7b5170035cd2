/*
 * Holds light and fog state as plain public fields with setters beside them. The light setters go
 * through the mobility check, while a direct field write skips it, as do the fog setters.
 * Intensity lives in the base class, and derived constructors replace its default, so a light's
 * starting value depends on the most derived constructor that assigns it.
 */
#pragma once
// Lights, sky light and height fog with the properties the game reads and writes.
// As in the engine, a registered light with static mobility ignores its setters
// (and a stationary one ignores a new attenuation radius).
#include "engine/core/math/Color.h"
#include "engine/world/SceneComponent.h"

// Shared by the sky light and the other lights; it offers the gate and the shadow setter, and
// leaves intensity and colour setters to the derived classes.
class ULightComponentBase : public USceneComponent {
  D2_CLASS(ULightComponentBase, USceneComponent)
 public:
  float Intensity = 3.1415926f;
  FLinearColor LightColor{1, 1, 1, 1};
  bool CastShadows = true;
  bool bAffectsWorld = true;

  void SetCastShadows(bool bNewValue);
  FLinearColor GetLightColor() const { return LightColor; }
  // False for a registered static light.
  bool AreDynamicDataChangesAllowed() const;
};

class ULightComponent : public ULightComponentBase {
  D2_CLASS(ULightComponent, ULightComponentBase)
 public:
  // Kept apart from LightColor: setting a temperature neither changes the colour nor turns
  // bUseTemperature on, and GetLightColor returns the colour without it.
  float Temperature = 6500.f;
  bool bUseTemperature = false;

  void SetIntensity(float NewIntensity);
  void SetLightColor(const FLinearColor& NewColor, bool bSRGB = true);
  void SetTemperature(float NewTemperature);
  void SetUseTemperature(bool bNewValue);
  // The direction the light travels (its forward axis).
  FVector GetDirection() const { return GetForwardVector(); }
};

class UDirectionalLightComponent : public ULightComponent {
  D2_CLASS(UDirectionalLightComponent, ULightComponent)
 public:
  UDirectionalLightComponent() { Intensity = 10.f; }
};

// Adds a finite reach, which is also what its bounds are built from.
class ULocalLightComponent : public ULightComponent {
  D2_CLASS(ULocalLightComponent, ULightComponent)
 public:
  float AttenuationRadius = 1000.f;
  void SetAttenuationRadius(float NewRadius);
  FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
};

class UPointLightComponent : public ULocalLightComponent {
  D2_CLASS(UPointLightComponent, ULocalLightComponent)
 public:
  UPointLightComponent() { Intensity = 8.f; }
  float SourceRadius = 0.f;
};

// Inherits the point light's constructor effect, so it starts with intensity 8, not the base
// value.
class USpotLightComponent : public UPointLightComponent {
  D2_CLASS(USpotLightComponent, UPointLightComponent)
 public:
  float InnerConeAngle = 0.f;   // half angle, degrees
  float OuterConeAngle = 44.f;  // half angle, degrees
  void SetInnerConeAngle(float Angle);
  void SetOuterConeAngle(float Angle);
};

// Derives from the local light directly, so it has a width and height but no SourceRadius.
class URectLightComponent : public ULocalLightComponent {
  D2_CLASS(URectLightComponent, ULocalLightComponent)
 public:
  URectLightComponent() { Intensity = 4.f; }
  float SourceWidth = 64.f;
  float SourceHeight = 64.f;
  void SetSourceWidth(float Width);
  void SetSourceHeight(float Height);
};

// Sits outside ULightComponent and so has no temperature or direction accessor.
class USkyLightComponent : public ULightComponentBase {
  D2_CLASS(USkyLightComponent, ULightComponentBase)
 public:
  USkyLightComponent() { Intensity = 1.f; }
  void SetIntensity(float NewIntensity);
  void SetLightColor(const FLinearColor& NewColor);
};

// Not a light: its setters store the value unconditionally, whatever the mobility or registration
// state.
class UExponentialHeightFogComponent : public USceneComponent {
  D2_CLASS(UExponentialHeightFogComponent, USceneComponent)
 public:
  float FogDensity = 0.02f;
  float FogHeightFalloff = 0.2f;
  FLinearColor FogInscatteringLuminance{0.447f, 0.638f, 1.0f, 1.0f};
  float FogMaxOpacity = 1.f;
  float StartDistance = 0.f;

  void SetFogDensity(float Value) { FogDensity = Value; }
  void SetFogHeightFalloff(float Value) { FogHeightFalloff = Value; }
  void SetFogInscatteringColor(const FLinearColor& Value) { FogInscatteringLuminance = Value; }
  void SetFogMaxOpacity(float Value) { FogMaxOpacity = Value; }
  void SetStartDistance(float Value) { StartDistance = Value; }
};
