// Concrete, flat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
  M.Specular = 0.4;
}
