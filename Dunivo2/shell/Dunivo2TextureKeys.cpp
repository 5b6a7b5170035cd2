#include "Dunivo2/shell/Dunivo2TextureKeys.h"

#include <cstring>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "engine/core/Log.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/hash/Md5.h"
#include "engine/io/image/ImageWrapper.h"

void FDunivo2TextureCaches::Record(const FString& Key, UTexture* Texture) {
  if (Key.empty() || !Texture) return;
  // Several textures may carry the same key, while the reverse map keeps only the one recorded
  // last. Both sides are weak and do not keep a texture alive.
  TextureKeyByTexture[TWeakObjectPtr<UTexture>(Texture)] = Key;
  TextureByKey[Key] = Texture;
}

UTexture* FDunivo2TextureCaches::FindTexture(const FString& Key) {
  auto It = TextureByKey.find(Key);
  if (It == TextureByKey.end()) return nullptr;
  if (UTexture* Texture = It->second.Get()) return Texture;
  TextureByKey.erase(It);
  return nullptr;
}

const FString* FDunivo2TextureCaches::FindKey(const UTexture* Texture) const {
  if (!Texture) return nullptr;
  auto It = TextureKeyByTexture.find(TWeakObjectPtr<UTexture>(const_cast<UTexture*>(Texture)));
  return It == TextureKeyByTexture.end() ? nullptr : &It->second;
}

FDunivo2TextureKeyCounters& Dunivo2TextureKeyCounters() {
  static FDunivo2TextureKeyCounters Counters;
  return Counters;
}

namespace Dunivo2TextureKeys {
namespace {
constexpr int32 JpegQuality = 95;
constexpr uint8 PngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

const UObject* Outermost(const UObject* Object) {
  while (Object && Object->GetOuter()) Object = Object->GetOuter();
  return Object;
}

bool LivesInTransientPackage(const UObject* Object) { return Outermost(Object) == GetTransientPackage(); }

// Mip 0 exists, has a size and holds all its pixels.
const FTexture2DMipMap* ReadableMip0(const UTexture2D* Texture) {
  if (!Texture || Texture->GetNumMips() < 1 || Texture->GetSizeX() <= 0 || Texture->GetSizeY() <= 0) return nullptr;
  const FTexture2DMipMap& Mip = Texture->GetPlatformData()->Mips[0];
  // Four bytes per BGRA pixel, so 2048 x 1024 needs 8,388,608. Widening to int64 first keeps large
  // sizes from overflowing.
  const int64 Needed = int64(Mip.SizeX) * Mip.SizeY * 4;
  if (Mip.SizeX <= 0 || Mip.SizeY <= 0 || Mip.BulkData.GetBulkDataSize() < Needed) return nullptr;
  return &Mip;
}

bool AllOpaque(const uint8* Bgra, size_t NumBytes) {
  // Alpha is the fourth byte of each BGRA pixel, hence indices 3, 7, 11 and so on.
  for (size_t I = 3; I < NumBytes; I += 4) {
    if (Bgra[I] != 255) return false;
  }
  return true;
}
}  // namespace

FString MakeImageKey(const uint8* Data, size_t Size) { return FMD5::HashBytes(Data, Size); }

bool IsImageKey(std::string_view Key) {
  if (Key.size() != 32) return false;
  for (char C : Key) {
    if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'F'))) return false;
  }
  return true;
}

bool IsAssetKey(std::string_view Key) { return Str::StartsWith(Key, Dunivo2AssetKeyPrefix, true); }

bool IsPngFile(const uint8* Data, size_t Size) {
  // The size test comes first so that memcmp cannot read past a short buffer.
  return Data && Size > sizeof(PngSignature) && std::memcmp(Data, PngSignature, sizeof(PngSignature)) == 0;
}

bool EncodeImagePixels(const uint8* Bgra, int32 Width, int32 Height, bool bSRGB, std::vector<uint8>& OutBytes) {
  OutBytes.clear();
  if (!Bgra || Width <= 0 || Height <= 0) return false;
  const size_t NumBytes = size_t(Width) * size_t(Height) * 4;
  const bool bJpeg = bSRGB && AllOpaque(Bgra, NumBytes);
  const auto Wrapper = IImageWrapperModule::Get().CreateImageWrapper(bJpeg ? EImageFormat::JPEG : EImageFormat::PNG);
  if (Wrapper && Wrapper->SetRaw(Bgra, int64(NumBytes), Width, Height, ERGBFormat::BGRA, 8)) {
    OutBytes = Wrapper->GetCompressed(bJpeg ? JpegQuality : 0);
  }
  return !OutBytes.empty();
}

bool EncodeTextureImage(const UTexture2D* Texture, std::vector<uint8>& OutBytes) {
  OutBytes.clear();
  const FTexture2DMipMap* Mip = ReadableMip0(Texture);
  if (!Mip) return false;
  return EncodeImagePixels(static_cast<const uint8*>(Mip->BulkData.LockReadOnly()), Mip->SizeX, Mip->SizeY,
                           Texture->SRGB, OutBytes);
}

UTexture2D* DecodeImageToTexture(const std::vector<uint8>& Bytes, bool bColor) {
  FImage Image;
  if (Bytes.empty() || !FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image)) return nullptr;
  return Dunivo2TextureMips::CreateTransientTextureWithMips(std::move(Image), bColor);
}

