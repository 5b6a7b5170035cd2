#include "Dunivo2/shell/Dunivo2TextureMips.h"

#include "engine/io/image/ImageResize.h"

namespace Dunivo2TextureMips {
UTexture2D* CreateTransientTextureWithMips(FImage&& Image, bool bColor, int32 MipCount) {
  if (!Image.IsValid()) return nullptr;
  // The smaller levels first, from the pixels before they move into mip 0.
  std::vector<FImage> Levels;
  for (const FImage* Last = &Image; (Last->Width > 1 || Last->Height > 1) &&
                                    (MipCount <= 0 || int32(Levels.size()) + 1 < MipCount);) {
    Levels.push_back(FImageResize::DownsampleByHalf(*Last));
    Last = &Levels.back();
  }
  const int32 Width = Image.Width, Height = Image.Height;
  UTexture2D* Texture = UTexture2D::CreateTransient(Width, Height, std::move(Image.BGRA));
  if (!Texture) return nullptr;
  for (FImage& Level : Levels) {
    const int32 Mip = Texture->AddMip(Level.Width, Level.Height);
    Texture->GetPlatformData()->Mips[Mip].BulkData.GetBytes() = std::move(Level.BGRA);
  }
  Texture->SRGB = bColor;
  Texture->CompressionSettings = bColor ? TC_Default : TC_Normalmap;
  Texture->LODGroup = bColor ? TEXTUREGROUP_World : TEXTUREGROUP_WorldNormalMap;
  Texture->UpdateResource();
  return Texture;
}

UTexture2D* CreateTransientTextureWithMips(const FImage& Image, bool bColor, int32 MipCount) {
  FImage Copy = Image;
  return CreateTransientTextureWithMips(std::move(Copy), bColor, MipCount);
}
}  // namespace Dunivo2TextureMips
