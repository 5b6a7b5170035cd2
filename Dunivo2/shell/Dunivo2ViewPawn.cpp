/*
 * Sets up a pawn that flies without gravity and turns with its controller, and lets callers change
 * the lens of its camera afterwards. The constructor fixes collision, movement and a starting view
 * of 120 degrees; ApplyCameraSettings overwrites only the projection values.
 */
#include "Dunivo2/shell/Dunivo2ViewPawn.h"

#include <algorithm>

#include "engine/world/WorldTypes.h"
#include "engine/world/components/ShapeComponents.h"

D2_AUTO_REGISTER_CLASS(ADunivo2ViewPawn);

ADunivo2ViewPawn::ADunivo2ViewPawn() {
  if (UCapsuleComponent* Capsule = GetCapsuleComponent()) {
    Capsule->InitCapsuleSize(16.f, 16.f);
    Capsule->SetCollisionProfileName("Pawn");
    Capsule->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    Capsule->CanCharacterStepUpOn = false;
    Capsule->SetCanEverAffectNavigation(false);
  }
  bUseControllerRotationYaw = true;
  AutoPossessPlayer = EAutoReceiveInput::Disabled;

  CameraComponent = CreateDefaultSubobject<UCameraComponent>("Camera");
  CameraComponent->SetupAttachment(GetCapsuleComponent());
  CameraComponent->SetRelativeLocation(FVector(0, 0, 0));
  CameraComponent->SetFieldOfView(120.f);
  CameraComponent->bUsePawnControlRotation = true;

  if (UCharacterMovementComponent* Movement = GetCharacterMovement()) {
    Movement->SetUpdatedComponent(GetCapsuleComponent());
    // Landing also leads to flying, so touching a floor does not switch the pawn to walking.
    Movement->DefaultLandMovementMode = MOVE_Flying;
    Movement->SetMovementMode(MOVE_Flying);
    Movement->GravityScale = 0.f;
    Movement->MaxFlySpeed = 2400.f;
    // At 8000 the top speed of 2400 is reached in about 2400 / 8000 = 0.3 seconds.
    Movement->MaxAcceleration = 8000.f;
    Movement->BrakingDecelerationFlying = 8000.f;
    Movement->BrakingFrictionFactor = 1.f;
    Movement->bOrientRotationToMovement = false;
    Movement->bUseControllerDesiredRotation = false;
    Movement->bConstrainToPlane = false;
  }
}

void ADunivo2ViewPawn::ApplyCameraSettings(const FDunivo2CameraSettings& Settings) {
  UCameraComponent* Camera = CameraComponent.Get();
  if (!Camera) return;
  Camera->SetFieldOfView(Settings.FieldOfView);
  Camera->SetProjectionMode(Settings.bOrthographic ? ECameraProjectionMode::Orthographic
                                                   : ECameraProjectionMode::Perspective);
  // A width of zero or less would leave no orthographic view, so it is raised to 1.
  Camera->SetOrthoWidth(std::max(Settings.OrthoWidth, 1.f));
  Camera->SetOrthoNearClipPlane(Settings.NearClip);
  // The far plane stays at least one unit beyond the near one: near 10 with far 5 gives 11.
  Camera->SetOrthoFarClipPlane(std::max(Settings.NearClip + 1.f, Settings.FarClip));
}
