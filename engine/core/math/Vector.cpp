/*
 * Defines the shared constants and the vector operations that need a square root, an angle or
 * formatted text. Lengths are tested in squared form first, and the root is taken only when the
 * vector is going to be rescaled.
 */
#include "engine/core/math/Vector.h"

#include "engine/core/StringUtil.h"
#include "engine/core/math/Rotator.h"

// Constexpr constructors with constant arguments set these before dynamic initialisers run, so
// statics in other files can read them.
const FVector2D FVector2D::ZeroVector(0, 0);
const FVector2D FVector2D::UnitVector(1, 1);
const FIntPoint FIntPoint::ZeroValue(0, 0);
const FVector FVector::ZeroVector(0, 0, 0);
const FVector FVector::OneVector(1, 1, 1);
const FVector FVector::UpVector(0, 0, 1);
const FVector FVector::DownVector(0, 0, -1);
const FVector FVector::ForwardVector(1, 0, 0);
const FVector FVector::BackwardVector(-1, 0, 0);
const FVector FVector::RightVector(0, 1, 0);
const FVector FVector::LeftVector(0, -1, 0);

FVector2D FVector2D::GetSafeNormal(double Tolerance) const {
  const double SizeSq = SizeSquared();
  if (SizeSq <= Tolerance) return ZeroVector;
  return *this / std::sqrt(SizeSq);
}

std::string FVector2D::ToString() const { return Printf("X=%3.3f Y=%3.3f", X, Y); }
std::string FIntPoint::ToString() const { return Printf("X=%d Y=%d", X, Y); }

FVector FVector::GetSafeNormal(double Tolerance) const { return GetSafeNormal(Tolerance, ZeroVector); }

FVector FVector::GetSafeNormal(double Tolerance, const FVector& ResultIfZero) const {
  const double SizeSq = SizeSquared();
  // Returns an exact unit vector untouched, whatever the tolerance.
  if (SizeSq == 1.0) return *this;
  // A NaN fails the tolerance comparison, so it needs the finite check; components whose squares
  // overflow also end up here.
  if (SizeSq <= Tolerance || !std::isfinite(SizeSq)) return ResultIfZero;
  return *this / std::sqrt(SizeSq);
}

bool FVector::Normalize(double Tolerance) {
  const double SizeSq = SizeSquared();
  if (SizeSq <= Tolerance || !std::isfinite(SizeSq)) return false;
  *this /= std::sqrt(SizeSq);
  return true;
}

FVector FVector::GetClampedToMaxSize(double MaxSize) const {
  // Also catches negative limits, whose sign would be lost in the squaring below.
  if (MaxSize < UE_KINDA_SMALL_NUMBER) return ZeroVector;
  const double SizeSq = SizeSquared();
  if (SizeSq <= MaxSize * MaxSize) return *this;
  // (3,4,0) with a limit of 2 is scaled by 2/5 to (1.2,1.6,0).
  return *this * (MaxSize / std::sqrt(SizeSq));
}

FRotator FVector::Rotation() const {
  // (1,0,1) gives pitch 45 and yaw 0; the horizontal length is never negative, so pitch stays
  // within -90 to 90.
  return FRotator(FMath::RadiansToDegrees(std::atan2(Z, std::sqrt(X * X + Y * Y))),
                  FMath::RadiansToDegrees(std::atan2(Y, X)), 0.0);
}

FRotator FVector::ToOrientationRotator() const { return Rotation(); }

std::string FVector::ToString() const { return Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z); }
std::string FVector4::ToString() const { return Printf("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f", X, Y, Z, W); }
