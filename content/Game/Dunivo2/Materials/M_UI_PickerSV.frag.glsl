// Saturation across, value up, at the hue Hue (0..1); a ring marks (CursorU, CursorV).
vec3 PickerHsvToRgb(float H, float S, float V) {
  vec3 K = clamp(abs(fract(H + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
  return V * mix(vec3(1.0), K, S);
}
void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 C = PickerHsvToRgb(Hue, clamp(M.UV.x, 0.0, 1.0), clamp(1.0 - M.UV.y, 0.0, 1.0));
  float D = length((M.UV - vec2(CursorU, CursorV)) * vec2(220.0, 150.0));
  float Ring = smoothstep(3.0, 4.0, D) * (1.0 - smoothstep(5.0, 6.0, D));
  float Inner = smoothstep(2.0, 3.0, D) * (1.0 - smoothstep(6.0, 7.0, D));
  C = mix(C, vec3(0.0), Inner);
  C = mix(C, vec3(1.0), Ring);
  M.EmissiveColor = C;
  M.Opacity = 1.0;
}
