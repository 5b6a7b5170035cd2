/*
 * Provides the vector and matrix maths, camera projections, sky gradient and light colours as
 * functions without state. Matrices are column-major and act on column vectors, so in Multiply(A,
 * B) the transform B applies first. View space looks along -Z, and the projections map depth to
 * -1..1 as OpenGL expects. Angles come in degrees and are worked in double before narrowing to
 * float.
 */
#include "engine/render/SceneMath.h"

#include <algorithm>
#include <cmath>

namespace SceneMath {
namespace {
constexpr double DegToRad = 3.14159265358979323846 / 180.0;
}

float Dot(FVec3 A, FVec3 B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

FVec3 Normalize(FVec3 V) {
  const float Len = std::sqrt(Dot(V, V));
  // A vector too short to have a direction becomes zero instead of dividing by nearly nothing.
  return Len > 1e-8f ? V * (1.0f / Len) : FVec3{0, 0, 0};
}

FVec3 ToVec3(const FRenderVec3& V) { return {float(V.X), float(V.Y), float(V.Z)}; }

// The outputs are the rotated unit axes, used as matrix columns by FromTransform. Yaw 90 turns X
// to (0, 1, 0) and Y to (-1, 0, 0); positive pitch lifts X, whose Z is the sine of the pitch.
void RotatorAxes(const FRenderRotator& R, FVec3& OutX, FVec3& OutY, FVec3& OutZ) {
  const double SP = std::sin(R.Pitch * DegToRad), CP = std::cos(R.Pitch * DegToRad);
  const double SY = std::sin(R.Yaw * DegToRad), CY = std::cos(R.Yaw * DegToRad);
  const double SR = std::sin(R.Roll * DegToRad), CR = std::cos(R.Roll * DegToRad);
  OutX = {float(CP * CY), float(CP * SY), float(SP)};
  OutY = {float(SR * SP * CY - CR * SY), float(SR * SP * SY + CR * CY), float(-SR * CP)};
  OutZ = {float(-(CR * SP * CY + SR * SY)), float(CY * SR - CR * SP * SY), float(CR * CP)};
}

FRenderMatrix Multiply(const FRenderMatrix& A, const FRenderMatrix& B) {
  FRenderMatrix R;
  for (int Col = 0; Col < 4; ++Col) {
    for (int Row = 0; Row < 4; ++Row) {
      float Sum = 0;
      for (int K = 0; K < 4; ++K) Sum += A.M[K * 4 + Row] * B.M[Col * 4 + K];
      R.M[Col * 4 + Row] = Sum;
    }
  }
  return R;
}

// Builds the adjugate from cofactors and divides by the determinant, so projections can be
// inverted as well as rigid transforms. On false, Out is left as it was.
bool Invert(const FRenderMatrix& In, FRenderMatrix& Out) {
  const float* m = In.M;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // The inverse's first row times the input's first column, which reuses cofactors already
  // computed.
  const float Det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The limit is absolute, so very small scales count as singular: a uniform scale of 1e-7 has
  // determinant 1e-21 and is refused.
  if (std::fabs(Det) < 1e-20f) return false;
  // Written only after all the reads, so In and Out may be the same matrix.
  for (int I = 0; I < 16; ++I) Out.M[I] = inv[I] / Det;
  return true;
}

FRenderMatrix ViewMatrix(FVec3 Eye, FVec3 Forward, FVec3 Right, FVec3 Up) {
  FRenderMatrix V;
  // The camera axes become rows, which inverts the rotation only if they are unit length and
  // perpendicular. Forward is negated so that what lies ahead gets a negative Z.
  const FVec3 Rows[3] = {Right, Up, Forward * -1.0f};
  for (int R = 0; R < 3; ++R) {
    V.M[0 * 4 + R] = Rows[R].X;
    V.M[1 * 4 + R] = Rows[R].Y;
    V.M[2 * 4 + R] = Rows[R].Z;
    // Moves Eye to the origin. With Eye at X 100 looking along +X, a point at X 150 gets view Z
    // -150 + 100 = -50.
    V.M[3 * 4 + R] = -Dot(Rows[R], Eye);
  }
  return V;
}

FRenderMatrix Perspective(float HorizontalFovDegrees, float Aspect, float Near, float Far) {
  // Keeps the tangent finite and above zero for any ordinary angle.
  const float Fov = std::clamp(HorizontalFovDegrees, 0.01f, 179.0f);
  const float XScale = 1.0f / float(std::tan(Fov * 0.5 * DegToRad));
  // The field of view is horizontal, so the vertical scale follows from the width-to-height ratio:
  // 90 degrees at 16:9 gives 1 and about 1.78.
  const float YScale = XScale * Aspect;
  FRenderMatrix P;
  for (float& V : P.M) V = 0;
  P.M[0] = XScale;
  P.M[5] = YScale;
  // Clip W becomes the distance ahead of the camera, which the later divide uses for perspective.
  P.M[11] = -1.0f;
  // A Far at or below Near selects an infinite far plane, the limit of the same formulas. With
  // Near 10, view Z -10 gives (10 - 20) / 10 = -1, and farther depths approach 1.
  if (Far > Near) {
    P.M[10] = -(Far + Near) / (Far - Near);
    P.M[14] = -2.0f * Far * Near / (Far - Near);
  } else {
    P.M[10] = -1.0f;
    P.M[14] = -2.0f * Near;
  }
  return P;
}

FRenderMatrix OrthographicBox(float Left, float Right, float Bottom, float Top, float Near, float Far) {
  // Starts as identity, so the last row stays 0, 0, 0, 1 and W stays 1. Opposite bounds must
  // differ, since their differences are divisors. Near and Far are distances along -Z: view Z
  // -Near maps to -1 and -Far to 1.
  FRenderMatrix P;
  P.M[0] = 2.0f / (Right - Left);
  P.M[5] = 2.0f / (Top - Bottom);
  P.M[10] = -2.0f / (Far - Near);
  P.M[12] = -(Right + Left) / (Right - Left);
  P.M[13] = -(Top + Bottom) / (Top - Bottom);
  P.M[14] = -(Far + Near) / (Far - Near);
  return P;
}

FRenderMatrix Orthographic(float Width, float Height, float Near, float Far) {
  return OrthographicBox(-Width * 0.5f, Width * 0.5f, -Height * 0.5f, Height * 0.5f, Near, Far);
}

FVec3 TransformPoint(const FRenderMatrix& M, FVec3 P) {
  const float* m = M.M;
  const float W = m[3] * P.X + m[7] * P.Y + m[11] * P.Z + m[15];
  // Affine matrices give W = 1 and are unaffected. A W near zero leaves the coordinates undivided.
  const float S = std::fabs(W) > 1e-20f ? 1.0f / W : 1.0f;
  return {(m[0] * P.X + m[4] * P.Y + m[8] * P.Z + m[12]) * S, (m[1] * P.X + m[5] * P.Y + m[9] * P.Z + m[13]) * S,
          (m[2] * P.X + m[6] * P.Y + m[10] * P.Z + m[14]) * S};
}

// Sky gradient from the sun's height: blue by day, warm at sunrise and sunset, dark at night.
void SkyColorsForSun(float SunHeight, FLinearColor& OutZenith, FLinearColor& OutHorizon) {
  // Day runs from 0 at height -0.1 to 1 at 0.25, while High reaches 1 only at 0.4. At height 0,
  // Day is about 0.29 and High is 0, so the horizon is 29 percent of the way from night to the
  // sunset colour.
  const float Day = std::clamp((SunHeight + 0.1f) / 0.35f, 0.0f, 1.0f);
  const float High = std::clamp(SunHeight / 0.4f, 0.0f, 1.0f);
  auto Mix = [](FLinearColor A, FLinearColor B, float T) {
    return FLinearColor(A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, 1);
  };
  const FLinearColor NightZenith(0.004f, 0.006f, 0.015f), DayZenith(0.12f, 0.27f, 0.62f);
  const FLinearColor NightHorizon(0.01f, 0.012f, 0.02f), Sunset(0.85f, 0.45f, 0.2f), DayHorizon(0.55f, 0.7f, 0.9f);
  OutZenith = Mix(NightZenith, DayZenith, Day);
  OutHorizon = Mix(NightHorizon, Mix(Sunset, DayHorizon, High), Day);
}

FLinearColor TemperatureToColor(float Kelvin) {
  // Planckian locus fit (CIE 1960 uv), then to linear sRGB, normalised by luminance.
  const double T = std::clamp(double(Kelvin), 1000.0, 15000.0);
  const double U = (0.860117757 + 1.54118254e-4 * T + 1.28641212e-7 * T * T) /
                   (1.0 + 8.42420235e-4 * T + 7.08145163e-7 * T * T);
  const double V = (0.317398726 + 4.22806245e-5 * T + 4.20481691e-8 * T * T) /
                   (1.0 - 2.89741816e-5 * T + 1.61456053e-7 * T * T);
  const double X = 3.0 * U / (2.0 * U - 8.0 * V + 4.0);
  const double Y = 2.0 * V / (2.0 * U - 8.0 * V + 4.0);
  // Scaled so that luminance is 1, which is why the middle terms below are plain constants.
  const double XX = X / Y, ZZ = (1.0 - X - Y) / Y;
  double R = 3.2404542 * XX - 1.5371385 - 0.4985314 * ZZ;
  double G = -0.9692660 * XX + 1.8760108 + 0.0415560 * ZZ;
  double B = 0.0556434 * XX - 0.2040259 + 1.0572252 * ZZ;
  // Some temperatures lie outside the sRGB gamut and give a negative channel. It is cut before the
  // luminance is taken, so the division matches the colour returned.
  R = std::max(R, 0.0);
  G = std::max(G, 0.0);
  B = std::max(B, 0.0);
  const double Lum = 0.2126 * R + 0.7152 * G + 0.0722 * B;
  // Every temperature gets luminance 1 and so changes the tint, not the brightness; single
  // channels may exceed 1.
  return {float(R / Lum), float(G / Lum), float(B / Lum), 1.0f};
}
}  // namespace SceneMath

FRenderMatrix FRenderMatrix::FromTransform(const FRenderVec3& Location, const FRenderRotator& Rotation,
                                           const FRenderVec3& Scale) {
  SceneMath::FVec3 X, Y, Z;
  SceneMath::RotatorAxes(Rotation, X, Y, Z);
  FRenderMatrix M;
  // Scaling each axis before it becomes a column means a point is scaled first, then rotated, then
  // moved. A zero scale gives a matrix that Invert refuses.
  const SceneMath::FVec3 Axes[3] = {X * float(Scale.X), Y * float(Scale.Y), Z * float(Scale.Z)};
  for (int C = 0; C < 3; ++C) {
    M.M[C * 4 + 0] = Axes[C].X;
    M.M[C * 4 + 1] = Axes[C].Y;
    M.M[C * 4 + 2] = Axes[C].Z;
    M.M[C * 4 + 3] = 0;
  }
  M.M[12] = float(Location.X);
  M.M[13] = float(Location.Y);
  M.M[14] = float(Location.Z);
  M.M[15] = 1;
  return M;
}
