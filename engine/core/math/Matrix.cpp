/*
 * Builds, combines, inverts and decomposes 4x4 row-vector matrices. The Make functions start from
 * the default identity and overwrite just the elements they need, so untouched rows and columns
 * stay valid. Points and directions go through TransformFVector4, which differs for them only in
 * the W it is given. Going back to a rotator or quaternion first strips the scale from the axis
 * rows, then reads the angles or components from the elements MakeRotation wrote.
 */
#include "engine/core/math/Matrix.h"

#include "engine/core/StringUtil.h"

const FMatrix FMatrix::Identity{};

namespace {
// Sine and cosine of an angle in degrees, exact at multiples of 90.
void SinCosDegrees(double Degrees, double& S, double& C) {
  // Wrapping first lets the exact comparisons catch negative angles too: -90 becomes 270 and gives
  // S = -1, C = 0. Without them, cos(90 degrees) would leave a tiny non-zero value in axis-aligned
  // rotations.
  const double A = FRotator::ClampAxis(Degrees);
  if (A == 0.0) { S = 0; C = 1; return; }
  if (A == 90.0) { S = 1; C = 0; return; }
  if (A == 180.0) { S = 0; C = -1; return; }
  if (A == 270.0) { S = -1; C = 0; return; }
  S = std::sin(FMath::DegreesToRadians(A));
  C = std::cos(FMath::DegreesToRadians(A));
}
} // namespace

FPlane::FPlane(const FVector& A, const FVector& B, const FVector& C) {
  // The order of the points picks the side: (0,0,0), (1,0,0), (0,1,0) gives the normal +Z. W is
  // taken from A, so PlaneDot(A) is zero up to rounding.
  const FVector N = (B - A).Cross(C - A).GetSafeNormal();
  X = N.X; Y = N.Y; Z = N.Z; W = A.Dot(N);
}

FMatrix::FMatrix(const FPlane& Row0, const FPlane& Row1, const FPlane& Row2, const FPlane& Row3) {
  const FPlane* Rows[4] = {&Row0, &Row1, &Row2, &Row3};
  for (int I = 0; I < 4; ++I) {
    M[I][0] = Rows[I]->X; M[I][1] = Rows[I]->Y; M[I][2] = Rows[I]->Z; M[I][3] = Rows[I]->W;
  }
}

// Roll is applied first, then pitch, then yaw. Yaw 90 alone gives row 0 = (0, 1, 0) and row 1 =
// (-1, 0, 0); positive pitch raises the forward row's Z. Rotator() reads these same elements back,
// so a sign changed here must change there.
FMatrix FMatrix::MakeRotation(const FRotator& R) {
  double SP, CP, SY, CY, SR, CR;
  SinCosDegrees(R.Pitch, SP, CP);
  SinCosDegrees(R.Yaw, SY, CY);
  SinCosDegrees(R.Roll, SR, CR);
  FMatrix Out;
  Out.M[0][0] = CP * CY;                 Out.M[0][1] = CP * SY;                 Out.M[0][2] = SP;
  Out.M[1][0] = SR * SP * CY - CR * SY;  Out.M[1][1] = SR * SP * SY + CR * CY;  Out.M[1][2] = -SR * CP;
  Out.M[2][0] = -(CR * SP * CY + SR * SY); Out.M[2][1] = CY * SR - CR * SP * SY; Out.M[2][2] = CR * CP;
  return Out;
}

