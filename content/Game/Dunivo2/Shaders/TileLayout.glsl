// Projected tile layout: which tile a surface point falls in, its coordinates in
// the tile, grout or not, and which image of a set the tile shows.
// Mirrored line by line by Dunivo2/tiles/Dunivo2TileLayout.cpp; keep both in step.

struct FTileLayoutSample {
  ivec2 Tile;         // tile index (column, row; herringbone: 2 x step + kind, stair)
  vec2 Local;         // 0..1 along the tile's own X side and Y side
  vec2 AxisX;         // direction of the tile's X side in surface coordinates
  float EdgeDistance; // cm from the tile's edge, negative in the grout
  bool bGrout;
};

// Surface coordinates in cm from the origin along U and V. U is mirrored on faces
// seen from the side where it would run right-to-left, so images are never mirrored.
vec2 TileSurfaceCoords(vec3 WorldPos, vec3 Origin, vec3 AxisU, vec3 AxisV, vec3 FaceNormal) {
  vec3 D = WorldPos - Origin;
  float U = dot(D, AxisU);
  float V = dot(D, AxisV);
  if (dot(AxisU, cross(FaceNormal, AxisV)) < -1e-3) U = -U;
  return vec2(U, V);
}

// A modulo N in 0..N-1 for negative A too (GLSL leaves % of negatives undefined).
int TileLayoutMod(int A, int N) { return A >= 0 ? A % N : N - 1 - (-A - 1) % N; }
int TileLayoutParity(int I) { return TileLayoutMod(I, 2); }

// Straight and staggered grids: the tile index and the lower corner Lo of its cell (cm).
void TileLayoutGrid(vec2 P, vec2 Pitch, int Mode, float Stagger, out ivec2 Tile, out vec2 Lo) {
  if (Mode == 1) {
    float Row = floor(P.y / Pitch.y);
    float Shift = TileLayoutParity(int(Row)) == 1 ? Stagger * Pitch.x : 0.0;
    float Col = floor((P.x - Shift) / Pitch.x);
    Tile = ivec2(int(Col), int(Row));
    Lo = vec2(Col * Pitch.x + Shift, Row * Pitch.y);
  } else if (Mode == 2) {
    float Col = floor(P.x / Pitch.x);
    float Shift = TileLayoutParity(int(Col)) == 1 ? Stagger * Pitch.y : 0.0;
    float Row = floor((P.y - Shift) / Pitch.y);
    Tile = ivec2(int(Col), int(Row));
    Lo = vec2(Col * Pitch.x, Row * Pitch.y + Shift);
  } else {
    float Col = floor(P.x / Pitch.x);
    float Row = floor(P.y / Pitch.y);
    Tile = ivec2(int(Col), int(Row));
    Lo = vec2(Col * Pitch.x, Row * Pitch.y);
  }
}

// Herringbone of L x W bricks (L >= W) in a frame X, Y: stair J holds, for every
// step K, a lying brick [KW, KW+L] x [KW, KW+W] and a standing one
// [KW, KW+W] x [(K+1)W, (K+1)W+L], the stair shifted by J x (-L, L).
// Returns false when no brick holds the point (only on a boundary).
bool TileLayoutHerringbone(vec2 P, float L, float W, out ivec2 Tile, out vec2 Lo, out vec2 Hi, out bool bStanding) {
  float J0 = floor((P.y - P.x) / (2.0 * L));
  for (int Dj = -1; Dj <= 1; ++Dj) {
    float J = J0 + float(Dj);
    vec2 Q = vec2(P.x + J * L, P.y - J * L);
    float K = floor(Q.y / W);
    if (Q.x >= K * W && Q.x < K * W + L) {
      Tile = ivec2(2 * int(K), int(J));
      Lo = vec2(K * W - J * L, K * W + J * L);
      Hi = Lo + vec2(L, W);
      bStanding = false;
      return true;
    }
    K = floor(Q.x / W);
    if (Q.y >= (K + 1.0) * W && Q.y < (K + 1.0) * W + L) {
      Tile = ivec2(2 * int(K) + 1, int(J));
      Lo = vec2(K * W - J * L, (K + 1.0) * W + J * L);
      Hi = Lo + vec2(W, L);
      bStanding = true;
      return true;
    }
  }
  return false;
}

