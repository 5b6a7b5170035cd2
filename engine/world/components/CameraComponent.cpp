/*
 * Reports the camera's view from the component transform, replacing the rotation when a controlled
 * pawn owns it and the follow flag is set.
 */
#include "engine/world/components/CameraComponent.h"

#include "engine/world/framework/Pawn.h"

void UCameraComponent::GetCameraView(FVector& OutLocation, FRotator& OutRotation) const {
  OutLocation = GetComponentLocation();
  OutRotation = GetComponentRotation();
  if (bUsePawnControlRotation) {
    if (const APawn* Pawn = Cast<APawn>(GetOwner())) {
      // An uncontrolled pawn leaves the component's rotation in place.
      if (Pawn->GetController()) OutRotation = Pawn->GetControlRotation();
    }
  }
}
