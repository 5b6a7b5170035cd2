/*
 * Finds where a ray or a moving sphere first meets a box, triangle or capsule, as a fraction of
 * the movement. A sphere sweep is reduced to ray tests against the triangle grown by the radius:
 * its face moved outwards, cylinders around its edges and spheres around its corners. A capsule is
 * likewise a cylinder with a sphere at each end. Such combined tests carry the best fraction so
 * far as the limit of the next, so the earliest contact wins. WorldToBody builds the matrix that
 * takes points into a placed body's space.
 */
#include "engine/world/collision/CollisionGeometry.h"

#include <cmath>
#include <limits>

FCollisionRay::FCollisionRay(const FVector& InStart, const FVector& End) : Start(InStart), Delta(End - InStart) {
  const double Inf = std::numeric_limits<double>::infinity();
  // Infinity marks an axis without movement; RayBox looks for it and treats that axis separately.
  InvDelta = {Delta.X != 0 ? 1.0 / Delta.X : Inf, Delta.Y != 0 ? 1.0 / Delta.Y : Inf, Delta.Z != 0 ? 1.0 / Delta.Z : Inf};
}

FCollisionRay FCollisionRay::FromDelta(const FVector& InStart, const FVector& InDelta) {
  // Builds with zero movement, then sets the delta directly, which avoids the rounding of Start +
  // Delta - Start far from the origin.
  FCollisionRay Ray(InStart, InStart);
  Ray.Delta = InDelta;
  const double Inf = std::numeric_limits<double>::infinity();
  Ray.InvDelta = {InDelta.X != 0 ? 1.0 / InDelta.X : Inf, InDelta.Y != 0 ? 1.0 / InDelta.Y : Inf, InDelta.Z != 0 ? 1.0 / InDelta.Z : Inf};
  return Ray;
}

// Inverts scale, then rotation, then translation. With scale 2, no rotation and the origin at X =
// 10, the first row is 0.5, 0, 0, -5, so world X = 14 becomes body X = 2.
FCollisionFrame FCollisionFrame::WorldToBody(const FTransform& BodyToWorld) {
  FCollisionFrame F;
  const FVector Scale = BodyToWorld.GetScale3D();
  const FVector Origin = BodyToWorld.GetTranslation();
  for (int Col = 0; Col < 3; ++Col) {
    FVector Axis = FVector::ZeroVector;
    Axis[Col] = 1.0;
    const FVector Unrotated = BodyToWorld.GetRotation().UnrotateVector(Axis);
    for (int Row = 0; Row < 3; ++Row) {
      const double S = Scale[Row];
      // A scale near zero gives a zero row instead of a division by almost nothing, so every point
      // lands at 0 on that body axis.
      F.M[Row][Col] = std::abs(S) <= UE_SMALL_NUMBER ? 0.0 : Unrotated[Row] / S;
    }
  }
  for (int Row = 0; Row < 3; ++Row) {
    F.M[Row][3] = -(F.M[Row][0] * Origin.X + F.M[Row][1] * Origin.Y + F.M[Row][2] * Origin.Z);
  }
  return F;
}

