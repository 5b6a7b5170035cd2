/*
 * Turns input into motion for pawns. Calls to AddMovementInput add up in the pawn until the
 * character movement component ticks, consumes the sum, updates Velocity and sweeps its updated
 * component through the world, sliding once along what it hits. Look input takes another path: it
 * changes the controller's control rotation, and the pawn's Tick copies the enabled axes to the
 * actor. The controller sets and clears its link in the pawn during possession, and the code here
 * copes with having none.
 */
#include "engine/world/framework/Pawn.h"

#include <algorithm>

#include "engine/world/components/ShapeComponents.h"
#include "engine/world/framework/PlayerController.h"

// Movement.

bool UMovementComponent::MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
                                              ETeleportType Teleport) {
  USceneComponent* Updated = UpdatedComponent();
  if (!Updated) return false;
  return Updated->MoveComponent(Delta, NewRotation, bSweep, OutHit, Teleport);
}

// On return OutHit describes the last attempt at Delta, not the push-out, which has its own
// PushHit. If the push-out also starts inside geometry there is no retry, and OutHit still reports
// the penetration.
bool UMovementComponent::SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit,
                                                  ETeleportType Teleport) {
  USceneComponent* Updated = UpdatedComponent();
  if (!Updated) {
    OutHit.Reset(1.f);
    return false;
  }
  bool bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
  if (OutHit.bStartPenetrating) {
    // Push out of what we start in (a little beyond its depth), then try the move again once.
    const FVector PushOut = OutHit.Normal * (double(OutHit.PenetrationDepth) + 0.125);
    FHitResult PushHit;
    MoveUpdatedComponent(PushOut, NewRotation, bSweep, &PushHit, Teleport);
    if (!PushHit.bStartPenetrating) bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
  }
  return bMoved;
}

// Removes the part of Delta along Normal, then scales by Time. Delta (10, 0, -10) on Normal (0, 0,
// 1) with Time 0.5 gives (5, 0, 0). Normal must have unit length.
FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const {
  return (Delta - Normal * Delta.Dot(Normal)) * double(Time);
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool) {
  if (!Hit.bBlockingHit) return 0.f;
  // Computed before the move because Normal may refer to Hit.Normal, as it does in TickComponent,
  // and the move writes to Hit.
  const FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal);
  if (SlideDelta.Dot(Delta) <= 0.0 || SlideDelta.IsNearlyZero(1e-6)) return 0.f;
  const FQuat Rotation = UpdatedComponent() ? UpdatedComponent()->GetComponentQuat() : FQuat::Identity;
  SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
  const float Moved = Hit.bBlockingHit ? Hit.Time : 1.f;
  // Hit.Time is a fraction of the slide, so it is scaled by Time: a slide with Time 0.5 that stops
  // halfway returns 0.25 of the original Delta.
  return FMath::Clamp(Moved, 0.f, 1.f) * Time;
}

APawn* UPawnMovementComponent::GetPawnOwner() const { return Cast<APawn>(GetOwner()); }

float UCharacterMovementComponent::GetMaxSpeed() const {
  switch (MovementMode) {
    case MOVE_Flying: return MaxFlySpeed;
    case MOVE_None: return 0.f;
    default: return MaxWalkSpeed;
  }
}

void UCharacterMovementComponent::TickComponent(float DeltaTime) {
  APawn* Pawn = GetPawnOwner();
  if (!Pawn || !UpdatedComponent() || DeltaTime <= 0.f || MovementMode == MOVE_None) return;
  // Clamping to length 1 keeps combined directions, such as forward plus right, from accelerating
  // faster than one. Z is dropped afterwards, so a unit input pitched 60 degrees keeps only half
  // its strength on the plane.
  FVector Input = Pawn->ConsumeMovementInputVector().GetClampedToMaxSize(1.0);
  if (bConstrainToPlane) Input.Z = 0;
  const float MaxSpeed = GetMaxSpeed();
  if (!Input.IsNearlyZero()) {
    Velocity += Input * (double(MaxAcceleration) * DeltaTime);
    Velocity = Velocity.GetClampedToMaxSize(MaxSpeed);
  } else if (!Velocity.IsNearlyZero()) {
    const float Braking = MovementMode == MOVE_Flying ? BrakingDecelerationFlying : BrakingDecelerationWalking;
    const double Speed = Velocity.Size();
    // Braking stops at speed 0 and so cannot reverse the motion. Walking at 600 with the defaults,
    // a tick of 1/60 s takes off 2048 * 2 / 60, about 68, leaving about 532.
    const double NewSpeed = std::max(0.0, Speed - double(Braking) * BrakingFrictionFactor * DeltaTime);
    Velocity = Speed > 0 ? Velocity * (NewSpeed / Speed) : FVector::ZeroVector;
  }
  if (Velocity.IsNearlyZero(1e-4)) {
    Velocity = FVector::ZeroVector;
    return;
  }
  const FVector Delta = Velocity * double(DeltaTime);
  FHitResult Hit;
  SafeMoveUpdatedComponent(Delta, UpdatedComponent()->GetComponentQuat(), true, Hit);
  if (Hit.IsValidBlockingHit()) {
    SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit);
    Velocity = Velocity - Hit.Normal * std::min(0.0, Velocity.Dot(Hit.Normal));
  }
}

