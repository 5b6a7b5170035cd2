// Wood, plank seams only.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 A = abs(M.VertexNormal);
  float Across = A.z > 0.7 ? M.WorldPosition.y : M.WorldPosition.z;
  float E = PlankWidth > 0.0 ? min(fract(Across / PlankWidth), 1.0 - fract(Across / PlankWidth)) * PlankWidth : 1.0;
  M.BaseColor = mix(BaseColor.rgb, GrainColor.rgb, 0.3) * mix(0.5, 1.0, smoothstep(0.0, 0.25, E));
  M.Roughness = Roughness;
  M.ClearCoat = ClearCoat;
}
