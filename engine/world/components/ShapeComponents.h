/*
 * Declares a capsule primitive whose stored size is independent of component scale. Callers choose
 * between unscaled and scaled getters; collision queries use the scaled ones, so a scale change
 * affects them without touching the stored size.
 */
#pragma once
// Collision shapes: the capsule that carries characters.
#include "engine/world/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent {
  D2_CLASS(UShapeComponent, UPrimitiveComponent)
};

class UCapsuleComponent : public UShapeComponent {
  D2_CLASS(UCapsuleComponent, UShapeComponent)
 public:
  UCapsuleComponent();
  // Sets the size and bounds without marking collision dirty, unlike SetCapsuleSize.
  void InitCapsuleSize(float InRadius, float InHalfHeight);
  void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
  float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
  float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
  float GetScaledCapsuleRadius() const;
  float GetScaledCapsuleHalfHeight() const;
  // World-size shape, with component scale already applied.
  FCollisionShape GetCollisionShape() const;

  bool CanCharacterStepUpOn = true;
  bool bCanEverAffectNavigation = true;
  void SetCanEverAffectNavigation(bool bValue) { bCanEverAffectNavigation = bValue; }

  FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
  bool RaycastBody(int32 Body, const FCollisionRay& Ray, FHitResult& OutHit) const override;
  // Moves with a swept capsule (as spheres along its axis); the world's geometry blocks it.
  bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                     ETeleportType Teleport = ETeleportType::None) override;

 private:
  // Both sizes are written by InitCapsuleSize, which keeps the radius at or above zero and the
  // half height at or above the radius.
  float CapsuleRadius = 22.f;
  float CapsuleHalfHeight = 44.f;
};
