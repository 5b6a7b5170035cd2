/*
 * Connects controllers to moving actors. A controller links itself to a pawn through PossessedBy
 * and UnPossessed; the pawn stores movement input, and its movement component finds the pawn
 * through its owner and drains that store on its own tick. The movement base class supplies swept
 * moves and sliding for whatever scene component it is given, and the character classes add
 * speeds, braking and a capsule. The links to the controller and to the moved component are weak,
 * so their getters can return null and callers must check.
 */
#pragma once
// Pawns, characters with a capsule and a flying/walking movement component, and player starts.
#include "engine/core/math/Math.h"
#include "engine/world/Actor.h"
#include "engine/world/components/ShapeComponents.h"

class AController;
class UCapsuleComponent;
class UInputComponent;

class UMovementComponent : public UActorComponent {
  D2_CLASS(UMovementComponent, UActorComponent)
 public:
  UMovementComponent() { PrimaryComponentTick.bCanEverTick = true; }
  USceneComponent* UpdatedComponent() const { return UpdatedSceneComponent.Get(); }
  void SetUpdatedComponent(USceneComponent* Component) { UpdatedSceneComponent = Component; }
  FVector Velocity;

  // Moves the updated component by Delta (with sweep); a start inside geometry is pushed out once and retried.
  bool SafeMoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit,
                                ETeleportType Teleport = ETeleportType::None);
  bool SafeMoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult& OutHit,
                                ETeleportType Teleport = ETeleportType::None) {
    return SafeMoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
  }
  // One plain attempt without the push-out; OutHit is optional here, unlike in the safe version.
  bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
                            ETeleportType Teleport = ETeleportType::None);
  // Moves along the hit surface for Time (0..1) of Delta, one more swept move; returns the fraction moved.
  virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit,
                                  bool bHandleImpact = false);
  FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal) const;

 private:
  // Weak, so a destroyed component reads as null instead of dangling, and moves then return false.
  TWeakObjectPtr<USceneComponent> UpdatedSceneComponent;
};

class UPawnMovementComponent : public UMovementComponent {
  D2_CLASS(UPawnMovementComponent, UMovementComponent)
 public:
  // Null when the owner is not a pawn, in which case the character movement does nothing.
  class APawn* GetPawnOwner() const;
};

// The movement code treats MOVE_None and MOVE_Flying as special cases; the other values move with
// the walking speed and braking.
enum EMovementMode : uint8 { MOVE_None = 0, MOVE_Walking, MOVE_NavWalking, MOVE_Falling, MOVE_Swimming, MOVE_Flying, MOVE_Custom };

class UCharacterMovementComponent : public UPawnMovementComponent {
  D2_CLASS(UCharacterMovementComponent, UPawnMovementComponent)
 public:
  EMovementMode MovementMode = MOVE_Walking;
  EMovementMode DefaultLandMovementMode = MOVE_Walking;
  EMovementMode DefaultWaterMovementMode = MOVE_Swimming;
  float GravityScale = 1.f;
  float MaxWalkSpeed = 600.f;
  float MaxFlySpeed = 600.f;
  float MaxAcceleration = 2048.f;
  // At 0 a flying pawn coasts at its last velocity once input stops.
  float BrakingDecelerationFlying = 0.f;
  float BrakingDecelerationWalking = 2048.f;
  // Multiplies the braking deceleration: with 2, walking slows by 4096 units/s per second, so a
  // speed of 600 comes to rest in about 0.15 s.
  float BrakingFrictionFactor = 2.f;
  bool bOrientRotationToMovement = false;
  bool bUseControllerDesiredRotation = false;
  // Zeroes the Z of the input only; vertical Velocity that is already there stays.
  bool bConstrainToPlane = false;

  void SetMovementMode(EMovementMode NewMode) { MovementMode = NewMode; }
  float GetMaxSpeed() const;
  // Applies the pawn's pending input: accelerate, brake, clamp to the maximum speed, move with a slide.
  void TickComponent(float DeltaTime) override;
};

class APawn : public AActor {
  D2_CLASS(APawn, AActor)
 public:
  APawn();
  AController* GetController() const;
  template <class T>
  T* GetController() const { return Cast<T>(GetController()); }
  bool IsPlayerControlled() const;
  bool IsLocallyControlled() const { return IsPlayerControlled(); }
  virtual void PossessedBy(AController* NewController);
  virtual void UnPossessed();
  // Hook for binding input; APlayerController::Possess calls it after the pawn is linked, provided
  // the controller has an input component.
  virtual void SetupPlayerInputComponent(UInputComponent* InputComponent) { (void)InputComponent; }
  virtual UPawnMovementComponent* GetMovementComponent() const;
  FRotator GetControlRotation() const;
  FRotator GetViewRotation() const { return GetControlRotation(); }
  virtual FVector GetPawnViewLocation() const { return GetActorLocation(); }

  // Input gathered for the movement component this frame.
  void AddMovementInput(const FVector& WorldDirection, float ScaleValue = 1.f, bool bForce = false);
  FVector ConsumeMovementInputVector();
  // Peeks without clearing, unlike ConsumeMovementInputVector().
  FVector GetPendingMovementInputVector() const { return PendingInput; }
  void AddControllerYawInput(float Value);
  void AddControllerPitchInput(float Value);

  // These switches pick the axes that Tick copies from the control rotation. With yaw alone on,
  // looking up or down does not tilt the actor.
  bool bUseControllerRotationPitch = false;
  bool bUseControllerRotationYaw = true;
  bool bUseControllerRotationRoll = false;
  enum class EAutoReceiveInput : uint8 { Disabled, Player0 } AutoPossessPlayer = EAutoReceiveInput::Disabled;
  enum class EAutoPossessAI : uint8 { Disabled, PlacedInWorld, Spawned, PlacedInWorldOrSpawned } AutoPossessAI = EAutoPossessAI::Disabled;

  // Turns the actor with the controller's rotation (the axes whose switches are on).
  void FaceRotation(const FRotator& NewControlRotation, float DeltaTime = 0.f);
  void Tick(float DeltaSeconds) override;

 private:
  // Written by PossessedBy and UnPossessed. Calling those directly leaves the controller's own
  // pawn link unchanged, so go through AController::Possess.
  TWeakObjectPtr<AController> Controller;
  FVector PendingInput;
};

class ACharacter : public APawn {
  D2_CLASS(ACharacter, APawn)
 public:
  ACharacter();
  UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent.Get(); }
  UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement.Get(); }
  UPawnMovementComponent* GetMovementComponent() const override;

 private:
  TObjectPtr<UCapsuleComponent> CapsuleComponent;
  TObjectPtr<UCharacterMovementComponent> CharacterMovement;
};

class APlayerStart : public AActor {
  D2_CLASS(APlayerStart, AActor)
 public:
  APlayerStart();
  FName PlayerStartTag;
};