// Q must have unit length, as nothing here normalises it; otherwise the rows pick up scale and
// skew. Z = W = 0.7071 gives row 0 = (0, 1, 0), matching yaw 90 in the overload above.
FMatrix FMatrix::MakeRotation(const FQuat& Q) {
  const double X = Q.X, Y = Q.Y, Z = Q.Z, W = Q.W;
  FMatrix Out;
  Out.M[0][0] = 1 - 2 * (Y * Y + Z * Z); Out.M[0][1] = 2 * (X * Y + W * Z);     Out.M[0][2] = 2 * (X * Z - W * Y);
  Out.M[1][0] = 2 * (X * Y - W * Z);     Out.M[1][1] = 1 - 2 * (X * X + Z * Z); Out.M[1][2] = 2 * (Y * Z + W * X);
  Out.M[2][0] = 2 * (X * Z + W * Y);     Out.M[2][1] = 2 * (Y * Z - W * X);     Out.M[2][2] = 1 - 2 * (X * X + Y * Y);
  return Out;
}

FMatrix FMatrix::MakeTranslation(const FVector& T) {
  FMatrix Out;
  Out.SetOrigin(T);
  return Out;
}

FMatrix FMatrix::MakeScale(const FVector& S) {
  FMatrix Out;
  Out.M[0][0] = S.X; Out.M[1][1] = S.Y; Out.M[2][2] = S.Z;
  return Out;
}

// Equals MakeRotation(R) * MakeTranslation(T): points turn about the origin first, and T itself is
// not rotated.
FMatrix FMatrix::MakeRotationTranslation(const FRotator& R, const FVector& T) {
  FMatrix Out = MakeRotation(R);
  Out.SetOrigin(T);
  return Out;
}

FMatrix FMatrix::MakeView(const FVector& Location, const FRotator& Rotation) {
  // Forward goes to depth (Z), right to X, up to Y.
  const FMatrix AxisSwap(FPlane(0, 0, 1, 0), FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 0, 1));
  // This is the inverse of the camera's placement: undo the move, then the turn, then rename the
  // axes. The transpose can stand in for the inverse because a pure rotation has orthonormal rows.
  // With the camera at (100, 0, 0) and no rotation, the point (150, 0, 0) becomes (50, 0, 0), then
  // (0, 0, 50), 50 units deep.
  return MakeTranslation(-Location) * MakeRotation(Rotation).GetTransposed() * AxisSwap;
}

// NearZ and FarZ must differ, and HalfFOVX must lie strictly between 0 and a quarter turn. A
// Height of 0 or less falls back to a square aspect.
FMatrix FMatrix::MakePerspective(double HalfFOVX, double Width, double Height, double NearZ, double FarZ) {
  const double InvTan = 1.0 / std::tan(HalfFOVX);
  const double Aspect = Height > 0 ? Width / Height : 1.0;
  FMatrix Out;
  Out.M[0][0] = InvTan;
  Out.M[1][1] = InvTan * Aspect;
  // With near 10 and far 1000, depth 10 gives clip Z = (10100 - 20000) / 990 = -10, and dividing
  // by W = 10 gives -1. Depth 1000 gives 1000 / 1000 = 1.
  Out.M[2][2] = (FarZ + NearZ) / (FarZ - NearZ);
  // Copies view depth into clip W, so the later divide shrinks distant things; M[3][3] must then
  // be 0 to keep W equal to depth.
  Out.M[2][3] = 1.0;
  Out.M[3][2] = -2.0 * FarZ * NearZ / (FarZ - NearZ);
  Out.M[3][3] = 0.0;
  return Out;
}

// W stays 1, so depth is linear and size does not change with distance. Both extents, and FarZ -
// NearZ, must be non-zero.
FMatrix FMatrix::MakeOrthographic(double OrthoWidth, double OrthoHeight, double NearZ, double FarZ) {
  FMatrix Out;
  Out.M[0][0] = 2.0 / OrthoWidth;
  Out.M[1][1] = 2.0 / OrthoHeight;
  Out.M[2][2] = 2.0 / (FarZ - NearZ);
  Out.M[3][2] = -(FarZ + NearZ) / (FarZ - NearZ);
  return Out;
}

