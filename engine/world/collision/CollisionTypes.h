/*
 * Defines what a trace or sweep takes in and gives back. A query names a channel, a shape and
 * parameters listing what to ignore; a response container gives one body's answer for each
 * channel; and the outcome is a FHitResult. Actors and components are held through weak pointers,
 * so keeping a result or a parameter set does not keep them alive.
 */
#pragma once
// Channels, responses, hit results and query parameters of traces and sweeps.
#include <array>
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/core/object/Object.h"

class AActor;
class UPrimitiveComponent;

enum ECollisionChannel : uint8 {
  ECC_WorldStatic = 0,
  ECC_WorldDynamic,
  ECC_Pawn,
  ECC_Visibility,
  ECC_Camera,
  ECC_PhysicsBody,
  ECC_Vehicle,
  ECC_Destructible,
  ECC_GameTraceChannel1,
  ECC_GameTraceChannel2,
  ECC_GameTraceChannel3,
  ECC_GameTraceChannel4,
  // Not a channel but the count, which sizes the response array; new channels go before it.
  ECC_MAX,
};

enum ECollisionResponse : uint8 { ECR_Ignore = 0, ECR_Overlap = 1, ECR_Block = 2 };

namespace ECollisionEnabled {
enum Type : uint8 { NoCollision = 0, QueryOnly = 1, PhysicsOnly = 2, QueryAndPhysics = 3 };
// PhysicsOnly is excluded, since it takes no part in traces and sweeps.
inline bool IsQueryEnabled(Type T) { return T == QueryOnly || T == QueryAndPhysics; }
}  // namespace ECollisionEnabled

struct FCollisionResponseContainer {
  std::array<ECollisionResponse, ECC_MAX> Responses{};
  // Blocks every channel unless told otherwise, so exceptions have to be opened one by one with
  // SetResponse.
  FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
  explicit FCollisionResponseContainer(ECollisionResponse R) { SetAllChannels(R); }
  void SetAllChannels(ECollisionResponse R) { Responses.fill(R); }
  // An out-of-range channel is dropped here and reads back as ECR_Ignore below, so neither call
  // indexes past the array.
  void SetResponse(ECollisionChannel C, ECollisionResponse R) { if (C < ECC_MAX) Responses[C] = R; }
  ECollisionResponse GetResponse(ECollisionChannel C) const { return C < ECC_MAX ? Responses[C] : ECR_Ignore; }
};

struct FHitResult {
  bool bBlockingHit = false;
  bool bStartPenetrating = false;
  // Fraction of the trace (0..1) at the hit.
  float Time = 1.f;
  double Distance = 0.0;
  // Sweeps: where the shape's centre stops. Line traces: the impact point.
  FVector Location;
  FVector ImpactPoint;
  FVector Normal;
  FVector ImpactNormal;
  FVector TraceStart;
  FVector TraceEnd;
  float PenetrationDepth = 0.f;
  // Instance index on instanced meshes, -1 elsewhere.
  int32 Item = -1;
  int32 FaceIndex = -1;
  // May expire after the query, so check for null when reading a stored hit.
  TWeakObjectPtr<AActor> HitActor;
  TWeakObjectPtr<UPrimitiveComponent> Component;
  FName BoneName;

  FHitResult() = default;
  // Starts out as a miss: no blocking hit, Time at 1 and both positions at the trace's end.
  FHitResult(const FVector& Start, const FVector& End) : Location(End), ImpactPoint(End), TraceStart(Start), TraceEnd(End) {}
  AActor* GetActor() const;
  UPrimitiveComponent* GetComponent() const;
  // A hit that began in overlap is excluded, as its Time says nothing about how far the shape
  // could move.
  bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
  // Clears the trace's start and end as well, so a caller that needs them must set them again.
  void Reset(float InTime = 1.f) {
    *this = FHitResult();
    Time = InTime;
  }
};

struct FCollisionQueryParams {
  FName TraceTag;
  bool bTraceComplex = false;
  bool bReturnFaceIndex = false;
  // Weak pointers let a parameter set be kept and reused after an ignored actor is gone.
  std::vector<TWeakObjectPtr<AActor>> IgnoredActors;
  std::vector<TWeakObjectPtr<UPrimitiveComponent>> IgnoredComponents;

  FCollisionQueryParams() = default;
  FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* IgnoreActor = nullptr);

  void AddIgnoredActor(const AActor* Actor);
  void AddIgnoredActors(const std::vector<AActor*>& Actors);
  void AddIgnoredComponent(const UPrimitiveComponent* Component);
  bool IsIgnored(const AActor* Actor, const UPrimitiveComponent* Component) const;

  static const FCollisionQueryParams DefaultQueryParam;
};

struct FCollisionShape {
  enum class EShape : uint8 { Line, Sphere, Capsule, Box };
  // A default-constructed shape is a line with no size, for which IsLine returns true.
  EShape ShapeType = EShape::Line;
  float Radius = 0.f;
  float HalfHeight = 0.f;
  FVector HalfExtent;

  static FCollisionShape MakeSphere(float InRadius) {
    FCollisionShape S;
    S.ShapeType = EShape::Sphere;
    S.Radius = InRadius;
    return S;
  }
  // Only the fields of the chosen shape are filled in; HalfExtent keeps its default here, so read
  // ShapeType before using any size.
  static FCollisionShape MakeCapsule(float InRadius, float InHalfHeight) {
    FCollisionShape S;
    S.ShapeType = EShape::Capsule;
    S.Radius = InRadius;
    S.HalfHeight = InHalfHeight;
    return S;
  }
  bool IsLine() const { return ShapeType == EShape::Line; }
};
