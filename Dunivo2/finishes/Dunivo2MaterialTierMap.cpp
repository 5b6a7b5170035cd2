/*
 * Reads the material pairs from a JSON asset and turns them into lookup maps for both directions.
 * Static initialisation registers ReadTierMap for the map class, so it has to happen before such
 * an asset is loaded. Incomplete entries stay in the loaded list and are left out only when the
 * maps are filled.
 */
#include "Dunivo2/finishes/Dunivo2MaterialTierMap.h"

#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/world/WorldTypes.h"

D2_AUTO_REGISTER_CLASS(UDunivo2MaterialTierMap);

const char* const UDunivo2MaterialTierMap::DefaultPath =
    "/Game/Dunivo2/Materials_Lite/DA_MaterialTierMap.DA_MaterialTierMap";

namespace {
UMaterialInterface* LoadEntryMaterial(const nlohmann::json& Entry, const char* Key, size_t Index) {
  const auto It = Entry.find(Key);
  if (It == Entry.end() || !It->is_string()) return nullptr;
  const FString Path = It->get<FString>();
  if (!IsValidContentPath(Path)) {
    D2_LOG(LogDunivo2, Warning, "material tier map: Entries[%zu].%s '%s' is not a content path", Index, Key, Path.c_str());
    return nullptr;
  }
  return LoadObject<UMaterialInterface>(nullptr, Path, /*bQuiet=*/true);
}

bool ReadTierMap(UObject* Asset, const nlohmann::json& Json, FString& OutError) {
  auto* Map = Cast<UDunivo2MaterialTierMap>(Asset);
  if (!Map) {
    OutError = "not a material tier map";
    return false;
  }
  const auto Entries = Json.find("Entries");
  // A missing list is a valid empty map, while one of the wrong type fails the load.
  if (Entries == Json.end()) return true;
  if (!Entries->is_array()) {
    OutError = "Entries is not an array";
    return false;
  }
  for (size_t I = 0; I < Entries->size(); ++I) {
    const nlohmann::json& Entry = (*Entries)[I];
    // Skipped entries still count in I, so the index in a warning is the position in the JSON.
    if (!Entry.is_object()) continue;
    Map->Entries.push_back({LoadEntryMaterial(Entry, "Original", I), LoadEntryMaterial(Entry, "Lite", I)});
  }
  return true;
}

const bool GTierMapReaderRegistered = (RegisterJsonAssetReader(UDunivo2MaterialTierMap::StaticClass(), &ReadTierMap), true);
}  // namespace

void FillMaterialTierMaps(const UDunivo2MaterialTierMap& Map, FDunivo2MaterialSwapMap& OriginalToLite,
                          FDunivo2MaterialSwapMap& LiteToOriginal) {
  for (const FDunivo2MaterialTierEntry& Entry : Map.Entries) {
    if (!Entry.Original || !Entry.Lite) continue;
    // With pairs A-L and then B-L, both A and B lead to L, but L leads back to A: operator[]
    // overwrites, try_emplace keeps what is there.
    OriginalToLite[Entry.Original.Get()] = Entry.Lite;
    LiteToOriginal.try_emplace(Entry.Lite.Get(), Entry.Original);
  }
}
