#include "engine/io/image/ImageWrapper.h"

#include <cstring>

bool IImageWrapper::SetCompressed(const void* Data, int64 Size) {
  Image = FImage();
  Raw16.clear();
  RawBitDepth = 8;
  if (!Data || Size <= 0) return false;
  const auto* Bytes = static_cast<const uint8*>(Data);
  const size_t Count = size_t(Size);
  switch (Format) {
    case EImageFormat::PNG: return FImageCodecs::DecodePNG(Bytes, Count, Image);
    case EImageFormat::JPEG: return FImageCodecs::DecodeJPEG(Bytes, Count, Image);
    case EImageFormat::BMP: return FImageCodecs::DecodeBMP(Bytes, Count, Image);
    case EImageFormat::TGA: return FImageCodecs::DecodeTGA(Bytes, Count, Image);
    default: return false;
  }
}

bool IImageWrapper::SetRaw(const void* Data, int64 Size, int32 Width, int32 Height, ERGBFormat InFormat, int32 BitDepth) {
  Image = FImage();
  Raw16.clear();
  RawBitDepth = 8;
  if (!Data || !FImageLimits().Allows(Width, Height)) return false;
  const int64 Pixels = int64(Width) * Height;
  if (BitDepth == 16 && InFormat == ERGBFormat::RGBA) {
    // Four samples of two bytes make 8 bytes per pixel; surplus input is ignored.
    if (Size < Pixels * 8) return false;
    Raw16.resize(size_t(Pixels) * 4);
    std::memcpy(Raw16.data(), Data, size_t(Pixels) * 8);
    // Only the size is stored and BGRA stays empty, so Image.IsValid() is false and GetRaw refuses
    // a 16-bit picture.
    Image.Width = Width;
    Image.Height = Height;
    RawBitDepth = 16;
    return true;
  }
  if (BitDepth != 8 || (InFormat != ERGBFormat::BGRA && InFormat != ERGBFormat::RGBA) || Size < Pixels * 4) return false;
  Image.Width = Width;
  Image.Height = Height;
  const auto* Src = static_cast<const uint8*>(Data);
  Image.BGRA.assign(Src, Src + Pixels * 4);
  if (InFormat == ERGBFormat::RGBA) {
    // Exchanging bytes 0 and 2 turns RGBA into BGRA, and the same swap in GetRaw turns it back.
    for (size_t I = 0; I < Image.BGRA.size(); I += 4) std::swap(Image.BGRA[I], Image.BGRA[I + 2]);
  }
  return true;
}

bool IImageWrapper::GetRaw(ERGBFormat InFormat, int32 BitDepth, std::vector<uint8>& OutRaw) const {
  OutRaw.clear();
  if (!Image.IsValid() || BitDepth != 8 || (InFormat != ERGBFormat::BGRA && InFormat != ERGBFormat::RGBA)) return false;
  OutRaw = Image.BGRA;
  if (InFormat == ERGBFormat::RGBA) {
    for (size_t I = 0; I < OutRaw.size(); I += 4) std::swap(OutRaw[I], OutRaw[I + 2]);
  }
  return true;
}

std::vector<uint8> IImageWrapper::GetCompressed(int32 Quality) const {
  std::vector<uint8> Out;
  if (Format == EImageFormat::PNG && RawBitDepth == 16) {
    FImageCodecs::EncodePNG16(Image.Width, Image.Height, Raw16.data(), Out);
  } else if (Format == EImageFormat::PNG) {
    // Quality 1..9 is the zlib level; any other value (the usual 0 or 100) the default.
    FImageCodecs::EncodePNG(Image, Out, Quality >= 1 && Quality <= 9 ? Quality : 0);
  } else if (Format == EImageFormat::JPEG) {
    FImageCodecs::EncodeJPEG(Image, Quality, Out);
  }
  return Out;
}

IImageWrapperModule& IImageWrapperModule::Get() {
  static IImageWrapperModule Module;
  return Module;
}

std::shared_ptr<IImageWrapper> IImageWrapperModule::CreateImageWrapper(EImageFormat Format) const {
  // Every other format gets a wrapper, even EXR, for which SetCompressed and GetCompressed produce
  // nothing.
  if (Format == EImageFormat::Invalid) return nullptr;
  return std::make_shared<IImageWrapper>(Format);
}

EImageFormat IImageWrapperModule::DetectImageFormat(const void* Data, int64 Size) const {
  // The sign is tested before the cast, which would turn a negative size into a huge one.
  return Size > 0 ? FImageCodecs::DetectFormat(static_cast<const uint8*>(Data), size_t(Size)) : EImageFormat::Invalid;
}
