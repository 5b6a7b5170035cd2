/*
 * Checks the keys that stand for textures in saved designs, and the caches behind them. A run-time
 * texture is encoded and keyed by the hash of its bytes, while a packaged one is keyed by its
 * asset path and carries no bytes. Capturing turns a texture into a key and may add its bytes to
 * an asset map; resolving turns the key back into a texture, from the cache first. Most tests
 * build small textures in memory and their own caches, so no entries leak from one test to the
 * next.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/image/ImageCodecs.h"

using namespace Dunivo2TextureKeys;

namespace {
// A gradient with the given alpha everywhere (or one pixel below 255).
UTexture2D* MakeTexture(int32 W, int32 H, bool bOneTranslucentPixel = false, uint8 Seed = 0) {
  UTexture2D* T = UTexture2D::CreateTransient(W, H);
  std::vector<uint8>& Px = T->GetPlatformData()->Mips[0].BulkData.GetBytes();
  for (size_t I = 0; I < Px.size(); I += 4) {
    Px[I] = uint8(I * 7 + Seed);
    Px[I + 1] = uint8(I / 4);
    Px[I + 2] = uint8(200 - Seed);
    Px[I + 3] = 255;
  }
  // The last byte is the alpha of the last pixel. One step below opaque, at the very end, is
  // missed by any check that does not scan all the alpha values.
  if (bOneTranslucentPixel) Px[Px.size() - 1] = 254;
  return T;
}

FImage PixelsOf(const UTexture2D* T) {
  FImage Image;
  Image.Width = T->GetSizeX();
  Image.Height = T->GetSizeY();
  Image.BGRA = T->GetPlatformData()->Mips[0].BulkData.GetBytes();
  return Image;
}

std::vector<uint8> Png(const UTexture2D* T) {
  std::vector<uint8> Out;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(FImageCodecs::EncodePNG(PixelsOf(T), Out, 9));
  return Out;
}

// Collects warnings and errors while alive.
struct FLogCapture {
  FLogCapture() {
    Previous = Log::SetSink([this](ELogVerbosity V, const std::string&, const std::string& Message) {
      // More severe levels have smaller values, so this keeps warnings and everything worse.
      if (V <= ELogVerbosity::Warning) Lines.push_back(Message);
    });
  }
  // The sink holds a pointer to this object, so it has to be replaced before the object goes.
  ~FLogCapture() { Log::SetSink(Previous); }
  Log::FSink Previous;
  std::vector<std::string> Lines;
};
}  // namespace

TEST(Dunivo2TextureKeys, ImageKeyIsUpperCaseMd5) {
  // A null pointer is accepted when the length is zero.
  EXPECT_EQ(MakeImageKey(nullptr, 0), "D41D8CD98F00B204E9800998ECF8427E");
  const std::vector<uint8> Abc = {'a', 'b', 'c'};
  EXPECT_EQ(MakeImageKey(Abc), "900150983CD24FB0D6963F7D28E17F72");
  struct FCase { const char* Key; bool bImage; };
  // An image key is exactly 32 upper-case hex digits. The cases break one rule at a time: lower
  // case, 31 digits, 33 digits, and a path of exactly 32 characters, which a length check alone
  // would let through.
  for (const FCase& C : {FCase{"900150983CD24FB0D6963F7D28E17F72", true},
                         FCase{"900150983cd24fb0d6963f7d28e17f72", false},
                         FCase{"900150983CD24FB0D6963F7D28E17F7", false},
                         FCase{"900150983CD24FB0D6963F7D28E17F72A", false},
                         FCase{"../../../../etc/passwd0000000000", false},
                         FCase{"asset:/Game/T/Gach01.Gach01", false}, FCase{"", false}}) {
    EXPECT_EQ(IsImageKey(C.Key), C.bImage) << C.Key;
  }
  // The prefix is matched without regard to case, unlike the digits of an image key.
  EXPECT_TRUE(IsAssetKey("ASSET:/Game/A.A"));
  EXPECT_FALSE(IsAssetKey("assets/ABC"));
}

TEST(Dunivo2TextureKeys, EncodingPicksJpegOnlyForOpaqueColourImages) {
  struct FCase { bool bTranslucent; bool bSRGB; EImageFormat Expected; };
  // JPEG needs both conditions, opaque and sRGB. One translucent pixel or linear data is enough to
  // force PNG, since JPEG has no alpha and its losses would alter data that is not colour.
  for (const FCase& C : {FCase{false, true, EImageFormat::JPEG}, FCase{true, true, EImageFormat::PNG},
                         FCase{false, false, EImageFormat::PNG}}) {
    UTexture2D* T = MakeTexture(16, 8, C.bTranslucent);
    T->SRGB = C.bSRGB;
    std::vector<uint8> Bytes;
    ASSERT_TRUE(EncodeTextureImage(T, Bytes));
    EXPECT_EQ(FImageCodecs::DetectFormat(Bytes.data(), Bytes.size()), C.Expected);
    FImage Back;
    ASSERT_TRUE(FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Back));
    EXPECT_EQ(Back.Width, 16);
    EXPECT_EQ(Back.Height, 8);
    // JPEG is lossy, so exact pixels can be compared for PNG alone.
    if (C.Expected == EImageFormat::PNG) {
      EXPECT_EQ(Back.BGRA, PixelsOf(T).BGRA);  // lossless, alpha kept
    }
  }
}

TEST(Dunivo2TextureKeys, EncodingRefusesTexturesWithoutPixels) {
  // Starts filled, to show that a refusal also clears the output.
  std::vector<uint8> Bytes = {1, 2, 3};
  EXPECT_FALSE(EncodeTextureImage(nullptr, Bytes));
  EXPECT_TRUE(Bytes.empty());
  UTexture2D* NoMips = NewObject<UTexture2D>();
  EXPECT_FALSE(EncodeTextureImage(NoMips, Bytes));
  UTexture2D* Short = MakeTexture(4, 4);
  // 4 x 4 pixels at 4 bytes each need 64 bytes, and 8 are left.
  Short->GetPlatformData()->Mips[0].BulkData.Realloc(8);  // fewer bytes than 4 x 4 pixels
  EXPECT_FALSE(EncodeTextureImage(Short, Bytes));
}

TEST(Dunivo2TextureKeys, DecodingMakesAColourTextureWithAFullMipChain) {
  // The translucent pixel makes the comparison below cover alpha as well as colour.
  UTexture2D* Source = MakeTexture(20, 9, true);
  UTexture2D* T = DecodeImageToTexture(Png(Source));
  ASSERT_NE(T, nullptr);
  EXPECT_TRUE(T->SRGB);
  EXPECT_TRUE(T->HasAnyFlags(RF_Transient));
  EXPECT_EQ(T->GetSizeX(), 20);
  EXPECT_EQ(T->GetSizeY(), 9);
  EXPECT_EQ(T->GetPlatformData()->Mips[0].BulkData.GetBytes(), PixelsOf(Source).BGRA);
  // Each side halves and rounds down but never drops below 1, so the chain ends when both sides
  // reach 1.
  ASSERT_EQ(T->GetNumMips(), 5);  // 20x9, 10x4, 5x2, 2x1, 1x1
  EXPECT_EQ(T->GetPlatformData()->Mips[4].SizeX, 1);
  EXPECT_EQ(T->GetPlatformData()->Mips[4].SizeY, 1);
}

TEST(Dunivo2TextureKeys, DecodingRefusesBadAndOversizedImages) {
  std::vector<uint8> Good = Png(MakeTexture(8, 8));
  // The signature and header survive the cut, so the failure has to be noticed while reading the
  // image data.
  std::vector<uint8> Truncated(Good.begin(), Good.begin() + Good.size() / 2);
  std::vector<uint8> Unknown = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  // The same PNG claiming 20000 x 8 pixels: refused from the header, before any allocation.
  std::vector<uint8> Huge = Good;
  const uint32 Width = 20000;
  const uint8 WidthBytes[4] = {uint8(Width >> 24), uint8(Width >> 16), uint8(Width >> 8), uint8(Width)};
  // A PNG opens with 8 signature bytes, then the IHDR length at 8 and its type at 12, which puts
  // the big-endian width at 16.
  std::memcpy(&Huge[16], WidthBytes, 4);
  // The checksum covers 4 type bytes and 13 data bytes, from 12 to 28, and is stored at 29. It is
  // made valid again so that the size, not a checksum error, is the reason for the refusal.
  const uLong Crc = crc32(0, &Huge[12], 17);  // chunk type + data of IHDR
  const uint8 CrcBytes[4] = {uint8(Crc >> 24), uint8(Crc >> 16), uint8(Crc >> 8), uint8(Crc)};
  std::memcpy(&Huge[29], CrcBytes, 4);
  for (const std::vector<uint8>* Bad : {&Truncated, &Unknown, &Huge}) {
    EXPECT_EQ(DecodeImageToTexture(*Bad), nullptr);
  }
  EXPECT_EQ(DecodeImageToTexture({}), nullptr);
}

TEST(Dunivo2TextureKeys, RunTimeTexturesAreKeyedByTheirBytesAndStoredOnce) {
  FDunivo2TextureCaches Caches;
  FDunivo2AssetMap Assets;
  UTexture2D* T = MakeTexture(12, 12, true);
  // Without bytes: the key is made and cached, the asset map stays empty.
  const FString Key = CaptureTextureKey(Caches, Assets, false, T);
  ASSERT_TRUE(IsImageKey(Key)) << Key;
  EXPECT_TRUE(Assets.IsEmpty());
  ASSERT_TRUE(Caches.ImageBytesByKey.Contains(Key));
  // The key is the hash of the very bytes in the cache, so the two can be checked against each
  // other at any time.
  EXPECT_EQ(MakeImageKey(*Caches.ImageBytesByKey.Find(Key)), Key);
  EXPECT_EQ(Caches.FindTexture(Key), T);

  // With bytes: the cached bytes go into the asset map, shared, not re-encoded.
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, T), Key);
  // Capturing again is harmless: the key is already in the map, so the count stays at one.
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, T), Key);
  ASSERT_EQ(Assets.Num(), 1);
  // Compares the shared handles, not the contents: the map and the cache hold one buffer between
  // them.
  EXPECT_EQ(Assets.FindShared(Key), Caches.ImageBytesByKey.FindShared(Key));

  // Another texture with the same pixels gets the same key and adds nothing.
  UTexture2D* Twin = MakeTexture(12, 12, true);
  // The twin is a different object, so it is not found by pointer. Equal pixels encode to equal
  // bytes, and these hash to the key already stored.
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, Twin), Key);
  EXPECT_EQ(Assets.Num(), 1);
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, nullptr), "");
}

TEST(Dunivo2TextureKeys, PackagedTexturesGetAssetKeysWithoutBytes) {
  FDunivo2TextureCaches Caches;
  FDunivo2AssetMap Assets;
  UObject* Package = CreatePackage("/Game/T/Gach01");
  UTexture2D* Packaged = NewObject<UTexture2D>(Package, "Gach01");
  Packaged->GetPlatformData()->SizeX = Packaged->GetPlatformData()->SizeY = 4;
  Packaged->AddMip(4, 4);
  // The path alone makes the key. Nothing is encoded even though bytes were asked for, as the
  // empty map and byte cache show.
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, Packaged), "asset:/Game/T/Gach01.Gach01");
  EXPECT_TRUE(Assets.IsEmpty());
  EXPECT_TRUE(Caches.ImageBytesByKey.IsEmpty());
  // Resolves to the object already in memory, not to a second copy.
  EXPECT_EQ(ResolveTextureKey(Caches, "asset:/Game/T/Gach01.Gach01", Assets, false), Packaged);

  // A texture outside both content and the transient package, without pixels: no key.
  UObject* Odd = CreatePackage("/Temp/Odd");
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, NewObject<UTexture2D>(Odd, "X")), "");
}

TEST(Dunivo2TextureKeys, AssetKeysLoadFromContentOrQuietlyResolveToNone) {
  FDunivo2TextureCaches Caches;
  const FDunivo2AssetMap NoAssets;
  FLogCapture Log;
  UTexture2D* Tile = ResolveTextureKey(Caches, "asset:/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic", NoAssets, false);
  ASSERT_NE(Tile, nullptr);
  EXPECT_GT(Tile->GetSizeX(), 0);
  const FString* Key = Caches.FindKey(Tile);
  // Resolving also records the texture's key, so capturing it later gives back the same asset key.
  ASSERT_NE(Key, nullptr);
  EXPECT_EQ(*Key, "asset:/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic");
  FDunivo2AssetMap Assets;
  EXPECT_EQ(CaptureTextureKey(Caches, Assets, true, Tile), *Key);

  // A missing asset, a path that climbs out of the content folder, and a prefix with no path: each
  // gives null and logs no warning.
  for (const char* Missing : {"asset:/Game/Gone/Gach99.Gach99", "ASSET:/Game/../etc/passwd", "asset:"}) {
    EXPECT_EQ(ResolveTextureKey(Caches, Missing, NoAssets, false), nullptr) << Missing;
  }
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(Log.Lines.empty()) << Log.Lines.front();
}

TEST(Dunivo2TextureKeys, ImageKeysDecodeOnceAndKeepTheirFirstColourSetting) {
  FDunivo2TextureCaches Caches;
  FDunivo2AssetMap Assets;
  const std::vector<uint8> Bytes = Png(MakeTexture(8, 8));
  const FString Key = MakeImageKey(Bytes);
  Assets.Add(Key, Bytes);
  FDunivo2TextureKeyCounters& Counters = Dunivo2TextureKeyCounters();
  // The counters are shared by the whole process, so counts left by earlier tests have to be
  // cleared first.
  Counters.Reset();

  EXPECT_EQ(ResolveTextureKey(Caches, "", Assets, false), nullptr);
  EXPECT_EQ(ResolveTextureKey(Caches, "00000000000000000000000000000000", Assets, false), nullptr);
  UTexture2D* Colour = ResolveTextureKey(Caches, Key, Assets, false);
  ASSERT_NE(Colour, nullptr);
  EXPECT_TRUE(Colour->SRGB);
  EXPECT_EQ(ResolveTextureKey(Caches, Key, Assets, true), Colour);  // same texture, still sRGB
  EXPECT_TRUE(Colour->SRGB);
  // The first request decodes and the second, though it asks for linear, is a cache hit. The two
  // failed lookups count as neither.
  EXPECT_EQ(Counters.Decodes, 1);
  EXPECT_EQ(Counters.ResolveCacheHits, 1);
  EXPECT_TRUE(Caches.ImageBytesByKey.Contains(Key));
  EXPECT_EQ(Caches.FindKey(Colour) ? *Caches.FindKey(Colour) : "", Key);

  // A linear first request makes a linear normal-map texture.
  FDunivo2TextureCaches Fresh;
  // Needs a fresh cache: in the old one the key is already bound to the sRGB texture.
  UTexture2D* Linear = ResolveTextureKey(Fresh, Key, Assets, true);
  ASSERT_NE(Linear, nullptr);
  EXPECT_FALSE(Linear->SRGB);
  EXPECT_EQ(Linear->CompressionSettings, TC_Normalmap);
  EXPECT_EQ(Linear->LODGroup, TEXTUREGROUP_WorldNormalMap);

  // Broken bytes resolve to none; a dead cached texture is dropped and decoded again.
  FDunivo2AssetMap Broken;
  Broken.Add("11111111111111111111111111111111", std::vector<uint8>{1, 2, 3});
  EXPECT_EQ(ResolveTextureKey(Fresh, "11111111111111111111111111111111", Broken, false), nullptr);
  Linear->MarkAsGarbage();
  EXPECT_EQ(Fresh.FindTexture(Key), nullptr);
  // Has to follow FindTexture, because it is that lookup which drops the dead entry.
  EXPECT_FALSE(Fresh.TextureByKey.contains(Key));
  UTexture2D* Again = ResolveTextureKey(Fresh, Key, Assets, false);
  ASSERT_NE(Again, nullptr);
  EXPECT_NE(Again, Linear);
}

TEST(Dunivo2TextureKeys, ImportedImagesKeepTheSmallerBytes) {
  // A JPEG file keeps its own bytes.
  FDunivo2TextureCaches Caches;
  UTexture2D* Photo = MakeTexture(16, 16);
  std::vector<uint8> Jpeg;
  ASSERT_TRUE(FImageCodecs::EncodeJPEG(PixelsOf(Photo), 80, Jpeg));
  RegisterImportedTexture(Caches, Photo, Jpeg);
  // The key is the hash of the file as imported, which shows that the bytes were not replaced by a
  // new encoding.
  EXPECT_EQ(*Caches.FindKey(Photo), MakeImageKey(Jpeg));
  EXPECT_EQ(*Caches.ImageBytesByKey.Find(MakeImageKey(Jpeg)), Jpeg);

  // A bloated PNG (stored without compression) is replaced by the smaller re-encoding.
  UTexture2D* Drawing = MakeTexture(64, 64, true);
  std::vector<uint8> Bloated;
  ASSERT_TRUE(FImageCodecs::EncodePNG(PixelsOf(Drawing), Bloated, 1));
  // IEND is the last chunk and takes 12 bytes: length, type and checksum, with no data.
  Bloated.insert(Bloated.end() - 12, 4096, 0);  // padding before IEND keeps the signature
  RegisterImportedTexture(Caches, Drawing, Bloated);
  const FString Key = *Caches.FindKey(Drawing);
  // A different key means that the stored bytes are no longer the file's own.
  EXPECT_NE(Key, MakeImageKey(Bloated));
  EXPECT_LT(Caches.ImageBytesByKey.Find(Key)->size(), Bloated.size());

  // The same file imported twice gives the same key.
  UTexture2D* Second = MakeTexture(16, 16);
  RegisterImportedTexture(Caches, Second, Jpeg);
  EXPECT_EQ(*Caches.FindKey(Second), *Caches.FindKey(Photo));

  // A null texture or an empty file registers nothing, so the count must not move.
  const int32 Before = Caches.ImageBytesByKey.Num();
  RegisterImportedTexture(Caches, nullptr, Jpeg);
  RegisterImportedTexture(Caches, Photo, {});
  EXPECT_EQ(Caches.ImageBytesByKey.Num(), Before);
}
