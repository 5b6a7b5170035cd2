// Helpers for post-process materials.

// True where what wrote custom depth is the nearest surface at UV.
bool CustomDepthVisibleAt(vec2 UV) {
  float Custom = SampleCustomDepth(UV);
  if (Custom >= 1e7) return false;
  float Scene = SampleSceneDepth(UV);
  return Custom <= Scene + max(1.0, Scene * 0.002);
}

// 1 on the edge of the visible part of the custom depth shape, else 0: this pixel does not
// show the shape, a neighbour within Width pixels does, and this pixel lies beside or behind
// the shape there, not in front of it. So the outline runs along the shape's silhouette and
// along the seams where it meets other surfaces, while whatever stands in front of a marked
// surface keeps its own colours.
float CustomDepthEdge(FPostProcessInputs P, float Width) {
  if (CustomDepthVisibleAt(P.UV)) return 0.0;
  for (int I = 0; I < 8; ++I) {
    float A = float(I) * 0.785398;
    vec2 UV = P.UV + vec2(cos(A), sin(A)) * Width * P.InvViewSize;
    if (!CustomDepthVisibleAt(UV)) continue;
    float Marked = SampleCustomDepth(UV);
    if (P.SceneDepth + max(2.0, Marked * 0.01) >= Marked) return 1.0;
  }
  return 0.0;
}
