/*
 * Implements rotations as quaternions: building them from an axis, a rotator or two directions,
 * combining and blending them, and reading them back. Rotation and angle functions assume unit
 * length and do not check it, so normalise after arithmetic that may drift. Q and -Q are the same
 * rotation, which Equals, AngularDistance and Slerp allow for.
 */
#include "engine/core/math/Quat.h"

#include "engine/core/StringUtil.h"
#include "engine/core/math/Matrix.h"

const FQuat FQuat::Identity(0, 0, 0, 1);

// Axis must be a unit vector, as it is not normalised here. The half angle is used because
// rotating a vector applies the quaternion twice.
FQuat::FQuat(const FVector& Axis, double AngleRad) {
  const double S = std::sin(AngleRad * 0.5);
  X = Axis.X * S;
  Y = Axis.Y * S;
  Z = Axis.Z * S;
  W = std::cos(AngleRad * 0.5);
}

FQuat::FQuat(const FRotator& R) { *this = R.Quaternion(); }

// A * B turns by B first, then A, the reverse of FMatrix's order.
FQuat FQuat::operator*(const FQuat& Q) const {
  const FVector A(X, Y, Z), B(Q.X, Q.Y, Q.Z);
  const FVector V = B * W + A * Q.W + A.Cross(B);
  return {V.X, V.Y, V.Z, W * Q.W - A.Dot(B)};
}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const {
  const bool bSame = std::abs(X - Q.X) <= Tolerance && std::abs(Y - Q.Y) <= Tolerance &&
                     std::abs(Z - Q.Z) <= Tolerance && std::abs(W - Q.W) <= Tolerance;
  const bool bNegated = std::abs(X + Q.X) <= Tolerance && std::abs(Y + Q.Y) <= Tolerance &&
                        std::abs(Z + Q.Z) <= Tolerance && std::abs(W + Q.W) <= Tolerance;
  return bSame || bNegated;
}

double FQuat::Size() const { return std::sqrt(SizeSquared()); }

void FQuat::Normalize(double Tolerance) {
  const double SizeSq = SizeSquared();
  // Too short or non-finite input becomes Identity; NaN fails the first comparison and ends there
  // too.
  if (SizeSq >= Tolerance && std::isfinite(SizeSq)) {
    *this = *this * (1.0 / std::sqrt(SizeSq));
  } else {
    *this = Identity;
  }
}

FQuat FQuat::GetNormalized(double Tolerance) const {
  FQuat Q = *this;
  Q.Normalize(Tolerance);
  return Q;
}

// The test is on the squared length, so the length may be off by about half a percent.
bool FQuat::IsNormalized() const { return std::abs(1.0 - SizeSquared()) < 0.01; }

bool FQuat::IsIdentity(double Tolerance) const { return Equals(Identity, Tolerance); }

// Expands Q * V * inverse(Q) into two cross products, which is cheaper than two quaternion
// products. It holds only for unit length.
FVector FQuat::RotateVector(const FVector& V) const {
  const FVector Q(X, Y, Z);
  const FVector T = Q.Cross(V) * 2.0;
  return V + T * W + Q.Cross(T);
}

FVector FQuat::UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }

// The clamp keeps a W rounded just past 1 from giving NaN. The result spans 0 to 2 pi, above pi
// when W is negative.
double FQuat::GetAngle() const { return 2.0 * std::acos(FMath::Clamp(W, -1.0, 1.0)); }

FVector FQuat::GetRotationAxis() const {
  // This is the sine of the half angle. Near 0 there is hardly any turn and no meaningful axis, so
  // the forward vector stands in.
  const double S = std::sqrt(FMath::Max(1.0 - W * W, 0.0));
  if (S >= 0.0001) return FVector(X, Y, Z) / S;
  return FVector::ForwardVector;
}

void FQuat::ToAxisAndAngle(FVector& Axis, double& AngleRad) const {
  Axis = GetRotationAxis();
  AngleRad = GetAngle();
}

// Going through the matrix leaves the handling of straight up and down in one place.
FRotator FQuat::Rotator() const { return FMatrix::MakeRotation(*this).Rotator(); }

double FQuat::AngularDistance(const FQuat& Q) const {
  const double Inner = std::abs(*this | Q);
  // The inner product is the cosine of half the angle, and 2c² - 1 doubles it: 0.7071 gives 0, a
  // quarter turn.
  return std::acos(FMath::Clamp(2.0 * Inner * Inner - 1.0, -1.0, 1.0));
}

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, double Alpha) {
  double Cos = A | B;
  FQuat End = B;
  if (Cos < 0.0) {  // the other hemisphere is the shorter way
    Cos = -Cos;
    End = B * -1.0;
  }
  double ScaleA = 1.0 - Alpha, ScaleB = Alpha;
  // Nearly equal rotations have sin(Omega) close to 0, so they keep the linear weights;
  // normalising at the end restores unit length.
  if (Cos < 0.9999) {
    const double Omega = std::acos(Cos);
    const double InvSin = 1.0 / std::sin(Omega);
    ScaleA = std::sin((1.0 - Alpha) * Omega) * InvSin;
    ScaleB = std::sin(Alpha * Omega) * InvSin;
  }
  return (A * ScaleA + End * ScaleB).GetNormalized();
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B) {
  const FVector U = A.GetSafeNormal(), V = B.GetSafeNormal();
  const double Dot = U.Dot(V);
  // Near opposite, the cross product and 1 + Dot both vanish and leave no axis. The larger of U's
  // X and Z decides which perpendicular is built, so it cannot collapse to zero when U lies along
  // Z.
  if (Dot < -1.0 + 1.e-6) {
    // Opposite: half a turn about any axis perpendicular to U.
    FVector Axis = std::abs(U.X) > std::abs(U.Z) ? FVector(-U.Y, U.X, 0) : FVector(0, -U.Z, U.Y);
    Axis = Axis.GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector);
    return FQuat(Axis, UE_PI);
  }
  const FVector C = U.Cross(V);
  // Sine times axis with 1 + cosine is proportional to the half-angle quaternion, so no
  // trigonometry is needed. X to Y gives (0, 0, 1, 1), normalised to Z = W = 0.7071, a quarter
  // turn.
  return FQuat(C.X, C.Y, C.Z, 1.0 + Dot).GetNormalized();
}

std::string FQuat::ToString() const { return Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W); }
