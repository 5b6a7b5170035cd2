#pragma once
// The packaged pairs of original materials and their Lite versions.
// Read from JSON: {"Class": "Dunivo2MaterialTierMap", "Entries": [{"Original": "/Game/...", "Lite": "/Game/..."}]};
// a path that is not a valid content path, or names no material, leaves that side unset.
#include <map>
#include <vector>

#include "engine/io/content/DataAsset.h"
#include "engine/render/Material.h"

struct FDunivo2MaterialTierEntry {
  TObjectPtr<UMaterialInterface> Original;
  TObjectPtr<UMaterialInterface> Lite;
};

class UDunivo2MaterialTierMap : public UDataAsset {
  D2_CLASS(UDunivo2MaterialTierMap, UDataAsset)
 public:
  static const char* const DefaultPath;  // "/Game/Dunivo2/Materials_Lite/DA_MaterialTierMap.DA_MaterialTierMap"
  std::vector<FDunivo2MaterialTierEntry> Entries;
};

using FDunivo2MaterialSwapMap = std::map<TWeakObjectPtr<UMaterialInterface>, TObjectPtr<UMaterialInterface>>;

// Adds every entry with both sides set: a later entry for an original replaces the
// earlier one; the first entry for a Lite material wins.
void FillMaterialTierMaps(const UDunivo2MaterialTierMap& Map, FDunivo2MaterialSwapMap& OriginalToLite,
                          FDunivo2MaterialSwapMap& LiteToOriginal);