namespace CollisionGeometry {
namespace {
constexpr double PenetrationTolerance = 1e-3;  // cm: touching is not penetrating

// Smallest T in [0, MaxT] where |Start + T Delta - Center| = Radius, moving inwards.
bool RaySphere(const FVector& Start, const FVector& Delta, const FVector& Center, double Radius, double MaxT, double& OutT) {
  const FVector M = Start - Center;
  const double A = Delta.SizeSquared();
  if (A <= 0) return false;
  const double B = M.Dot(Delta);
  const double C = M.SizeSquared() - Radius * Radius;
  // The start is outside and the ray does not approach the centre, so no hit is possible.
  if (B > 0 && C > 0) return false;
  const double Disc = B * B - A * C;
  if (Disc < 0) return false;
  // The smaller root is the entry point. From X = -10 with delta 20 towards a radius 2 sphere at
  // 0: A = 400, B = -200, C = 96, Disc = 1600, so T = 160 / 400 = 0.4, at X = -2. A start inside
  // the sphere gives a negative T and counts as a miss.
  const double T = (-B - std::sqrt(Disc)) / A;
  if (T < 0 || T > MaxT) return false;
  OutT = T;
  return true;
}

// Ray against the infinite cylinder around segment P0-P1, hit only between the end caps.
bool RayCylinder(const FVector& Start, const FVector& Delta, const FVector& P0, const FVector& P1, double Radius,
                 double MaxT, double& OutT) {
  const FVector Axis = P1 - P0;
  const double AxisLen2 = Axis.SizeSquared();
  if (AxisLen2 <= 1e-18) return false;
  const FVector M = Start - P0;
  const double MdA = M.Dot(Axis), DdA = Delta.Dot(Axis);
  // Removing the parts along the axis leaves a circle problem in the plane across it, solved as in
  // RaySphere.
  const FVector Mp = M - Axis * (MdA / AxisLen2);
  const FVector Dp = Delta - Axis * (DdA / AxisLen2);
  const double A = Dp.SizeSquared();
  // A ray parallel to the axis never crosses the side wall; callers find such hits with the end
  // spheres.
  if (A <= 1e-18) return false;
  const double B = Mp.Dot(Dp);
  const double C = Mp.SizeSquared() - Radius * Radius;
  if (B > 0 && C > 0) return false;
  const double Disc = B * B - A * C;
  if (Disc < 0) return false;
  const double T = (-B - std::sqrt(Disc)) / A;
  if (T < 0 || T > MaxT) return false;
  // S is the hit's position along the segment, 0 at P0 and 1 at P1. Beyond those the rounded ends
  // take over.
  const double S = (MdA + T * DdA) / AxisLen2;
  if (S < 0 || S > 1) return false;
  OutT = T;
  return true;
}

FVector ClosestPointOnSegment(const FVector& P, const FVector& A, const FVector& B) {
  const FVector AB = B - A;
  const double L = AB.SizeSquared();
  if (L <= 0) return A;
  const double T = FMath::Clamp((P - A).Dot(AB) / L, 0.0, 1.0);
  return A + AB * T;
}
}  // namespace

bool RayBox(const FCollisionRay& Ray, const FVector& BoxMin, const FVector& BoxMax, double MaxT, double& OutT) {
  double T0 = 0.0, T1 = MaxT;
  for (int Axis = 0; Axis < 3; ++Axis) {
    const double Inv = Ray.InvDelta[Axis];
    const double S = Ray.Start[Axis];
    // With no movement on this axis the start must already lie in the slab. Going on would
    // multiply by infinity, and 0 times infinity is NaN.
    if (std::isinf(Inv)) {
      if (S < BoxMin[Axis] || S > BoxMax[Axis]) return false;
      continue;
    }
    double Near = (BoxMin[Axis] - S) * Inv;
    double Far = (BoxMax[Axis] - S) * Inv;
    // Moving in the negative direction meets the maximum side first.
    if (Near > Far) std::swap(Near, Far);
    // The segment is in the box only where all three slabs overlap, so the latest entry and
    // earliest exit count. From 0 with delta 10, a slab from 2 to 4 gives 0.2 and 0.4. T0 starts
    // at 0, so a start inside the box reports 0.
    if (Near > T0) T0 = Near;
    if (Far < T1) T1 = Far;
    if (T0 > T1) return false;
  }
  OutT = T0;
  return true;
}

bool RayTriangle(const FVector& Start, const FVector& Delta, const FVector& A, const FVector& B, const FVector& C,
                 double MaxT, double& OutT, FVector& OutNormal) {
  const FVector E1 = B - A, E2 = C - A;
  if (!RayTriangleEdges(Start, Delta, A, E1, E2, MaxT, OutT)) return false;
  OutNormal = TriangleNormalFacing(E1, E2, Delta);
  return true;
}

FVector TriangleNormalFacing(const FVector& E1, const FVector& E2, const FVector& Delta) {
  const FVector N = E1.Cross(E2).GetSafeNormal();
  // Both faces count as solid, so the winding order does not decide which way the normal points.
  return N.Dot(Delta) > 0 ? -N : N;
}

FVector ClosestPointOnTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C) {
  const FVector AB = B - A, AC = C - A, AP = P - A;
  const double D1 = AB.Dot(AP), D2 = AC.Dot(AP);
  // The tests go through corner and edge regions first; only a point that projects inside the
  // triangle reaches the end.
  if (D1 <= 0 && D2 <= 0) return A;
  const FVector BP = P - B;
  const double D3 = AB.Dot(BP), D4 = AC.Dot(BP);
  if (D3 >= 0 && D4 <= D3) return B;
  const double VC = D1 * D4 - D3 * D2;
  // Nearest to edge AB. For A = (0,0,0), B = (4,0,0), C = (0,4,0) and P = (2,-1,0): D1 = 8, D3 =
  // -8 and VC = -64, so the result is A + AB * 0.5 = (2,0,0).
  if (VC <= 0 && D1 >= 0 && D3 <= 0) return A + AB * (D1 / (D1 - D3));
  const FVector CP = P - C;
  const double D5 = AB.Dot(CP), D6 = AC.Dot(CP);
  if (D6 >= 0 && D5 <= D6) return C;
  const double VB = D5 * D2 - D1 * D6;
  if (VB <= 0 && D2 >= 0 && D6 <= 0) return A + AC * (D2 / (D2 - D6));
  const double VA = D3 * D6 - D5 * D4;
  if (VA <= 0 && (D4 - D3) >= 0 && (D5 - D6) >= 0) return B + (C - B) * ((D4 - D3) / ((D4 - D3) + (D5 - D6)));
  // VA, VB and VC are the corners' weights before scaling; dividing by their sum makes them add up
  // to 1.
  const double Denom = 1.0 / (VA + VB + VC);
  return A + AB * (VB * Denom) + AC * (VC * Denom);
}

