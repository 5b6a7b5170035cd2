// Screen-tile light lists: each opaque pixel loops over the lights of its tile only.
#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/render/SceneRendererInternal.h"

using namespace SceneMath;

namespace {
// The start values are reversed, so the first drawn depth replaces both, and a tile with nothing
// drawn keeps Min at 1.
struct FTileRange {
  float Min = 1.0f, Max = 0.0f;  // depth buffer values; Min 1: nothing drawn
};

// Projective transform of an NDC point into view space.
FVec3 Unproject(const FRenderMatrix& Inv, float X, float Y, float Z) {
  const float* M = Inv.M;
  const float W = M[3] * X + M[7] * Y + M[11] * Z + M[15];
  // A W near zero gives the origin instead of infinities.
  const float S = std::fabs(W) > 1e-12f ? 1.0f / W : 0.0f;
  return {(M[0] * X + M[4] * Y + M[8] * Z + M[12]) * S, (M[1] * X + M[5] * Y + M[9] * Z + M[13]) * S,
          (M[2] * X + M[6] * Y + M[10] * Z + M[14]) * S};
}
}  // namespace

namespace {
// A spot's (or rect light's half-space) cone in view space; Cos 1 and Sin 0 is no cone.
struct FLightCone {
  bool bCone = false;
  FVec3 Direction;
  float Cos = 1, Sin = 0;
};

// Read-only input shared by all bands. It points at Build's arguments and local vectors, so the
// workers must be joined before Build returns.
struct FTileJob {
  const std::vector<float>* Depth = nullptr;
  int32 Width = 0, Height = 0, TilesX = 0;
  const FRenderMatrix* InvProjection = nullptr;
  const std::vector<FGpuLight>* Lights = nullptr;
  const std::vector<FVec3>* Centres = nullptr;
  const std::vector<FLightCone>* Cones = nullptr;
};

// False when a sphere lies wholly outside the cone from Apex (cone vs sphere, conservative).
bool ConeMeetsSphere(const FLightCone& Cone, const FVec3& Apex, float Range, const FVec3& Centre, float Radius) {
  if (!Cone.bCone) return true;
  const FVec3 V = Centre - Apex;
  const float AlongAxis = Dot(V, Cone.Direction);
  if (AlongAxis < -Radius || AlongAxis > Range + Radius) return false;
  // Rounding can push the difference slightly below zero, which would make the root NaN.
  const float Across = std::sqrt(std::max(Dot(V, V) - AlongAxis * AlongAxis, 0.0f));
  // The left side is the signed distance from the cone's side to the sphere's centre. With a half
  // angle of 30 degrees, 10 along and 10 across give 8.66 - 5 = 3.66, so radius 3 is rejected and
  // radius 4 kept. A half-space (Cos 0, Sin 1) reduces this to -AlongAxis <= Radius.
  return Cone.Cos * Across - AlongAxis * Cone.Sin <= Radius;
}

// Tile rows [RowBegin, RowEnd): depth range per tile, then the lights meeting its box.
// Out: per tile, the count of lights without and with shadow maps, then their indices.
void BuildTileRows(const FTileJob& Job, int32 RowBegin, int32 RowEnd, std::vector<uint32>& Out) {
  using SceneLightTiles::TileSize;
  const int32 Width = Job.Width, Height = Job.Height, TilesX = Job.TilesX;
  // Holds this band's tiles only, so rows are counted from RowBegin.
  std::vector<FTileRange> Ranges(size_t(TilesX) * size_t(RowEnd - RowBegin));
  for (int32 Y = RowBegin * TileSize; Y < std::min(RowEnd * TileSize, Height); ++Y) {
    const float* Row = Job.Depth->data() + size_t(Y) * size_t(Width);
    FTileRange* TileRow = Ranges.data() + size_t(Y / TileSize - RowBegin) * size_t(TilesX);
    for (int32 X0 = 0; X0 < Width; X0 += TileSize) {
      const int32 X1 = std::min(X0 + TileSize, Width);
      // Branch-free so it vectorises; 1 (nothing drawn) only ever raises Min to 1.
      float Min = 1.0f, Max = 0.0f;
      for (int32 X = X0; X < X1; ++X) {
        const float D = Row[X];
        Min = std::min(Min, D);
        // Background counts as 0 here, so Max is the farthest drawn depth: 0.4, 0.9 and 1 give Min
        // 0.4 and Max 0.9.
        Max = std::max(Max, D < 1.0f ? D : 0.0f);
      }
      FTileRange& R = TileRow[X0 / TileSize];
      R.Min = std::min(R.Min, Min);
      R.Max = std::max(R.Max, Max);
    }
  }
  const std::vector<FGpuLight>& Lights = *Job.Lights;
  for (size_t T = 0; T < Ranges.size(); ++T) {
    // Kept as an index, since later push_backs may move the storage. Empty tiles keep their two
    // zeros, which Build needs to step over them.
    const size_t CountAt = Out.size();
    Out.push_back(0);
    Out.push_back(0);
    const FTileRange& R = Ranges[T];
    if (R.Min >= 1.0f) continue;
    const int32 TX = int32(T % size_t(TilesX)), TY = RowBegin + int32(T / size_t(TilesX));
    // Tile edges in NDC. The last column and row are cut at the image border, so a partial tile
    // ends at exactly 1.
    const float X0 = float(TX * TileSize) / float(Width) * 2.0f - 1.0f;
    const float X1 = float(std::min((TX + 1) * TileSize, Width)) / float(Width) * 2.0f - 1.0f;
    const float Y0 = float(TY * TileSize) / float(Height) * 2.0f - 1.0f;
    const float Y1 = float(std::min((TY + 1) * TileSize, Height)) / float(Height) * 2.0f - 1.0f;
    FVec3 BoxMin{1e30f, 1e30f, 1e30f}, BoxMax{-1e30f, -1e30f, -1e30f};
    // The bits of Corner choose X, Y and depth, giving the eight corners of the tile's slice of
    // the view. Their view-space bounds form the box tested below; a stored depth of 0.5 becomes
    // NDC 0.
    for (int Corner = 0; Corner < 8; ++Corner) {
      const float Z = ((Corner & 4) ? R.Max : R.Min) * 2.0f - 1.0f;
      const FVec3 P = Unproject(*Job.InvProjection, (Corner & 1) ? X1 : X0, (Corner & 2) ? Y1 : Y0, Z);
      BoxMin = {std::min(BoxMin.X, P.X), std::min(BoxMin.Y, P.Y), std::min(BoxMin.Z, P.Z)};
      BoxMax = {std::max(BoxMax.X, P.X), std::max(BoxMax.Y, P.Y), std::max(BoxMax.Z, P.Z)};
    }
    const FVec3 BoxCentre = (BoxMin + BoxMax) * 0.5f;
    const FVec3 HalfDiagonal = (BoxMax - BoxMin) * 0.5f;
    const float BoxRadius = std::sqrt(Dot(HalfDiagonal, HalfDiagonal));
    // Two passes put lights without shadow maps first, and each light passes the filter in just
    // one of them.
    for (int Shadowed = 0; Shadowed < 2; ++Shadowed) {
      const size_t Before = Out.size();
      for (size_t I = 0; I < Lights.size(); ++I) {
        if (SceneLightTiles::HasShadowMap(Lights[I]) != (Shadowed == 1)) continue;
        const FVec3& C = (*Job.Centres)[I];
        const float Radius = Lights[I].PositionRadius[3];
        // The box's closest point to the light; a light inside the box has distance 0.
        const FVec3 Near{std::clamp(C.X, BoxMin.X, BoxMax.X), std::clamp(C.Y, BoxMin.Y, BoxMax.Y),
                         std::clamp(C.Z, BoxMin.Z, BoxMax.Z)};
        const FVec3 D = Near - C;
        // The box test is strict, so a light of radius 0 is never listed. The cone is tested
        // against the sphere around the box, which is larger and so errs towards keeping a light.
        if (Dot(D, D) < Radius * Radius && ConeMeetsSphere((*Job.Cones)[I], C, Radius, BoxCentre, BoxRadius)) {
          Out.push_back(uint32(I));
        }
      }
      Out[CountAt + size_t(Shadowed)] = uint32(Out.size() - Before);
    }
  }
}
}  // namespace

