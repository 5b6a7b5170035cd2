// Projected tiles: tiles, grout and paint above the cut, laid in world space from
// TileOrigin along TileAxisU / TileAxisV (cm). Layout arithmetic: TileLayout.glsl.
#include "/Game/Dunivo2/Shaders/TileLayout.glsl"

vec3 DecodeNormal(vec4 Texel) { return Texel.xyz * 2.0 - 1.0; }

// Image axes inside a tile turned by QuarterTurns (counter-clockwise), in tile coordinates.
void ImageAxes(int QuarterTurns, out vec2 Right, out vec2 Up) {
  if (QuarterTurns == 1) { Right = vec2(0.0, -1.0); Up = vec2(1.0, 0.0); }
  else if (QuarterTurns == 2) { Right = vec2(-1.0, 0.0); Up = vec2(0.0, -1.0); }
  else if (QuarterTurns == 3) { Right = vec2(0.0, 1.0); Up = vec2(-1.0, 0.0); }
  else { Right = vec2(1.0, 0.0); Up = vec2(0.0, 1.0); }
}

// World normal of a normal-map texel whose right and up run along R and Up (world).
vec3 PerturbNormal(vec3 N, vec3 R, vec3 Up, vec3 Texel, float Amount) {
  return normalize(N + (R * Texel.x + Up * Texel.y) * Amount);
}

// The mesh's tangent frame (tangent along its UV u, binormal = normal x tangent), so a
// world normal can be handed to the renderer in tangent space. Uses derivatives: call
// it outside any branch.
void MeshTangentFrame(FMaterialInputs M, out vec3 T, out vec3 B) {
  vec3 N = M.VertexNormal;
  vec3 Dp1 = dFdx(M.WorldPosition), Dp2 = dFdy(M.WorldPosition);
  vec2 Duv1 = dFdx(M.UV), Duv2 = dFdy(M.UV);
  T = Dp1 * Duv2.y - Dp2 * Duv1.y;
  if ((Duv1.x * Duv2.y - Duv2.x * Duv1.y) < 0.0) T = -T;
  T = T - N * dot(N, T);
  T = dot(T, T) < 1e-12 ? vec3(0.0) : normalize(T);
  B = cross(N, T);
}

vec3 ToTangentSpace(vec3 N, vec3 T, vec3 B, vec3 WorldNormal) {
  if (dot(T, T) < 0.5) return vec3(0.0, 0.0, 1.0);
  return normalize(vec3(dot(WorldNormal, T), dot(WorldNormal, B), dot(WorldNormal, N)));
}