FMatrix FMatrix::operator*(const FMatrix& Other) const {
  // The product is built in a separate matrix, so assigning it back to either operand is fine.
  FMatrix Out;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Out.M[I][J] = M[I][0] * Other.M[0][J] + M[I][1] * Other.M[1][J] + M[I][2] * Other.M[2][J] +
                    M[I][3] * Other.M[3][J];
  return Out;
}

FMatrix FMatrix::operator+(const FMatrix& Other) const {
  FMatrix Out;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) Out.M[I][J] = M[I][J] + Other.M[I][J];
  return Out;
}

FMatrix FMatrix::operator*(double S) const {
  FMatrix Out;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) Out.M[I][J] = M[I][J] * S;
  return Out;
}

// Zero tolerance makes this exact; use Equals for matrices that come from different calculations.
bool FMatrix::operator==(const FMatrix& Other) const { return Equals(Other, 0.0); }

bool FMatrix::Equals(const FMatrix& Other, double Tolerance) const {
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      if (std::abs(M[I][J] - Other.M[I][J]) > Tolerance) return false;
  return true;
}

FVector4 FMatrix::TransformFVector4(const FVector4& V) const {
  FVector4 Out;
  for (int J = 0; J < 4; ++J) Out[J] = V.X * M[0][J] + V.Y * M[1][J] + V.Z * M[2][J] + V.W * M[3][J];
  return Out;
}

// W = 1 brings in the translation row. The resulting W is dropped without a divide, so perspective
// matrices need TransformPositionProjected.
FVector FMatrix::TransformPosition(const FVector& V) const { return TransformFVector4(FVector4(V, 1.0)).XYZ(); }
FVector FMatrix::TransformVector(const FVector& V) const { return TransformFVector4(FVector4(V, 0.0)).XYZ(); }

FVector FMatrix::TransformPositionProjected(const FVector& V) const {
  const FVector4 P = TransformFVector4(FVector4(V, 1.0));
  // A W of 0 has no projected point, so the undivided value is returned. Behind a perspective
  // camera W is negative and the divide mirrors X and Y; callers that care must check depth
  // themselves.
  return P.W != 0.0 ? P.XYZ() / P.W : P.XYZ();
}

FMatrix FMatrix::GetTransposed() const {
  FMatrix Out;
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) Out.M[I][J] = M[J][I];
  return Out;
}

namespace {
// 2x2 sub-determinants of the top (S) and bottom (C) row pairs, shared by the
// determinant and the cofactor inverse.
struct FSubDeterminants {
  // The digits 0 to 5 stand for the column pairs 01, 02, 03, 12, 13, 23. Determinant multiplies
  // each S by the C of the two remaining columns, such as S0 (01) by C5 (23), with alternating
  // signs from the expansion.
  double S0, S1, S2, S3, S4, S5, C0, C1, C2, C3, C4, C5;
  explicit FSubDeterminants(const double (&M)[4][4])
      : S0(M[0][0] * M[1][1] - M[1][0] * M[0][1]), S1(M[0][0] * M[1][2] - M[1][0] * M[0][2]),
        S2(M[0][0] * M[1][3] - M[1][0] * M[0][3]), S3(M[0][1] * M[1][2] - M[1][1] * M[0][2]),
        S4(M[0][1] * M[1][3] - M[1][1] * M[0][3]), S5(M[0][2] * M[1][3] - M[1][2] * M[0][3]),
        C0(M[2][0] * M[3][1] - M[3][0] * M[2][1]), C1(M[2][0] * M[3][2] - M[3][0] * M[2][2]),
        C2(M[2][0] * M[3][3] - M[3][0] * M[2][3]), C3(M[2][1] * M[3][2] - M[3][1] * M[2][2]),
        C4(M[2][1] * M[3][3] - M[3][1] * M[2][3]), C5(M[2][2] * M[3][3] - M[3][2] * M[2][3]) {}
  double Determinant() const { return S0 * C5 - S1 * C4 + S2 * C3 + S3 * C2 - S4 * C1 + S5 * C0; }
};
} // namespace

