#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Painted plaster: a soft cloudy variation of the paint colour.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 C = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float N = RoomFbm2(C * NoiseScale);
  float Fine = RoomNoise2(C * NoiseScale * 14.0);
  M.BaseColor = BaseColor.rgb * (1.0 + (N - 0.5) * NoiseAmount * 2.0 + (Fine - 0.5) * NoiseAmount * 0.6);
  M.Roughness = Roughness;
  M.Specular = 0.35;
}
