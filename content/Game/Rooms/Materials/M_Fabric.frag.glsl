#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Upholstery: a fine weave with soft mottling.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 P = M.WorldPosition * WeaveScale;
  // The weave shows close up only: it fades out before a pixel spans a thread.
  float Fade = 1.0 - smoothstep(0.4, 1.2, length(fwidth(P)));
  float W = 0.5 + 0.25 * (sin(P.x + P.z) + sin(P.y - P.z)) * Fade;
  float Mottle = RoomFbm(M.WorldPosition * 0.05);
  M.BaseColor = BaseColor.rgb * (0.85 + W * 0.15) * (0.9 + Mottle * 0.2);
  M.Roughness = 0.95;
  M.Specular = 0.25;
}