bool SweepSphereTriangle(const FCollisionSweep& Sweep, const FVector& A, const FVector& B, const FVector& C,
                         double MaxT, FSweepHit& OutHit) {
  const double R = Sweep.Radius;
  const FVector FaceNormal = (B - A).Cross(C - A).GetSafeNormal();
  // A triangle without area has no normal and is never hit.
  if (FaceNormal.IsZero()) return false;

  // Already overlapping.
  const FVector Closest = ClosestPointOnTriangle(Sweep.Start, A, B, C);
  const FVector Away = Sweep.Start - Closest;
  const double Dist = Away.Size();
  // The tolerance lets a sphere that rests on a surface move on without being reported as stuck in
  // it.
  if (Dist < R - PenetrationTolerance) {
    OutHit.T = 0;
    OutHit.bStartPenetrating = true;
    OutHit.PenetrationDepth = R - Dist;
    FVector N = Dist > 1e-9 ? Away / Dist : FaceNormal;
    // With the centre on the triangle there is no direction away from it, so the face normal is
    // used, turned against the movement.
    if (Dist <= 1e-9 && FaceNormal.Dot(Sweep.Delta) > 0) N = -FaceNormal;
    OutHit.Normal = N;
    OutHit.ImpactPoint = Closest;
    return true;
  }

  double BestT = MaxT;
  bool bHit = false;
  FVector BestContact;
  // Face: the sphere's leading point reaches the plane inside the triangle.
  const double D0 = FaceNormal.Dot(Sweep.Start - A);
  // Measures from whichever side of the plane the centre is on, so both faces can be hit.
  const double Side = D0 >= 0 ? 1.0 : -1.0;
  const double Approach = Side * FaceNormal.Dot(Sweep.Delta);
  if (Approach < 0) {
    // The centre stops one radius short of the plane: at distance 10 with radius 2, approaching by
    // 16 over the sweep, T = 8 / 16 = 0.5.
    const double T = (Side * D0 - R) / -Approach;
    if (T >= 0 && T <= BestT) {
      const FVector Contact = Sweep.Start + Sweep.Delta * T - FaceNormal * (Side * R);
      const FVector Onto = ClosestPointOnTriangle(Contact, A, B, C);
      // The contact lies inside the triangle if its nearest triangle point is itself, within 1e-4
      // units. Otherwise an edge or corner may still be hit.
      if ((Onto - Contact).SizeSquared() < 1e-8) {
        BestT = T;
        BestContact = Contact;
        bHit = true;
      }
    }
  }
  // Edges and corners.
  const FVector Corners[3] = {A, B, C};
  // Each pass tests one edge and its first corner, so three passes cover all the corners once.
  for (int I = 0; I < 3; ++I) {
    double T;
    const FVector& P0 = Corners[I];
    const FVector& P1 = Corners[(I + 1) % 3];
    if (RayCylinder(Sweep.Start, Sweep.Delta, P0, P1, R, BestT, T) && T <= BestT) {
      BestT = T;
      BestContact = ClosestPointOnSegment(Sweep.Start + Sweep.Delta * T, P0, P1);
      bHit = true;
    }
    if (RaySphere(Sweep.Start, Sweep.Delta, P0, R, BestT, T) && T <= BestT) {
      BestT = T;
      BestContact = P0;
      bHit = true;
    }
  }
  if (!bHit) return false;
  OutHit.T = BestT;
  OutHit.bStartPenetrating = false;
  OutHit.PenetrationDepth = 0;
  OutHit.ImpactPoint = BestContact;
  // Points from the contact to the stopped centre; if the two coincide, the face normal on the
  // starting side stands in.
  OutHit.Normal = (Sweep.Start + Sweep.Delta * BestT - BestContact).GetSafeNormal(1e-12, FaceNormal * Side);
  return true;
}

bool RayCapsule(const FVector& Start, const FVector& Delta, const FVector& P0, const FVector& P1, double Radius,
                double MaxT, double& OutT, FVector& OutNormal) {
  double Best = MaxT;
  bool bHit = false;
  double T;
  // Best shrinks with each hit, so a later test succeeds only if it is no farther along the ray.
  if (RayCylinder(Start, Delta, P0, P1, Radius, Best, T)) Best = T, bHit = true;
  if (RaySphere(Start, Delta, P0, Radius, Best, T)) Best = T, bHit = true;
  if (RaySphere(Start, Delta, P1, Radius, Best, T)) Best = T, bHit = true;
  if (!bHit) return false;
  OutT = Best;
  const FVector P = Start + Delta * Best;
  // Measured from the nearest point of the core segment, which gives the right direction on both
  // the side wall and the round ends.
  OutNormal = (P - ClosestPointOnSegment(P, P0, P1)).GetSafeNormal();
  return true;
}
}  // namespace CollisionGeometry
