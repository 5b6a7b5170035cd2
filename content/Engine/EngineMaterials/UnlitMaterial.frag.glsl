// Flat colour: shows Color times the texture, unaffected by light.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.EmissiveColor = Color.rgb * texture(ColorTexture, M.UV).rgb;
}
