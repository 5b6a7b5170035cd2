#include "Dunivo2/shell/Dunivo2TextureMips.h"

#include "engine/render/RenderAssetLoading.h"

namespace Dunivo2TextureMips {
UTexture2D* CreateTransientTextureWithMips(FImage&& Image, bool bColor, int32 MipCount) {
  if (!Image.IsValid()) return nullptr;
  UTexture2D* Texture = UTexture2D::CreateTransient(Image.Width, Image.Height, std::move(Image.BGRA));
  if (!Texture) return nullptr;
  Texture->SRGB = bColor;
  Texture->CompressionSettings = bColor ? TC_Default : TC_Normalmap;
  Texture->LODGroup = bColor ? TEXTUREGROUP_World : TEXTUREGROUP_WorldNormalMap;
  RenderAssetLoading::AddMipChain(*Texture, MipCount);
  return Texture;
}

UTexture2D* CreateTransientTextureWithMips(const FImage& Image, bool bColor, int32 MipCount) {
  FImage Copy = Image;
  return CreateTransientTextureWithMips(std::move(Copy), bColor, MipCount);
}
}  // namespace Dunivo2TextureMips