// Mode: 0 straight, 1 rows staggered, 2 columns staggered, 3 herringbone, 4 herringbone at 45 degrees.
// Stagger: shift of alternate rows (1) or columns (2) as a fraction of the tile pitch.
FTileLayoutSample EvaluateTileLayout(vec2 P, vec2 TileSize, float Grout, int Mode, float Stagger) {
  FTileLayoutSample S;
  vec2 Size = max(TileSize, vec2(0.1));
  float G = max(Grout, 0.0);
  float Half = G * 0.5;
  vec2 Pitch = Size + vec2(G);
  S.AxisX = vec2(1.0, 0.0);
  if (Mode < 3) {
    vec2 Lo;
    TileLayoutGrid(P, Pitch, Mode, clamp(Stagger, 0.0, 1.0), S.Tile, Lo);
    vec2 In = P - Lo - vec2(Half);
    S.Local = clamp(In / Size, 0.0, 1.0);
    S.EdgeDistance = min(min(In.x, Size.x - In.x), min(In.y, Size.y - In.y));
    S.bGrout = S.EdgeDistance < 0.0;
    return S;
  }
  // Herringbone: work in a frame X, Y with the long pitch along X (swapped when the tile is taller).
  const float R = 0.70710678;
  vec2 Q = Mode == 4 ? vec2((P.x + P.y) * R, (P.y - P.x) * R) : P;
  bool bSwap = Pitch.x < Pitch.y;
  vec2 F = bSwap ? Q.yx : Q;
  float L = max(Pitch.x, Pitch.y);
  float W = min(Pitch.x, Pitch.y);
  vec2 Lo, Hi;
  bool bStanding;
  if (!TileLayoutHerringbone(F, L, W, S.Tile, Lo, Hi, bStanding)) {
    S.Tile = ivec2(0);
    S.Local = vec2(0.0);
    S.EdgeDistance = -1.0;
    S.bGrout = true;
    return S;
  }
  if (bSwap) {
    Lo = Lo.yx;
    Hi = Hi.yx;
  }
  // A standing brick is the tile turned a quarter turn: its X side runs along +Q.y.
  vec2 In = bStanding ? vec2(Q.y - Lo.y - Half, Hi.x - Half - Q.x) : Q - Lo - vec2(Half);
  S.Local = clamp(In / Size, 0.0, 1.0);
  S.EdgeDistance = min(min(In.x, Size.x - In.x), min(In.y, Size.y - In.y));
  S.bGrout = S.EdgeDistance < 0.0;
  S.AxisX = bStanding ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
  if (Mode == 4) S.AxisX = vec2(S.AxisX.x - S.AxisX.y, S.AxisX.x + S.AxisX.y) * R;
  return S;
}

uint TileLayoutHash(ivec2 Tile, float Seed) {
  uint H = uint(Tile.x) * 73856093u ^ uint(Tile.y) * 19349663u ^ uint(int(floor(Seed * 1000.0 + 0.5))) * 83492791u;
  H ^= H >> 16;
  H *= 0x7feb352du;
  H ^= H >> 15;
  H *= 0x846ca68bu;
  H ^= H >> 16;
  return H;
}

// Image of the set a tile shows: SetMode 0 one image, 1 by rows (RowsA, RowsB: rows per image),
// 2 in order, 3 at random from Seed. Count is clamped to 1..8, rows per image to 1..1024.
int TileImageCell(ivec2 Tile, int SetMode, int Count, float Seed, vec4 RowsA, vec4 RowsB) {
  int N = clamp(Count, 1, 8);
  if (SetMode == 2) return TileLayoutMod(Tile.x + Tile.y, N);
  if (SetMode == 3) return int(TileLayoutHash(Tile, Seed) % uint(N));
  if (SetMode == 1) {
    float Rows[8] = float[8](RowsA.x, RowsA.y, RowsA.z, RowsA.w, RowsB.x, RowsB.y, RowsB.z, RowsB.w);
    int Total = 0;
    for (int I = 0; I < N; ++I) Total += int(clamp(floor(Rows[I] + 0.5), 1.0, 1024.0));
    int Row = TileLayoutMod(Tile.y, Total);
    for (int I = 0; I < N; ++I) {
      Row -= int(clamp(floor(Rows[I] + 0.5), 1.0, 1024.0));
      if (Row < 0) return I;
    }
  }
  return 0;
}

// Quarter turns of a tile in the 2x2 block of one image: 0, 1 (counter-clockwise), 2, 3.
int TileQuarterTurns2x2(ivec2 Tile) {
  int Px = TileLayoutParity(Tile.x);
  int Py = TileLayoutParity(Tile.y);
  return Py == 0 ? Px : 3 - Px;
}

vec2 TileRotateLocal(vec2 A, int QuarterTurns) {
  if (QuarterTurns == 1) return vec2(1.0 - A.y, A.x);
  if (QuarterTurns == 2) return vec2(1.0) - A;
  if (QuarterTurns == 3) return vec2(A.y, 1.0 - A.x);
  return A;
}

// Texture coordinates of a tile point in an image (Count = 1) or in a vertical
// atlas of Count cells, top cell first; the image stands upright in the tile.
vec2 TileImageUV(vec2 Local, int Cell, int Count) {
  float N = float(clamp(Count, 1, 8));
  return vec2(Local.x, (float(Cell) + 1.0 - Local.y) / N);
}
