// Outline around what wrote custom depth: a pixel outside the marked shape whose
// neighbour within OutlineWidth pixels is inside it takes OutlineColor.
#include "/Engine/EngineMaterials/PostProcessCommon.glsl"

vec4 EvaluatePostProcess(FPostProcessInputs P) {
  float Edge = CustomDepthEdge(P, OutlineWidth);
  return vec4(OutlineColor.rgb, Edge * OutlineColor.a);
}
