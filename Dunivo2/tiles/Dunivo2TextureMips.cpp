#include "Dunivo2/tiles/Dunivo2TextureMips.h"

#include <algorithm>
#include <cstring>

#include "engine/io/image/ImageResize.h"

namespace Dunivo2TextureMips {
FImage DownsampleImageByHalf(const FImage& Image) { return FImageResize::DownsampleByHalf(Image); }

UTexture2D* CreateTransientTextureWithMips(const FImage& Image, bool bColor, int32 MipCount) {
  if (!Image.IsValid()) return nullptr;
  UTexture2D* Texture = UTexture2D::CreateTransient(Image.Width, Image.Height, PF_B8G8R8A8);
  if (!Texture || !Texture->SetMip0Pixels(Image.BGRA.data(), int64(Image.BGRA.size()))) return nullptr;
  FImage Level = Image;
  // MipCount includes mip 0; zero or less runs down to 1 by 1, so 256 by 64 gets 9 levels.
  while ((Level.Width > 1 || Level.Height > 1) && (MipCount <= 0 || Texture->GetNumMips() < MipCount)) {
    Level = DownsampleImageByHalf(Level);
    FTexture2DMipMap& Mip = Texture->AddMip(Level.Width, Level.Height);
    std::memcpy(Mip.BulkData.GetBytes().data(), Level.BGRA.data(), Level.BGRA.size());
  }
  Texture->SRGB = bColor;
  Texture->CompressionSettings = bColor ? TC_Default : TC_Normalmap;
  Texture->LODGroup = bColor ? TEXTUREGROUP_World : TEXTUREGROUP_WorldNormalMap;
  Texture->UpdateResource();
  return Texture;
}
}  // namespace Dunivo2TextureMips
