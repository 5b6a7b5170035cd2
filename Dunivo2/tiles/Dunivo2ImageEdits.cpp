// Crops, rotation, derived maps and the textures made from them.
#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"
#include "engine/core/time/ParallelFor.h"

namespace Dunivo2ImageAdjust {
namespace {
// Halves up.
int32 RoundHalfUp(double Value) { return int32(std::floor(Value + 0.5)); }

// Fails unless the whole rectangle lies inside the image and has at least one pixel each way; it
// never trims a rectangle to fit. Out is assigned only after the copy is complete, so a failed
// call leaves it unchanged and Image and Out may be the same object.
bool CopyRect(const FImage& Image, int32 Left, int32 Top, int32 Width, int32 Height, FImage& Out) {
  if (!Image.IsValid() || Width < 1 || Height < 1 || Left < 0 || Top < 0 || Left + Width > Image.Width ||
      Top + Height > Image.Height) {
    return false;
  }
  FImage Result;
  Result.Width = Width;
  Result.Height = Height;
  Result.BGRA.resize(size_t(Width) * size_t(Height) * 4);
  for (int32 Y = 0; Y < Height; ++Y) {
    // Each row is one contiguous run of four bytes per pixel, so rows are copied whole. The
    // offsets are computed in size_t to keep large images from overflowing int32.
    const auto Src = Image.BGRA.begin() + std::ptrdiff_t((size_t(Top + Y) * size_t(Image.Width) + size_t(Left)) * 4);
    std::copy(Src, Src + std::ptrdiff_t(size_t(Width) * 4), Result.BGRA.begin() + std::ptrdiff_t(size_t(Y) * size_t(Width) * 4));
  }
  Out = std::move(Result);
  return true;
}

// Rounds to a whole percent before clamping: 12.5 gives 0.13, -3 gives 0 and 80 gives 0.49. NaN
// and infinity count as no margin, because converting them to an integer would be undefined.
double MarginFraction(float Percent) {
  if (!std::isfinite(Percent)) return 0.0;
  return double(std::clamp(RoundHalfUp(Percent), 0, 49)) / 100.0;
}

// L709 of bytes divided by 255, from per-channel tables of the same products.
struct FLuminance709Table {
  // One product per byte value and channel, so a pixel costs three lookups and two additions.
  float R[256], G[256], B[256];
  FLuminance709Table() {
    for (int32 V = 0; V < 256; ++V) {
      R[V] = 0.2126f * (float(V) / 255.f);
      G[V] = 0.7152f * (float(V) / 255.f);
      B[V] = 0.0722f * (float(V) / 255.f);
    }
  }
  // Pixels are stored blue first, so index 2 is red and index 0 is blue. Alpha plays no part in
  // the height.
  float operator()(const uint8* Bgra) const { return R[Bgra[2]] + G[Bgra[1]] + B[Bgra[0]]; }
};
const FLuminance709Table& L709Table() {
  // Built on the first call and shared afterwards; C++ guarantees that a local static is
  // initialised once even when threads race for it.
  static const FLuminance709Table Table;
  return Table;
}

// Coordinates outside the image read the nearest edge pixel, so (-1, -1) gives the height at (0,
// 0). The image must not be empty, or the clamp range would be inverted.
float HeightAt(const FImage& Image, int32 X, int32 Y) {
  X = std::clamp(X, 0, Image.Width - 1);
  Y = std::clamp(Y, 0, Image.Height - 1);
  return L709Table()(&Image.BGRA[(size_t(Y) * size_t(Image.Width) + size_t(X)) * 4]);
}

void Normalize(float& X, float& Y, float& Z) {
  const float LengthSquared = X * X + Y * Y + Z * Z;
  // A vector of almost no length is left as it is, which avoids dividing by zero.
  if (LengthSquared > 1e-8f) {
    const float Inv = 1.f / std::sqrt(LengthSquared);
    X *= Inv;
    Y *= Inv;
    Z *= Inv;
  }
}

// Cuts Left/Top/Right/Bottom pixels off and describes the cut as fractions of the image.
bool CutMargins(const FImage& Image, int32 Left, int32 Top, int32 Right, int32 Bottom, FImage& Out,
                FDunivo2ImageGeometryEdit* OutEdit) {
  if (!CopyRect(Image, Left, Top, Image.Width - Left - Right, Image.Height - Top - Bottom, Out)) return false;
  if (OutEdit) {
    *OutEdit = {};
    OutEdit->Left = double(Left) / Image.Width;
    OutEdit->Right = double(Right) / Image.Width;
    OutEdit->Top = double(Top) / Image.Height;
    OutEdit->Bottom = double(Bottom) / Image.Height;
  }
  return true;
}

// Pixels of Size for two fractions, keeping at least one pixel.
void MarginPixels(int32 Size, double First, double Second, int32& OutFirst, int32& OutSecond) {
  OutFirst = std::clamp(RoundHalfUp(First * Size), 0, Size - 1);
  OutSecond = std::clamp(RoundHalfUp(Second * Size), 0, Size - 1 - OutFirst);
}

// A turned normal map's vectors turn too: (x, y) becomes (-y, x), in the convention the
// derived maps are written in.
void TurnNormalVectors(FImage& Map) {
  for (size_t I = 0; I < Map.BGRA.size(); I += 4) {
    const uint8 Red = Map.BGRA[I + 2];
    Map.BGRA[I + 2] = uint8(255 - Map.BGRA[I + 1]);
    Map.BGRA[I + 1] = Red;
  }
}

// Reads a texture, applies Edit, and makes a new working texture from the result.
template <class F>
UTexture2D* EditWorkingTexture(const UTexture2D* Working, F&& Edit) {
  // The input texture is only read. Edit works on the pixel copy and its false result ends the
  // call before any texture is created.
  FImage Source;
  FImage Result;
  if (!Dunivo2ImagePixels::ReadTexturePixels(Working, Source) || !Edit(Source, Result)) return nullptr;
  return CreateWorkingTexture(Result);
}
}  // namespace

bool CropImageByPercent(const FImage& Image, float LeftPct, float RightPct, float TopPct, float BottomPct, FImage& Out,
                        FDunivo2ImageGeometryEdit* OutEdit) {
  if (!Image.IsValid()) return false;
  const int32 Left = RoundHalfUp(MarginFraction(LeftPct) * Image.Width);
  const int32 Right = RoundHalfUp(MarginFraction(RightPct) * Image.Width);
  const int32 Top = RoundHalfUp(MarginFraction(TopPct) * Image.Height);
  const int32 Bottom = RoundHalfUp(MarginFraction(BottomPct) * Image.Height);
  return CutMargins(Image, Left, Top, Right, Bottom, Out, OutEdit);
}

bool RotateImage90(const FImage& Image, FImage& Out, FDunivo2ImageGeometryEdit* OutEdit) {
  if (!Image.IsValid()) return false;
  FImage Result;
  Result.Width = Image.Height;
  Result.Height = Image.Width;
  Result.BGRA.resize(Image.BGRA.size());
  for (int32 Y = 0; Y < Image.Height; ++Y) {
    for (int32 X = 0; X < Image.Width; ++X) {
      const size_t From = (size_t(Y) * size_t(Image.Width) + size_t(X)) * 4;
      const size_t To = (size_t(X) * size_t(Result.Width) + size_t(Image.Height - 1 - Y)) * 4;
      std::copy_n(&Image.BGRA[From], 4, &Result.BGRA[To]);
    }
  }
  Out = std::move(Result);
  if (OutEdit) {
    *OutEdit = {};
    OutEdit->bRotate90 = true;
  }
  return true;
}

bool CropImageToTileRatio(const FImage& Image, FImage& Out, FDunivo2ImageGeometryEdit* OutEdit) {
  if (!Image.IsValid()) return false;
  int32 CutX = 0;
  int32 CutY = 0;
  if (int64(Image.Width) > 2 * int64(Image.Height)) {
    CutX = Image.Width - 2 * Image.Height;
  } else if (int64(Image.Width) < 2 * int64(Image.Height)) {
    CutY = Image.Height - std::max((Image.Width + 1) / 2, 1);
  }
  // An odd cut leaves the extra pixel on the right or bottom side.
  return CutMargins(Image, CutX / 2, CutY / 2, CutX - CutX / 2, CutY - CutY / 2, Out, OutEdit);
}

bool ApplyImageGeometry(const FImage& Map, const FDunivo2ImageGeometry& Edits, bool bNormalMap, FImage& Out) {
  if (!Map.IsValid()) return false;
  FImage Image = Map;
  for (const FDunivo2ImageGeometryEdit& Edit : Edits) {
    FImage Next;
    if (Edit.bRotate90) {
      if (!RotateImage90(Image, Next)) return false;
      if (bNormalMap) TurnNormalVectors(Next);
    } else {
      int32 Left, Right, Top, Bottom;
      MarginPixels(Image.Width, Edit.Left, Edit.Right, Left, Right);
      MarginPixels(Image.Height, Edit.Top, Edit.Bottom, Top, Bottom);
      if (!CutMargins(Image, Left, Top, Right, Bottom, Next, nullptr)) return false;
    }
    Image = std::move(Next);
  }
  Out = std::move(Image);
  return true;
}

bool ComputeNormalMap(const FImage& Image, FImage& Out) {
  if (!Image.IsValid() || Image.Width < 3 || Image.Height < 3) return false;
  // Heights with a one-pixel border repeating the edge, so neighbours need no clamping.
  const int32 PW = Image.Width + 2;
  std::vector<float> Heights(size_t(PW) * size_t(Image.Height + 2));
  ParallelFor(Image.Height + 2, [&](int32 Row) {
    const int32 Y = Row - 1;
    for (int32 X = -1; X <= Image.Width; ++X) Heights[size_t(Y + 1) * size_t(PW) + size_t(X + 1)] = HeightAt(Image, X, Y);
  });
  const auto H = [&](int32 X, int32 Y) { return Heights[size_t(Y + 1) * size_t(PW) + size_t(X + 1)]; };
  FImage Result;
  Result.Width = Image.Width;
  Result.Height = Image.Height;
  Result.BGRA.resize(Image.BGRA.size());
  ParallelFor(Image.Height, [&](int32 Y) {
    uint8* D = Result.BGRA.data() + size_t(Y) * size_t(Image.Width) * 4;
    for (int32 X = 0; X < Image.Width; ++X) {
      const float GX = (H(X + 1, Y - 1) + 2.f * H(X + 1, Y) + H(X + 1, Y + 1)) -
                       (H(X - 1, Y - 1) + 2.f * H(X - 1, Y) + H(X - 1, Y + 1));
      const float GY = (H(X - 1, Y + 1) + 2.f * H(X, Y + 1) + H(X + 1, Y + 1)) -
                       (H(X - 1, Y - 1) + 2.f * H(X, Y - 1) + H(X + 1, Y - 1));
      float NX = -1.3f * GX, NY = -1.3f * GY, NZ = 1.f;
      Normalize(NX, NY, NZ);
      NX *= 0.35f;
      NY *= 0.35f;
      Normalize(NX, NY, NZ);
      *D++ = RoundToByte((NZ + 1.f) * 127.5f);
      *D++ = RoundToByte((NY + 1.f) * 127.5f);
      *D++ = RoundToByte((NX + 1.f) * 127.5f);
      *D++ = 255;
    }
  });
  Out = std::move(Result);
  return true;
}

bool ComputeRoughnessMap(const FImage& Image, FImage& Out) {
  if (!Image.IsValid()) return false;
  FImage Result;
  Result.Width = Image.Width;
  Result.Height = Image.Height;
  Result.BGRA.resize(Image.BGRA.size());
  const FLuminance709Table& L709 = L709Table();
  const size_t RowBytes = size_t(Image.Width) * 4;
  ParallelFor(Image.Height, [&](int32 Y) {
    for (size_t I = size_t(Y) * RowBytes, End = I + RowBytes; I < End; I += 4) {
      const float L = L709(&Image.BGRA[I]);
      const float Roughness = std::clamp(0.86f - 0.72f * L, 0.12f, 0.92f);
      const uint8 Grey = uint8(int32(std::nearbyint(Roughness * 510.f + 0.5f)) >> 1);
      Result.BGRA[I] = Result.BGRA[I + 1] = Result.BGRA[I + 2] = Grey;
      Result.BGRA[I + 3] = 255;
    }
  });
  Out = std::move(Result);
  return true;
}

UTexture2D* CreateTextureFromImage(const FImage& Image, bool bColor) {
  // The last argument is the mip count: 1 keeps mip 0 alone, while the 0 passed by the other
  // functions here asks for the full chain.
  return Dunivo2TextureMips::CreateTransientTextureWithMips(Image, bColor, 1);
}

UTexture2D* CreateWorkingTexture(const FImage& Image) {
  return Dunivo2TextureMips::CreateTransientTextureWithMips(Image, true, 0);
}

UTexture2D* CropImageByPercent(const UTexture2D* Working, float LeftPct, float RightPct, float TopPct,
                               float BottomPct, FDunivo2ImageGeometryEdit* OutEdit) {
  return EditWorkingTexture(Working, [&](const FImage& In, FImage& Out) {
    return CropImageByPercent(In, LeftPct, RightPct, TopPct, BottomPct, Out, OutEdit);
  });
}

UTexture2D* RotateImage90(const UTexture2D* Working, FDunivo2ImageGeometryEdit* OutEdit) {
  return EditWorkingTexture(Working, [&](const FImage& In, FImage& Out) { return RotateImage90(In, Out, OutEdit); });
}

UTexture2D* CropImageToTileRatio(const UTexture2D* Working, FDunivo2ImageGeometryEdit* OutEdit) {
  return EditWorkingTexture(Working,
                            [&](const FImage& In, FImage& Out) { return CropImageToTileRatio(In, Out, OutEdit); });
}

UTexture2D* ApplyImageGeometry(const UTexture2D* Map, const FDunivo2ImageGeometry& Edits, bool bNormalMap) {
  FImage Source;
  FImage Result;
  if (!Map || !Dunivo2ImagePixels::ReadTexturePixels(Map, Source) ||
      !ApplyImageGeometry(Source, Edits, bNormalMap, Result)) {
    return nullptr;
  }
  UTexture2D* Texture = Dunivo2TextureMips::CreateTransientTextureWithMips(Result, Map->SRGB, 0);
  if (!Texture) return nullptr;
  Texture->LODGroup = Map->LODGroup;
  Texture->CompressionSettings = Map->CompressionSettings;
  Texture->UpdateResource();
  return Texture;
}

UTexture2D* GenerateNormalMapFromTexture(const UTexture2D* Texture) {
  FImage Source;
  FImage Normal;
  if (!Dunivo2ImagePixels::ReadTexturePixels(Texture, Source) || !ComputeNormalMap(Source, Normal)) return nullptr;
  return Dunivo2TextureMips::CreateTransientTextureWithMips(Normal, false, 0);
}

UTexture2D* GenerateRoughnessMapFromTexture(const UTexture2D* Texture) {
  FImage Source;
  FImage Roughness;
  if (!Dunivo2ImagePixels::ReadTexturePixels(Texture, Source) || !ComputeRoughnessMap(Source, Roughness)) {
    return nullptr;
  }
  UTexture2D* Result = Dunivo2TextureMips::CreateTransientTextureWithMips(Roughness, false, 0);
  if (!Result) return nullptr;
  // Replaces the group and compression the texture was created with, which the normal map keeps.
  // UpdateResource comes last so that it runs with both settings in place.
  Result->LODGroup = TEXTUREGROUP_World;
  Result->CompressionSettings = TC_Default;
  Result->UpdateResource();
  return Result;
}
}  // namespace Dunivo2ImageAdjust
