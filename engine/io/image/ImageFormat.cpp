/*
 * Picks an image format from the leading bytes and passes the data to the matching decoder.
 * Formats with a signature are tested first, and TGA last because its header can only be judged by
 * plausibility. EXR is recognised but has no decoder here, so DecodeToBGRA8 refuses it.
 */
#include <cstring>

#include "engine/io/image/ImageCodecs.h"

namespace FImageCodecs {
EImageFormat DetectFormat(const uint8* Data, size_t Size) {
  static const uint8 PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!Data) return EImageFormat::Invalid;
  if (Size > 8 && std::memcmp(Data, PngSignature, 8) == 0) return EImageFormat::PNG;
  if (Size > 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF) return EImageFormat::JPEG;
  if (Size > 26 && Data[0] == 'B' && Data[1] == 'M') return EImageFormat::BMP;
  if (Size > 4 && Data[0] == 0x76 && Data[1] == 0x2F && Data[2] == 0x31 && Data[3] == 0x01) return EImageFormat::EXR;
  // TGA has no signature: accept a plausible header of a supported kind.
  if (Size > 18 && Data[1] == 0 && (Data[2] == 2 || Data[2] == 3 || Data[2] == 10 || Data[2] == 11)) {
    const uint8 Bpp = Data[16];
    const bool bGrey = Data[2] == 3 || Data[2] == 11;
    const bool bBpp = bGrey ? Bpp == 8 : (Bpp == 16 || Bpp == 24 || Bpp == 32);
    // Each side is a 16-bit value in two bytes; 256 is stored as 00 01, so both bytes must be
    // looked at.
    const bool bSize = (Data[12] | Data[13]) != 0 && (Data[14] | Data[15]) != 0;
    if (bBpp && bSize && (Data[17] & 0xC0) == 0) return EImageFormat::TGA;
  }
  return EImageFormat::Invalid;
}

bool DecodeToBGRA8(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits) {
  switch (DetectFormat(Data, Size)) {
    case EImageFormat::PNG: return DecodePNG(Data, Size, Out, Limits);
    case EImageFormat::JPEG: return DecodeJPEG(Data, Size, Out, Limits);
    case EImageFormat::BMP: return DecodeBMP(Data, Size, Out, Limits);
    case EImageFormat::TGA: return DecodeTGA(Data, Size, Out, Limits);
    default:
      // Clears what an earlier decode left in Out, as no decoder runs to do it.
      Out = FImage();
      return false;
  }
}
}  // namespace FImageCodecs
