#pragma once
// Float matrix helpers for the renderer (column-major, GL clip space).
#include "engine/render/RenderScene.h"

namespace SceneMath {
struct FVec3 {
  float X = 0, Y = 0, Z = 0;
};
inline FVec3 operator-(FVec3 A, FVec3 B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
inline FVec3 operator+(FVec3 A, FVec3 B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }
inline FVec3 operator*(FVec3 A, float S) { return {A.X * S, A.Y * S, A.Z * S}; }
float Dot(FVec3 A, FVec3 B);
FVec3 Normalize(FVec3 V);
FVec3 ToVec3(const FRenderVec3& V);

// Rotation axes as the engine's rotation matrix gives them: X forward, Y right, Z up.
void RotatorAxes(const FRenderRotator& R, FVec3& OutX, FVec3& OutY, FVec3& OutZ);

FRenderMatrix Multiply(const FRenderMatrix& A, const FRenderMatrix& B);  // A * B
bool Invert(const FRenderMatrix& In, FRenderMatrix& Out);
// View from an eye and axes: camera looks along Forward with Up up (GL view space).
FRenderMatrix ViewMatrix(FVec3 Eye, FVec3 Forward, FVec3 Right, FVec3 Up);
// Horizontal field of view in degrees; Far <= 0 gives an infinite far plane.
FRenderMatrix Perspective(float HorizontalFovDegrees, float Aspect, float Near, float Far);
FRenderMatrix Orthographic(float Width, float Height, float Near, float Far);
FRenderMatrix OrthographicBox(float Left, float Right, float Bottom, float Top, float Near, float Far);
FVec3 TransformPoint(const FRenderMatrix& M, FVec3 P);

// Linear RGB of a black body at Kelvin, normalised so 6500 K is about white.
FLinearColor TemperatureToColor(float Kelvin);
// Sky zenith and horizon colours for the sun's height (z of the direction towards it).
void SkyColorsForSun(float SunHeight, FLinearColor& OutZenith, FLinearColor& OutHorizon);
}  // namespace SceneMath
