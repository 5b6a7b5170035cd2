// Traces and sweeps of the world.
//  - A primitive takes part when it is registered, its query collision is on (and its actor's
//    collision), its response to the channel is not Ignore, and it is not ignored by the params.
//  - Each body (a component, or one instance of an instanced mesh) reports its nearest hit.
//  - Multi traces return the overlap hits nearer than the first blocking hit, then that hit,
//    sorted by distance. Single traces return the first blocking hit.
//  - Triangles count from both sides; simple and complex collision are the same triangles.
#include <algorithm>

#include "engine/world/Actor.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"
#include "engine/world/collision/WorldCollisionScene.h"

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;

AActor* FHitResult::GetActor() const { return HitActor.Get(); }
UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* IgnoreActor)
    : TraceTag(std::move(InTraceTag)), bTraceComplex(bInTraceComplex) {
  if (IgnoreActor) AddIgnoredActor(IgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* Actor) {
  if (Actor) IgnoredActors.emplace_back(Actor);
}

void FCollisionQueryParams::AddIgnoredActors(const std::vector<AActor*>& Actors) {
  for (AActor* A : Actors) AddIgnoredActor(A);
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* Component) {
  if (Component) IgnoredComponents.emplace_back(Component);
}

bool FCollisionQueryParams::IsIgnored(const AActor* Actor, const UPrimitiveComponent* Component) const {
  if (Actor) {
    const uint64 Id = Actor->GetUniqueID();
    for (const auto& A : IgnoredActors) {
      if (A.GetId() == Id) return true;
    }
  }
  if (Component) {
    const uint64 Id = Component->GetUniqueID();
    for (const auto& C : IgnoredComponents) {
      if (C.GetId() == Id) return true;
    }
  }
  return false;
}

namespace {
ECollisionResponse ResponseOf(const UPrimitiveComponent* C, ECollisionChannel Channel, const FCollisionQueryParams& Params) {
  const ECollisionResponse Response = C->GetCollisionResponseToChannel(Channel);
  if (Response == ECR_Ignore || !C->IsRegistered() || C->IsGarbage() || !C->IsQueryCollisionEnabled()) return ECR_Ignore;
  const AActor* Owner = C->GetOwner();
  if (Owner && Owner->IsActorBeingDestroyed()) return ECR_Ignore;
  if ((!Params.IgnoredActors.empty() || !Params.IgnoredComponents.empty()) && Params.IsIgnored(Owner, C)) return ECR_Ignore;
  return Response;
}

void FillHitIdentity(FHitResult& Hit, UPrimitiveComponent* C, const FVector& Start, const FVector& End, bool bBlocking) {
  Hit.Component = C;
  Hit.HitActor = C->GetOwner();
  Hit.TraceStart = Start;
  Hit.TraceEnd = End;
  Hit.bBlockingHit = bBlocking;
  Hit.Distance = (End - Start).Size() * Hit.Time;
}

// Runs a ray through the scene, collecting the nearest block and the overlaps before it.
void TraceRay(const UWorld& World, const FVector& Start, const FVector& End, ECollisionChannel Channel,
              const FCollisionQueryParams& Params, bool bCollectOverlaps, FHitResult& OutBlock, bool& bOutBlocked,
              std::vector<FHitResult>* OutOverlaps) {
  bOutBlocked = false;
  const FCollisionRay Ray(Start, End);
  World.GetCollisionScene().RaycastBodies(Ray, 1.0, [&](UPrimitiveComponent* C, int32 Body, double MaxT) -> double {
    const ECollisionResponse R = ResponseOf(C, Channel, Params);
    if (R == ECR_Ignore || (R == ECR_Overlap && !bCollectOverlaps)) return MaxT;
    FHitResult Hit(Start, End);
    if (!C->RaycastBody(Body, Ray, Hit) || Hit.Time > MaxT) return MaxT;
    FillHitIdentity(Hit, C, Start, End, R == ECR_Block);
    if (R == ECR_Block) {
      OutBlock = std::move(Hit);
      bOutBlocked = true;
      return OutBlock.Time;
    }
    if (OutOverlaps) OutOverlaps->push_back(std::move(Hit));
    return MaxT;
  });
  if (OutOverlaps && bOutBlocked) {
    std::erase_if(*OutOverlaps, [&](const FHitResult& H) { return H.Time > OutBlock.Time; });
  }
}

// Earliest blocking hit of a sphere moving from Start by Delta.
bool SweepSphere(const UWorld& World, const FVector& Start, const FVector& Delta, double Radius, ECollisionChannel Channel,
                 const FCollisionQueryParams& Params, FHitResult& OutHit) {
  const FCollisionSweep Sweep{Start, Delta, Radius};
  FBox Box(Start, Start);
  Box += Start + Delta;
  Box = Box.ExpandBy(Radius + 0.01);
  bool bHit = false;
  World.GetCollisionScene().OverlapBodies(Box, [&](UPrimitiveComponent* C, int32 Body) {
    if (ResponseOf(C, Channel, Params) != ECR_Block) return;
    FHitResult Hit(Start, Start + Delta);
    if (!C->SweepBody(Body, Sweep, Hit)) return;
    const bool bBetter = !bHit || Hit.Time < OutHit.Time ||
                         (Hit.bStartPenetrating && OutHit.bStartPenetrating && Hit.PenetrationDepth > OutHit.PenetrationDepth);
    if (!bBetter) return;
    FillHitIdentity(Hit, C, Start, Start + Delta, true);
    OutHit = Hit;
    bHit = true;
  });
  return bHit;
}
}  // namespace

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel Channel,
                                      const FCollisionQueryParams& Params) const {
  OutHit = FHitResult(Start, End);
  bool bBlocked = false;
  // Only a blocking hit writes OutHit.
  TraceRay(*this, Start, End, Channel, Params, false, OutHit, bBlocked, nullptr);
  return bBlocked;
}

