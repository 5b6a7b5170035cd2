#pragma once
// Texture keys: "asset:" + object path for packaged textures, otherwise the 32
// upper-case hex digits of the MD5 of the image's encoded bytes (PNG or JPEG).
// FDunivo2TextureCaches ties keys, textures and bytes together for the
// controller; entries are only added, except that a key whose texture is gone
// is dropped when it is looked up.
#include <unordered_map>

#include "Dunivo2/shell/Dunivo2AssetMap.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/ObjectPtr.h"
#include "engine/render/Texture.h"

inline constexpr const char* Dunivo2AssetKeyPrefix = "asset:";

struct FDunivo2TextureCaches {
  std::unordered_map<TWeakObjectPtr<UTexture>, FString> TextureKeyByTexture;
  // Texture keys and derived-map keys.
  std::unordered_map<FString, TWeakObjectPtr<UTexture>> TextureByKey;
  FDunivo2AssetMap ImageBytesByKey;

  // Key -> texture and texture -> key.
  void Record(const FString& Key, UTexture* Texture);
  // The live texture cached under Key, or null (a dead entry is dropped).
  UTexture* FindTexture(const FString& Key);
  // The cached key of Texture, or null.
  const FString* FindKey(const UTexture* Texture) const;
};

// For the apply timing log; process-wide, reset by the apply step.
struct FDunivo2TextureKeyCounters {
  int32 ResolveCacheHits = 0;
  int32 Decodes = 0;
  double DecodeMs = 0;
  int32 DerivedMaps = 0;
  double DerivedMapMs = 0;
  int32 DerivedMapCacheHits = 0;
  void Reset() { *this = FDunivo2TextureKeyCounters(); }
};
FDunivo2TextureKeyCounters& Dunivo2TextureKeyCounters();

namespace Dunivo2TextureKeys {
FString MakeImageKey(const uint8* Data, size_t Size);
inline FString MakeImageKey(const std::vector<uint8>& Bytes) { return MakeImageKey(Bytes.data(), Bytes.size()); }
// 32 upper-case hex digits, the form MakeImageKey writes.
bool IsImageKey(std::string_view Key);
bool IsAssetKey(std::string_view Key);  // "asset:" ignoring case
bool IsPngFile(const uint8* Data, size_t Size);

// Mip 0 as JPEG (quality 95) when the texture is sRGB and fully opaque, else PNG.
// False for a texture without readable pixels.
bool EncodeTextureImage(const UTexture2D* Texture, std::vector<uint8>& OutBytes);
// The same for pixels held elsewhere (Width x Height x 4 BGRA bytes).
bool EncodeImagePixels(const uint8* Bgra, int32 Width, int32 Height, bool bSRGB, std::vector<uint8>& OutBytes);
// A new transient texture with a full mip chain, sRGB colour or (bColor false) a linear
// normal map, or null for empty bytes, an unknown format, a broken image or one above
// the decoder's size caps.
UTexture2D* DecodeImageToTexture(const std::vector<uint8>& Bytes, bool bColor = true);
// A texture with bytes of its own (read from a file or a project, or a packaged asset),
// as opposed to one made on the fly; only these are saved as a tile image's roughness map.
bool HasKeptImage(const FDunivo2TextureCaches& Caches, const UTexture* Texture);

// The key of Texture, empty when none can be given. With bWithImageBytes the
// bytes of every image key are put into AssetMap once.
FString CaptureTextureKey(FDunivo2TextureCaches& Caches, FDunivo2AssetMap& AssetMap, bool bWithImageBytes,
                          UTexture* Texture);
// The texture a key names: cached, loaded from content ("asset:") or decoded
// from AssetMap; null when none. bLinear makes a newly decoded image linear.
UTexture2D* ResolveTextureKey(FDunivo2TextureCaches& Caches, const FString& Key, const FDunivo2AssetMap& AssetMap,
                              bool bLinear);
// Records an image loaded from a file; a PNG file is replaced by the texture's
// own encoding when that is smaller.
void RegisterImportedTexture(FDunivo2TextureCaches& Caches, UTexture2D* Texture, const std::vector<uint8>& FileBytes);
// The same with the texture's encoding made beforehand (empty: none).
void RegisterImportedTexture(FDunivo2TextureCaches& Caches, UTexture2D* Texture, const std::vector<uint8>& FileBytes,
                             std::vector<uint8>&& Reencoded);
}  // namespace Dunivo2TextureKeys
