// Tile master material of the lowest tier: the tile image, no clear coat.
void EvaluateMaterial(inout FMaterialInputs M) {
  M.BaseColor = TileTint.rgb * texture(TileBaseColorTexture, M.UV).rgb;
  M.Roughness = TileRoughness;
  M.Specular = TileSpecular;
}
