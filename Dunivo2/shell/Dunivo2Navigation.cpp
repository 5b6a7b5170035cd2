// Flying through the room: keyboard, mouse and touch, polled once per frame.
#include <cmath>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"

namespace {
constexpr double MoveEpsilon = 0.0001;

// Tests each axis separately, so an offset counts as soon as one component exceeds the threshold
// in either direction. Opposite keys such as W and S cancel to zero and are filtered out here.
bool HasMovement(const FVector& V) {
  return std::abs(V.X) > MoveEpsilon || std::abs(V.Y) > MoveEpsilon || std::abs(V.Z) > MoveEpsilon;
}

float SpeedFactor(const ADunivo2PlayerController& C) {
  const bool bShift = C.IsInputKeyDown(EKeys::LeftShift) || C.IsInputKeyDown(EKeys::RightShift);
  return bShift ? C.FastMoveMultiplier : 1.f;
}

FVector2D TouchPosition(const ADunivo2PlayerController& C, ETouchIndex Finger, bool& bOutPressed) {
  double X = 0, Y = 0;
  C.GetInputTouchState(Finger, X, Y, bOutPressed);
  return FVector2D(X, Y);
}
}  // namespace

// Common path for keyboard, wheel, mouse and touch movement. Offset is a world-space distance
// already scaled for this frame; without a pawn, or with a negligible offset, nothing happens.
void ADunivo2PlayerController::MovePawnBy(const FVector& Offset) {
  APawn* ControlledPawn = GetPawn();
  if (!ControlledPawn || !HasMovement(Offset)) return;
  UPawnMovementComponent* Movement = ControlledPawn->GetMovementComponent();
  if (Movement && Movement->UpdatedComponent()) {
    const FQuat Rotation = Movement->UpdatedComponent()->GetComponentQuat();
    FHitResult Hit;
    Movement->SafeMoveUpdatedComponent(Offset, Rotation, /*bSweep=*/true, Hit);
    // Hit.Time is the fraction of the offset covered before the contact. If a 10-unit move is
    // blocked at 0.4, the remaining 0.6 is spent sliding along the surface, so the pawn glides
    // past a wall instead of sticking to it.
    if (Hit.IsValidBlockingHit()) Movement->SlideAlongSurface(Offset, 1.f - Hit.Time, Hit.Normal, Hit, true);
    return;
  }
  // Pawns without a movement component, or whose component moves nothing, still sweep against
  // obstacles but do not slide.
  ControlledPawn->AddActorWorldOffset(Offset, /*bSweep=*/true);
}

void ADunivo2PlayerController::AddViewRotation(float YawDelta, float PitchDelta) {
  const FRotator Current = GetControlRotation();
  // PitchDelta is subtracted because screen Y grows downwards: dragging down gives a positive
  // delta and lowers the view. Pitch stays within the camera settings' limits, yaw turns freely
  // and roll is reset to zero.
  const double Pitch = FMath::ClampAngle(Current.Pitch - PitchDelta, CameraSettings.PitchMin, CameraSettings.PitchMax);
  SetControlRotation(FRotator(Pitch, Current.Yaw + YawDelta, 0.0));
}

void ADunivo2PlayerController::UpdateKeyboardNavigation(float DeltaSeconds) {
  const float M = SpeedFactor(*this);
  const float Step = M * MoveSpeed * DeltaSeconds;
  const FRotator View = GetControlRotation();
  const FVector Forward = View.GetForwardVector();
  const FVector Right = View.GetRightVector();
  // Built from yaw alone, so the Up and Down arrows keep the pawn at its height even when the view
  // is tilted, while W and S follow the view direction.
  const FVector FlatForward = FRotator(0.0, View.Yaw, 0.0).GetForwardVector();
  const FVector WorldUp(0, 0, 1);

  FVector Sum(0, 0, 0);
  if (IsInputKeyDown(EKeys::W)) Sum += Forward;
  if (IsInputKeyDown(EKeys::S)) Sum -= Forward;
  if (IsInputKeyDown(EKeys::D)) Sum += Right;
  if (IsInputKeyDown(EKeys::A)) Sum -= Right;
  if (IsInputKeyDown(EKeys::Up)) Sum += FlatForward;
  if (IsInputKeyDown(EKeys::Down)) Sum -= FlatForward;
  if (IsInputKeyDown(EKeys::E) || IsInputKeyDown(EKeys::SpaceBar)) Sum += WorldUp;
  if (IsInputKeyDown(EKeys::Q)) Sum -= WorldUp;
  if (HasMovement(Sum)) {
    const double LengthSquared = Sum.SizeSquared();
    // Normalising keeps the speed the same for any key combination: W with D sums to a length of
    // about 1.41 and is scaled back to 1 before Step is applied.
    const FVector Direction = LengthSquared < 0.00000001 ? FVector(0, 0, 0) : Sum / std::sqrt(LengthSquared);
    MovePawnBy(Direction * Step);
  }

  // Turning speed is tied to MoveSpeed: at 300 without Shift it is 300 * 0.2 = 60 degrees per
  // second.
  const float TurnRate = M * DeltaSeconds * MoveSpeed * 0.2f;
  if (IsInputKeyDown(EKeys::Left)) AddViewRotation(-TurnRate, 0.f);
  if (IsInputKeyDown(EKeys::Right)) AddViewRotation(TurnRate, 0.f);
}

void ADunivo2PlayerController::HandleMouseWheelZoom(float Value) {
  // The offset below is not scaled by frame time, since a wheel step is a one-off amount; a
  // negative value moves backwards.
  if (std::abs(Value) <= 0.00000001f) return;
  MovePawnBy(GetControlRotation().GetForwardVector() * (Value * MouseWheelZoomStep * SpeedFactor(*this)));
}

