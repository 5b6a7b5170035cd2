#include "Dunivo2/tiles/Dunivo2ImagePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/time/ParallelFor.h"

namespace Dunivo2ImagePixels {
bool ReadTexturePixels(const UTexture2D* Texture, FImage& Out) {
  if (!Texture || Texture->GetPixelFormat() != PF_B8G8R8A8) return false;
  const FTexturePlatformData* Data = Texture->GetPlatformData();
  if (!Data || Data->Mips.empty()) return false;
  const FTexture2DMipMap& Mip = Data->Mips[0];
  if (Mip.SizeX <= 0 || Mip.SizeY <= 0) return false;
  const size_t Bytes = size_t(Mip.SizeX) * size_t(Mip.SizeY) * 4;
  const std::vector<uint8>& Source = Mip.BulkData.GetBytes();
  // The stored data may be longer than the mip needs but not shorter, or the copy would read past
  // its end.
  if (Source.size() < Bytes) return false;
  Out.Width = Mip.SizeX;
  Out.Height = Mip.SizeY;
  Out.BGRA.assign(Source.begin(), Source.begin() + std::ptrdiff_t(Bytes));
  return true;
}

FImage ShrinkImageToFit(const FImage& Image, int32 MaxSide) {
  if (!Image.IsValid() || MaxSide < 1) return {};
  const int32 Larger = std::max(Image.Width, Image.Height);
  if (Larger <= MaxSide) return Image;
  const auto NewSide = [&](int32 Side) {
    const double Scaled = std::nearbyint(double(Side) * 2.0 * MaxSide / Larger + 0.5);
    return std::max(int32(Scaled) >> 1, 1);
  };
  FImage Out;
  Out.Width = NewSide(Image.Width);
  Out.Height = NewSide(Image.Height);
  Out.BGRA.resize(size_t(Out.Width) * size_t(Out.Height) * 4);
  const auto Span = [](int32 I, int32 From, int32 To, int32& Begin, int32& End) {
    Begin = int32(int64(I) * From / To);
    End = std::max(int32(int64(I + 1) * From / To), Begin + 1);
    End = std::min(End, From);
  };
  const auto Row = [&](int32 Y) {
    uint8* Dest = Out.BGRA.data() + size_t(Y) * size_t(Out.Width) * 4;
    int32 Y0, Y1;
    Span(Y, Image.Height, Out.Height, Y0, Y1);
    for (int32 X = 0; X < Out.Width; ++X) {
      int32 X0, X1;
      Span(X, Image.Width, Out.Width, X0, X1);
      uint64 Sum[4] = {0, 0, 0, 0};
      for (int32 SY = Y0; SY < Y1; ++SY) {
        const uint8* Row = &Image.BGRA[(size_t(SY) * size_t(Image.Width) + size_t(X0)) * 4];
        for (int32 SX = X0; SX < X1; ++SX, Row += 4) {
          for (int32 C = 0; C < 4; ++C) Sum[C] += Row[C];
        }
      }
      const uint64 Count = uint64(Y1 - Y0) * uint64(X1 - X0);
      for (int32 C = 0; C < 4; ++C) *Dest++ = uint8(Sum[C] / Count);
    }
  };
  ForEachRow(Out.Height, size_t(Image.Width) * size_t(Image.Height), Row);
  return Out;
}

void ForEachRow(int32 Rows, size_t Work, const std::function<void(int32)>& Row) {
  if (Work >= size_t(64) * 1024) {
    ParallelFor(Rows, Row);
    return;
  }
  for (int32 Y = 0; Y < Rows; ++Y) Row(Y);
}
}  // namespace Dunivo2ImagePixels
