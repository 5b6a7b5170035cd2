#pragma once
// The "ImageWrapper" module: format detection, decoding to 8-bit BGRA and
// PNG/JPEG encoding behind one wrapper object per format.
#include <memory>
#include <vector>

#include "engine/io/image/ImageCodecs.h"

enum class ERGBFormat : int8 { Invalid = -1, RGBA, BGRA, Gray };

class IImageWrapper {
 public:
  explicit IImageWrapper(EImageFormat InFormat) : Format(InFormat) {}

  // Compressed bytes of this wrapper's format; false when they do not decode.
  bool SetCompressed(const void* Data, int64 Size);
  // Raw pixels: BGRA or RGBA at 8 bits, or RGBA at 16 bits (PNG only).
  bool SetRaw(const void* Data, int64 Size, int32 Width, int32 Height, ERGBFormat InFormat, int32 BitDepth);
  // Decoded pixels; only 8-bit BGRA and RGBA are produced.
  bool GetRaw(ERGBFormat InFormat, int32 BitDepth, std::vector<uint8>& OutRaw) const;
  // PNG: Quality is the zlib level (0 default). JPEG: 1..100 (0 means 85).
  std::vector<uint8> GetCompressed(int32 Quality = 0) const;

  EImageFormat GetFormat() const { return Format; }
  int32 GetWidth() const { return Image.Width; }
  int32 GetHeight() const { return Image.Height; }
  int32 GetBitDepth() const { return RawBitDepth; }

 private:
  EImageFormat Format;
  FImage Image;                 // 8-bit pixels
  std::vector<uint16> Raw16;    // RGBA16 pixels given to SetRaw
  int32 RawBitDepth = 8;
};

class IImageWrapperModule {
 public:
  static IImageWrapperModule& Get();
  std::shared_ptr<IImageWrapper> CreateImageWrapper(EImageFormat Format) const;
  EImageFormat DetectImageFormat(const void* Data, int64 Size) const;
};
