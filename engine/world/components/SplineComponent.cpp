/*
 * Evaluates a curve through local-space points and lets callers address it by distance. Editing
 * methods change the points, and UpdateSpline then samples every segment into cumulative length
 * tables. Distance queries use FindParam to turn a distance into a segment and parameter, which
 * EvalSegment turns into a position or derivative. The tables do not follow edits by themselves,
 * so a batch made with bUpdate false needs an UpdateSpline call before distances are read.
 */
#include "engine/world/components/SplineComponent.h"

#include <algorithm>

namespace {
// Sets the accuracy of measured lengths, since each step is measured as a straight chord. Build
// cost and table size grow with it.
constexpr int32 SamplesPerSegment = 32;
}

void USplineComponent::ClearSplinePoints(bool bUpdate) {
  Points.clear();
  if (bUpdate) UpdateSpline();
}

void USplineComponent::AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type Space, bool bUpdate) {
  FPoint P;
  // Points are stored in local space, so the spline follows the component when it moves later.
  P.Local = Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(Position) : Position;
  Points.push_back(P);
  if (bUpdate) UpdateSpline();
}

void USplineComponent::SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdate) {
  if (PointIndex < 0 || PointIndex >= int32(Points.size())) return;
  Points[PointIndex].Type = Type;
  if (bUpdate) UpdateSpline();
}

// Cubic Hermite interpolation between two neighbouring points. The caller must pass a segment from
// 0 to N - 2, as the index is not checked. The derivative is with respect to T, not distance, so
// its length is not a unit speed.
FVector USplineComponent::EvalSegment(int32 Segment, double T, FVector* OutDerivative) const {
  const int32 N = int32(Points.size());
  const FVector& P0 = Points[Segment].Local;
  const FVector& P1 = Points[Segment + 1].Local;
  auto Tangent = [&](int32 I) -> FVector {
    if (Points[I].Type == ESplinePointType::Linear || Points[I].Type == ESplinePointType::Constant) return FVector::ZeroVector;
    const FVector& Prev = Points[std::max(I - 1, 0)].Local;
    // Clamping the indices makes a missing neighbour the point itself. For points at 0, 10 and 30
    // on one axis, the tangents are 10 at the first, (30 - 0) * 0.5 = 15 at the middle and 20 at
    // the last.
    const FVector& Next = Points[std::min(I + 1, N - 1)].Local;
    // Automatic tangents; the end points use the one neighbour they have.
    return (I == 0 || I == N - 1) ? (Next - Prev) : (Next - Prev) * 0.5;
  };
  // The type of the segment's first point decides whether it is straight.
  if (Points[Segment].Type == ESplinePointType::Linear) {
    if (OutDerivative) *OutDerivative = P1 - P0;
    return P0 + (P1 - P0) * T;
  }
  const FVector M0 = Tangent(Segment), M1 = Tangent(Segment + 1);
  const double T2 = T * T, T3 = T2 * T;
  if (OutDerivative) {
    *OutDerivative = P0 * (6 * T2 - 6 * T) + M0 * (3 * T2 - 4 * T + 1) + P1 * (-6 * T2 + 6 * T) + M1 * (3 * T2 - 2 * T);
  }
  return P0 * (2 * T3 - 3 * T2 + 1) + M0 * (T3 - 2 * T2 + T) + P1 * (-2 * T3 + 3 * T2) + M1 * (T3 - T2);
}

void USplineComponent::UpdateSpline() {
  SegmentLengths.clear();
  // One entry per point, the first staying 0; a lone point therefore has length 0 and no segment
  // table.
  PointDistances.assign(Points.size(), 0.0);
  double Total = 0.0;
  for (int32 S = 0; S + 1 < int32(Points.size()); ++S) {
    std::vector<double> Lengths(SamplesPerSegment + 1, 0.0);
    FVector Prev = EvalSegment(S, 0.0);
    for (int32 I = 1; I <= SamplesPerSegment; ++I) {
      const FVector P = EvalSegment(S, double(I) / SamplesPerSegment);
      Lengths[I] = Lengths[I - 1] + (P - Prev).Size();
      Prev = P;
    }
    Total += Lengths.back();
    PointDistances[S + 1] = Total;
    SegmentLengths.push_back(std::move(Lengths));
  }
}

float USplineComponent::GetSplineLength() const { return PointDistances.empty() ? 0.f : float(PointDistances.back()); }

float USplineComponent::GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const {
  if (PointIndex < 0 || PointIndex >= int32(PointDistances.size())) return 0.f;
  return float(PointDistances[PointIndex]);
}

FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type Space) const {
  if (PointIndex < 0 || PointIndex >= int32(Points.size())) return FVector::ZeroVector;
  const FVector L = Points[PointIndex].Local;
  return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(L) : L;
}

// Inverts the length tables, because equal steps of T do not cover equal distances on a curve.
// With no segments it returns segment 0 at parameter 0.
void USplineComponent::FindParam(float Distance, int32& OutSegment, double& OutT) const {
  OutSegment = 0;
  OutT = 0.0;
  if (SegmentLengths.empty()) return;
  const double D = FMath::Clamp(double(Distance), 0.0, PointDistances.back());
  int32 S = 0;
  while (S + 1 < int32(SegmentLengths.size()) && PointDistances[S + 1] < D) ++S;
  // The loop's strict comparison leaves a distance exactly on an inner point in the earlier
  // segment, at its end.
  const std::vector<double>& L = SegmentLengths[S];
  const double Local = D - PointDistances[S];
  const auto It = std::lower_bound(L.begin(), L.end(), Local);
  // The lower limit keeps I - 1 valid when the distance is 0; the upper one covers rounding past
  // the last entry.
  const int32 I = std::clamp(int32(It - L.begin()), 1, SamplesPerSegment);
  const double Span = L[I] - L[I - 1];
  // Interpolates inside the step. On a straight segment of length 64 each step is 2, so distance 5
  // finds entry 3 (length 6), gives (5 - 4) / 2 = 0.5 and T = 2.5 / 32 = 0.078125. A step of no
  // length would divide by zero, hence the threshold.
  const double Frac = Span > 1e-12 ? (Local - L[I - 1]) / Span : 0.0;
  OutSegment = S;
  OutT = FMath::Clamp((I - 1 + Frac) / SamplesPerSegment, 0.0, 1.0);
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const {
  // With no points the result is the component's origin, expressed in the requested space.
  if (Points.empty()) return Space == ESplineCoordinateSpace::World ? GetComponentLocation() : FVector::ZeroVector;
  FVector L = Points[0].Local;
  if (Points.size() > 1 && !SegmentLengths.empty()) {
    int32 S;
    double T;
    FindParam(Distance, S, T);
    L = EvalSegment(S, T);
  }
  return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(L) : L;
}

FVector USplineComponent::GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const {
  // A direction needs a segment; without one the forward axis stands in.
  if (Points.size() < 2 || SegmentLengths.empty()) return Space == ESplineCoordinateSpace::World ? GetForwardVector() : FVector::ForwardVector;
  int32 S;
  double T;
  FindParam(Distance, S, T);
  FVector Derivative;
  EvalSegment(S, T, &Derivative);
  const FVector Dir = Derivative.GetSafeNormal();
  // Leaves out scale so that a scaled component does not stretch the unit direction.
  return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformVectorNoScale(Dir) : Dir;
}

FRotator USplineComponent::GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type Space) const {
  return GetDirectionAtDistanceAlongSpline(Distance, Space).Rotation();
}
