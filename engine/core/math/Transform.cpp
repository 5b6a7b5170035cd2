/*
 * Composes, applies and inverts transforms made of a scale, a rotation and a translation. Points
 * are scaled, rotated and then moved; the inverse methods undo those steps in the opposite order,
 * and the vector variants leave the translation out. Inverting methods that involve scale share
 * one reciprocal helper, so they treat flattened axes alike.
 */
#include "engine/core/math/Transform.h"

#include "engine/core/StringUtil.h"

const FTransform FTransform::Identity{};

namespace {
// A scale within UE_SMALL_NUMBER of zero yields 0 instead of a huge or infinite factor.
double SafeReciprocal(double V) { return std::abs(V) <= UE_SMALL_NUMBER ? 0.0 : 1.0 / V; }
FVector SafeScaleReciprocal(const FVector& S) { return {SafeReciprocal(S.X), SafeReciprocal(S.Y), SafeReciprocal(S.Z)}; }
} // namespace

FTransform FTransform::operator*(const FTransform& Other) const {
  FTransform Out;
  // Quaternion products apply the right operand first, so the operands are swapped compared with
  // the transform product.
  Out.Rotation = Other.Rotation * Rotation;
  Out.Scale3D = Scale3D * Other.Scale3D;
  // This translation is carried through Other like a point: (1,0,0) with Other scale 2, no
  // rotation and translation (5,0,0) gives (7,0,0).
  Out.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
  return Out;
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const {
  return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
         Scale3D.Equals(Other.Scale3D, Tolerance);
}

FVector FTransform::TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
FVector FTransform::TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
FVector FTransform::TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
FVector FTransform::TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }

FVector FTransform::InverseTransformPosition(const FVector& V) const {
  // The scale is undone last because it belongs to the local axes, which are reached only after
  // unrotating.
  return Rotation.UnrotateVector(V - Translation) * SafeScaleReciprocal(Scale3D);
}
FVector FTransform::InverseTransformPositionNoScale(const FVector& V) const {
  return Rotation.UnrotateVector(V - Translation);
}
FVector FTransform::InverseTransformVector(const FVector& V) const {
  return Rotation.UnrotateVector(V) * SafeScaleReciprocal(Scale3D);
}
FVector FTransform::InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }

FTransform FTransform::Inverse() const {
  FTransform Out;
  Out.Rotation = Rotation.Inverse();
  Out.Scale3D = SafeScaleReciprocal(Scale3D);
  // Maps the old translation back to the origin: scale 2, no rotation and translation (4,0,0) give
  // scale 0.5 and translation (-2,0,0).
  Out.Translation = -(Out.Scale3D * Out.Rotation.RotateVector(Translation));
  return Out;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const {
  FTransform Out;
  Out.Rotation = Other.Rotation.Inverse() * Rotation;
  Out.Scale3D = Scale3D * SafeScaleReciprocal(Other.Scale3D);
  Out.Translation = Other.InverseTransformPosition(Translation);
  return Out;
}

FMatrix FTransform::ToMatrixWithScale() const {
  FMatrix Out = ToMatrixNoScale();
  for (int I = 0; I < 3; ++I)
    for (int J = 0; J < 3; ++J) Out.M[I][J] *= Scale3D[I];
  return Out;
}

FMatrix FTransform::ToMatrixNoScale() const {
  FMatrix Out = FMatrix::MakeRotation(Rotation);
  Out.SetOrigin(Translation);
  return Out;
}

std::string FTransform::ToString() const {
  const FRotator R = Rotator();
  return Printf("%f,%f,%f|%f,%f,%f|%f,%f,%f", Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll,
                Scale3D.X, Scale3D.Y, Scale3D.Z);
}
