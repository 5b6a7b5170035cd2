/*
 * Decodes BMP data to top-down BGRA, either from palette indexes, from plain 24 or 32-bit pixels,
 * or through bit masks. DecodeBMP reads the headers, then masks or palette, and proves that all
 * rows lie inside the data before it allocates pixels. The pixel loop relies on those checks and
 * does no bounds tests of its own. Out is emptied first and filled at the end, so a failed call
 * leaves an empty image.
 */
#include <cstring>

#include "engine/io/image/ImageCodecs.h"

namespace {
uint32 Le16(const uint8* P) { return uint32(P[0]) | (uint32(P[1]) << 8); }
uint32 Le32(const uint8* P) { return Le16(P) | (Le16(P + 2) << 16); }

// Scales the bits of Value under Mask to 0..255 (255 for an empty mask).
uint8 Channel(uint32 Value, uint32 Mask, uint8 Missing) {
  // Colours pass 0 and alpha passes 255 for an absent mask. The shift search below would not end
  // on a zero mask.
  if (Mask == 0) return Missing;
  int Shift = 0;
  while (!((Mask >> Shift) & 1)) ++Shift;
  const uint32 Max = Mask >> Shift;
  // With mask 0x7C00, Shift is 10 and Max is 31, so a field of 16 becomes 16 * 255 / 31 = 131. The
  // 64-bit product keeps wide masks from overflowing.
  return uint8(uint64((Value & Mask) >> Shift) * 255 / Max);
}

constexpr uint32 BI_RGB = 0;
constexpr uint32 BI_BITFIELDS = 3;
constexpr uint32 BI_ALPHABITFIELDS = 6;
}  // namespace

namespace FImageCodecs {
bool DecodeBMP(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits) {
  Out = FImage();
  // 26 bytes cover the 14-byte file header and the smallest info header of 12 bytes.
  if (Size < 26 || Data[0] != 'B' || Data[1] != 'M') return false;
  const uint64 PixelOffset = Le32(Data + 10);
  const uint32 HeaderSize = Le32(Data + 14);
  if (HeaderSize != 12 && HeaderSize < 40) return false;
  // From here on the fixed fields of the chosen header can be read without further size checks.
  if (14 + uint64(HeaderSize) > Size) return false;
  const bool bCore = HeaderSize == 12;
  const int64 Width = bCore ? int64(Le16(Data + 18)) : int64(int32(Le32(Data + 18)));
  const int64 RawHeight = bCore ? int64(Le16(Data + 20)) : int64(int32(Le32(Data + 22)));
  const uint32 Bpp = bCore ? Le16(Data + 24) : Le16(Data + 28);
  const uint32 Compression = bCore ? BI_RGB : Le32(Data + 30);
  const bool bTopDown = RawHeight < 0;
  // A negative height marks rows stored top to bottom. In 64 bits even the lowest int32 can be
  // negated.
  const int64 Height = bTopDown ? -RawHeight : RawHeight;
  if (!Limits.Allows(Width, Height)) return false;

  uint32 Masks[4] = {0, 0, 0, 0};  // R, G, B, A
  const bool bBitfields = Compression == BI_BITFIELDS || Compression == BI_ALPHABITFIELDS;
  if (Compression != BI_RGB && !bBitfields) return false;  // RLE and embedded formats are not supported
  if (bBitfields) {
    if (Bpp != 16 && Bpp != 32) return false;
    // The masks follow a 40-byte header directly; longer headers hold them at this same offset.
    const uint64 MaskAt = 14 + 40;
    const int Count = (HeaderSize >= 56 || Compression == BI_ALPHABITFIELDS) ? 4 : 3;
    if (MaskAt + 4 * uint64(Count) > Size) return false;
    for (int I = 0; I < Count; ++I) Masks[I] = Le32(Data + MaskAt + 4 * I);
  } else if (Bpp == 16) {
    // Without explicit masks, 16-bit pixels are 5-5-5, and the empty alpha mask makes them opaque.
    Masks[0] = 0x7C00, Masks[1] = 0x03E0, Masks[2] = 0x001F;
  }

  // Palette for 1, 4 and 8 bits.
  std::vector<uint8> Palette;
  if (Bpp == 1 || Bpp == 4 || Bpp == 8) {
    const uint32 EntrySize = bCore ? 3 : 4;
    uint64 Count = bCore ? 0 : Le32(Data + 46);
    // Zero means a full palette; a larger count than Bpp bits can index is cut to that size.
    if (Count == 0 || Count > (1u << Bpp)) Count = 1u << Bpp;
    const uint64 At = 14 + uint64(HeaderSize);
    if (At + Count * EntrySize > Size) return false;
    // Sized for every index Bpp bits can form, so a pixel beyond Count reads zeros, not memory
    // past the table.
    Palette.assign(size_t(1u << Bpp) * 4, 0);
    for (uint64 I = 0; I < Count; ++I) {
      std::memcpy(&Palette[I * 4], Data + At + I * EntrySize, 3);
      Palette[I * 4 + 3] = 255;
    }
  } else if (Bpp != 16 && Bpp != 24 && Bpp != 32) {
    return false;
  }

  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, giving 103 / 32 * 4 = 12 bytes.
  const uint64 RowBytes = (uint64(Width) * Bpp + 31) / 32 * 4;
  // PixelOffset is tested first so that the subtraction cannot wrap.
  if (PixelOffset > Size || RowBytes * uint64(Height) > Size - PixelOffset) return false;

  FImage Image;
  Image.Width = int32(Width);
  Image.Height = int32(Height);
  Image.BGRA.resize(size_t(Width) * size_t(Height) * 4);
  for (int64 Y = 0; Y < Height; ++Y) {
    const uint8* Row = Data + PixelOffset + RowBytes * uint64(bTopDown ? Y : Height - 1 - Y);
    uint8* Dst = Image.BGRA.data() + size_t(Y) * size_t(Width) * 4;
    for (int64 X = 0; X < Width; ++X, Dst += 4) {
      if (!Palette.empty()) {
        const uint64 Bit = uint64(X) * Bpp;
        // The leftmost pixel sits in the high bits. At 4 bits, X = 1 gives Bit = 4 and a shift of
        // 0, the low nibble of byte 0.
        const uint32 Index = (Row[Bit / 8] >> (8 - Bpp - Bit % 8)) & ((1u << Bpp) - 1);
        std::memcpy(Dst, &Palette[Index * 4], 4);
      } else if (Bpp == 24) {
        const uint8* P = Row + X * 3;
        Dst[0] = P[0], Dst[1] = P[1], Dst[2] = P[2], Dst[3] = 255;
      } else if (Bpp == 32 && !bBitfields) {
        const uint8* P = Row + X * 4;
        Dst[0] = P[0], Dst[1] = P[1], Dst[2] = P[2], Dst[3] = 255;
      } else {
        const uint32 V = Bpp == 16 ? Le16(Row + X * 2) : Le32(Row + X * 4);
        Dst[0] = Channel(V, Masks[2], 0);
        Dst[1] = Channel(V, Masks[1], 0);
        Dst[2] = Channel(V, Masks[0], 0);
        Dst[3] = Channel(V, Masks[3], 255);
      }
    }
  }
  Out = std::move(Image);
  return true;
}
}  // namespace FImageCodecs
