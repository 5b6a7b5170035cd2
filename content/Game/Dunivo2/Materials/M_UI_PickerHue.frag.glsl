// Full-saturation hues, red at the bottom; a bar marks the row CursorV.
void EvaluateMaterial(inout FMaterialInputs M) {
  float H = 1.0 - clamp(M.UV.y, 0.0, 1.0);
  vec3 C = clamp(abs(fract(H + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
  float D = abs(M.UV.y - CursorV) * 150.0;
  C = mix(C, vec3(0.0), 1.0 - smoothstep(2.0, 3.0, D));
  C = mix(C, vec3(1.0), 1.0 - smoothstep(0.5, 1.5, D));
  M.EmissiveColor = C;
  M.Opacity = 1.0;
}
