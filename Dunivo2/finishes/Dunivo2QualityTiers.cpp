// Display-quality tiers on the controller: console settings, Lite/original
// material swaps, the tile master material, and the machine tests.
#include <algorithm>
#include <map>

#include "Dunivo2/finishes/Dunivo2MaterialTierMap.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/finishes/Dunivo2QualityTierTables.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/RenderCapabilities.h"
#include "engine/world/Engine.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"

namespace {
constexpr const char* LiteSuffix = "_Lite";

// The length test must come first, since a shorter name has no valid start for the last five
// characters. Letter case is ignored, so Wood_lite also counts.
bool EndsWithLite(const FString& Name) {
  return Name.size() >= 5 && Str::EqualsIgnoreCase(Name.substr(Name.size() - 5), LiteSuffix);
}

// Without a tier map: Wood_Lite <-> Wood by name.
UMaterialInterface* ResolveByName(const FString& Name, bool bCinematic) {
  // Wood_Lite becomes /Game/Rooms/Materials/Wood.Wood. The load is quiet and gives null when there
  // is no such asset.
  if (bCinematic && EndsWithLite(Name)) {
    const FString Base = Name.substr(0, Name.size() - 5);
    return LoadObject<UMaterialInterface>(
        nullptr, Printf("%s/%s.%s", Dunivo2QualityTiers::OriginalMaterialsFolder, Base.c_str(), Base.c_str()), true);
  }
  // The reverse: Wood becomes /Game/Dunivo2/Materials_Lite/Wood_Lite.Wood_Lite.
  if (!bCinematic && !EndsWithLite(Name)) {
    return LoadObject<UMaterialInterface>(
        nullptr, Printf("/Game/Dunivo2/Materials_Lite/%s%s.%s%s", Name.c_str(), LiteSuffix, Name.c_str(), LiteSuffix),
        true);
  }
  // The name is already on the wanted side, so there is nothing to swap.
  return nullptr;
}
}  // namespace

// Only Cinematic asks for the original materials; the other three tiers ask for the Lite ones.
// CurrentQualityTier has to be set before RefreshDefaultTileMaterial, which reads it to choose the
// tile material. Without a console variable or an engine those steps are skipped and the rest
// still runs.
void ADunivo2PlayerController::ApplyQualityTier(EDunivo2QualityTier Tier) {
  if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable("r.MaterialQualityLevel")) {
    Variable->Set(Printf("%d", Dunivo2QualityTiers::MaterialQualityLevel(Tier)));
  }
  if (GEngine) {
    for (const char* Command : Dunivo2QualityTiers::ConsoleCommands(Tier)) GEngine->Exec(GetWorld(), Command);
  }
  ApplyMaterialTierSwap(Tier == EDunivo2QualityTier::Cinematic);
  CurrentQualityTier = Tier;
  RefreshDefaultTileMaterial();
}

// The clamp keeps the cast inside the enum: -1 becomes Thap and 7 becomes Cinematic.
void ADunivo2PlayerController::Dunivo2SetQuality(int32 TierIndex) {
  ApplyQualityTier(static_cast<EDunivo2QualityTier>(std::clamp(TierIndex, 0, 3)));
}

// Thap has its own tile material and all other tiers share the masked one. In both cases a
// material already set on the controller wins over the load, and the result may be null.
UMaterialInterface* ADunivo2PlayerController::GetTileMasterMaterialForQualityTier(EDunivo2QualityTier Tier) const {
  if (Tier == EDunivo2QualityTier::Thap) {
    if (TileMaterialCeramicRuntime) return TileMaterialCeramicRuntime.Get();
    return LoadObject<UMaterialInterface>(nullptr, TileMaterialCeramicRuntimePath, /*bQuiet=*/true);
  }
  if (TileMaterialSurfaceMasked) return TileMaterialSurfaceMasked.Get();
  return LoadObject<UMaterialInterface>(nullptr, TileMaterialSurfaceMaskedPath, /*bQuiet=*/true);
}

void ADunivo2PlayerController::RefreshDefaultTileMaterial() {
  DefaultTileMaterial = GetTileMasterMaterialForQualityTier(CurrentQualityTier);
}

