#pragma once
// Pixel images of tile textures: reading a texture's top mip and box shrinking.
#include <functional>

#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Texture.h"

namespace Dunivo2ImagePixels {
// The B8G8R8A8 pixels of mip 0; false for a null texture, no mips, another format or short data.
bool ReadTexturePixels(const UTexture2D* Texture, FImage& Out);

// A copy when the larger side is at most MaxSide; otherwise shrunk so that the larger
// side becomes MaxSide (other side rounded, at least 1), each pixel the truncated mean
// of its source rectangle. An invalid image gives an empty one.
FImage ShrinkImageToFit(const FImage& Image, int32 MaxSide);
// Row(0..Rows-1), on the thread pool when Work (pixels touched) is large enough to pay for it.
void ForEachRow(int32 Rows, size_t Work, const std::function<void(int32)>& Row);
}  // namespace Dunivo2ImagePixels