void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 N = M.VertexNormal;
  vec3 AxisU = TileAxisU.xyz, AxisV = TileAxisV.xyz;
  vec2 P = TileSurfaceCoords(M.WorldPosition, TileOrigin.xyz, AxisU, AxisV, N);
  vec3 WorldU = dot(AxisU, cross(N, AxisV)) < -1e-3 ? -AxisU : AxisU;
  vec3 WorldNormal = N;
  vec3 MeshT, MeshB;
  MeshTangentFrame(M, MeshT, MeshB);
  // Texture gradients from the surface coordinates: the tile coordinates jump at every
  // tile edge, so their own derivatives would pick the smallest mip along the grout.
  vec2 DPx = dFdx(P), DPy = dFdy(P);

  if (CutHeight > 0.0 && P.y > CutHeight) {
    // Paint above the cut.
    float Repeat = max(PaintRepeatCm, 1.0);
    vec2 PaintUV = vec2(P.x, -P.y) / Repeat;
    vec3 Color = PaintColor.rgb;
    vec2 Gx = vec2(DPx.x, -DPx.y) / Repeat, Gy = vec2(DPy.x, -DPy.y) / Repeat;
    if (PaintUseTexture > 0.5) Color = textureGrad(PaintColorMap, PaintUV, Gx, Gy).rgb;
    M.BaseColor = Color;
    M.Roughness = PaintRoughness;
    M.Metallic = PaintMetallic;
    M.Specular = 0.5;
    if (PaintNormalAmount > 0.0) {
      WorldNormal = PerturbNormal(N, WorldU, AxisV, DecodeNormal(textureGrad(PaintNormalMap, PaintUV, Gx, Gy)), PaintNormalAmount);
    }
    M.Normal = ToTangentSpace(N, MeshT, MeshB, WorldNormal);
    return;
  }

  int Mode = int(clamp(floor(LayoutMode + 0.5), 0.0, 4.0));
  FTileLayoutSample S = EvaluateTileLayout(P, vec2(TileSizeU, TileSizeV), GroutWidth, Mode, Stagger);
  if (S.bGrout) {
    M.BaseColor = GroutColor.rgb;
    M.Roughness = GroutRoughness;
    M.Metallic = 0.0;
    M.Specular = 0.3;
    return;
  }

  int Set = int(clamp(floor(SetMode + 0.5), 0.0, 3.0));
  int Count = int(clamp(floor(SetCount + 0.5), 1.0, 8.0));
  int Cell = TileImageCell(S.Tile, Set, Count, SetSeed, SetRowsA, SetRowsB);
  int Turns = (Set == 0 && Rot2x2 > 0.5) ? TileQuarterTurns2x2(S.Tile) : 0;
  int Cells = Set == 0 ? 1 : Count;
  vec2 ImageUV = TileImageUV(TileRotateLocal(S.Local, Turns), Cell, Cells);

  // Tile and image axes in the world.
  vec3 TileX = WorldU * S.AxisX.x + AxisV * S.AxisX.y;
  vec3 TileY = -WorldU * S.AxisX.y + AxisV * S.AxisX.x;
  vec2 Ri, Ui;
  ImageAxes(Turns, Ri, Ui);
  vec3 ImageRight = TileX * Ri.x + TileY * Ri.y;
  vec3 ImageUp = TileX * Ui.x + TileY * Ui.y;

  vec2 Scale = vec2(1.0) / (max(vec2(TileSizeU, TileSizeV), vec2(0.1)) * vec2(1.0, float(Cells)));
  float Footprint = max(length(DPx), length(DPy));
  vec2 Gx = vec2(Footprint) * Scale, Gy = vec2(0.0);
  M.BaseColor = textureGrad(GachColorMap, ImageUV, Gx, Gy).rgb;
  M.Roughness = clamp(TileRoughness * textureGrad(GachRoughnessMap, ImageUV, Gx, Gy).r, 0.0, 1.0);
  M.Metallic = TileMetallic;
  M.Specular = TileSpecular;
  M.ClearCoat = MenClearCoat;
  M.ClearCoatRoughness = MenClearCoatRough;

  // HasNormalMap: 1 while a relief map or atlas is bound (the flat default is not fetched).
  if (HasNormalMap > 0.5 && NormalAmount > 0.0) {
    vec3 Texel = NormalIsAtlas > 0.5 ? DecodeNormal(textureGrad(GachNormalAtlas, ImageUV, Gx, Gy))
                                     : DecodeNormal(textureGrad(GachNormalMap, TileImageUV(TileRotateLocal(S.Local, Turns), 0, 1),
                                                                Gx * vec2(1.0, float(Cells)), Gy));
    WorldNormal = PerturbNormal(WorldNormal, ImageRight, ImageUp, Texel, NormalAmount);
  }
  if (MenNormalAmount > 0.0) {
    vec2 GlazeUV = vec2(S.Local.x, 1.0 - S.Local.y) * max(MenNormalScale, 0.01);
    WorldNormal = PerturbNormal(WorldNormal, TileX, TileY, DecodeNormal(textureGrad(MenNormalMap, GlazeUV, Gx * MenNormalScale, Gy)),
                                MenNormalAmount * 0.25);
  }
  M.Normal = ToTangentSpace(N, MeshT, MeshB, WorldNormal);

  if (MenGlint > 0.0) {
    // Sparse sparkles in the glaze, fixed to the surface.
    ivec2 Grain = ivec2(floor(P * 8.0));
    float Spark = float(TileLayoutHash(Grain, 7.0) & 1023u) / 1023.0;
    vec3 V = normalize(M.CameraPosition - M.WorldPosition);
    float Facing = pow(max(dot(WorldNormal, V), 0.0), 8.0);
    M.EmissiveColor += vec3(step(0.995, Spark) * Facing * MenGlint * 0.5);
  }
}
