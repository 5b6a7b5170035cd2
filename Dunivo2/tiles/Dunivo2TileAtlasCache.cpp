#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/world/World.h"

namespace {
using namespace Dunivo2TileAtlas;

struct FAtlasBuildCounters {
  double CopyMs = 0;
  double CreateMs = 0;
  int32 Count = 0;
};
FAtlasBuildCounters GAtlasCounters;

constexpr FColor FlatNormal(128, 128, 255, 255);
constexpr FColor WhiteFill(255, 255, 255, 255);

double NowMs() { return FPlatformTime::RealSeconds() * 1000.0; }

// Callers that want the nearest multiple add 2 first: 1001 + 2 = 1003 gives 1000, while 1002 + 2 =
// 1004 stays 1004.
int32 RoundDownTo4(int32 Value) { return (Value / 4) * 4; }

// floor(log2(max(min side / 8, 1))) + 1: the smallest mip keeps 8 pixels on its short side.
int32 AtlasMipCount(int32 CellWidth, int32 CellHeight) {
  // A 1024 x 512 cell gives 512 / 8 = 64, which halves six times to 1, so 7 levels; the last is
  // 512 >> 6 = 8 pixels high. Stopping there limits how far neighbouring cells blend into each
  // other in the small mips.
  int32 Steps = std::max(std::min(CellWidth, CellHeight) / 8, 1);
  int32 Levels = 1;
  while (Steps > 1) {
    Steps >>= 1;
    ++Levels;
  }
  return Levels;
}

void FillCell(FImage& Atlas, int32 CellIndex, int32 CellWidth, int32 CellHeight, const FColor& Fill) {
  const uint8 Pixel[4] = {Fill.B, Fill.G, Fill.R, Fill.A};
  // The atlas is exactly one cell wide, so a cell is one unbroken run of bytes. With 256 x 256
  // cells, cell 2 starts at byte 2 * 262144 = 524288.
  uint8* Dest = &Atlas.BGRA[size_t(CellIndex) * size_t(CellWidth) * size_t(CellHeight) * 4];
  for (size_t I = 0, N = size_t(CellWidth) * size_t(CellHeight); I < N; ++I, Dest += 4) std::memcpy(Dest, Pixel, 4);
}

// Steps 2 to 7 of every atlas kind; Images is the list as it enters the atlas.
UTexture2D* BuildAtlas(UDunivo2TileAtlasCache& Cache, const char* Kind, const std::vector<UTexture2D*>& Images,
                       int32 RequestedSize, const FColor& Fill, bool bColor) {
  const FString Key = MakeTileAtlasKey(Kind, RequestedSize, Images);
  if (UTexture2D* Cached = Cache.Find(Key)) return Cached;

  const int32 Count = std::min(int32(Images.size()), MaxAtlasImages);
  const FIntPoint Cell = GetAtlasCellSize(Images, RequestedSize, Count);
  const double CopyStart = NowMs();
  FImage Pixels;
  Pixels.Width = Cell.X;
  Pixels.Height = Cell.Y * Count;
  Pixels.BGRA.resize(size_t(Pixels.Width) * size_t(Pixels.Height) * 4);
  for (int32 I = 0; I < Count; ++I) CopyImageIntoAtlasCell(Pixels, I, Images[size_t(I)], Cell.X, Cell.Y, Fill);
  GAtlasCounters.CopyMs += NowMs() - CopyStart;
  ++GAtlasCounters.Count;

  const double CreateStart = NowMs();
  UTexture2D* Atlas =
      Dunivo2TextureMips::CreateTransientTextureWithMips(Pixels, bColor, AtlasMipCount(Cell.X, Cell.Y));
  if (Atlas && !bColor) {
    Atlas->CompressionSettings = TC_Default;
    Atlas->UpdateResource();
  }
  GAtlasCounters.CreateMs += NowMs() - CreateStart;
  if (!Atlas) return nullptr;
  Cache.Store(Key, Atlas, Images);
  return Atlas;
}
}  // namespace

UDunivo2TileAtlasCache* TileAtlasCacheOf(const UObject* Owner) {
  return UWorld::GetSubsystem<UDunivo2TileAtlasCache>(Owner);
}

FString MakeTileAtlasKey(const char* Kind, int32 RequestedSize, const std::vector<UTexture2D*>& Images) {
  FString Key = Printf("%s|%d", Kind, RequestedSize);
  // A null image still adds its part to the key, so lists that differ only in where the gap lies
  // get different atlases.
  for (const UTexture2D* Image : Images) Key += Printf("|%p", static_cast<const void*>(Image));
  return Key;
}

