/*
 * Implements growing, testing and transforming axis-aligned boxes, and bounds that pair a box with
 * a sphere around the same origin. Boxes grow through the += operators, where IsValid separates an
 * empty box from one that holds a single point. Transforms rebuild a box from its mapped corners.
 * The bounds reuse the box operations and then keep the smaller of two radii that both enclose the
 * contents.
 */
#include "engine/core/math/Box.h"

#include "engine/core/StringUtil.h"

namespace {
FVector ComponentMin(const FVector& A, const FVector& B) {
  return {FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y), FMath::Min(A.Z, B.Z)};
}
FVector ComponentMax(const FVector& A, const FVector& B) {
  return {FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y), FMath::Max(A.Z, B.Z)};
}
template <typename FMapPoint> FBox TransformCorners(const FBox& Box, FMapPoint&& Map) {
  // An empty box must stay empty; its zero Min and Max would otherwise map to a real point.
  if (!Box.IsValid) return FBox();
  FBox Out;
  for (int I = 0; I < 8; ++I) {
    const FVector Corner((I & 1) ? Box.Max.X : Box.Min.X, (I & 2) ? Box.Max.Y : Box.Min.Y,
                         (I & 4) ? Box.Max.Z : Box.Min.Z);
    Out += Map(Corner);
  }
  return Out;
}
} // namespace

FBox FBox::BuildAABB(const FVector* Points, int Count) {
  FBox Out;
  for (int I = 0; I < Count; ++I) Out += Points[I];
  return Out;
}

FBox& FBox::operator+=(const FVector& P) {
  if (IsValid) {
    Min = ComponentMin(Min, P);
    Max = ComponentMax(Max, P);
  } else {
    // The first point replaces both corners, since merging with the default zeros would pull the
    // origin into the box.
    Min = Max = P;
    IsValid = true;
  }
  return *this;
}

FBox& FBox::operator+=(const FBox& Other) {
  // Adding an empty box changes nothing, so its zero corners never count as points.
  if (!Other.IsValid) return *this;
  if (IsValid) {
    Min = ComponentMin(Min, Other.Min);
    Max = ComponentMax(Max, Other.Max);
  } else {
    *this = Other;
  }
  return *this;
}

double FBox::GetVolume() const {
  const FVector S = GetSize();
  return IsValid ? S.X * S.Y * S.Z : 0.0;
}

bool FBox::Intersect(const FBox& Other) const {
  if (!IsValid || !Other.IsValid) return false;
  // Two boxes meet only if their ranges meet on all three axes; one separated axis is enough to
  // fail.
  return Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y && Other.Min.Y <= Max.Y &&
         Min.Z <= Other.Max.Z && Other.Min.Z <= Max.Z;
}

FBox FBox::Overlap(const FBox& Other) const {
  if (!Intersect(Other)) return FBox();
  // Boxes that merely touch give a valid box of zero thickness: X ranges 0..1 and 1..2 overlap as
  // 1..1.
  return {ComponentMax(Min, Other.Min), ComponentMin(Max, Other.Max)};
}

bool FBox::IsInside(const FVector& P) const {
  return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& P) const {
  return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
}

// Two opposite corners suffice because both boxes are axis-aligned. The test is strict, so a box
// is not inside itself.
bool FBox::IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }

// Clamps each axis into the box; a point already inside comes back unchanged, which makes its
// squared distance 0.
FVector FBox::GetClosestPointTo(const FVector& P) const { return ComponentMin(ComponentMax(P, Min), Max); }

double FBox::ComputeSquaredDistanceToPoint(const FVector& P) const {
  return FVector::DistSquared(P, GetClosestPointTo(P));
}

FBox FBox::TransformBy(const FTransform& T) const {
  return TransformCorners(*this, [&](const FVector& P) { return T.TransformPosition(P); });
}

FBox FBox::TransformBy(const FMatrix& M) const {
  return TransformCorners(*this, [&](const FVector& P) { return M.TransformPosition(P); });
}

std::string FBox::ToString() const {
  return Printf("IsValid=%s, Min=(%s), Max=(%s)", IsValid ? "true" : "false", Min.ToString().c_str(),
                Max.ToString().c_str());
}

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box) {
  Box.GetCenterAndExtents(Origin, BoxExtent);
  // Half the box diagonal, so the sphere reaches the corners: extent (3, 4, 0) gives radius 5.
  SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& T) const {
  FBoxSphereBounds Out(GetBox().TransformBy(T));
  // Rotation can enlarge the rebuilt box while the old sphere only scales. A cube of extent 1
  // turned 45 degrees about Z gets a box radius of about 2.24, but the old 1.73 still encloses it.
  Out.SphereRadius = FMath::Min(Out.SphereRadius, SphereRadius * T.Scale3D.GetAbsMax());
  return Out;
}

FBoxSphereBounds FBoxSphereBounds::operator+(const FBoxSphereBounds& Other) const {
  FBox Box = GetBox();
  Box += Other.GetBox();
  FBoxSphereBounds Out(Box);
  // Radius around the new origin that covers both spheres. Two of radius 1 with unit extents at X
  // = 0 and X = 2 give 1 + 1 = 2, less than the union box's 2.45.
  const double Radius = FMath::Max(FVector::Dist(Out.Origin, Origin) + SphereRadius,
                                   FVector::Dist(Out.Origin, Other.Origin) + Other.SphereRadius);
  Out.SphereRadius = FMath::Min(Out.SphereRadius, Radius);
  return Out;
}

std::string FBoxSphereBounds::ToString() const {
  return Printf("Origin=%s, BoxExtent=(%s), SphereRadius=(%f)", Origin.ToString().c_str(),
                BoxExtent.ToString().c_str(), SphereRadius);
}
