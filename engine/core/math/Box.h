#pragma once
// Axis-aligned boxes and box-sphere bounds.
#include <string>

#include "engine/core/math/Transform.h"

struct FBox {
  FVector Min = FVector::ZeroVector;
  FVector Max = FVector::ZeroVector;
  bool IsValid = false;  // false: empty, the first += sets it

  constexpr FBox() = default;
  constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(true) {}
  // Bounding box of points; empty list gives an invalid box.
  static FBox BuildAABB(const FVector* Points, int Count);
  static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return {Origin - Extent, Origin + Extent}; }

  FBox& operator+=(const FVector& P);
  FBox& operator+=(const FBox& Other);
  FBox operator+(const FVector& P) const { FBox B = *this; return B += P; }
  FBox operator+(const FBox& Other) const { FBox B = *this; return B += Other; }
  bool operator==(const FBox& Other) const = default;

  FVector GetCenter() const { return (Min + Max) * 0.5; }
  FVector GetExtent() const { return (Max - Min) * 0.5; }
  FVector GetSize() const { return Max - Min; }
  double GetVolume() const;
  void GetCenterAndExtents(FVector& Center, FVector& Extent) const { Center = GetCenter(); Extent = GetExtent(); }

  // Touching boxes intersect.
  bool Intersect(const FBox& Other) const;
  // The overlapping part; invalid when they do not intersect.
  FBox Overlap(const FBox& Other) const;
  bool IsInside(const FVector& P) const;           // strictly inside
  bool IsInsideOrOn(const FVector& P) const;
  bool IsInside(const FBox& Other) const;          // Other wholly inside
  FVector GetClosestPointTo(const FVector& P) const;
  double ComputeSquaredDistanceToPoint(const FVector& P) const;
  FBox ExpandBy(double W) const { return {Min - FVector(W), Max + FVector(W)}; }
  FBox ExpandBy(const FVector& V) const { return {Min - V, Max + V}; }
  FBox ShiftBy(const FVector& V) const { return {Min + V, Max + V}; }
  // Box around the eight transformed corners.
  FBox TransformBy(const FTransform& T) const;
  FBox TransformBy(const FMatrix& M) const;
  std::string ToString() const;
};

struct FBoxSphereBounds {
  FVector Origin = FVector::ZeroVector;
  FVector BoxExtent = FVector::ZeroVector;
  double SphereRadius = 0;

  FBoxSphereBounds() = default;
  FBoxSphereBounds(const FVector& InOrigin, const FVector& InExtent, double InRadius)
      : Origin(InOrigin), BoxExtent(InExtent), SphereRadius(InRadius) {}
  explicit FBoxSphereBounds(const FBox& Box);

  FBox GetBox() const { return {Origin - BoxExtent, Origin + BoxExtent}; }
  FVector GetBoxExtrema(bool bMax) const { return bMax ? Origin + BoxExtent : Origin - BoxExtent; }
  FBoxSphereBounds TransformBy(const FTransform& T) const;
  // Union of both boxes; the radius is the smaller of the union box's and one around both spheres.
  FBoxSphereBounds operator+(const FBoxSphereBounds& Other) const;
  std::string ToString() const;
};
