// Content textures: content/<root>/A/B.png (or .jpg) is the UTexture2D "/<root>/A/B.B",
// sRGB, decoded to BGRA under the decoders' size caps, with mip 0 only. A Texture2D JSON
// asset names its source image and its sampling settings (linear normal maps) and has a
// full mip chain.
#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/io/image/ImageResize.h"
#include "engine/render/RenderAssetLoading.h"
#include "engine/render/Texture.h"

namespace {
bool DecodeImageFile(const FString& FilePath, FImage& OutImage) {
  std::vector<uint8> Bytes;
  if (FFileHelper::LoadFileToArray(Bytes, FilePath) && FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), OutImage) &&
      OutImage.IsValid()) {
    return true;
  }
  D2_LOG(LogContent, Warning, "texture %s could not be decoded", FilePath.c_str());
  return false;
}

void SetPixels(UTexture2D& Texture, const FImage& Image) {
  FTexturePlatformData& Data = *Texture.GetPlatformData();
  Data.SizeX = Image.Width;
  Data.SizeY = Image.Height;
  Data.PixelFormat = PF_B8G8R8A8;
  Data.Mips.clear();
  Texture.AddMip(Image.Width, Image.Height);
  Texture.SetMip0Pixels(Image.BGRA.data(), int64(Image.BGRA.size()));
  Texture.UpdateResource();
}

UObject* LoadTextureFile(const FString& FilePath, UObject* Package, const FString& Name) {
  FImage Image;
  if (!DecodeImageFile(FilePath, Image)) return nullptr;
  UTexture2D* Texture = NewObject<UTexture2D>(Package, Name);
  SetPixels(*Texture, Image);
  return Texture;
}

// The constant exists for its initialiser, which registers the loader for the three extensions
// during static initialisation.
const bool GTextureLoadersRegistered = [] {
  for (const char* Extension : {".png", ".jpg", ".jpeg"}) FContentLoader::Get().RegisterFileLoader(Extension, &LoadTextureFile);
  return true;
}();
}  // namespace

namespace RenderAssetLoading {
void AddMipChain(UTexture2D& Texture, int32 MipCount) {
  FTexturePlatformData& Data = *Texture.GetPlatformData();
  if (Data.Mips.empty()) return;
  Data.Mips.resize(1);
  // Mip 0 lends its pixels to the halving and gets them back before the levels are added.
  FImage Top;
  Top.Width = Data.Mips[0].SizeX;
  Top.Height = Data.Mips[0].SizeY;
  Top.BGRA = std::move(Data.Mips[0].BulkData.GetBytes());
  std::vector<FImage> Levels;
  for (const FImage* Last = &Top;
       (Last->Width > 1 || Last->Height > 1) && (MipCount <= 0 || int32(Levels.size()) + 1 < MipCount);) {
    FImage Half = FImageResize::DownsampleByHalf(*Last);
    if (!Half.IsValid()) break;
    Levels.push_back(std::move(Half));
    Last = &Levels.back();
  }
  Data.Mips[0].BulkData.GetBytes() = std::move(Top.BGRA);
  for (FImage& Level : Levels) {
    const int32 Mip = Texture.AddMip(Level.Width, Level.Height);
    Texture.GetPlatformData()->Mips[Mip].BulkData.GetBytes() = std::move(Level.BGRA);
  }
  Texture.UpdateResource();
}

bool LoadTextureImageFile(UTexture2D& Texture, const FString& FilePath) {
  FImage Image;
  if (!DecodeImageFile(FilePath, Image)) return false;
  SetPixels(Texture, Image);
  return true;
}
}  // namespace RenderAssetLoading
