// Tile master material of the upper tiers: the tile image under a clear glaze.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = TileTint.rgb * texture(TileBaseColorTexture, M.UV).rgb;
  M.Roughness = TileRoughness;
  M.Specular = TileSpecular;
  M.ClearCoat = TileClearCoat;
  M.ClearCoatRoughness = 0.08;
}
