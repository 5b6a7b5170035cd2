// Content textures: content/<root>/A/B.png (or .jpg) is the UTexture2D "/<root>/A/B.B",
// sRGB, decoded to BGRA under the decoders' size caps, with mip 0 only.
#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Texture.h"

namespace {
// Returns null, after a warning, when reading, decoding or the validity check fails. The object is
// created only after these pass, so a bad file leaves no empty texture in Package.
UObject* LoadTextureFile(const FString& FilePath, UObject* Package, const FString& Name) {
  std::vector<uint8> Bytes;
  FImage Image;
  if (!FFileHelper::LoadFileToArray(Bytes, FilePath) ||
      !FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image) || !Image.IsValid()) {
    D2_LOG(LogContent, Warning, "texture %s could not be decoded", FilePath.c_str());
    return nullptr;
  }
  UTexture2D* Texture = NewObject<UTexture2D>(Package, Name);
  FTexturePlatformData& Data = *Texture->GetPlatformData();
  Data.SizeX = Image.Width;
  Data.SizeY = Image.Height;
  Data.PixelFormat = PF_B8G8R8A8;
  // AddMip allocates Width * Height * 4 bytes, the exact size SetMip0Pixels demands, so it has to
  // come first.
  Texture->AddMip(Image.Width, Image.Height);
  Texture->SetMip0Pixels(Image.BGRA.data(), int64(Image.BGRA.size()));
  Texture->UpdateResource();
  return Texture;
}

// The constant exists for its initialiser, which registers the loader for the three extensions
// during static initialisation.
const bool GTextureLoadersRegistered = [] {
  for (const char* Extension : {".png", ".jpg", ".jpeg"}) FContentLoader::Get().RegisterFileLoader(Extension, &LoadTextureFile);
  return true;
}();
}  // namespace
