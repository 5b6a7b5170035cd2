/*
 * Implements the capsule's size, bounds, ray test and swept movement. Sizes are stored unscaled,
 * and the scaled getters feed the collision shape used by sweeps and the ray test. MoveComponent
 * sweeps first, shortens the displacement if something blocks, then hands the result to the base
 * class as an unswept move.
 */
#include "engine/world/components/ShapeComponents.h"

#include <algorithm>

#include "engine/world/World.h"
#include "engine/world/collision/CollisionGeometry.h"

namespace {
// Keeps a swept shape this far short of what it hit, so the next sweep starts clear.
constexpr double PullBack = 0.1;
}

UCapsuleComponent::UCapsuleComponent() {
  SetCollisionProfileName("Pawn");
  // This is also the channel MoveComponent sweeps on.
  SetCollisionObjectType(ECC_Pawn);
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight) {
  CapsuleRadius = std::max(0.f, InRadius);
  // The half height includes the round cap, so it cannot be below the radius. A request of radius
  // 30 and half height 20 becomes 30 and 30, a sphere.
  CapsuleHalfHeight = std::max(CapsuleRadius, InHalfHeight);
  UpdateBounds();
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool) {
  InitCapsuleSize(InRadius, InHalfHeight);
  // InitCapsuleSize refreshes only the bounds; resizing through this method also marks the
  // collision data as changed.
  MarkCollisionDirty();
}

float UCapsuleComponent::GetScaledCapsuleRadius() const {
  const FVector S = GetComponentScale().GetAbs();
  // A capsule stays round, so the smaller horizontal scale wins. Scale (2, 1, 3) keeps the default
  // radius at 22, while the half height grows from 44 to 132.
  return CapsuleRadius * float(std::min(S.X, S.Y));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * float(std::abs(GetComponentScale().Z)); }

FCollisionShape UCapsuleComponent::GetCollisionShape() const {
  return FCollisionShape::MakeCapsule(GetScaledCapsuleRadius(), GetScaledCapsuleHalfHeight());
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const {
  // Uses unscaled sizes because TransformBy applies the component's scale; the scaled getters
  // would count it twice.
  const FBox Local(FVector(-CapsuleRadius, -CapsuleRadius, -CapsuleHalfHeight), FVector(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight));
  return FBoxSphereBounds(Local.TransformBy(LocalToWorld));
}

bool UCapsuleComponent::RaycastBody(int32, const FCollisionRay& Ray, FHitResult& OutHit) const {
  const double R = GetScaledCapsuleRadius();
  // Distance from the centre to each cap's centre: 44 - 22 = 22 by default. Zero makes both ends
  // meet, leaving a sphere.
  const double Half = std::max(0.0, double(GetScaledCapsuleHalfHeight()) - R);
  const FVector Axis = GetUpVector() * Half;
  double T;
  FVector Normal;
  if (!CollisionGeometry::RayCapsule(Ray.Start, Ray.Delta, GetComponentLocation() - Axis, GetComponentLocation() + Axis, R, 1.0, T, Normal)) {
    return false;
  }
  OutHit.Time = float(T);
  OutHit.ImpactPoint = OutHit.Location = Ray.Start + Ray.Delta * T;
  OutHit.ImpactNormal = OutHit.Normal = Normal;
  return true;
}

bool UCapsuleComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                      ETeleportType Teleport) {
  const FVector Start = GetComponentLocation();
  UWorld* World = GetWorld();
  // Without a usable sweep the base class does the move directly; this includes pure rotations,
  // whose delta is nearly zero.
  if (!bSweep || !World || Delta.IsNearlyZero(1e-9) || !IsQueryCollisionEnabled()) {
    return Super::MoveComponent(Delta, NewRotation, false, OutHit, Teleport);
  }
  FCollisionQueryParams Params("MoveComponent");
  // Keeps the sweep from being blocked by the moving actor itself.
  Params.AddIgnoredActor(GetOwner());
  FHitResult Hit;
  const bool bBlocked = World->SweepSingleByChannel(Hit, Start, Start + Delta, NewRotation, GetCollisionObjectType(),
                                                    GetCollisionShape(), Params);
  FVector Applied = Delta;
  if (bBlocked) {
    if (Hit.bStartPenetrating) {
      // Starting inside geometry cancels the translation, but the new rotation is still applied
      // below.
      Applied = FVector::ZeroVector;
    } else {
      const double Length = Delta.Size();
      // With a delta of length 10 and a hit at 0.5, travel is 5 - 0.1 = 4.9 and the reported time
      // becomes 0.49. A hit closer than the margin gives zero rather than a backward move.
      const double Travel = std::max(0.0, Length * Hit.Time - PullBack);
      Applied = Delta * (Length > 0 ? Travel / Length : 0.0);
      Hit.Time = float(Length > 0 ? Travel / Length : 0.0);
      Hit.Location = Start + Applied;
    }
  }
  Super::MoveComponent(Applied, NewRotation, false, nullptr, Teleport);
  // The caller's hit describes the shortened move, and false is returned even when part of the
  // distance was covered.
  if (OutHit) *OutHit = bBlocked ? Hit : FHitResult(Start, Start + Delta);
  return !bBlocked;
}
