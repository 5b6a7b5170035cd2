#pragma once
// Halving images for mip chains.
#include "engine/io/image/ImageCodecs.h"

namespace FImageResize {
// Half size (integer division, at least 1 x 1); each pixel the rounded mean of its 2 x 2
// source block (the last row or column repeated on odd sizes). An invalid image gives an empty one.
FImage DownsampleByHalf(const FImage& Image);
}  // namespace FImageResize
