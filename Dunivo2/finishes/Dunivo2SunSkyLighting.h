#pragma once
// The level's own lighting, recorded when a room level starts: the sun moved by
// place, date and time, sun, sky light and fog scaled against the recording, the
// records of local lights and glowing fixtures, and restoring all of it.
// Operations on the world take a world context and do nothing when it is null.
#include <map>
#include <vector>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/core/StringUtil.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rotator.h"
#include "engine/core/object/Object.h"
#include "engine/world/WorldSubsystem.h"

class UActorComponent;
class UDirectionalLightComponent;
class USkyLightComponent;
class UExponentialHeightFogComponent;
class ULocalLightComponent;
class UStaticMeshComponent;

// What the level itself had; the defaults are the values before the first capture.
struct FDunivo2CapturedLighting {
  float SunIntensity = 1.f;
  float SunTemperature = 6500.f;
  bool bSunUseTemperature = false;
  FRotator SunRotation{0.0, 0.0, 0.0};
  float SkyLightIntensity = 1.f;
  float FogDensity = 0.02f;
  float SolarTime = 13.f;
  float TimeZone = 7.f;
  float Latitude = 10.82f;
  float Longitude = 106.63f;
  int32 Year = 2024;
  int32 Month = 6;
  int32 Day = 21;
  bool bCaptured = false;
};

// A local light as it was at capture.
struct FDunivo2LightDefaults {
  float Intensity = 0.f;
  float Temperature = 6500.f;
  bool bUseTemperature = false;
  float AttenuationRadius = 0.f;
  bool bCastShadows = true;
};

// One glowing material slot of a fixture, with its colour at capture.
struct FDunivo2EmissiveDefault {
  TWeakObjectPtr<UStaticMeshComponent> Component;
  int32 MaterialSlot = 0;
  FString LightGroupName;
  FLinearColor Color;
};

using FDunivo2LightDefaultsRegistry = std::map<TWeakObjectPtr<ULocalLightComponent>, FDunivo2LightDefaults>;

// One world's lighting records, replaced by every capture of that world.
class UDunivo2LightingCapture : public UWorldSubsystem {
  D2_CLASS(UDunivo2LightingCapture, UWorldSubsystem)
 public:
  UDunivo2LightingCapture();
  ~UDunivo2LightingCapture() override;
  FDunivo2CapturedLighting Captured;
  FDunivo2LightDefaultsRegistry LightDefaults;
  std::vector<FDunivo2EmissiveDefault> EmissiveDefaults;
};
// The records of the context's world; null without a world.
UDunivo2LightingCapture* LightingCaptureOf(const UObject* WorldContextObject);

// The built-in default sun and sky (Ho Chi Minh City, 21 June 2024, 13:00, scales 1).
FDunivo2SaveSunSky MakeBuiltInSunSky();

// Records the sun, sky light, fog, local lights and glowing fixtures of the context's world.
void CaptureDefaultLighting(const UObject* WorldContextObject);
// Turns the sun by place, date and time and scales sun, sky light and fog against the capture.
void ApplySunSkySettings(const UObject* WorldContextObject, const FDunivo2SaveSunSky& Settings);
// Puts back every captured light and fixture and the sun, sky light and fog.
void RestoreDefaultLighting(const UObject* WorldContextObject);
// Only the sun, sky light and fog as captured (nothing before the first capture).
void RestoreDefaultSunSky(const UObject* WorldContextObject);
// One local light as recorded: visible, intensity, temperature, reach and shadows.
void RestoreLightDefaults(ULocalLightComponent& Light, const FDunivo2LightDefaults& Defaults);
// The built-in default with the captured place, date, time and sun temperature.
void GetDefaultSunSkySettings(const UObject* WorldContextObject, FDunivo2SaveSunSky& OutSettings);
// False before the first capture (outputs untouched).
bool GetCapturedSkyDefaults(const UObject* WorldContextObject, float& OutSunIntensity, float& OutSkyLightIntensity, float& OutFogDensity);

// The clock time the sun is placed at: whole hours 0..23, rounded minutes 0..59.
void SolarTimeToClock(float SolarTime, int32& OutHours, int32& OutMinutes);

// First component of the class in actor-iteration order, or null.
UDirectionalLightComponent* FindSunLightComponent(const UObject* WorldContextObject);
USkyLightComponent* FindSkyLightComponent(const UObject* WorldContextObject);
UExponentialHeightFogComponent* FindHeightFogComponent(const UObject* WorldContextObject);
// Every local light of every actor, in actor-iteration order.
void CollectLocalLights(const UObject* WorldContextObject, std::vector<ULocalLightComponent*>& OutLights);

// The rest of the first "Den_" tag (prefix ignoring case) of the component, else of its owner.
FString GetLightGroupName(const UActorComponent* Component);

// A reflected 32-bit integer (or float) property by name through the class chain, else the fallback.
int32 ReadIntPropertyByName(const UObject* Object, const FString& PropertyName, int32 Fallback);
float ReadFloatPropertyByName(const UObject* Object, const FString& PropertyName, float Fallback);

// The first of "EmissiveColor", "LuminanceFilter" that the material declares: read it, or set it.
class UMaterialInterface;
class UMaterialInstanceDynamic;
bool ReadFixtureGlowColor(const UMaterialInterface& Material, FLinearColor& OutColor);
bool SetFixtureGlowColor(UMaterialInstanceDynamic& Instance, const FLinearColor& Color);

// Fixtures of the group glow at Factor times their recorded colour; returns the slots changed.
int32 ApplyLightGroupEmissiveScale(const UObject* WorldContextObject, const FString& Role, float Factor);
void ApplyLightGroupEmissiveScales(const UObject* WorldContextObject,
                                   const std::map<FString, float, FCaseInsensitiveLess>& FactorsByRole);
// The group's current glow relative to the recording; false without a usable fixture record.
bool GetLightGroupEmissiveFactor(const UObject* WorldContextObject, const FString& Role, float& OutFactor);
