// Plain lit surface: colour, roughness, metal, clear coat and glow.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Metallic = Metallic;
  M.Specular = Specular;
  M.ClearCoat = ClearCoat;
  M.ClearCoatRoughness = ClearCoatRoughness;
  M.EmissiveColor = EmissiveColor.rgb;
}
