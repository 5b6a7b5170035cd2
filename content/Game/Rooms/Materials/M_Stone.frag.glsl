#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Polished stone: veins through a mottled ground, clear-coated.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 P = M.WorldPosition * VeinScale;
  float Warp = RoomFbm(P * 1.5) * 6.0;
  float Vein = pow(1.0 - abs(sin(P.x + P.y * 0.6 + Warp)), 12.0);
  float Ground = RoomFbm(M.WorldPosition * 0.08);
  vec3 Col = BaseColor.rgb * (0.9 + Ground * 0.2);
  M.BaseColor = mix(Col, VeinColor.rgb, Vein * VeinColor.a);
  M.Roughness = Roughness;
  M.ClearCoat = 0.6;
  M.ClearCoatRoughness = 0.08;
}
