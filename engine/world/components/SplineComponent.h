#pragma once
// A spline through points with automatic (Catmull-Rom) tangents, measured by distance.
#include <vector>

#include "engine/world/SceneComponent.h"

namespace ESplineCoordinateSpace {
enum Type : uint8 { Local, World };
}
namespace ESplinePointType {
enum Type : uint8 { Linear, Curve, Constant, CurveClamped, CurveCustomTangent };
}

class USplineComponent : public USceneComponent {
  D2_CLASS(USplineComponent, USceneComponent)
 public:
  void ClearSplinePoints(bool bUpdateSpline = true);
  void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type Space, bool bUpdateSpline = true);
  void SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline = true);
  // Rebuilds the distance table.
  void UpdateSpline();

  int32 GetNumberOfSplinePoints() const { return int32(Points.size()); }
  float GetSplineLength() const;
  float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const;
  FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type Space) const;
  // Distance is clamped to 0..length.
  FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const;
  FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const;
  FRotator GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const;

 private:
  struct FPoint {
    FVector Local;
    ESplinePointType::Type Type = ESplinePointType::Curve;
  };
  // Position and derivative on segment Segment at parameter T (0..1), local space.
  FVector EvalSegment(int32 Segment, double T, FVector* OutDerivative = nullptr) const;
  // Segment and parameter at a distance along the spline.
  void FindParam(float Distance, int32& OutSegment, double& OutT) const;

  std::vector<FPoint> Points;
  // Per segment: cumulative length at each of SamplesPerSegment + 1 steps.
  std::vector<std::vector<double>> SegmentLengths;
  std::vector<double> PointDistances;
};
