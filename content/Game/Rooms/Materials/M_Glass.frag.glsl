#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Clear glass: thin, slightly tinted, strongly reflective at grazing angles.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 V = normalize(M.CameraPosition - M.WorldPosition);
  float Fresnel = pow(1.0 - abs(dot(V, normalize(M.VertexNormal))), 4.0);
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Specular = 0.5;
  M.Opacity = clamp(Opacity + Fresnel * 0.5, 0.0, 1.0);
}
