// Material ID colours, mirrored by Dunivo2Render::MaterialIdLayerColour and the
// legend's 8-bit colours (Dunivo2MaterialIdColours.cpp); keep both in step.

// Tile image layer Layer (0-based): well spread hues at full saturation, linear.
vec3 MaterialIdLayerColor(int Layer) {
  float H = fract(float(Layer) * 0.618034 + 0.13);
  return vec3(clamp(abs(fract(H) * 6.0 - 3.0) - 1.0, 0.0, 1.0),
              clamp(abs(fract(H + 2.0 / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0),
              clamp(abs(fract(H + 1.0 / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0));
}

// The linear colour of the 8-bit sRGB colour the legend shows for Linear, so the
// sRGB target stores exactly the legend's bytes.
float MaterialIdExactChannel(float Linear) {
  float V = clamp(Linear, 0.0, 1.0);
  float S = V <= 0.0031308 ? V * 12.92 : pow(V, 1.0 / 2.4) * 1.055 - 0.055;
  float C = floor(clamp(S, 0.0, 1.0) * 255.0 + 0.5) / 255.0;
  return C <= 0.04045 ? C / 12.92 : pow((C + 0.055) / 1.055, 2.4);
}
vec3 MaterialIdExactColor(vec3 Linear) {
  return vec3(MaterialIdExactChannel(Linear.r), MaterialIdExactChannel(Linear.g), MaterialIdExactChannel(Linear.b));
}
