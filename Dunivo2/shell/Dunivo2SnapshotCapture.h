#pragma once
// Snapshot capture: the design state of the player controller and its world as
// one FDunivo2ProjectSaveData, with the images it names in an asset map. It
// changes nothing in the world; it fills the controller's texture caches.
#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "engine/io/json/JsonObjectConverter.h"

class ADunivo2PlayerController;
class UTexture;
class UWorld;

// The texture keys of one capture.
struct FDunivo2CaptureContext {
  FDunivo2TextureCaches& Caches;
  FDunivo2AssetMap& Assets;
  bool bWithImageBytes;

  FString Key(UTexture* Texture) const {
    return Dunivo2TextureKeys::CaptureTextureKey(Caches, Assets, bWithImageBytes, Texture);
  }
  // Only a roughness map that was registered before: a map made on the fly
  // without a key is not worth its bytes.
  FString RoughKey(UTexture* Texture) const {
    return Dunivo2TextureKeys::HasKeptImage(Caches, Texture) ? Key(Texture) : FString();
  }
};

// Overwrites OutData and empties OutAssets first. With bWithImageBytes the bytes
// of every image key (not "asset:") land in OutAssets once; without, keys are
// still computed and cached. A controller without a world gives a record with
// only the version, sun and sky, light groups, quality tier and tile overrides.
void CaptureProjectState(ADunivo2PlayerController* Controller, FDunivo2ProjectSaveData& OutData,
                         FDunivo2AssetMap& OutAssets, bool bWithImageBytes);

// The package path of the world's level without the play-in-editor prefix.
FString GetBaseLevelPackagePath(const UWorld* World);

// The condensed JSON text of a record, the form snapshots are compared in.
template <class T>
FString Dunivo2CondensedJson(const T& Record) {
  FString Text;
  FJsonObjectConverter::UStructToJsonObjectString(Record, Text, false);
  return Text;
}
