#pragma once
// Euler angles in degrees. Rotations apply roll about X, then pitch about Y
// (positive looks up), then yaw about Z (positive turns from X towards Y).
#include <string>

#include "engine/core/math/Vector.h"

struct FQuat;
struct FMatrix;

struct FRotator {
  double Pitch = 0, Yaw = 0, Roll = 0;

  constexpr FRotator() = default;
  constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
  explicit FRotator(const FQuat& Q);

  static const FRotator ZeroRotator;

  constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
  constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
  constexpr FRotator operator*(double S) const { return {Pitch * S, Yaw * S, Roll * S}; }
  constexpr FRotator operator-() const { return {-Pitch, -Yaw, -Roll}; }
  FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
  FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
  constexpr bool operator==(const FRotator& R) const = default;

  // Angle into [0, 360).
  static double ClampAxis(double Angle);
  // Angle into (-180, 180].
  static double NormalizeAxis(double Angle);

  // Each axis into (-180, 180].
  void Normalize();
  FRotator GetNormalized() const;
  // Each axis into [0, 360).
  FRotator Clamp() const;
  FRotator GetDenormalized() const { return Clamp(); }
  bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
  // Same orientation axis by axis, ignoring whole turns.
  bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
  bool ContainsNaN() const;

  // Unit direction of the rotated X axis.
  FVector Vector() const;
  FQuat Quaternion() const;
  FVector RotateVector(const FVector& V) const;
  FVector UnrotateVector(const FVector& V) const;
  // Rows of the rotation matrix: rotated X, Y and Z axes.
  FVector GetForwardVector() const;
  FVector GetRightVector() const;
  FVector GetUpVector() const;
  FRotator GetInverse() const;
  std::string ToString() const;  // "P=0.000000 Y=90.000000 R=0.000000"
};