UTexture2D* UDunivo2TileAtlasCache::Find(const FString& Key) {
  const auto It = Entries.find(Key);
  if (It == Entries.end()) return nullptr;
  UTexture2D* Atlas = It->second.Atlas.Get();
  const bool bSourcesAlive = std::all_of(It->second.Sources.begin(), It->second.Sources.end(),
                                         [](const TWeakObjectPtr<UTexture2D>& S) { return S.IsExplicitlyNull() || S.IsValid(); });
  if (Atlas && bSourcesAlive) return Atlas;
  Entries.erase(It);
  return nullptr;
}

void UDunivo2TileAtlasCache::Store(const FString& Key, UTexture2D* Atlas, const std::vector<UTexture2D*>& Sources) {
  FDunivo2TileAtlasCacheEntry Entry;
  Entry.Atlas = Atlas;
  for (UTexture2D* Source : Sources) Entry.Sources.emplace_back(Source);
  Entries[Key] = std::move(Entry);
}

int32 GetAtlasCellWidth(const std::vector<UTexture2D*>& Images, int32 RequestedSize) {
  int32 Widest = 0;
  for (const UTexture2D* Image : Images) {
    if (Image) Widest = std::max(Widest, Image->GetSizeX());
  }
  if (Widest < 1) return 256;
  const int32 Requested = RequestedSize < 1 ? DefaultRequestedSize : RequestedSize;
  // With 2048 requested and a widest image of 1000, this gives 1002 rounded down to 1000. Images
  // are not enlarged beyond their own width here, except by the lower limit of 256.
  const int32 Size = std::min(RoundDownTo4(std::min(Requested, Widest) + 2), 4096);
  return Size < 260 ? 256 : Size;
}

int32 GetAtlasCellHeight(const std::vector<UTexture2D*>& Images, int32 CellWidth) {
  const auto First = std::find_if(Images.begin(), Images.end(), [](const UTexture2D* Image) {
    return Image && Image->GetSizeX() > 0 && Image->GetSizeY() > 0;
  });
  if (First == Images.end()) return CellWidth;
  const double Aspect = std::clamp(double((*First)->GetSizeY()) / double((*First)->GetSizeX()), 0.25, 4.0);
  // The shifted expression rounds Aspect * CellWidth to the nearest integer. A 600 x 300 image
  // with cell width 1024 has aspect 0.5: 1024.5 rounds to 1024, halves to 512, plus 2 is 514, and
  // the multiple of 4 below is 512.
  int32 N = (int32(std::nearbyint(Aspect * 2.0 * CellWidth + 0.5)) >> 1) + 2;
  N = N / 4 < 1024 ? (N / 4) * 4 : 4096;
  return N < 260 ? 256 : N;
}

FIntPoint GetAtlasCellSize(const std::vector<UTexture2D*>& Images, int32 RequestedSize, int32 Count) {
  FIntPoint Cell(GetAtlasCellWidth(Images, RequestedSize), 0);
  Cell.Y = GetAtlasCellHeight(Images, Cell.X);
  if (Count > 0 && int64(Cell.Y) * Count > MaxAtlasSide) {
    // Too tall for one texture: both sides shrink by the same factor.
    const int32 Height = RoundDownTo4(MaxAtlasSide / Count);
    // Eight cells of 2048 x 4096 would stand 32768 high. Height becomes 16384 / 8 = 2048 and the
    // width 2048 * 2048 / 4096 = 1024, so the aspect holds apart from rounding. The minimum of 4
    // keeps a narrow cell from vanishing.
    Cell.X = std::max(RoundDownTo4(int32(int64(Cell.X) * Height / Cell.Y)), 4);
    Cell.Y = Height;
  }
  return Cell;
}