double FMatrix::Determinant() const { return FSubDeterminants(M).Determinant(); }

FMatrix FMatrix::Inverse() const {
  const FSubDeterminants D(M);
  const double S0 = D.S0, S1 = D.S1, S2 = D.S2, S3 = D.S3, S4 = D.S4, S5 = D.S5;
  const double C0 = D.C0, C1 = D.C1, C2 = D.C2, C3 = D.C3, C4 = D.C4, C5 = D.C5;
  const double Det = D.Determinant();
  // The limit is tiny so that very small scales still invert: a uniform scale of 1e-50 has
  // determinant 1e-150. The finite test also catches NaN, which the first comparison lets through.
  // Callers get no signal of failure, so test Determinant() where it matters.
  if (std::abs(Det) < 1.e-300 || !std::isfinite(Det)) return Identity;
  const double Inv = 1.0 / Det;
  FMatrix R;
  // Each element is a signed cofactor, taken from the transposed position, over the determinant.
  // Columns 0 and 1 use the bottom-row pairs C, columns 2 and 3 the top-row pairs S.
  R.M[0][0] = (M[1][1] * C5 - M[1][2] * C4 + M[1][3] * C3) * Inv;
  R.M[0][1] = (-M[0][1] * C5 + M[0][2] * C4 - M[0][3] * C3) * Inv;
  R.M[0][2] = (M[3][1] * S5 - M[3][2] * S4 + M[3][3] * S3) * Inv;
  R.M[0][3] = (-M[2][1] * S5 + M[2][2] * S4 - M[2][3] * S3) * Inv;
  R.M[1][0] = (-M[1][0] * C5 + M[1][2] * C2 - M[1][3] * C1) * Inv;
  R.M[1][1] = (M[0][0] * C5 - M[0][2] * C2 + M[0][3] * C1) * Inv;
  R.M[1][2] = (-M[3][0] * S5 + M[3][2] * S2 - M[3][3] * S1) * Inv;
  R.M[1][3] = (M[2][0] * S5 - M[2][2] * S2 + M[2][3] * S1) * Inv;
  R.M[2][0] = (M[1][0] * C4 - M[1][1] * C2 + M[1][3] * C0) * Inv;
  R.M[2][1] = (-M[0][0] * C4 + M[0][1] * C2 - M[0][3] * C0) * Inv;
  R.M[2][2] = (M[3][0] * S4 - M[3][1] * S2 + M[3][3] * S0) * Inv;
  R.M[2][3] = (-M[2][0] * S4 + M[2][1] * S2 - M[2][3] * S0) * Inv;
  R.M[3][0] = (-M[1][0] * C3 + M[1][1] * C1 - M[1][2] * C0) * Inv;
  R.M[3][1] = (M[0][0] * C3 - M[0][1] * C1 + M[0][2] * C0) * Inv;
  R.M[3][2] = (-M[3][0] * S3 + M[3][1] * S1 - M[3][2] * S0) * Inv;
  R.M[3][3] = (M[2][0] * S3 - M[2][1] * S1 + M[2][2] * S0) * Inv;
  return R;
}

// Lengths carry no sign, so a mirrored axis scaled by -2 reports 2.
FVector FMatrix::GetScaleVector() const {
  return {GetScaledAxis(0).Size(), GetScaledAxis(1).Size(), GetScaledAxis(2).Size()};
}

// Normalises the three axis rows only: translation, mirroring and any skew between the axes
// remain.
FMatrix FMatrix::GetMatrixWithoutScale() const {
  FMatrix Out = *this;
  for (int I = 0; I < 3; ++I) {
    const FVector Axis = GetScaledAxis(I).GetSafeNormal();
    Out.M[I][0] = Axis.X; Out.M[I][1] = Axis.Y; Out.M[I][2] = Axis.Z;
  }
  return Out;
}

