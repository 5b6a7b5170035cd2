// Material ID: one flat colour, shown as is in the unlit view.
#include "/Game/Dunivo2/Shaders/MaterialIdColor.glsl"

void EvaluateMaterial(inout FMaterialInputs M) {
  vec3 Color = MaterialIdExactColor(IDColor.rgb);
  M.BaseColor = Color;
  M.EmissiveColor = Color;
}
