#pragma once
// 4x4 matrices acting on row vectors (v' = v * M): rows 0-2 are the
// transformed axes, row 3 the translation. A * B applies A, then B.
// Stored row-major; uploaded unchanged to GLSL (column-major) it reads as
// the transpose, so shaders write `Matrix * vec4(...)`.
#include <string>

#include "engine/core/math/Quat.h"

// The plane X*x + Y*y + Z*z = W; (X, Y, Z) is the normal.
struct FPlane {
  double X = 0, Y = 0, Z = 0, W = 0;

  constexpr FPlane() = default;
  constexpr FPlane(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
  FPlane(const FVector& Point, const FVector& Normal) : X(Normal.X), Y(Normal.Y), Z(Normal.Z), W(Point.Dot(Normal)) {}
  // Through three points; the normal is (B - A) x (C - A), normalised.
  FPlane(const FVector& A, const FVector& B, const FVector& C);

  constexpr FVector GetNormal() const { return {X, Y, Z}; }
  // Signed distance (for a unit normal) of P from the plane.
  constexpr double PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
  constexpr bool operator==(const FPlane& P) const = default;
};

struct FMatrix {
  double M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  constexpr FMatrix() = default;
  FMatrix(const FPlane& Row0, const FPlane& Row1, const FPlane& Row2, const FPlane& Row3);

  static const FMatrix Identity;

  // Rotation by R (rows: forward, right, up of R).
  static FMatrix MakeRotation(const FRotator& R);
  static FMatrix MakeRotation(const FQuat& Q);
  static FMatrix MakeTranslation(const FVector& T);
  static FMatrix MakeScale(const FVector& S);
  static FMatrix MakeRotationTranslation(const FRotator& R, const FVector& T);
  // World -> view: the camera at Location looking along Rotation; view space is
  // X right, Y up, Z into the screen (depth).
  static FMatrix MakeView(const FVector& Location, const FRotator& Rotation);
  // View -> OpenGL clip space (NDC x right, y up, z -1 near .. 1 far).
  // HalfFOVX in radians, horizontal; Width/Height give the aspect.
  static FMatrix MakePerspective(double HalfFOVX, double Width, double Height, double NearZ, double FarZ);
  // OrthoWidth/OrthoHeight are the visible extents in world units.
  static FMatrix MakeOrthographic(double OrthoWidth, double OrthoHeight, double NearZ, double FarZ);

  FMatrix operator*(const FMatrix& Other) const;
  FMatrix operator+(const FMatrix& Other) const;
  FMatrix operator*(double S) const;
  bool operator==(const FMatrix& Other) const;
  bool Equals(const FMatrix& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

  FVector4 TransformFVector4(const FVector4& V) const;
  FVector TransformPosition(const FVector& V) const;  // with translation
  FVector TransformVector(const FVector& V) const;    // without translation
  // Projective: divides by the resulting W.
  FVector TransformPositionProjected(const FVector& V) const;

  FMatrix GetTransposed() const;
  double Determinant() const;
  // General inverse; a singular matrix gives the identity.
  FMatrix Inverse() const;
  FVector GetOrigin() const { return {M[3][0], M[3][1], M[3][2]}; }
  void SetOrigin(const FVector& T) { M[3][0] = T.X; M[3][1] = T.Y; M[3][2] = T.Z; }
  // Row 0, 1 or 2 (the transformed X, Y, Z axis with its scale).
  FVector GetScaledAxis(int AxisIndex) const { return {M[AxisIndex][0], M[AxisIndex][1], M[AxisIndex][2]}; }
  FVector GetScaleVector() const;
  FMatrix GetMatrixWithoutScale() const;
  FRotator Rotator() const;
  FQuat ToQuat() const;
  std::string ToString() const;
};
