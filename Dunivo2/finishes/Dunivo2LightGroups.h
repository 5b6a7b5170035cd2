#pragma once
// Light groups: the local lights and glowing fixtures sharing a "Den_<role>" tag,
// listed, read back from the world and changed together. Roles compare ignoring
// the letter case of ASCII letters. Callers pass a non-empty role.
#include <vector>

#include "Dunivo2/finishes/Dunivo2LightGroupState.h"
#include "engine/core/object/Object.h"

// Every role of the world's lights, then of the recorded fixtures; first form kept, sorted ignoring case.
void ListLightGroupRoles(const UObject* WorldContextObject, std::vector<FString>& OutRoles);
// The group's state as its first light shows it, else from its fixtures' glow; false for an unknown role.
bool ReadLightGroupSettings(const UObject* WorldContextObject, const FString& Role, FDunivo2LightGroupState& OutState);
// The first light's recorded intensity (when above 0.0001), else its current one; false without lights.
bool GetLightGroupDefaultIntensity(const UObject* WorldContextObject, const FString& Role, float& OutIntensity);
// Applies the state to every light and fixture of the group; the number of lights plus fixture slots.
int32 ApplyLightGroupSettings(const UObject* WorldContextObject, const FString& Role,
                              const FDunivo2LightGroupState& State);
// Puts the group's lights and fixtures back as they were recorded when the level started.
void RestoreLightGroupDefaults(const UObject* WorldContextObject, const FString& Role);
// How many local lights of the world have static mobility (these ignore every change).
int32 CountStaticLocalLights(const UObject* WorldContextObject);