FRotator FMatrix::Rotator() const {
  const FVector XAxis = GetScaledAxis(0).GetSafeNormal();
  const FVector YAxis = GetScaledAxis(1).GetSafeNormal();
  const FVector ZAxis = GetScaledAxis(2).GetSafeNormal();
  // Using atan2 keeps pitch within -90 to 90 and, unlike an arcsine, tolerates a Z rounded
  // slightly past 1.
  const double Pitch = FMath::RadiansToDegrees(std::atan2(XAxis.Z, std::sqrt(XAxis.X * XAxis.X + XAxis.Y * XAxis.Y)));
  // Here cos(pitch) is nearly 0, so the inputs for yaw and roll below would be mostly rounding
  // noise. Pitch 90, yaw 30, roll 10 comes back as pitch 90, yaw 20, roll 0, which is the same
  // orientation.
  if (XAxis.Size2D() < 1.e-7) {
    // Looking straight up or down: roll and yaw turn about the same axis; keep roll 0.
    return FRotator(Pitch, FMath::RadiansToDegrees(std::atan2(-YAxis.X, YAxis.Y)), 0.0);
  }
  const double Yaw = FMath::RadiansToDegrees(std::atan2(XAxis.Y, XAxis.X));
  // Both values carry the factor cos(pitch), which is positive here and cancels inside atan2.
  const double Roll = FMath::RadiansToDegrees(std::atan2(-YAxis.Z, ZAxis.Z));
  return FRotator(Pitch, Yaw, Roll);
}

FQuat FMatrix::ToQuat() const {
  const FMatrix R = GetMatrixWithoutScale();
  // Trace method on the row-vector form (R[i][j] is the transpose of the column form).
  const double Trace = R.M[0][0] + R.M[1][1] + R.M[2][2];
  FQuat Q;
  // Trace + 1 equals 4W², so this branch is used while W is large. The others start from the
  // largest diagonal element instead, which keeps the divisor S well away from 0. Half a turn
  // about Z has diagonal -1, -1, 1: the last branch gets S = 4 and Z = 1.
  if (Trace > 0.0) {
    const double S = 0.5 / std::sqrt(Trace + 1.0);
    Q = FQuat((R.M[1][2] - R.M[2][1]) * S, (R.M[2][0] - R.M[0][2]) * S, (R.M[0][1] - R.M[1][0]) * S, 0.25 / S);
  } else if (R.M[0][0] > R.M[1][1] && R.M[0][0] > R.M[2][2]) {
    const double S = 2.0 * std::sqrt(1.0 + R.M[0][0] - R.M[1][1] - R.M[2][2]);
    Q = FQuat(0.25 * S, (R.M[1][0] + R.M[0][1]) / S, (R.M[2][0] + R.M[0][2]) / S, (R.M[1][2] - R.M[2][1]) / S);
  } else if (R.M[1][1] > R.M[2][2]) {
    const double S = 2.0 * std::sqrt(1.0 + R.M[1][1] - R.M[0][0] - R.M[2][2]);
    Q = FQuat((R.M[1][0] + R.M[0][1]) / S, 0.25 * S, (R.M[2][1] + R.M[1][2]) / S, (R.M[2][0] - R.M[0][2]) / S);
  } else {
    const double S = 2.0 * std::sqrt(1.0 + R.M[2][2] - R.M[0][0] - R.M[1][1]);
    Q = FQuat((R.M[2][0] + R.M[0][2]) / S, (R.M[2][1] + R.M[1][2]) / S, 0.25 * S, (R.M[0][1] - R.M[1][0]) / S);
  }
  return Q.GetNormalized();
}

std::string FMatrix::ToString() const {
  std::string Out;
  for (int I = 0; I < 4; ++I)
    Out += Printf("[%g %g %g %g] ", M[I][0], M[I][1], M[I][2], M[I][3]);
  // Drops the space after the last row; four rows are always written, so the string is not empty.
  Out.pop_back();
  return Out;
}
