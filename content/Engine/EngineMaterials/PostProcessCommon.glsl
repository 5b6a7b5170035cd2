// Helpers for post-process materials.

// 1 where this pixel is outside the custom depth shape (or hidden behind scene
// geometry) and a neighbour within Width pixels is inside it, else 0.
float CustomDepthEdge(FPostProcessInputs P, float Width) {
  bool bInside = P.CustomDepth < 1e7 && P.CustomDepth <= P.SceneDepth + 1.0;
  if (bInside) return 0.0;
  float Found = 0.0;
  for (int I = 0; I < 8; ++I) {
    float A = float(I) * 0.785398;
    vec2 UV = P.UV + vec2(cos(A), sin(A)) * Width * P.InvViewSize;
    float D = SampleCustomDepth(UV);
    if (D < 1e7) Found = 1.0;
  }
  return Found;
}
