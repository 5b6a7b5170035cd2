// Plain room surface (plaster, concrete): a base colour with a soft world-space mottle,
// so large walls and floors do not read as flat colour.
float RoomNoise(vec2 P) {
  vec2 I = floor(P), F = fract(P);
  vec2 S = F * F * (3.0 - 2.0 * F);
  float A = fract(sin(dot(I, vec2(12.9898, 78.233))) * 43758.5453);
  float B = fract(sin(dot(I + vec2(1, 0), vec2(12.9898, 78.233))) * 43758.5453);
  float C = fract(sin(dot(I + vec2(0, 1), vec2(12.9898, 78.233))) * 43758.5453);
  float D = fract(sin(dot(I + vec2(1, 1), vec2(12.9898, 78.233))) * 43758.5453);
  return mix(mix(A, B, S.x), mix(C, D, S.x), S.y);
}

void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 N = abs(M.VertexNormal);
  vec3 W = M.WorldPosition / max(GrainCm, 0.1);
  vec2 P = N.z > 0.5 ? W.xy : (N.x > N.y ? W.yz : W.xz);
  float Mottle = RoomNoise(P) * 0.65 + RoomNoise(P * 3.1) * 0.35 - 0.5;
  M.BaseColor = BaseColor.rgb * (1.0 + Mottle * Variation * 2.0);
  M.Roughness = Roughness;
  M.Specular = 0.4;
}
