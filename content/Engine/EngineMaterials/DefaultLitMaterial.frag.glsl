// Textured physically based surface.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 UV = M.UV * UVScale;
  M.BaseColor = BaseColor.rgb * texture(BaseColorTexture, UV).rgb;
  M.Normal = texture(NormalTexture, UV).xyz * 2.0 - 1.0;
  M.Roughness = Roughness;
  M.Metallic = Metallic;
  M.Specular = Specular;
  M.ClearCoat = ClearCoat;
  M.ClearCoatRoughness = ClearCoatRoughness;
  M.EmissiveColor = EmissiveColor.rgb;
}
