#pragma once
// Packaged assets looked up by path: loaded on the first request of a game instance and
// kept loaded across level travel, so that every room's controller finds them at once.
#include <map>

#include "engine/world/GameInstance.h"

class UMaterialInterface;

class UDunivo2AssetLookup : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2AssetLookup, UGameInstanceSubsystem)
 public:
  UDunivo2AssetLookup();
  ~UDunivo2AssetLookup() override;
  // The asset at ObjectPath, loaded on the first request; a missing one stays missing.
  UObject* Find(const UClass* Class, const FString& ObjectPath);
  // The tile-selection highlight material once one is found (until then it is looked for again).
  TObjectPtr<UMaterialInterface> TileHighlightMaterial;

 private:
  std::map<FString, TObjectPtr<UObject>> Found;
};

// The asset through the lookup of Context's game instance; loaded directly without one.
UObject* FindPackagedAsset(const UObject* Context, const UClass* Class, const FString& ObjectPath);
template <class T>
T* FindPackagedAsset(const UObject* Context, const FString& ObjectPath) {
  return Cast<T>(FindPackagedAsset(Context, T::StaticClass(), ObjectPath));
}