void ADunivo2PlayerController::UpdateMouseNavigation() {
  double X = 0, Y = 0;
  const bool bHasPosition = GetMousePosition(X, Y);
  const FVector2D Position(X, Y);
  const bool bLeft = IsInputKeyDown(EKeys::LeftMouseButton);
  // Presses and releases inside this frame count even when the button is up again (a quick tap).
  const bool bLeftPressed = WasInputKeyJustPressed(EKeys::LeftMouseButton);
  const bool bLeftReleased = WasInputKeyJustReleased(EKeys::LeftMouseButton);
  const bool bRight = IsInputKeyDown(EKeys::RightMouseButton);
  const bool bMiddle = IsInputKeyDown(EKeys::MiddleMouseButton);
  const FRotator View = GetControlRotation();

  if (bMiddle && bHasPosition) {
    if (!bMousePanning) {
      bMousePanning = true;
      LastMousePosition = Position;
    }
    const FVector2D D = Position - LastMousePosition;
    if (D.SizeSquared() > 1.0) {
      MovePawnBy((View.GetUpVector() * D.Y - View.GetRightVector() * D.X) * MousePanSensitivity);
    }
  } else {
    bMousePanning = false;
  }

  if (bHasPosition && (bRight || (bLeft && InteractionMode == EDunivo2InteractionMode::View))) {
    const FVector2D D = Position - LastMousePosition;
    if (D.SizeSquared() > 1.0) {
      bMouseLookedDuringPress = true;
      AddViewRotation(MouseLookSensitivity * float(D.X), MouseLookSensitivity * float(D.Y));
    }
    LastMousePosition = Position;
  } else {
    bMouseLookedDuringPress = false;
    if (bHasPosition) LastMousePosition = Position;
  }

  auto EndPress = [&] {
    if (!bMouseLookedDuringPress && InteractionMode == EDunivo2InteractionMode::Design && bHasPosition) {
      HandleDesignClick(LastMousePosition);
    }
    bLeftMouseWasDown = false;
  };
  // Released and pressed again within the frame: the earlier press ends here.
  if (bLeft && bLeftMouseWasDown && bLeftReleased) EndPress();
  if ((bLeft || bLeftPressed) && !bLeftMouseWasDown) {
    bLeftMouseWasDown = true;
    bMouseLookedDuringPress = false;
  }
  if (!bLeft && bLeftMouseWasDown) EndPress();
}

void ADunivo2PlayerController::UpdateTouchNavigation() {
  bool bDown0 = false, bDown1 = false;
  const FVector2D P0 = TouchPosition(*this, ETouchIndex::Touch1, bDown0);
  const FVector2D P1 = TouchPosition(*this, ETouchIndex::Touch2, bDown1);
  const UWorld* World = GetWorld();
  const float Now = World ? float(World->GetTimeSeconds()) : 0.f;
  const bool bFinger1WasDown = bTouch1WasDown;

  if (bDown0) {
    if (!bTouch0WasDown) {
      bTouch0WasDown = true;
      Touch0StartTime = Now;
      LastTouch0Position = P0;
    }
    if (bDown1 && !bTouch1WasDown) {
      bTouch1WasDown = true;
      LastTouch1Position = P1;
    }
  } else if (!bDown1) {
    // A tap that began and ended inside this frame counts as well, unless finger 1 was part of it.
    const bool bQuickTap = !bTouch0WasDown && WasInputKeyJustPressed(EKeys::Touch1) &&
                           !WasInputKeyJustPressed(EKeys::Touch2);
    if (bQuickTap) LastTouch0Position = P0;
    if ((bTouch0WasDown || bQuickTap) && !bTouch1WasDown && InteractionMode == EDunivo2InteractionMode::Design) {
      HandleDesignClick(LastTouch0Position);
    }
    bTouch0WasDown = false;
    bTouch1WasDown = false;
    return;
  } else if (!bTouch1WasDown) {
    bTouch1WasDown = true;
    LastTouch1Position = P1;
  }

  const FRotator View = GetControlRotation();
  if (bDown0 && bDown1) {
    const float Distance = float((P0 - P1).Size());
    const float LastDistance = float((LastTouch0Position - LastTouch1Position).Size());
    const float Pinch = Distance - LastDistance;
    if (std::abs(Pinch) > 0.00000001f) MovePawnBy(View.GetForwardVector() * (Pinch * TouchPinchZoomSensitivity));
    const double Sx = (P1.X - LastTouch1Position.X) + (P0.X - LastTouch0Position.X);
    const double Sy = (P1.Y - LastTouch1Position.Y) + (P0.Y - LastTouch0Position.Y);
    MovePawnBy((View.GetUpVector() * (-0.5 * Sy) - View.GetRightVector() * (0.5 * Sx)) * TouchPanSensitivity);
  } else if (bDown0 && !bFinger1WasDown) {
    const float Dx = float(P0.X - LastTouch0Position.X);
    const float Dy = float(P0.Y - LastTouch0Position.Y);
    if (Now - Touch0StartTime >= TouchHoldSeconds) {
      AddViewRotation(Dx * TouchLookSensitivity, 0.f);
      MovePawnBy(FVector(0, 0, 1) * (-Dy * TouchMoveSensitivity));
    } else {
      AddViewRotation(Dx * TouchLookSensitivity, Dy * TouchLookSensitivity);
    }
  }

  bTouch0WasDown = bDown0;
  bTouch1WasDown = bDown1;
  LastTouch0Position = P0;
  LastTouch1Position = P1;
}
