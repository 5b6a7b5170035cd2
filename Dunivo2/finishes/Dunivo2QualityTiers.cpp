// Display-quality tiers on the controller and the low-video-memory test.
#include <algorithm>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/RenderCapabilities.h"

namespace {
int32 MaterialQualityLevel(EDunivo2QualityTier Tier) {
  switch (Tier) {
    case EDunivo2QualityTier::Thap: return 0;
    case EDunivo2QualityTier::Epic:
    case EDunivo2QualityTier::Cinematic: return 3;
    default: return 1;
  }
}
}  // namespace

void ADunivo2PlayerController::ApplyQualityTier(EDunivo2QualityTier Tier) {
  if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable("r.MaterialQualityLevel")) {
    Variable->Set(Printf("%d", MaterialQualityLevel(Tier)));
  }
  CurrentQualityTier = Tier;
  DefaultTileMaterial = GetTileMasterMaterialForQualityTier(Tier);
}

void ADunivo2PlayerController::Dunivo2SetQuality(int32 TierIndex) {
  ApplyQualityTier(static_cast<EDunivo2QualityTier>(std::clamp(TierIndex, 0, 3)));
}

UMaterialInterface* ADunivo2PlayerController::GetTileMasterMaterialForQualityTier(EDunivo2QualityTier Tier) const {
  if (Tier == EDunivo2QualityTier::Thap) {
    if (TileMaterialCeramicRuntime) return TileMaterialCeramicRuntime.Get();
    return LoadObject<UMaterialInterface>(nullptr, TileMaterialCeramicRuntimePath, /*bQuiet=*/true);
  }
  if (TileMaterialSurfaceMasked) return TileMaterialSurfaceMasked.Get();
  return LoadObject<UMaterialInterface>(nullptr, TileMaterialSurfaceMaskedPath, /*bQuiet=*/true);
}

bool IsLowVideoMemoryMachine() {
  static const bool bLow = [] {
    if (RenderCapabilities::GetMaxFeatureLevel() < ERHIFeatureLevel::SM6) return true;
    const int64 Megabytes = RenderCapabilities::GetDedicatedVideoMemoryBytes() / 1048576;
    return Megabytes >= 1 && Megabytes <= 2999;
  }();
  return bLow;
}