// Tries three sources in order: bytes already cached under the texture's key, the pixels of a
// transient texture, then the path of a packaged one.
FString CaptureTextureKey(FDunivo2TextureCaches& Caches, FDunivo2AssetMap& AssetMap, bool bWithImageBytes,
                          UTexture* Texture) {
  if (!IsValid(Texture)) return {};
  FString CachedKey;
  if (const FString* Key = Caches.FindKey(Texture)) {
    // With bytes wanted but not yet in AssetMap, the cached key alone is not enough, so the search
    // goes on to supply them.
    if (!bWithImageBytes || AssetMap.Contains(*Key)) return *Key;
    CachedKey = *Key;
  }

  FString Key;
  // A cached key without bytes falls through. An asset key is then built again from the path,
  // while a transient texture is encoded and recorded under its hash.
  FDunivo2ImageBytes Bytes = CachedKey.empty() ? nullptr : Caches.ImageBytesByKey.FindShared(CachedKey);
  if (Bytes) {
    Key = CachedKey;  // stored under the key of these very bytes
  } else if (Texture->HasAnyFlags(RF_Transient) || LivesInTransientPackage(Texture)) {
    std::vector<uint8> Encoded;
    if (EncodeTextureImage(Cast<UTexture2D>(Texture), Encoded)) {
      // Hashed before the move below, which takes the bytes out of Encoded.
      Key = MakeImageKey(Encoded);
      Bytes = std::make_shared<const std::vector<uint8>>(std::move(Encoded));
    }
  }

  if (Bytes) {
    Caches.Record(Key, Texture);
    Caches.ImageBytesByKey.AddIfMissing(Key, Bytes);
    if (bWithImageBytes) AssetMap.AddIfMissing(Key, Bytes);
    return Key;
  }

  const UObject* Package = Outermost(Texture);
  // A transient texture whose pixels could not be encoded fails this test and gets an empty key,
  // since its path could not be loaded later.
  if (Package != GetTransientPackage() && IsValidContentPath(Package->GetName())) {
    Key = Dunivo2AssetKeyPrefix + Texture->GetPathName();
    Caches.Record(Key, Texture);
    return Key;
  }
  return {};
}

UTexture2D* ResolveTextureKey(FDunivo2TextureCaches& Caches, const FString& Key, const FDunivo2AssetMap& AssetMap,
                              bool bLinear) {
  if (Key.empty()) return nullptr;
  FDunivo2TextureKeyCounters& Counters = Dunivo2TextureKeyCounters();
  if (UTexture* Cached = Caches.FindTexture(Key)) {
    ++Counters.ResolveCacheHits;
    return Cast<UTexture2D>(Cached);
  }

  if (IsAssetKey(Key)) {
    // Cutting by length works for any case of the prefix: "Asset:/Game/T.T" loads "/Game/T.T".
    UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, Key.substr(std::strlen(Dunivo2AssetKeyPrefix)), true);
    // Record ignores null, so a failed load is not remembered and the next call tries again.
    Caches.Record(Key, Texture);
    return Texture;
  }

  const FDunivo2ImageBytes Bytes = AssetMap.FindShared(Key);
  if (!Bytes) return nullptr;
  ++Counters.Decodes;
  const double Start = FPlatformTime::RealSeconds();
  UTexture2D* Texture = DecodeImageToTexture(*Bytes, /*bColor=*/!bLinear);
  Counters.DecodeMs += (FPlatformTime::RealSeconds() - Start) * 1000.0;
  if (!Texture) {
    D2_LOG(LogDunivo2, Warning, "image %s could not be decoded (%zu bytes)", Key.c_str(), Bytes->size());
    return nullptr;
  }
  Caches.Record(Key, Texture);
  // Keeping the source bytes lets a later capture return this same key. Encoding the decoded
  // pixels again could give different bytes and so a different key.
  Caches.ImageBytesByKey.AddIfMissing(Key, Bytes);
  return Texture;
}

bool HasKeptImage(const FDunivo2TextureCaches& Caches, const UTexture* Texture) {
  const FString* Key = Texture ? Caches.FindKey(Texture) : nullptr;
  return Key && !Key->empty() && (IsAssetKey(*Key) || Caches.ImageBytesByKey.Contains(*Key));
}

void RegisterImportedTexture(FDunivo2TextureCaches& Caches, UTexture2D* Texture, const std::vector<uint8>& FileBytes) {
  if (!IsValid(Texture) || FileBytes.empty()) return;
  std::vector<uint8> Encoded;
  if (IsPngFile(FileBytes.data(), FileBytes.size()) && ReadableMip0(Texture)) EncodeTextureImage(Texture, Encoded);
  RegisterImportedTexture(Caches, Texture, FileBytes, std::move(Encoded));
}

void RegisterImportedTexture(FDunivo2TextureCaches& Caches, UTexture2D* Texture, const std::vector<uint8>& FileBytes,
                             std::vector<uint8>&& Reencoded) {
  if (!IsValid(Texture) || FileBytes.empty()) return;
  std::vector<uint8> Chosen;
  if (IsPngFile(FileBytes.data(), FileBytes.size()) && !Reencoded.empty() && Reencoded.size() < FileBytes.size()) {
    Chosen = std::move(Reencoded);
  }
  if (Chosen.empty()) Chosen = FileBytes;
  const FString Key = MakeImageKey(Chosen);
  Caches.Record(Key, Texture);
  Caches.ImageBytesByKey.AddIfMissing(Key, std::make_shared<const std::vector<uint8>>(std::move(Chosen)));
}
}  // namespace Dunivo2TextureKeys
