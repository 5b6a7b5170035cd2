#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/Reflection.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/SunPosition.h"
#include "engine/world/World.h"
#include "engine/world/collision/CollisionTypes.h"
#include "engine/world/components/LightComponents.h"

namespace {
UWorld* WorldOf(const UObject* WorldContextObject) {
  return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}

// Returns the first match in actor iteration order, so with two suns or two fogs in the world only
// one is ever captured and driven. A missing world or component gives null, which callers treat as
// nothing to do.
template <class T>
T* FindFirstComponent(const UObject* WorldContextObject) {
  UWorld* World = WorldOf(WorldContextObject);
  if (!World) return nullptr;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (T* Found = It->template FindComponentByClass<T>()) return Found;
  }
  return nullptr;
}

// Walks from the object's own class up to its bases, so the most derived field with that name
// wins. A field of another kind ends the search with null; this check is what makes the typed
// casts in the two readers below valid.
const FPropertyInfo* FindPropertyOfKind(const UObject* Object, const FString& Name, EPropertyKind Kind) {
  if (!IsValid(Object)) return nullptr;
  for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass()) {
    const FStructInfo* Info = Class->GetProperties();
    const FPropertyInfo* Field = Info ? Info->FindField(Name) : nullptr;
    if (Field) return Field->Kind == Kind ? Field : nullptr;
  }
  return nullptr;
}

FDunivo2LightDefaults ReadLightDefaults(const ULocalLightComponent& Light) {
  FDunivo2LightDefaults D;
  D.Intensity = Light.Intensity;
  D.Temperature = Light.Temperature;
  D.bUseTemperature = Light.bUseTemperature;
  D.AttenuationRadius = Light.AttenuationRadius;
  D.bCastShadows = Light.CastShadows;
  return D;
}

void RecordFixtures(UWorld& World, std::vector<FDunivo2EmissiveDefault>& Registry) {
  Registry.clear();
  for (TActorIterator<AActor> It(&World); It; ++It) {
    std::vector<UStaticMeshComponent*> Meshes;
    It->GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes) {
      const FString Group = GetLightGroupName(Mesh);
      if (Group.empty()) continue;
      for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot) {
        const UMaterialInterface* Material = Mesh->GetMaterial(Slot);
        FLinearColor Color;
        if (!Material || !ReadFixtureGlowColor(*Material, Color)) continue;
        if (std::max({Color.R, Color.G, Color.B}) > 0.001f) Registry.push_back({Mesh, Slot, Group, Color});
      }
    }
  }
}

// The engine call needs a hit result to write to, but without a sweep there is nothing in it to
// use.
void SetLightWorldRotation(ULightComponent& Light, const FRotator& Rotation) {
  FHitResult Ignored;
  Light.K2_SetWorldRotation(Rotation, /*bSweep=*/false, Ignored, /*bTeleport=*/false);
}
}  // namespace

UDunivo2LightingCapture::UDunivo2LightingCapture() = default;
UDunivo2LightingCapture::~UDunivo2LightingCapture() = default;

UDunivo2LightingCapture* LightingCaptureOf(const UObject* WorldContextObject) {
  return UWorld::GetSubsystem<UDunivo2LightingCapture>(WorldContextObject);
}

FDunivo2SaveSunSky MakeBuiltInSunSky() { return FDunivo2SaveSunSky(); }

// The fallback is returned for an invalid object, an unknown name or a field that is not an int32.
// A float field with the right name is therefore not converted.
int32 ReadIntPropertyByName(const UObject* Object, const FString& PropertyName, int32 Fallback) {
  const FPropertyInfo* Field = FindPropertyOfKind(Object, PropertyName, EPropertyKind::Int32);
  return Field ? *static_cast<const int32*>(Field->ValuePtr(static_cast<const void*>(Object))) : Fallback;
}

float ReadFloatPropertyByName(const UObject* Object, const FString& PropertyName, float Fallback) {
  const FPropertyInfo* Field = FindPropertyOfKind(Object, PropertyName, EPropertyKind::Float);
  return Field ? *static_cast<const float*>(Field->ValuePtr(static_cast<const void*>(Object))) : Fallback;
}

UDirectionalLightComponent* FindSunLightComponent(const UObject* WorldContextObject) {
  return FindFirstComponent<UDirectionalLightComponent>(WorldContextObject);
}

