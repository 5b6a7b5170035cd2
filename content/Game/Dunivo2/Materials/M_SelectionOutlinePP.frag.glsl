// Outline of the selected surfaces: they render custom depth; pixels just outside the
// marked shape take OutlineColor, visible pixels inside it a faint FillColor tint, and
// whatever hides part of the shape keeps its own colours.
#include "/Engine/EngineMaterials/PostProcessCommon.glsl"

vec4 EvaluatePostProcess(FPostProcessInputs P) {
  if (CustomDepthEdge(P, OutlineWidth) > 0.0) return vec4(OutlineColor.rgb, OutlineColor.a);
  if (CustomDepthVisibleAt(P.UV)) return vec4(FillColor.rgb, FillColor.a);
  return vec4(0.0);
}