// Pawn.

APawn::APawn() { PrimaryActorTick.bCanEverTick = true; }

AController* APawn::GetController() const { return Controller.Get(); }

bool APawn::IsPlayerControlled() const { return Cast<APlayerController>(GetController()) != nullptr; }

void APawn::PossessedBy(AController* NewController) { Controller = NewController; }
void APawn::UnPossessed() { Controller.Reset(); }

UPawnMovementComponent* APawn::GetMovementComponent() const { return FindComponentByClass<UPawnMovementComponent>(); }

FRotator APawn::GetControlRotation() const {
  const AController* C = GetController();
  return C ? C->GetControlRotation() : FRotator::ZeroRotator;
}

void APawn::AddMovementInput(const FVector& WorldDirection, float ScaleValue, bool bForce) {
  const AController* C = GetController();
  if (!bForce && C && C->IsMoveInputIgnored()) return;
  PendingInput += WorldDirection * double(ScaleValue);
}

FVector APawn::ConsumeMovementInputVector() {
  const FVector Out = PendingInput;
  // Cleared on reading, so input is applied once; a second call before new input gets zero.
  PendingInput = FVector::ZeroVector;
  return Out;
}

void APawn::AddControllerYawInput(float Value) {
  AController* C = GetController();
  if (!C || C->IsLookInputIgnored() || Value == 0.f) return;
  FRotator R = C->GetControlRotation();
  R.Yaw += Value;
  C->SetControlRotation(R);
}

void APawn::AddControllerPitchInput(float Value) {
  AController* C = GetController();
  if (!C || C->IsLookInputIgnored() || Value == 0.f) return;
  FRotator R = C->GetControlRotation();
  // Subtracted, so a positive value lowers the pitch: 10 with Value 3 becomes 7.
  R.Pitch -= Value;
  C->SetControlRotation(R);
}

void APawn::FaceRotation(const FRotator& NewControlRotation, float) {
  if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll) return;
  FRotator Current = GetActorRotation();
  if (bUseControllerRotationPitch) Current.Pitch = NewControlRotation.Pitch;
  if (bUseControllerRotationYaw) Current.Yaw = NewControlRotation.Yaw;
  if (bUseControllerRotationRoll) Current.Roll = NewControlRotation.Roll;
  SetActorRotation(Current);
}

void APawn::Tick(float DeltaSeconds) {
  Super::Tick(DeltaSeconds);
  // Without a controller GetControlRotation() is zero, which would turn the actor to yaw 0, so the
  // turn is skipped.
  if (GetController()) FaceRotation(GetControlRotation(), DeltaSeconds);
}

ACharacter::ACharacter() {
  CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>("CollisionCylinder");
  CapsuleComponent->InitCapsuleSize(34.f, 88.f);
  SetRootComponent(CapsuleComponent.Get());
  CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>("CharMoveComp");
  // TickComponent returns early without an updated component, so the capsule has to exist first
  // and be handed over here.
  CharacterMovement->SetUpdatedComponent(CapsuleComponent.Get());
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const { return CharacterMovement.Get(); }

APlayerStart::APlayerStart() {
  auto* Capsule = CreateDefaultSubobject<UCapsuleComponent>("CollisionCapsule");
  Capsule->InitCapsuleSize(40.f, 92.f);
  Capsule->SetCollisionProfileName("NoCollision");
  SetRootComponent(Capsule);
}
