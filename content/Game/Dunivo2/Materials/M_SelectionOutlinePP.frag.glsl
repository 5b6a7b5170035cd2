// Outline of the selected surfaces: they render custom depth; pixels just outside the
// marked shape take OutlineColor, visible pixels inside it a faint FillColor tint.
#include "/Engine/EngineMaterials/PostProcessCommon.glsl"

vec4 EvaluatePostProcess(FPostProcessInputs P) {
  float Edge = CustomDepthEdge(P, OutlineWidth);
  bool bInside = P.CustomDepth < 1e7 && P.CustomDepth <= P.SceneDepth + 1.0;
  if (Edge > 0.0) return vec4(OutlineColor.rgb, OutlineColor.a);
  if (bInside) return vec4(FillColor.rgb, FillColor.a);
  return vec4(0.0);
}
