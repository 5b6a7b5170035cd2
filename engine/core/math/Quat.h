#pragma once
// Unit quaternions for rotations; A * B rotates by B first, then by A.
#include <string>

#include "engine/core/math/Rotator.h"

struct FQuat {
  double X = 0, Y = 0, Z = 0, W = 1;

  constexpr FQuat() = default;
  constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
  // Rotation of AngleRad radians about Axis (a unit vector).
  FQuat(const FVector& Axis, double AngleRad);
  explicit FQuat(const FRotator& R);

  static const FQuat Identity;

  FQuat operator*(const FQuat& Q) const;
  FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
  constexpr FQuat operator*(double S) const { return {X * S, Y * S, Z * S, W * S}; }
  constexpr FQuat operator+(const FQuat& Q) const { return {X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W}; }
  constexpr FQuat operator-(const FQuat& Q) const { return {X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W}; }
  constexpr bool operator==(const FQuat& Q) const = default;
  constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

  // Same rotation (q and -q are the same rotation).
  bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
  double Size() const;
  double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
  void Normalize(double Tolerance = UE_SMALL_NUMBER);
  FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const;
  bool IsNormalized() const;
  bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const;
  // Inverse of a unit quaternion (the conjugate).
  FQuat Inverse() const { return {-X, -Y, -Z, W}; }

  FVector RotateVector(const FVector& V) const;
  FVector UnrotateVector(const FVector& V) const;
  FVector GetAxisX() const { return RotateVector(FVector::ForwardVector); }
  FVector GetAxisY() const { return RotateVector(FVector::RightVector); }
  FVector GetAxisZ() const { return RotateVector(FVector::UpVector); }
  FVector GetForwardVector() const { return GetAxisX(); }
  FVector GetRightVector() const { return GetAxisY(); }
  FVector GetUpVector() const { return GetAxisZ(); }
  FVector Vector() const { return GetAxisX(); }

  double GetAngle() const;  // radians, [0, 2 pi]
  FVector GetRotationAxis() const;
  void ToAxisAndAngle(FVector& Axis, double& AngleRad) const;
  FRotator Rotator() const;
  // Angle between two rotations, radians.
  double AngularDistance(const FQuat& Q) const;

  // Shortest-path spherical interpolation, normalised.
  static FQuat Slerp(const FQuat& A, const FQuat& B, double Alpha);
  // Rotation taking direction A onto direction B.
  static FQuat FindBetweenVectors(const FVector& A, const FVector& B);
  static FQuat MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X).Quaternion(); }
  std::string ToString() const;
};
