#include "engine/io/image/ImageResize.h"

#include <algorithm>

#include "engine/core/time/ParallelFor.h"

namespace FImageResize {
FImage DownsampleByHalf(const FImage& Image) {
  FImage Out;
  if (!Image.IsValid()) return Out;
  Out.Width = std::max(Image.Width / 2, 1);
  Out.Height = std::max(Image.Height / 2, 1);
  Out.BGRA.resize(size_t(Out.Width) * size_t(Out.Height) * 4);
  const auto Pixel = [&](int32 X, int32 Y) {
    X = std::min(X, Image.Width - 1);
    Y = std::min(Y, Image.Height - 1);
    return &Image.BGRA[(size_t(Y) * size_t(Image.Width) + size_t(X)) * 4];
  };
  // Rows side by side on the thread pool; small levels on this thread.
  const auto Row = [&](int32 Y) {
    uint8* Dest = Out.BGRA.data() + size_t(Y) * size_t(Out.Width) * 4;
    for (int32 X = 0; X < Out.Width; ++X) {
      const uint8* A = Pixel(2 * X, 2 * Y);
      const uint8* B = Pixel(2 * X + 1, 2 * Y);
      const uint8* C = Pixel(2 * X, 2 * Y + 1);
      const uint8* D = Pixel(2 * X + 1, 2 * Y + 1);
      for (int32 Channel = 0; Channel < 4; ++Channel) {
        *Dest++ = uint8((A[Channel] + B[Channel] + C[Channel] + D[Channel] + 2) >> 2);
      }
    }
  };
  if (size_t(Out.Width) * size_t(Out.Height) >= size_t(64) * 1024) {
    ParallelFor(Out.Height, Row);
  } else {
    for (int32 Y = 0; Y < Out.Height; ++Y) Row(Y);
  }
  return Out;
}
}  // namespace FImageResize