void SceneLightTiles::Build(const std::vector<float>& Depth, int32 Width, int32 Height,
                            const FRenderMatrix& InvProjection, const FRenderMatrix& View,
                            const std::vector<FGpuLight>& Lights, int32& OutTilesX, int32& OutTilesY,
                            std::vector<uint32>& OutData) {
  // Rounded up, so a partial tile at the border counts as one.
  const int32 TilesX = (Width + TileSize - 1) / TileSize;
  const int32 TilesY = (Height + TileSize - 1) / TileSize;
  OutTilesX = TilesX;
  OutTilesY = TilesY;
  // Lights as view-space spheres, with the cones of spots and the half-spaces of rect lights.
  std::vector<FVec3> Centres(Lights.size());
  std::vector<FLightCone> Cones(Lights.size());
  for (size_t I = 0; I < Lights.size(); ++I) {
    const FGpuLight& L = Lights[I];
    const FVec3 Position{L.PositionRadius[0], L.PositionRadius[1], L.PositionRadius[2]};
    Centres[I] = TransformPoint(View, Position);
    // The sign selects the kind of light: 0 is a point light, negative a rect light, positive a
    // spot.
    const float Packed = L.ColorScale[3];
    if (Packed == 0.0f) continue;  // a point light
    FLightCone& Cone = Cones[I];
    const FVec3 Axis{L.DirectionOffset[0], L.DirectionOffset[1], L.DirectionOffset[2]};
    // Subtracting two transformed points cancels the view's translation and leaves only the
    // rotated axis.
    Cone.Direction = Normalize(TransformPoint(View, Position + Axis) - Centres[I]);
    if (Packed < 0.0f) {  // rect: the half-space in front
      Cone.Cos = 0.0f;
      Cone.Sin = 1.0f;
    } else {
      // Removes whole multiples of SpotShadowSlotStep: two steps plus 5 leaves a Scale of 5.
      const float Scale = Packed - SpotShadowSlotStep * std::floor(Packed / SpotShadowSlotStep);
      // Without a positive scale no cosine can be recovered, so the light is tested as a plain
      // sphere.
      if (Scale <= 0.0f) continue;
      // Scale 10 with an offset of -7 gives a cosine of 0.7 and a sine of about 0.714. The clamp
      // keeps the root below real.
      const float CosOuter = std::clamp(-L.DirectionOffset[3] / Scale, 0.0f, 1.0f);
      Cone.Cos = CosOuter;
      Cone.Sin = std::sqrt(1.0f - CosOuter * CosOuter);
    }
    Cone.bCone = true;
  }
  const FTileJob Job{&Depth, Width, Height, TilesX, &InvProjection, &Lights, &Centres, &Cones};

  // Bands of tile rows on a few threads (the GL threads wait for the lists meanwhile).
  const int32 Bands = std::clamp(int32(std::thread::hardware_concurrency()), 1, std::min(8, TilesY));
  std::vector<std::vector<uint32>> Parts(static_cast<size_t>(Bands));
  std::vector<std::thread> Workers;
  // Each worker appends to its own entry of Parts, so no lock is needed. The integer split leaves
  // no gap or overlap: 10 rows in 4 bands give 0..2, 2..5, 5..7 and 7..10, ends excluded.
  for (int32 B = 1; B < Bands; ++B) {
    Workers.emplace_back([&, B] { BuildTileRows(Job, TilesY * B / Bands, TilesY * (B + 1) / Bands, Parts[size_t(B)]); });
  }
  // The calling thread does band 0 itself, so Bands - 1 threads are started.
  BuildTileRows(Job, 0, TilesY / Bands, Parts[0]);
  for (std::thread& W : Workers) W.join();

  const size_t NumTiles = size_t(TilesX) * size_t(TilesY);
  // A header of two start offsets per tile plus a final end, followed by the light indices. Two
  // tiles, the first with light 3 unshadowed and 5 shadowed, the second with 3 unshadowed, give 5,
  // 6, 7, 8, 8, then 3, 5, 3.
  OutData.assign(2 * NumTiles + 1, 0);
  size_t Tile = 0;
  for (const std::vector<uint32>& Part : Parts) {
    // The two counts tell how far the next tile's record is. Parts are in band order, so Tile
    // counts up in row order across them.
    for (size_t I = 0; I < Part.size(); I += 2 + Part[I] + Part[I + 1], ++Tile) {
      const auto Begin = Part.begin() + std::ptrdiff_t(I + 2);
      OutData[2 * Tile] = uint32(OutData.size());
      OutData[2 * Tile + 1] = uint32(OutData.size() + Part[I]);
      OutData.insert(OutData.end(), Begin, Begin + std::ptrdiff_t(Part[I] + Part[I + 1]));
    }
  }
  // Closes the last tile's shadowed list, whose end is read from the next header entry as for the
  // other tiles.
  OutData[2 * NumTiles] = uint32(OutData.size());
}
