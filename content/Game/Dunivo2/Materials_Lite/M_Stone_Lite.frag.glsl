// Polished stone without veins.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = BaseColor.rgb;
  M.Roughness = Roughness;
}
