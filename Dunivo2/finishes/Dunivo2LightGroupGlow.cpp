// Light-group names of components and the glow of a group's fixtures.
#include <algorithm>

#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "engine/render/Material.h"
#include "engine/world/Actor.h"
#include "engine/world/StaticMeshComponent.h"

namespace {
// Four characters long; GroupFromTags uses that length as a literal 4, so both have to change
// together.
constexpr const char* GroupTagPrefix = "Den_";

// The first tag with the prefix decides, in any letter case: "den_Bep" gives "Bep". A bare "Den_"
// gives an empty name and ends the search too.
FString GroupFromTags(const std::vector<FName>& Tags) {
  for (const FName& Tag : Tags) {
    if (Tag.size() >= 4 && Str::EqualsIgnoreCase(Tag.substr(0, 4), GroupTagPrefix)) return Tag.substr(4);
  }
  return {};
}

// Alpha is left out, so it does not affect the brightness ratio in GetLightGroupEmissiveFactor.
float LargestRGB(const FLinearColor& Color) { return std::max({Color.R, Color.G, Color.B}); }
}  // namespace

// The component's own tags win over its actor's, so one actor can hold components of different
// groups.
FString GetLightGroupName(const UActorComponent* Component) {
  if (!IsValid(Component)) return {};
  FString Group = GroupFromTags(Component->ComponentTags);
  if (Group.empty()) {
    if (const AActor* Owner = Component->GetOwner()) Group = GroupFromTags(Owner->Tags);
  }
  return Group;
}

bool ReadFixtureGlowColor(const UMaterialInterface& Material, FLinearColor& OutColor) {
  return Material.GetVectorParameterValue("EmissiveColor", OutColor) ||
         Material.GetVectorParameterValue("LuminanceFilter", OutColor);
}

// Reading a parameter serves as the test that the material has it. Only the first one found is
// written, in the same order ReadFixtureGlowColor tries them, so a later read returns the colour
// set here.
bool SetFixtureGlowColor(UMaterialInstanceDynamic& Instance, const FLinearColor& Color) {
  FLinearColor Unused;
  for (const char* Parameter : {"EmissiveColor", "LuminanceFilter"}) {
    if (Instance.GetVectorParameterValue(Parameter, Unused)) {
      Instance.SetVectorParameterValue(Parameter, Color);
      return true;
    }
  }
  return false;
}

int32 ApplyLightGroupEmissiveScale(const UObject* WorldContextObject, const FString& Role, float Factor) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records || Role.empty()) return 0;
  const float Scale = std::max(0.f, Factor);
  int32 Changed = 0;
  for (const FDunivo2EmissiveDefault& Record : Records->EmissiveDefaults) {
    if (!Str::EqualsIgnoreCase(Record.LightGroupName, Role)) continue;
    UStaticMeshComponent* Mesh = Record.Component.Get();
    if (!Mesh) continue;
    auto* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(Record.MaterialSlot));
    if (!Instance) Instance = Mesh->CreateAndSetMaterialInstanceDynamic(Record.MaterialSlot);
    if (!Instance) continue;
    const FLinearColor& C = Record.Color;
    SetFixtureGlowColor(*Instance, FLinearColor(C.R * Scale, C.G * Scale, C.B * Scale, C.A * Scale));
    ++Changed;
  }
  return Changed;
}

void ApplyLightGroupEmissiveScales(const UObject* WorldContextObject,
                                   const std::map<FString, float, FCaseInsensitiveLess>& FactorsByRole) {
  for (const auto& [Role, Factor] : FactorsByRole) ApplyLightGroupEmissiveScale(WorldContextObject, Role, Factor);
}

bool GetLightGroupEmissiveFactor(const UObject* WorldContextObject, const FString& Role, float& OutFactor) {
  const UDunivo2LightingCapture* Records = LightingCaptureOf(WorldContextObject);
  if (!Records || Role.empty()) return false;
  for (const FDunivo2EmissiveDefault& Record : Records->EmissiveDefaults) {
    if (!Str::EqualsIgnoreCase(Record.LightGroupName, Role)) continue;
    UStaticMeshComponent* Mesh = Record.Component.Get();
    if (!Mesh) continue;
    auto* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(Record.MaterialSlot));
    if (!Instance) {
      OutFactor = 1.f;
      return true;
    }
    FLinearColor Current;
    if (!ReadFixtureGlowColor(*Instance, Current)) continue;
    const float Recorded = LargestRGB(Record.Color);
    OutFactor = Recorded > 0.0001f ? LargestRGB(Current) / Recorded : 1.f;
    return true;
  }
  return false;
}
