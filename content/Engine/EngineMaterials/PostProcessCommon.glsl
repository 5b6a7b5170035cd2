// Helpers for post-process materials.

// True where what wrote custom depth is the nearest surface at UV.
bool CustomDepthVisibleAt(vec2 UV) {
  float Custom = SampleCustomDepth(UV);
  if (Custom >= 1e7) return false;
  float Scene = SampleSceneDepth(UV);
  return Custom <= Scene + max(1.0, Scene * 0.002);
}

// 1 on the silhouette of the custom depth shape: this pixel lies outside the shape
// and a neighbour within Width pixels lies inside it where the shape is visible, else 0.
// Pixels covered by the shape are never edge, so whatever stands in front of a marked
// surface keeps its own colours.
float CustomDepthEdge(FPostProcessInputs P, float Width) {
  if (P.CustomDepth < 1e7) return 0.0;
  for (int I = 0; I < 8; ++I) {
    float A = float(I) * 0.785398;
    vec2 UV = P.UV + vec2(cos(A), sin(A)) * Width * P.InvViewSize;
    if (CustomDepthVisibleAt(UV)) return 1.0;
  }
  return 0.0;
}