bool UWorld::LineTraceMultiByChannel(std::vector<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                     ECollisionChannel Channel, const FCollisionQueryParams& Params) const {
  OutHits.clear();
  bool bBlocked = false;
  FHitResult Block;
  TraceRay(*this, Start, End, Channel, Params, true, Block, bBlocked, &OutHits);
  if (bBlocked) OutHits.push_back(std::move(Block));
  // Stable insertion sort: few hits, and no scratch allocation per trace.
  for (size_t I = 1; I < OutHits.size(); ++I) {
    for (size_t J = I; J > 0 && OutHits[J].Time < OutHits[J - 1].Time; --J) std::swap(OutHits[J], OutHits[J - 1]);
  }
  return bBlocked;
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rotation,
                                  ECollisionChannel Channel, const FCollisionShape& Shape,
                                  const FCollisionQueryParams& Params) const {
  OutHit = FHitResult(Start, End);
  if (Shape.IsLine() || Shape.Radius <= 0) return LineTraceSingleByChannel(OutHit, Start, End, Channel, Params);
  const FVector Delta = End - Start;
  // A capsule is swept as spheres along its axis, no more than a radius apart.
  std::vector<double> Offsets{0.0};
  if (Shape.ShapeType == FCollisionShape::EShape::Capsule && Shape.HalfHeight > Shape.Radius) {
    const double Half = Shape.HalfHeight - Shape.Radius;
    const int32 Steps = std::max(1, int32(std::ceil(2 * Half / Shape.Radius)));
    Offsets.clear();
    for (int32 I = 0; I <= Steps; ++I) Offsets.push_back(-Half + 2 * Half * I / Steps);
  }
  const FVector Axis = Rotation.RotateVector(FVector::UpVector);
  bool bHit = false;
  for (double Offset : Offsets) {
    FHitResult Hit;
    const FVector SphereStart = Start + Axis * Offset;
    if (!SweepSphere(*this, SphereStart, Delta, Shape.Radius, Channel, Params, Hit)) continue;
    if (bHit && Hit.Time >= OutHit.Time && !(Hit.bStartPenetrating && !OutHit.bStartPenetrating)) continue;
    Hit.Location = Start + Delta * Hit.Time;
    Hit.TraceStart = Start;
    Hit.TraceEnd = End;
    OutHit = Hit;
    bHit = true;
  }
  return bHit;
}