void ADunivo2PlayerController::LoadMaterialTierMap() {
  if (bMaterialTierMapLoaded) return;
  // The flag is set before the load, so a missing map asset is looked for only once. Both maps
  // then stay empty and ResolveTierMaterial works by name.
  bMaterialTierMapLoaded = true;
  const auto* Map = LoadObject<UDunivo2MaterialTierMap>(nullptr, UDunivo2MaterialTierMap::DefaultPath, /*bQuiet=*/true);
  if (Map) FillMaterialTierMaps(*Map, OriginalToLiteMap, LiteToOriginalMap);
}

// Returns the counterpart for the wanted side, or null for no swap.
UMaterialInterface* ADunivo2PlayerController::ResolveTierMaterial(UMaterialInterface* Material, bool bCinematic) {
  if (!Material) return nullptr;
  if (auto* Dynamic = Cast<UMaterialInstanceDynamic>(Material)) {
    // A dynamic instance is looked up through its parent, because the maps and the name rule deal
    // in the material it was made from.
    Material = Dynamic->Parent.Get();
    if (!Material) return nullptr;
  }
  // One filled map is enough to turn the name rule off. A material missing from the map then gives
  // null, even if its name has a _Lite counterpart.
  if (!LiteToOriginalMap.empty() || !OriginalToLiteMap.empty()) {
    const auto& Map = bCinematic ? LiteToOriginalMap : OriginalToLiteMap;
    const auto It = Map.find(Material);
    return It == Map.end() ? nullptr : It->second.Get();
  }
  return ResolveByName(Material->GetName(), bCinematic);
}

void ADunivo2PlayerController::ApplyMaterialTierSwap(bool bCinematic) {
  UWorld* World = GetWorld();
  if (!World) return;
  LoadMaterialTierMap();
  // One new instance per replaced dynamic instance, for every slot that shared it.
  std::map<UMaterialInstanceDynamic*, UMaterialInstanceDynamic*> Remade;
  for (TActorIterator<AActor> It(World); It; ++It) {
    std::vector<UStaticMeshComponent*> Meshes;
    It->GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes) {
      for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot) {
        UMaterialInterface* Material = Mesh->GetMaterial(Slot);
        UMaterialInterface* Target = ResolveTierMaterial(Material, bCinematic);
        if (!Target || Target == Material) continue;
        auto* Dynamic = Cast<UMaterialInstanceDynamic>(Material);
        if (!Dynamic) {
          Mesh->SetMaterial(Slot, Target);
          continue;
        }
        // Projected tiles and paint keep their instance: the design's values live in it and
        // other state refers to it. Any other instance is made again on the target with its values.
        if (Target == Dynamic->Parent.Get() || Dynamic == FindGachChieuMaterial(*It) || IsSonPaintInstance(this, Dynamic)) {
          continue;
        }
        UMaterialInstanceDynamic*& Copy = Remade[Dynamic];
        if (!Copy) {
          Copy = UMaterialInstanceDynamic::Create(Target, Dynamic->GetOuter());
          if (Copy) Copy->CopyParameterOverrides(Dynamic);
        }
        if (Copy) Mesh->SetMaterial(Slot, Copy);
      }
    }
  }
  if (ActiveLightGroups.empty()) return;
  std::map<FString, float, FCaseInsensitiveLess> Factors;
  for (const auto& [Role, State] : ActiveLightGroups) Factors[Role] = State.bEnabled ? State.IntensityScale : 0.f;
  ApplyLightGroupEmissiveScales(this, Factors);
}

bool IsLowVideoMemoryMachine() {
  // The static makes this a single query per run: later calls return the first answer.
  static const bool bLow = Dunivo2QualityTiers::IsLowVideoMemory(RenderCapabilities::GetMaxFeatureLevel(),
                                                                 RenderCapabilities::GetDedicatedVideoMemoryBytes());
  return bLow;
}

bool IsPathTracingSupported() {
  return RenderCapabilities::SupportsRayTracing() &&
         RenderCapabilities::GetMaxFeatureLevel() >= ERHIFeatureLevel::SM6;
}