USkyLightComponent* FindSkyLightComponent(const UObject* WorldContextObject) {
  return FindFirstComponent<USkyLightComponent>(WorldContextObject);
}

UExponentialHeightFogComponent* FindHeightFogComponent(const UObject* WorldContextObject) {
  return FindFirstComponent<UExponentialHeightFogComponent>(WorldContextObject);
}

// The output is emptied before the world check, so a caller never sees lights from an earlier
// call. The pointers are plain and do not keep the components alive; use them at once.
void CollectLocalLights(const UObject* WorldContextObject, std::vector<ULocalLightComponent*>& OutLights) {
  OutLights.clear();
  UWorld* World = WorldOf(WorldContextObject);
  if (!World) return;
  for (TActorIterator<AActor> It(World); It; ++It) {
    std::vector<ULocalLightComponent*> Lights;
    It->GetComponents(Lights);
    OutLights.insert(OutLights.end(), Lights.begin(), Lights.end());
  }
}

void CaptureDefaultLighting(const UObject* WorldContextObject) {
  UWorld* World = WorldOf(WorldContextObject);
  UDunivo2LightingCapture* Records = LightingCaptureOf(World);
  if (!Records) return;
  Records->LightDefaults.clear();
  FDunivo2CapturedLighting& Captured = Records->Captured;
  Captured = FDunivo2CapturedLighting();

  if (UDirectionalLightComponent* Sun = FindSunLightComponent(WorldContextObject)) {
    Captured.SunIntensity = Sun->Intensity;
    Captured.SunTemperature = Sun->Temperature;
    Captured.bSunUseTemperature = Sun->bUseTemperature;
    Captured.SunRotation = Sun->GetComponentRotation();
    if (const AActor* SunOwner = Sun->GetOwner()) {
      Captured.Latitude = ReadFloatPropertyByName(SunOwner, "Latitude", Captured.Latitude);
      Captured.Longitude = ReadFloatPropertyByName(SunOwner, "Longitude", Captured.Longitude);
      Captured.Year = ReadIntPropertyByName(SunOwner, "Year", Captured.Year);
      Captured.Month = ReadIntPropertyByName(SunOwner, "Month", Captured.Month);
      Captured.Day = ReadIntPropertyByName(SunOwner, "Day", Captured.Day);
      Captured.TimeZone = Captured.Longitude / 15.f;
    }
  }
  if (const USkyLightComponent* Sky = FindSkyLightComponent(WorldContextObject)) {
    Captured.SkyLightIntensity = Sky->Intensity;
  }
  if (const UExponentialHeightFogComponent* Fog = FindHeightFogComponent(WorldContextObject)) {
    Captured.FogDensity = Fog->FogDensity;
  }
  Captured.bCaptured = true;

  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(WorldContextObject, Lights);
  for (ULocalLightComponent* Light : Lights) Records->LightDefaults[Light] = ReadLightDefaults(*Light);
  RecordFixtures(*World, Records->EmissiveDefaults);
}

// Splits decimal hours into a clock time within 0:00 to 23:59. 14.5 becomes 14:30. For 13.999 the
// minutes round to 60 and are clamped to 59, giving 13:59 and not 14:00. An input of 24 gives
// 23:59 and a negative one gives 0:00.
void SolarTimeToClock(float SolarTime, int32& OutHours, int32& OutMinutes) {
  const double Floor = std::floor(double(SolarTime));
  OutHours = int32(std::clamp(Floor, 0.0, 23.0));
  OutMinutes = int32(std::clamp(std::round((double(SolarTime) - OutHours) * 60.0), 0.0, 59.0));
}

