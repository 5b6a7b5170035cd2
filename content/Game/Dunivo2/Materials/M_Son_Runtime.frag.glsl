// Paint on walls and floors: a colour times an image repeating in world space
// (TilePaintWorldUvScale repeats per cm), projected on the plane the surface faces most.

// World position on the projection plane, with the plane's right and up in the world.
void PaintPlane(vec3 P, vec3 N, out vec2 Coords, out vec3 Right, out vec3 Up) {
  vec3 A = abs(N);
  if (A.z >= A.x && A.z >= A.y) {
    Coords = P.xy; Right = vec3(1.0, 0.0, 0.0); Up = vec3(0.0, 1.0, 0.0);
  } else if (A.x >= A.y) {
    Coords = vec2(P.y * sign(N.x), P.z); Right = vec3(0.0, sign(N.x), 0.0); Up = vec3(0.0, 0.0, 1.0);
  } else {
    Coords = vec2(-P.x * sign(N.y), P.z); Right = vec3(-sign(N.y), 0.0, 0.0); Up = vec3(0.0, 0.0, 1.0);
  }
}

void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 N = M.VertexNormal;
  vec2 Coords;
  vec3 Right, Up;
  PaintPlane(M.WorldPosition, N, Coords, Right, Up);
  vec2 UV = vec2(Coords.x, -Coords.y) * TilePaintWorldUvScale;

  // Mesh tangent frame from derivatives (outside any branch), to hand the normal over in tangent space.
  vec3 Dp1 = dFdx(M.WorldPosition), Dp2 = dFdy(M.WorldPosition);
  vec2 Duv1 = dFdx(M.UV), Duv2 = dFdy(M.UV);
  vec3 T = Dp1 * Duv2.y - Dp2 * Duv1.y;
  if ((Duv1.x * Duv2.y - Duv2.x * Duv1.y) < 0.0) T = -T;
  T -= N * dot(N, T);
  bool bHasTangent = dot(T, T) > 1e-12;
  T = bHasTangent ? normalize(T) : vec3(0.0);
  vec3 B = cross(N, T);

  M.BaseColor = TileBaseColor.rgb * texture(TileBaseColorTexture, UV).rgb;
  M.Roughness = clamp((1.0 - 0.6 * clamp(TileGlossiness, 0.0, 1.0)) * TileRoughness, 0.02, 1.0);
  M.Specular = TileSpecular;
  M.Metallic = TileMetallic;

  vec3 Texel = texture(TileNormalTexture, UV).xyz * 2.0 - 1.0;
  vec3 WorldNormal = normalize(N + Right * Texel.x + Up * Texel.y);
  M.Normal = bHasTangent ? normalize(vec3(dot(WorldNormal, T), dot(WorldNormal, B), dot(WorldNormal, N)))
                         : vec3(0.0, 0.0, 1.0);
}
