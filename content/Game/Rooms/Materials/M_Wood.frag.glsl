#include "/Game/Rooms/Materials/RoomNoise.glsl"
// Wood: planks PlankWidth cm wide with staggered end joints, rings and fibres.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 C = RoomFaceCoords(M.WorldPosition, M.VertexNormal);
  float Along = C.x, Across = C.y;
  float Plank = PlankWidth > 0.0 ? floor(Across / PlankWidth) : 0.0;
  float Joint = PlankWidth > 0.0 ? floor((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength) : 0.0;
  float Seed = RoomHash(vec3(Plank, Joint, 7.0));
  float Warp = RoomFbm(vec3(Along * 0.02, Across * 0.35, Seed * 50.0)) * 6.0;
  // Rings and fibres fade to their mean where a pixel spans them, so they never beat against the pixels.
  float Footprint = length(fwidth(C));
  float RingsFade = 1.0 - smoothstep(0.6, 1.4, Footprint * GrainScale);
  float FibreFade = 1.0 - smoothstep(0.12, 0.3, Footprint);
  float Rings = 0.5 + 0.5 * sin((Across + Warp + Seed * 40.0) * GrainScale) * RingsFade;
  float Fibre = mix(0.5, RoomNoise(vec3(Along * 0.05, Across * 4.0, Seed * 9.0)), FibreFade);
  vec3 Col = mix(BaseColor.rgb, GrainColor.rgb, Rings * 0.55 + Fibre * 0.25);
  Col *= 0.88 + Seed * 0.24;
  if (PlankWidth > 0.0) {
    float E = min(fract(Across / PlankWidth), 1.0 - fract(Across / PlankWidth)) * PlankWidth;
    float J = min(fract((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength),
                  1.0 - fract((Along + RoomHash(vec3(Plank, 3.0, 1.0)) * PlankLength) / PlankLength)) * PlankLength;
    Col *= mix(0.45, 1.0, smoothstep(0.0, 0.25, min(E, J)));
  }
  M.BaseColor = Col;
  M.Roughness = Roughness + Fibre * 0.1;
  M.ClearCoat = ClearCoat;
  M.ClearCoatRoughness = 0.25;
}