void ApplySunSkySettings(const UObject* WorldContextObject, const FDunivo2SaveSunSky& Settings) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records) return;
  const FDunivo2CapturedLighting& Captured = Records->Captured;
  int32 Hours = 0;
  int32 Minutes = 0;
  SolarTimeToClock(Settings.SolarTime, Hours, Minutes);
  FSunPositionData Position;
  USunPositionFunctionLibrary::GetSunPosition(Settings.Latitude, Settings.Longitude, Settings.TimeZone,
                                              Settings.bDaylightSaving, Settings.Year, Settings.Month, Settings.Day,
                                              Hours, Minutes, 0, Position);

  if (UDirectionalLightComponent* Sun = FindSunLightComponent(WorldContextObject)) {
    SetLightWorldRotation(
        *Sun, FRotator(180.0 - Position.CorrectedElevation, Position.Azimuth + Settings.NorthOffset + 180.0, 0.0));
    Sun->SetIntensity(std::max(0.f, Settings.SunIntensityScale) * Captured.SunIntensity);
    Sun->SetUseTemperature(Settings.bSunUseTemperature);
    if (Settings.bSunUseTemperature) Sun->SetTemperature(Settings.SunTemperature);
    Sun->MarkRenderStateDirty();
  }
  if (USkyLightComponent* Sky = FindSkyLightComponent(WorldContextObject)) {
    Sky->SetIntensity(std::max(0.f, Settings.SkyLightIntensityScale) * Captured.SkyLightIntensity);
    Sky->MarkRenderStateDirty();
  }
  if (UExponentialHeightFogComponent* Fog = FindHeightFogComponent(WorldContextObject)) {
    Fog->SetFogDensity(std::max(0.f, Settings.FogIntensityScale) * Captured.FogDensity);
  }
}

void RestoreLightDefaults(ULocalLightComponent& Light, const FDunivo2LightDefaults& Defaults) {
  Light.SetVisibility(true, /*bPropagateToChildren=*/true);
  Light.SetIntensity(Defaults.Intensity);
  Light.SetUseTemperature(Defaults.bUseTemperature);
  Light.SetTemperature(Defaults.Temperature);
  Light.SetAttenuationRadius(Defaults.AttenuationRadius);
  Light.SetCastShadows(Defaults.bCastShadows);
}

void RestoreDefaultLighting(const UObject* WorldContextObject) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records) return;
  for (const auto& [WeakLight, Defaults] : Records->LightDefaults) {
    if (ULocalLightComponent* Light = WeakLight.Get()) RestoreLightDefaults(*Light, Defaults);
  }
  for (const FDunivo2EmissiveDefault& Record : Records->EmissiveDefaults) {
    UStaticMeshComponent* Mesh = Record.Component.Get();
    auto* Instance = Mesh ? Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(Record.MaterialSlot)) : nullptr;
    if (Instance) SetFixtureGlowColor(*Instance, Record.Color);
  }
  RestoreDefaultSunSky(WorldContextObject);
}

void RestoreDefaultSunSky(const UObject* WorldContextObject) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records || !Records->Captured.bCaptured) return;
  const FDunivo2CapturedLighting& Captured = Records->Captured;
  if (UDirectionalLightComponent* Sun = FindSunLightComponent(WorldContextObject)) {
    SetLightWorldRotation(*Sun, Captured.SunRotation);
    Sun->SetIntensity(Captured.SunIntensity);
    Sun->SetUseTemperature(Captured.bSunUseTemperature);
    Sun->SetTemperature(Captured.SunTemperature);
    Sun->MarkRenderStateDirty();
  }
  if (USkyLightComponent* Sky = FindSkyLightComponent(WorldContextObject)) {
    Sky->SetIntensity(Captured.SkyLightIntensity);
    Sky->MarkRenderStateDirty();
  }
  if (UExponentialHeightFogComponent* Fog = FindHeightFogComponent(WorldContextObject)) {
    Fog->SetFogDensity(Captured.FogDensity);
  }
}

void GetDefaultSunSkySettings(const UObject* WorldContextObject, FDunivo2SaveSunSky& OutSettings) {
  OutSettings = MakeBuiltInSunSky();
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records || !Records->Captured.bCaptured) return;
  const FDunivo2CapturedLighting& Captured = Records->Captured;
  OutSettings.SolarTime = Captured.SolarTime;
  OutSettings.TimeZone = Captured.TimeZone;
  OutSettings.Latitude = Captured.Latitude;
  OutSettings.Longitude = Captured.Longitude;
  OutSettings.Year = Captured.Year;
  OutSettings.Month = Captured.Month;
  OutSettings.Day = Captured.Day;
  OutSettings.SunTemperature = Captured.SunTemperature;
  OutSettings.bSunUseTemperature = Captured.bSunUseTemperature;
}

bool GetCapturedSkyDefaults(const UObject* WorldContextObject, float& OutSunIntensity, float& OutSkyLightIntensity,
                            float& OutFogDensity) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records || !Records->Captured.bCaptured) return false;
  const FDunivo2CapturedLighting& Captured = Records->Captured;
  OutSunIntensity = Captured.SunIntensity;
  OutSkyLightIntensity = Captured.SkyLightIntensity;
  OutFogDensity = Captured.FogDensity;
  return true;
}
