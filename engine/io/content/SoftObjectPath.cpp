/*
 * ResolveObject only searches objects already in memory, the package first and then the asset
 * inside it, while TryLoad goes through the content loader.
 */
#include "engine/io/content/SoftObjectPath.h"

UObject* FSoftObjectPath::ResolveObject() const {
  if (!IsValidContentPath(AssetPath)) return nullptr;
  UObject* Package = StaticFindObject(nullptr, nullptr, ContentPackageName(AssetPath));
  return Package ? StaticFindObject(nullptr, Package, ContentAssetName(AssetPath)) : nullptr;
}

UObject* FSoftObjectPath::TryLoad(bool bQuiet) const {
  if (IsNull()) return nullptr;
  return StaticLoadObject(nullptr, nullptr, AssetPath, bQuiet);
}
