#pragma once
// Run-time textures with a full mip chain, made from 8-bit BGRA pixels.
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Texture.h"

namespace Dunivo2TextureMips {
// A transient B8G8R8A8 texture with the pixels in mip 0 and further mips down to
// 1 x 1 (MipCount 0 or less) or MipCount levels in all; sRGB colour, or a linear
// normal map when bColor is false. Null for an invalid image or a size the renderer
// refuses.
UTexture2D* CreateTransientTextureWithMips(const FImage& Image, bool bColor, int32 MipCount = 0);
// The same, taking the pixels over for mip 0 (their buffer stays where it is).
UTexture2D* CreateTransientTextureWithMips(FImage&& Image, bool bColor, int32 MipCount = 0);
}  // namespace Dunivo2TextureMips
