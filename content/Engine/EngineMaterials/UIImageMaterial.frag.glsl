// An image brush tinted by Tint and the brush colour.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec4 C = texture(Image, M.UV) * Tint;
  M.EmissiveColor = C.rgb;
  M.Opacity = C.a;
}
