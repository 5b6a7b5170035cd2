#pragma once
// Scale, then rotation, then translation. A * B applies A first, then B.
#include <string>

#include "engine/core/math/Matrix.h"

struct FTransform {
  FQuat Rotation = FQuat::Identity;
  FVector Translation = FVector::ZeroVector;
  FVector Scale3D = FVector::OneVector;

  FTransform() = default;
  explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
  explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
  explicit FTransform(const FRotator& InRotation) : Rotation(InRotation.Quaternion()) {}
  FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
      : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale) {}
  FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale = FVector::OneVector)
      : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale) {}

  static const FTransform Identity;

  FTransform operator*(const FTransform& Other) const;
  bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

  FVector GetLocation() const { return Translation; }
  FVector GetTranslation() const { return Translation; }
  FQuat GetRotation() const { return Rotation; }
  FRotator Rotator() const { return Rotation.Rotator(); }
  FVector GetScale3D() const { return Scale3D; }
  void SetLocation(const FVector& V) { Translation = V; }
  void SetTranslation(const FVector& V) { Translation = V; }
  void SetRotation(const FQuat& Q) { Rotation = Q; }
  void SetScale3D(const FVector& S) { Scale3D = S; }

  FVector TransformPosition(const FVector& V) const;
  FVector TransformPositionNoScale(const FVector& V) const;
  FVector TransformVector(const FVector& V) const;
  FVector TransformVectorNoScale(const FVector& V) const;
  // Inverses of the above; a zero scale component maps to 0 on that axis.
  FVector InverseTransformPosition(const FVector& V) const;
  FVector InverseTransformPositionNoScale(const FVector& V) const;
  FVector InverseTransformVector(const FVector& V) const;
  FVector InverseTransformVectorNoScale(const FVector& V) const;
  FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
  FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

  // Exact for uniform scale; with non-uniform scale and rotation it is the
  // usual component-wise approximation.
  FTransform Inverse() const;
  // This transform relative to Other: Result * Other == *this.
  FTransform GetRelativeTransform(const FTransform& Other) const;
  FMatrix ToMatrixWithScale() const;
  FMatrix ToMatrixNoScale() const;
  std::string ToString() const;
};
