// Material ID of projected tiles: every image of the set its own colour (layer
// IdLayerBase + image cell), grout with its tile, paint above the cut in PaintIdColor.
#include "/Game/Dunivo2/Shaders/TileLayout.glsl"
#include "/Game/Dunivo2/Shaders/MaterialIdColor.glsl"

void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 P = TileSurfaceCoords(M.WorldPosition, TileOrigin.xyz, TileAxisU.xyz, TileAxisV.xyz, M.VertexNormal);
  vec3 Color;
  if (CutHeight > 0.0 && P.y > CutHeight) {
    Color = PaintIdColor.rgb;
  } else {
    FTileLayoutSample S = EvaluateTileLayout(P, vec2(TileSizeU, TileSizeV), GroutWidth, int(LayoutMode), Stagger);
    int Cell = TileImageCell(S.Tile, int(SetMode), int(SetCount), SetSeed, SetRowsA, SetRowsB);
    Color = MaterialIdLayerColor(int(floor(IdLayerBase + 0.5)) + Cell);
  }
  Color = MaterialIdExactColor(Color);
  M.BaseColor = Color;
  M.EmissiveColor = Color;
}
