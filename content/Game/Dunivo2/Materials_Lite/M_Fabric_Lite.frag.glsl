// Upholstery, flat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = 0.95;
  M.Specular = 0.25;
}
