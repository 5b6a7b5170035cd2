#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Concrete: large cloudy patches, fine speckle and a few pores.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 P = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float Cloud = RoomFbm2(P * 0.012);
  float Speck = RoomNoise2(P * 0.9);
  float Pore = step(0.93, RoomNoise2(P * 0.45 + vec2(5.0)));
  vec3 Col = BaseColor.rgb * (0.82 + Cloud * 0.36) * (0.94 + Speck * 0.12);
  M.BaseColor = Col * (1.0 - Pore * 0.35);
  M.Roughness = Roughness + (Speck - 0.5) * 0.1;
  M.Specular = 0.4;
}
