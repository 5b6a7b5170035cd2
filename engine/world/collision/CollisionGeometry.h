#pragma once
// Ray and swept-sphere tests against triangles and boxes, in double precision.
#include <cmath>

#include "engine/core/math/Math.h"

// A segment from Start to Start + Delta; hits report the fraction T in 0..1.
struct FCollisionRay {
  FVector Start;
  FVector Delta;
  FVector InvDelta;  // 1 / Delta per axis (infinite for 0)
  FCollisionRay() = default;
  FCollisionRay(const FVector& InStart, const FVector& End);
  static FCollisionRay FromDelta(const FVector& InStart, const FVector& InDelta);
};

// World-to-body map of a placed mesh as a 3x4 matrix, so rays move into mesh space
// without quaternion work. Zero scale axes map to 0, as in FTransform's inverse.
struct FCollisionFrame {
  double M[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  static FCollisionFrame WorldToBody(const FTransform& BodyToWorld);
  FVector ToBody(const FVector& P) const {
    return {M[0][0] * P.X + M[0][1] * P.Y + M[0][2] * P.Z + M[0][3], M[1][0] * P.X + M[1][1] * P.Y + M[1][2] * P.Z + M[1][3],
            M[2][0] * P.X + M[2][1] * P.Y + M[2][2] * P.Z + M[2][3]};
  }
  // A body-space normal in world space (inverse transpose of the body's placement), unit length.
  FVector NormalToWorld(const FVector& N) const {
    return FVector(M[0][0] * N.X + M[1][0] * N.Y + M[2][0] * N.Z, M[0][1] * N.X + M[1][1] * N.Y + M[2][1] * N.Z,
                   M[0][2] * N.X + M[1][2] * N.Y + M[2][2] * N.Z)
        .GetSafeNormal();
  }
};

struct FCollisionSweep {
  FVector Start;
  FVector Delta;
  double Radius = 0.0;
};

namespace CollisionGeometry {
// Slab test; the entry fraction (clamped to 0) when the segment meets the box before MaxT.
bool RayBox(const FCollisionRay& Ray, const FVector& BoxMin, const FVector& BoxMax, double MaxT, double& OutT);
// Both faces count. OutT along the ray, OutNormal the face normal turned towards the ray's start.
bool RayTriangle(const FVector& Start, const FVector& Delta, const FVector& A, const FVector& B, const FVector& C,
                 double MaxT, double& OutT, FVector& OutNormal);
// The same test on a triangle given as corner A and edges E1 = B - A, E2 = C - A.
inline bool RayTriangleEdges(const FVector& Start, const FVector& Delta, const FVector& A, const FVector& E1, const FVector& E2,
                      double MaxT, double& OutT) {
  const FVector P = Delta.Cross(E2);
  const double Det = E1.Dot(P);
  if (std::abs(Det) < 1e-14) return false;
  const double InvDet = 1.0 / Det;
  const FVector S = Start - A;
  const double U = S.Dot(P) * InvDet;
  if (U < 0 || U > 1) return false;
  const FVector Q = S.Cross(E1);
  const double V = Delta.Dot(Q) * InvDet;
  if (V < 0 || U + V > 1) return false;
  const double T = E2.Dot(Q) * InvDet;
  if (T < 0 || T > MaxT) return false;
  OutT = T;
  return true;
}
// Unit normal of the triangle with edges E1, E2, turned against Delta.
FVector TriangleNormalFacing(const FVector& E1, const FVector& E2, const FVector& Delta);
FVector ClosestPointOnTriangle(const FVector& P, const FVector& A, const FVector& B, const FVector& C);

struct FSweepHit {
  double T = 1.0;
  FVector Normal;       // from the surface towards the sphere's centre
  FVector ImpactPoint;  // on the surface
  bool bStartPenetrating = false;
  double PenetrationDepth = 0.0;
};
// A sphere moving along the sweep against a triangle. A sphere that already overlaps the
// triangle by more than a tiny tolerance reports a start-penetrating hit at T = 0.
bool SweepSphereTriangle(const FCollisionSweep& Sweep, const FVector& A, const FVector& B, const FVector& C,
                         double MaxT, FSweepHit& OutHit);
// Ray and swept-sphere tests against a capsule (segment with radius) for pawn shapes.
bool RayCapsule(const FVector& Start, const FVector& Delta, const FVector& P0, const FVector& P1, double Radius,
                double MaxT, double& OutT, FVector& OutNormal);
}  // namespace CollisionGeometry
