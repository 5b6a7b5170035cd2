#include "engine/core/math/Rotator.h"

#include "engine/core/StringUtil.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quat.h"

const FRotator FRotator::ZeroRotator(0, 0, 0);

FRotator::FRotator(const FQuat& Q) { *this = Q.Rotator(); }

double FRotator::ClampAxis(double Angle) {
  Angle = std::fmod(Angle, 360.0);
  if (Angle < 0.0) Angle += 360.0;
  // fmod of a tiny negative value can round up to exactly 360.
  return Angle >= 360.0 ? 0.0 : Angle;
}

double FRotator::NormalizeAxis(double Angle) {
  Angle = ClampAxis(Angle);
  return Angle > 180.0 ? Angle - 360.0 : Angle;
}

void FRotator::Normalize() {
  Pitch = NormalizeAxis(Pitch);
  Yaw = NormalizeAxis(Yaw);
  Roll = NormalizeAxis(Roll);
}

FRotator FRotator::GetNormalized() const {
  FRotator R = *this;
  R.Normalize();
  return R;
}

FRotator FRotator::Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }

bool FRotator::IsNearlyZero(double Tolerance) const {
  return std::abs(NormalizeAxis(Pitch)) <= Tolerance && std::abs(NormalizeAxis(Yaw)) <= Tolerance &&
         std::abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::Equals(const FRotator& R, double Tolerance) const { return (*this - R).IsNearlyZero(Tolerance); }

bool FRotator::ContainsNaN() const { return !std::isfinite(Pitch) || !std::isfinite(Yaw) || !std::isfinite(Roll); }

FVector FRotator::Vector() const { return GetForwardVector(); }

FQuat FRotator::Quaternion() const {
  // Roll about X, then pitch about Y, then yaw about Z. Positive pitch lifts
  // X towards Z and positive roll lowers Y towards -Z, which are negative
  // turns about those axes in the right-handed sense of the formulas.
  const FQuat RollQ(FVector::ForwardVector, FMath::DegreesToRadians(-Roll));
  const FQuat PitchQ(FVector::RightVector, FMath::DegreesToRadians(-Pitch));
  const FQuat YawQ(FVector::UpVector, FMath::DegreesToRadians(Yaw));
  return YawQ * PitchQ * RollQ;
}

FVector FRotator::RotateVector(const FVector& V) const { return FMatrix::MakeRotation(*this).TransformVector(V); }

FVector FRotator::UnrotateVector(const FVector& V) const {
  return FMatrix::MakeRotation(*this).GetTransposed().TransformVector(V);
}

FVector FRotator::GetForwardVector() const { return FMatrix::MakeRotation(*this).GetScaledAxis(0); }
FVector FRotator::GetRightVector() const { return FMatrix::MakeRotation(*this).GetScaledAxis(1); }
FVector FRotator::GetUpVector() const { return FMatrix::MakeRotation(*this).GetScaledAxis(2); }

FRotator FRotator::GetInverse() const { return Quaternion().Inverse().Rotator(); }

std::string FRotator::ToString() const { return Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll); }
