/*
 * Applies light property changes through a mobility gate. Most setters ask
 * AreDynamicDataChangesAllowed and silently drop the value when it refuses; the attenuation radius
 * has a stricter test of its own and also refreshes the bounds, which are computed from it.
 */
#include "engine/world/components/LightComponents.h"

bool ULightComponentBase::AreDynamicDataChangesAllowed() const {
  // Both conditions must hold to refuse: a static light can still be configured before
  // registration, and a stationary or movable one at any time.
  return !(IsRegistered() && Mobility == EComponentMobility::Static);
}

void ULightComponentBase::SetCastShadows(bool bNewValue) {
  if (AreDynamicDataChangesAllowed()) CastShadows = bNewValue;
}

void ULightComponent::SetIntensity(float NewIntensity) {
  if (AreDynamicDataChangesAllowed()) Intensity = NewIntensity;
}

void ULightComponent::SetLightColor(const FLinearColor& NewColor, bool bSRGB) {
  (void)bSRGB;
  if (AreDynamicDataChangesAllowed()) LightColor = NewColor;
}

void ULightComponent::SetTemperature(float NewTemperature) {
  if (AreDynamicDataChangesAllowed()) Temperature = NewTemperature;
}

void ULightComponent::SetUseTemperature(bool bNewValue) {
  if (AreDynamicDataChangesAllowed()) bUseTemperature = bNewValue;
}

void ULocalLightComponent::SetAttenuationRadius(float NewRadius) {
  // Stationary lights keep their radius too.
  if (IsRegistered() && Mobility != EComponentMobility::Movable) return;
  AttenuationRadius = NewRadius;
  // The bounds depend on the radius, so they must be refreshed after it is stored.
  UpdateBounds();
}

FBoxSphereBounds ULocalLightComponent::CalcBounds(const FTransform& LocalToWorld) const {
  // Only the location of the transform is used; the radius is a world distance that component
  // scale does not change. The default radius gives a box reaching 1000 from the centre on each
  // axis.
  return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(AttenuationRadius), AttenuationRadius);
}

void USpotLightComponent::SetInnerConeAngle(float Angle) {
  if (AreDynamicDataChangesAllowed()) InnerConeAngle = Angle;
}
void USpotLightComponent::SetOuterConeAngle(float Angle) {
  if (AreDynamicDataChangesAllowed()) OuterConeAngle = Angle;
}
void URectLightComponent::SetSourceWidth(float Width) {
  if (AreDynamicDataChangesAllowed()) SourceWidth = Width;
}
void URectLightComponent::SetSourceHeight(float Height) {
  if (AreDynamicDataChangesAllowed()) SourceHeight = Height;
}

// Defined again here because the sky light derives from ULightComponentBase, which has no
// intensity or colour setter.
void USkyLightComponent::SetIntensity(float NewIntensity) {
  if (AreDynamicDataChangesAllowed()) Intensity = NewIntensity;
}
void USkyLightComponent::SetLightColor(const FLinearColor& NewColor) {
  if (AreDynamicDataChangesAllowed()) LightColor = NewColor;
}
