#pragma once
// Image decoding and encoding on libpng, libjpeg-turbo and OpenEXR.
// Every decoder checks width, height and pixel count (64-bit arithmetic)
// against FImageLimits before allocating pixels.
#include <vector>

#include "engine/core/CoreTypes.h"

enum class EImageFormat : int8 { Invalid = -1, PNG, JPEG, BMP, TGA, EXR };

// 8-bit BGRA pixels, rows top to bottom, four bytes per pixel, no padding.
struct FImage {
  int32 Width = 0;
  int32 Height = 0;
  std::vector<uint8> BGRA;
  bool IsValid() const { return Width > 0 && Height > 0 && BGRA.size() == size_t(Width) * size_t(Height) * 4; }
};

struct FImageLimits {
  static constexpr int64 DefaultMaxSide = 16384;
  static constexpr int64 DefaultMaxPixels = int64(1) << 28;
  int64 MaxSide = DefaultMaxSide;
  int64 MaxPixels = DefaultMaxPixels;
  bool Allows(int64 Width, int64 Height) const {
    return Width > 0 && Height > 0 && Width <= MaxSide && Height <= MaxSide && Width * Height <= MaxPixels;
  }
};

namespace FImageCodecs {
EImageFormat DetectFormat(const uint8* Data, size_t Size);

// Grey, grey+alpha, palette, 16-bit and CMYK sources become 8-bit BGRA.
bool DecodePNG(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits = {});
bool DecodeJPEG(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits = {});
bool DecodeBMP(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits = {});
bool DecodeTGA(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits = {});
// Detects the format and decodes; false for unknown or broken data.
bool DecodeToBGRA8(const uint8* Data, size_t Size, FImage& Out, const FImageLimits& Limits = {});

// CompressionLevel 1..9 is the zlib level, 0 the default (3). Stripes of rows are
// filtered and deflated on the thread pool into one stream (PngEncoder.cpp).
bool EncodePNG(const FImage& Image, std::vector<uint8>& Out, int32 CompressionLevel = 0);
// The same from pixels held elsewhere (Width x Height x 4 bytes, BGRA, rows top to bottom).
bool EncodePNG(int32 Width, int32 Height, const uint8* BGRA, std::vector<uint8>& Out, int32 CompressionLevel = 0);
// 16 bits per channel, RGBA order, native-endian samples.
bool EncodePNG16(int32 Width, int32 Height, const uint16* RGBA, std::vector<uint8>& Out);
// Quality 1..100 (0 means 85). Alpha is dropped.
bool EncodeJPEG(const FImage& Image, int32 Quality, std::vector<uint8>& Out);

// Linear float RGBA (four floats per pixel) as half-float RGBA with ZIP
// compression; the file is replaced atomically.
bool WriteEXR(const FString& Path, int32 Width, int32 Height, const float* RGBA);
}  // namespace FImageCodecs