FImage ResizeImageBilinear(const FImage& Image, int32 Width, int32 Height) {
  FImage Out;
  if (!Image.IsValid() || Width < 1 || Height < 1) return Out;
  Out.Width = Width;
  Out.Height = Height;
  Out.BGRA.resize(size_t(Width) * size_t(Height) * 4);
  struct FTap {
    int32 I0, I1;
    float F;
  };
  const auto Taps = [](int32 Dest, int32 Source) {
    std::vector<FTap> Result(static_cast<size_t>(Dest));
    for (int32 D = 0; D < Dest; ++D) {
      const double S = (D + 0.5) * Source / Dest - 0.5;
      const int32 I0 = std::clamp(int32(std::floor(S)), 0, Source - 1);
      const int32 I1 = std::min(I0 + 1, Source - 1);
      Result[size_t(D)] = {I0, I1, float(std::clamp(S - I0, 0.0, 1.0))};
    }
    return Result;
  };
  const std::vector<FTap> Xs = Taps(Width, Image.Width), Ys = Taps(Height, Image.Height);
  const size_t Stride = size_t(Image.Width) * 4;
  const auto Row = [&](int32 Line) {
    const FTap& Y = Ys[size_t(Line)];
    uint8* Dest = Out.BGRA.data() + size_t(Line) * size_t(Width) * 4;
    const uint8* Row0 = &Image.BGRA[size_t(Y.I0) * Stride];
    const uint8* Row1 = &Image.BGRA[size_t(Y.I1) * Stride];
    for (const FTap& X : Xs) {
      const uint8 *A = Row0 + size_t(X.I0) * 4, *B = Row0 + size_t(X.I1) * 4;
      const uint8 *C = Row1 + size_t(X.I0) * 4, *D = Row1 + size_t(X.I1) * 4;
      for (int32 Ch = 0; Ch < 4; ++Ch) {
        const float Top = A[Ch] + (B[Ch] - A[Ch]) * X.F;
        const float Bottom = C[Ch] + (D[Ch] - C[Ch]) * X.F;
        // Between two bytes, so never negative: truncation rounds halves up.
        *Dest++ = uint8(Top + (Bottom - Top) * Y.F + 0.5f);
      }
    }
  };
  Dunivo2ImagePixels::ForEachRow(Height, size_t(Width) * size_t(Height), Row);
  return Out;
}

bool CopyImageIntoAtlasCell(FImage& Atlas, int32 CellIndex, const UTexture2D* Image, int32 CellWidth,
                            int32 CellHeight, const FColor& Fill) {
  const size_t CellBytes = size_t(CellWidth) * size_t(CellHeight) * 4;
  // The buffer must already hold the whole cell; otherwise nothing is written, not even the fill.
  if (CellIndex < 0 || CellWidth < 1 || CellHeight < 1 || Atlas.BGRA.size() < CellBytes * size_t(CellIndex + 1)) {
    return false;
  }
  FImage Source;
  if (Image && Dunivo2ImagePixels::ReadTexturePixels(Image, Source)) {
    // The resampler reads two pixels per axis, so a strong reduction would skip source pixels:
    // from 8 to 2, the first result sees only pixels 1 and 2. Shrinking to twice the longer cell
    // side first avoids that.
    const int32 Limit = 2 * std::max(CellWidth, CellHeight);
    if (std::max(Source.Width, Source.Height) > Limit) Source = Dunivo2ImagePixels::ShrinkImageToFit(Source, Limit);
    const FImage Cell = ResizeImageBilinear(Source, CellWidth, CellHeight);
    if (Cell.IsValid()) {
      std::memcpy(&Atlas.BGRA[CellBytes * size_t(CellIndex)], Cell.BGRA.data(), CellBytes);
      return true;
    }
  }
  FillCell(Atlas, CellIndex, CellWidth, CellHeight, Fill);
  return false;
}

UTexture2D* GetOrBuildTileColorAtlas(UObject* Owner, const std::vector<UTexture2D*>& Images, int32 RequestedSize) {
  std::vector<UTexture2D*> Present;
  for (UTexture2D* Image : Images) {
    if (Image) Present.push_back(Image);
  }
  UDunivo2TileAtlasCache* Cache = Present.empty() ? nullptr : TileAtlasCacheOf(Owner);
  return Cache ? BuildAtlas(*Cache, "color", Present, RequestedSize, WhiteFill, /*bColor=*/true) : nullptr;
}

UTexture2D* GetOrBuildTileNormalAtlas(UObject* Owner, const std::vector<UTexture2D*>& Normals, int32 RequestedSize) {
  UDunivo2TileAtlasCache* Cache = Normals.empty() ? nullptr : TileAtlasCacheOf(Owner);
  return Cache ? BuildAtlas(*Cache, "normal", Normals, RequestedSize, FlatNormal, /*bColor=*/false) : nullptr;
}

UTexture2D* GetOrBuildTileRoughnessAtlas(UObject* Owner, const std::vector<UTexture2D*>& Roughness,
                                         int32 RequestedSize) {
  UDunivo2TileAtlasCache* Cache = Roughness.empty() ? nullptr : TileAtlasCacheOf(Owner);
  return Cache ? BuildAtlas(*Cache, "rough", Roughness, RequestedSize, WhiteFill, /*bColor=*/false) : nullptr;
}

void GetAtlasBuildTimings(double& OutCopyMs, double& OutCreateMs, int32& OutCount) {
  OutCopyMs = GAtlasCounters.CopyMs;
  OutCreateMs = GAtlasCounters.CreateMs;
  OutCount = GAtlasCounters.Count;
}

void ResetAtlasBuildTimings() { GAtlasCounters = FAtlasBuildCounters(); }
