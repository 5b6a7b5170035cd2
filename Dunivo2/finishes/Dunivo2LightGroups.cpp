#include "Dunivo2/finishes/Dunivo2LightGroups.h"

#include <algorithm>

#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "engine/core/StringUtil.h"
#include "engine/world/components/LightComponents.h"

namespace {
bool RoleMatches(const UActorComponent* Component, const FString& Role) {
  return Str::EqualsIgnoreCase(GetLightGroupName(Component), Role);
}

// The first spelling met is kept: after "Bep", a later "bep" is dropped. Components without a
// group have an empty role and are left out.
void AddRoleOnce(std::vector<FString>& Roles, const FString& Role) {
  if (Role.empty()) return;
  const bool bKnown =
      std::any_of(Roles.begin(), Roles.end(), [&](const FString& Known) { return Str::EqualsIgnoreCase(Known, Role); });
  if (!bKnown) Roles.push_back(Role);
}

const FDunivo2LightDefaults* FindDefaults(ULocalLightComponent* Light) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(Light);
  if (!Records) return nullptr;
  const auto It = Records->LightDefaults.find(TWeakObjectPtr<ULocalLightComponent>(Light));
  return It == Records->LightDefaults.end() ? nullptr : &It->second;
}

std::vector<ULocalLightComponent*> LightsOfRole(const UObject* WorldContextObject, const FString& Role) {
  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(WorldContextObject, Lights);
  std::erase_if(Lights, [&](ULocalLightComponent* Light) { return !RoleMatches(Light, Role); });
  return Lights;
}
}  // namespace

void ListLightGroupRoles(const UObject* WorldContextObject, std::vector<FString>& OutRoles) {
  OutRoles.clear();
  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(WorldContextObject, Lights);
  for (ULocalLightComponent* Light : Lights) AddRoleOnce(OutRoles, GetLightGroupName(Light));
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records) return;
  for (const FDunivo2EmissiveDefault& Record : Records->EmissiveDefaults) AddRoleOnce(OutRoles, Record.LightGroupName);
  std::stable_sort(OutRoles.begin(), OutRoles.end(), FCaseInsensitiveLess());
}

bool ReadLightGroupSettings(const UObject* WorldContextObject, const FString& Role, FDunivo2LightGroupState& OutState) {
  // Starting from the defaults gives fixture-only groups a temperature, radius and shadow setting,
  // which a glow cannot supply.
  OutState = FDunivo2LightGroupState();
  const std::vector<ULocalLightComponent*> Lights = LightsOfRole(WorldContextObject, Role);
  if (!Lights.empty()) {
    // One light speaks for the whole group; differences among the other lights do not show in the
    // result.
    ULocalLightComponent* Light = Lights.front();
    const FDunivo2LightDefaults* Defaults = FindDefaults(Light);
    const float Base = Defaults && Defaults->Intensity > 0.0001f ? Defaults->Intensity : 1.f;
    // A light recorded at 800 that now has 400 reads as 0.5.
    OutState.IntensityScale = Light->Intensity / Base;
    OutState.Temperature = Light->Temperature;
    OutState.bUseTemperature = Light->bUseTemperature;
    OutState.AttenuationRadius = Light->AttenuationRadius;
    OutState.bCastShadows = Light->CastShadows;
    OutState.bEnabled = Light->IsVisible();
    return true;
  }
  float Factor = 1.f;
  if (!GetLightGroupEmissiveFactor(WorldContextObject, Role, Factor)) return false;
  OutState.IntensityScale = Factor;
  // Fixtures have no on/off state of their own, so a glow of practically zero reads as off. This
  // mirrors ApplyLightGroupSettings, which writes factor 0 for a disabled group; its earlier scale
  // is then no longer readable.
  OutState.bEnabled = Factor > 0.0001f;
  return true;
}

bool GetLightGroupDefaultIntensity(const UObject* WorldContextObject, const FString& Role, float& OutIntensity) {
  const std::vector<ULocalLightComponent*> Lights = LightsOfRole(WorldContextObject, Role);
  if (Lights.empty()) return false;
  const FDunivo2LightDefaults* Defaults = FindDefaults(Lights.front());
  // The 0.0001 threshold matches ReadLightGroupSettings, so a near-zero record is not taken as a
  // reference in either.
  OutIntensity = Defaults && Defaults->Intensity > 0.0001f ? Defaults->Intensity : Lights.front()->Intensity;
  return true;
}

int32 ApplyLightGroupSettings(const UObject* WorldContextObject, const FString& Role,
                              const FDunivo2LightGroupState& State) {
  const std::vector<ULocalLightComponent*> Lights = LightsOfRole(WorldContextObject, Role);
  for (ULocalLightComponent* Light : Lights) {
    Light->SetVisibility(State.bEnabled, /*bPropagateToChildren=*/true);
    const FDunivo2LightDefaults* Defaults = FindDefaults(Light);
    const float Base = Defaults ? Defaults->Intensity : Light->Intensity;
    // With a recorded 800, a scale of 0.5 gives 400 however often it is applied, because the base
    // comes from the record. Negative scales turn into 0.
    Light->SetIntensity(std::max(0.f, State.IntensityScale) * Base);
    Light->SetUseTemperature(State.bUseTemperature);
    // The stored temperature is left alone while unused, so the light still has it when the switch
    // is turned on again.
    if (State.bUseTemperature) Light->SetTemperature(State.Temperature);
    if (State.AttenuationRadius > 0.f) Light->SetAttenuationRadius(State.AttenuationRadius);
    Light->SetCastShadows(State.bCastShadows);
  }
  // Must run even when the group has no lights, since a role may consist of fixtures only.
  const int32 Fixtures =
      ApplyLightGroupEmissiveScale(WorldContextObject, Role, State.bEnabled ? State.IntensityScale : 0.f);
  return int32(Lights.size()) + Fixtures;
}

void RestoreLightGroupDefaults(const UObject* WorldContextObject, const FString& Role) {
  for (ULocalLightComponent* Light : LightsOfRole(WorldContextObject, Role)) {
    if (const FDunivo2LightDefaults* Defaults = FindDefaults(Light)) RestoreLightDefaults(*Light, *Defaults);
  }
  ApplyLightGroupEmissiveScale(WorldContextObject, Role, 1.f);  // the recorded glow
}

int32 CountStaticLocalLights(const UObject* WorldContextObject) {
  std::vector<ULocalLightComponent*> Lights;
  CollectLocalLights(WorldContextObject, Lights);
  return int32(std::count_if(Lights.begin(), Lights.end(), [](const ULocalLightComponent* Light) {
    return Light->Mobility == EComponentMobility::Static;
  }));
}
