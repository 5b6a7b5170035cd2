// Highlight drawn over selected tiles: a translucent fill with a brighter rim along the
// edges of the tile mesh's UV square.
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 Edge = min(M.UV, vec2(1.0) - M.UV);
  float Rim = step(min(Edge.x, Edge.y), RimWidth);
  vec4 C = mix(HighlightColor, RimColor, Rim);
  M.EmissiveColor = C.rgb;
  M.Opacity = C.a;
}
