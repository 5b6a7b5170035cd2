// Decodes arbitrary bytes as every supported image format, with small caps so
// that a run stays fast; a decoded image must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/io/image/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FImageLimits Limits;
  Limits.MaxSide = 2048;
  Limits.MaxPixels = 1 << 20;
  using FDecode = bool (*)(const uint8*, size_t, FImage&, const FImageLimits&);
  const FDecode Decoders[] = {FImageCodecs::DecodePNG, FImageCodecs::DecodeJPEG, FImageCodecs::DecodeBMP,
                              FImageCodecs::DecodeTGA, FImageCodecs::DecodeToBGRA8};
  for (const FDecode Decode : Decoders) {
    FImage Image;
    if (Decode(Data, Size, Image, Limits) && (!Image.IsValid() || !Limits.Allows(Image.Width, Image.Height))) std::abort();
  }
  FImageCodecs::DetectFormat(Data, Size);
  return 0;
}
