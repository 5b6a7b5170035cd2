/*
 * Turns the bytes of a TGA image into 32-bit BGRA pixels, top row first. DecodeTGA checks the
 * 18-byte header, steps over the ID field and colour map, then passes raw or run-length packed
 * pixels one at a time through ToBgra. It fills a local image and moves it to Out as the last
 * step, so Out stays empty on failure.
 */
#include "engine/io/image/ImageCodecs.h"

namespace {
uint32 Le16(const uint8* P) { return uint32(P[0]) | (uint32(P[1]) << 8); }

// One pixel of BytesPerPixel bytes to BGRA.
void ToBgra(const uint8* P, uint32 BytesPerPixel, bool bUseAlpha, uint8* Dst) {
  switch (BytesPerPixel) {
    case 1:
      Dst[0] = Dst[1] = Dst[2] = P[0];
      Dst[3] = 255;
      break;
    case 2: {
      const uint32 V = Le16(P);
      // Five-bit channels are stretched so that 31 becomes 255; 16 gives 16 * 255 / 31 = 131.
      Dst[0] = uint8(((V >> 0) & 31) * 255 / 31);
      Dst[1] = uint8(((V >> 5) & 31) * 255 / 31);
      Dst[2] = uint8(((V >> 10) & 31) * 255 / 31);
      Dst[3] = (bUseAlpha && !(V & 0x8000)) ? 0 : 255;
      break;
    }
    case 3:
      Dst[0] = P[0], Dst[1] = P[1], Dst[2] = P[2], Dst[3] = 255;
      break;
    default:
      Dst[0] = P[0], Dst[1] = P[1], Dst[2] = P[2], Dst[3] = bUseAlpha ? P[3] : 255;
      break;
  }
}
}  // namespace

namespace FImageCodecs {
// Uncompressed and RLE true-colour and grey images (types 2, 3, 10, 11).
bool DecodeTGA(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits) {
  Out = FImage();
  if (Size < 18) return false;
  const uint32 IdLength = Data[0];
  const uint32 ColorMapType = Data[1];
  const uint32 Type = Data[2];
  const uint32 ColorMapLength = Le16(Data + 5);
  const uint32 ColorMapEntryBits = Data[7];
  const int64 Width = Le16(Data + 12);
  const int64 Height = Le16(Data + 14);
  const uint32 Bpp = Data[16];
  const uint32 Descriptor = Data[17];
  if (ColorMapType > 1 || (Type != 2 && Type != 3 && Type != 10 && Type != 11)) return false;
  const bool bGrey = Type == 3 || Type == 11;
  if (bGrey ? Bpp != 8 : (Bpp != 16 && Bpp != 24 && Bpp != 32)) return false;
  if (!Limits.Allows(Width, Height)) return false;
  const uint32 BytesPerPixel = Bpp / 8;
  // The low four descriptor bits count the alpha bits. When they are 0, stored alpha is ignored
  // and pixels come out opaque.
  const bool bUseAlpha = (Descriptor & 0x0F) != 0;
  const bool bTopDown = (Descriptor & 0x20) != 0;
  uint64 Pos = 18 + uint64(IdLength);
  if (ColorMapType == 1) Pos += uint64(ColorMapLength) * ((ColorMapEntryBits + 7) / 8);
  // Has to precede Size - Pos below, which is unsigned and would wrap.
  if (Pos > Size) return false;

  const uint64 Pixels = uint64(Width) * uint64(Height);
  if (Type < 9 && Pixels * BytesPerPixel > Size - Pos) return false;
  FImage Image;
  Image.Width = int32(Width);
  Image.Height = int32(Height);
  Image.BGRA.resize(size_t(Pixels) * 4);
  auto Target = [&](uint64 Index) {
    const uint64 Y = Index / uint64(Width);
    // Rows are stored bottom first unless bTopDown is set. In a 4 x 3 bottom-up image, index 1 has
    // Y = 0 and Row = 2, so it lands at byte (2 * 4 + 1) * 4 = 36.
    const uint64 Row = bTopDown ? Y : uint64(Height) - 1 - Y;
    return Image.BGRA.data() + (Row * uint64(Width) + Index % uint64(Width)) * 4;
  };
  if (Type < 9) {
    for (uint64 I = 0; I < Pixels; ++I) ToBgra(Data + Pos + I * BytesPerPixel, BytesPerPixel, bUseAlpha, Target(I));
  } else {
    uint64 I = 0;
    while (I < Pixels) {
      if (Pos >= Size) return false;
      const uint32 Header = Data[Pos++];
      // The low seven bits hold the count less one: 0x83 is a run of 4, 0x03 is 4 literal pixels.
      const uint64 Count = (Header & 0x7F) + 1;
      const bool bRun = (Header & 0x80) != 0;
      const uint64 Need = bRun ? BytesPerPixel : Count * BytesPerPixel;
      if (Need > Size - Pos) return false;
      // Packets may cross row ends; pixels of the last packet beyond the image are dropped.
      for (uint64 K = 0; K < Count && I < Pixels; ++K, ++I) {
        ToBgra(Data + Pos + (bRun ? 0 : K * BytesPerPixel), BytesPerPixel, bUseAlpha, Target(I));
      }
      Pos += Need;
    }
  }
  Out = std::move(Image);
  return true;
}
}  // namespace FImageCodecs
