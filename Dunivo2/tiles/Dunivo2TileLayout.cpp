/*
 * Maps a point on a surface to the tile under it, then to the image and quarter turn that tile
 * shows. SurfaceCoords projects the world point to plane centimetres, and Evaluate finds the
 * tile's pitch cell and the position inside it. The resulting tile index feeds ImageCell, Hash and
 * QuarterTurns2x2. A pitch is one tile side plus one joint, with half the joint on either side.
 * Nothing here keeps state, so equal inputs give equal tiles.
 */
#include "Dunivo2/tiles/Dunivo2TileLayout.h"

#include <algorithm>
#include <cmath>

namespace Dunivo2TileLayout {
namespace {
// Floored remainder, 0..N-1 for negative A too: Mod(-1, 4) is 3, where plain % gives -1. N must be
// positive.
int32_t Mod(int32_t A, int32_t N) { return A >= 0 ? A % N : N - 1 - (-A - 1) % N; }
int32_t Parity(int32_t I) { return Mod(I, 2); }

void Grid(float Px, float Py, float PitchX, float PitchY, int32_t Mode, float Stagger, int32_t& TileX,
          int32_t& TileY, float& LoX, float& LoY) {
  if (Mode == RowStagger) {
    const float Row = std::floor(Py / PitchY);
    const float Shift = Parity(int32_t(Row)) == 1 ? Stagger * PitchX : 0.0f;
    // The shift comes off before the column is found. With pitch 60 and stagger 0.5, Px = 20 in
    // row 1 falls in column -1, spanning -30..30.
    const float Col = std::floor((Px - Shift) / PitchX);
    TileX = int32_t(Col), TileY = int32_t(Row);
    LoX = Col * PitchX + Shift, LoY = Row * PitchY;
  } else if (Mode == ColumnStagger) {
    const float Col = std::floor(Px / PitchX);
    const float Shift = Parity(int32_t(Col)) == 1 ? Stagger * PitchY : 0.0f;
    const float Row = std::floor((Py - Shift) / PitchY);
    TileX = int32_t(Col), TileY = int32_t(Row);
    LoX = Col * PitchX, LoY = Row * PitchY + Shift;
  } else {
    const float Col = std::floor(Px / PitchX);
    const float Row = std::floor(Py / PitchY);
    TileX = int32_t(Col), TileY = int32_t(Row);
    LoX = Col * PitchX, LoY = Row * PitchY;
  }
}

// See TileLayoutHerringbone in the shader include.
bool HerringboneBrick(float Px, float Py, float L, float W, int32_t& TileX, int32_t& TileY, float Lo[2], float Hi[2],
                      bool& bStanding) {
  // The pattern repeats by (-L, +L). J0 estimates the repeat from the diagonal, and its neighbours
  // are tried because bricks reach across that strip. With L = 60 and W = 20, point (10, 70) lands
  // in the standing brick from (0, 20) to (20, 80), TileX 1.
  const float J0 = std::floor((Py - Px) / (2.0f * L));
  for (int Dj = -1; Dj <= 1; ++Dj) {
    const float J = J0 + float(Dj);
    const float Qx = Px + J * L, Qy = Py - J * L;
    float K = std::floor(Qy / W);
    if (Qx >= K * W && Qx < K * W + L) {
      TileX = 2 * int32_t(K), TileY = int32_t(J);
      Lo[0] = K * W - J * L, Lo[1] = K * W + J * L;
      Hi[0] = Lo[0] + L, Hi[1] = Lo[1] + W;
      bStanding = false;
      return true;
    }
    K = std::floor(Qx / W);
    if (Qy >= (K + 1.0f) * W && Qy < (K + 1.0f) * W + L) {
      TileX = 2 * int32_t(K) + 1, TileY = int32_t(J);
      Lo[0] = K * W - J * L, Lo[1] = (K + 1.0f) * W + J * L;
      Hi[0] = Lo[0] + W, Hi[1] = Lo[1] + L;
      bStanding = true;
      return true;
    }
  }
  return false;
}

void Finish(FDunivo2TileLayoutSample& S, float InX, float InY, float SizeX, float SizeY) {
  // InX and InY start at the tile's own edge, so grout gives a value below 0 or above the size.
  // For a 60 x 30 tile, (-1, 10) gives LocalX 0 and EdgeDistance -1.
  S.LocalX = std::clamp(InX / SizeX, 0.0f, 1.0f);
  S.LocalY = std::clamp(InY / SizeY, 0.0f, 1.0f);
  S.EdgeDistance = std::min(std::min(InX, SizeX - InX), std::min(InY, SizeY - InY));
  S.bGrout = S.EdgeDistance < 0.0f;
}
}  // namespace

float ClampFinite(double Value, float Lo, float Hi, float Fallback) {
  // Must precede the clamp, which would pass NaN through. Infinity also takes Fallback, not the
  // nearer limit.
  if (!std::isfinite(Value)) Value = Fallback;
  return float(std::clamp(Value, double(Lo), double(Hi)));
}
float ClampTileSize(double Size) { return ClampFinite(Size, MinTileSize, MaxTileSize, MinTileSize); }
float ClampGroutWidth(double Width) { return ClampFinite(Width, 0.0f, MaxGroutWidth, 0.0f); }
float ClampCutHeight(double Height) { return ClampFinite(Height, 0.0f, MaxCutHeight, 0.0f); }
float ClampStagger(double Stagger) { return ClampFinite(Stagger, 0.0f, 1.0f, 0.5f); }
int32_t ClampLayoutMode(int64_t Mode) { return int32_t(std::clamp<int64_t>(Mode, Straight, Herringbone45)); }

FVector2D SurfaceCoords(const FVector& WorldPos, const FVector& Origin, const FVector& AxisU, const FVector& AxisV,
                        const FVector& FaceNormal) {
  const FVector D = WorldPos - Origin;
  double U = D.Dot(AxisU);
  const double V = D.Dot(AxisV);
  // A normal parallel to AxisV gives a zero product and leaves U as it is.
  if (AxisU.Dot(FaceNormal.Cross(AxisV)) < -1e-3) U = -U;
  return {U, V};
}

FDunivo2TileLayoutSample Evaluate(float U, float V, float TileSizeU, float TileSizeV, float Grout, int32_t Mode,
                                  float Stagger) {
  FDunivo2TileLayoutSample S;
  // The 0.1 floor keeps the pitches above zero for the divisions below.
  const float SizeX = std::max(TileSizeU, 0.1f), SizeY = std::max(TileSizeV, 0.1f);
  const float G = std::max(Grout, 0.0f);
  const float Half = G * 0.5f;
  const float PitchX = SizeX + G, PitchY = SizeY + G;
  if (Mode < Herringbone) {
    float LoX = 0, LoY = 0;
    Grid(U, V, PitchX, PitchY, Mode, std::clamp(Stagger, 0.0f, 1.0f), S.TileX, S.TileY, LoX, LoY);
    Finish(S, U - LoX - Half, V - LoY - Half, SizeX, SizeY);
    return S;
  }
  const float R = 0.70710678f;
  const float Qx = Mode == Herringbone45 ? (U + V) * R : U;
  const float Qy = Mode == Herringbone45 ? (V - U) * R : V;
  // HerringboneBrick needs the long side on its first axis, so taller tiles go in with the axes
  // exchanged and their corners are exchanged back.
  const bool bSwap = PitchX < PitchY;
  const float L = std::max(PitchX, PitchY), W = std::min(PitchX, PitchY);
  float Lo[2], Hi[2];
  bool bStanding = false;
  if (!HerringboneBrick(bSwap ? Qy : Qx, bSwap ? Qx : Qy, L, W, S.TileX, S.TileY, Lo, Hi, bStanding)) {
    S = {};
    S.EdgeDistance = -1.0f;
    S.bGrout = true;
    return S;
  }
  if (bSwap) std::swap(Lo[0], Lo[1]), std::swap(Hi[0], Hi[1]);
  if (bStanding) {
    // Local X runs up Qy and local Y runs against Qx, which turns the image a quarter without
    // mirroring it.
    Finish(S, Qy - Lo[1] - Half, Hi[0] - Half - Qx, SizeX, SizeY);
    S.AxisXU = 0, S.AxisXV = 1;
  } else {
    Finish(S, Qx - Lo[0] - Half, Qy - Lo[1] - Half, SizeX, SizeY);
  }
  if (Mode == Herringbone45) {
    const float Au = S.AxisXU, Av = S.AxisXV;
    S.AxisXU = (Au - Av) * R, S.AxisXV = (Au + Av) * R;
  }
  return S;
}

uint32_t Hash(int32_t TileX, int32_t TileY, float Seed) {
  uint32_t H = uint32_t(TileX) * 73856093u ^ uint32_t(TileY) * 19349663u ^
               uint32_t(int32_t(std::floor(Seed * 1000.0f + 0.5f))) * 83492791u;
  H ^= H >> 16;
  H *= 0x7feb352du;
  H ^= H >> 15;
  H *= 0x846ca68bu;
  H ^= H >> 16;
  return H;
}

int32_t ImageCell(int32_t TileX, int32_t TileY, int32_t SetMode, int32_t Count, float Seed, const float Rows[8]) {
  const int32_t N = std::clamp(Count, 1, 8);
  if (SetMode == 2) return Mod(TileX + TileY, N);
  if (SetMode == 3) return int32_t(Hash(TileX, TileY, Seed) % uint32_t(N));
  if (SetMode == 1) {
    // At least one row per image keeps Total above zero. Rows {2, 1} with TileY 5 leave row 2,
    // which is image 1.
    auto RowsOf = [&](int32_t I) { return int32_t(std::clamp(std::floor(Rows[I] + 0.5f), 1.0f, 1024.0f)); };
    int32_t Total = 0;
    for (int32_t I = 0; I < N; ++I) Total += RowsOf(I);
    int32_t Row = Mod(TileY, Total);
    for (int32_t I = 0; I < N; ++I) {
      Row -= RowsOf(I);
      if (Row < 0) return I;
    }
  }
  return 0;
}

int32_t QuarterTurns2x2(int32_t TileX, int32_t TileY) {
  const int32_t Px = Parity(TileX), Py = Parity(TileY);
  // Turns go round the block: 0, 1 in even rows and 3, 2 in odd rows.
  return Py == 0 ? Px : 3 - Px;
}
}  // namespace Dunivo2TileLayout
