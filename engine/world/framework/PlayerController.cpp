/*
 * Ties a player to a pawn, its input and its view. Possession keeps the links of controller and
 * pawn in step; the pawn then binds its input to the controller's input component, which is fed
 * from the shared input state on each tick unless the mode is UI only. SetupInputComponent
 * therefore has to run before Possess for the pawn's bindings to be made. The view comes from the
 * pawn's camera, or from the pawn's location and the control rotation when it has none, and the
 * screen projections and cursor traces build on that same view.
 */
#include "engine/world/framework/PlayerController.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/framework/InputComponent.h"
#include "engine/world/framework/Pawn.h"

void AController::Possess(APawn* InPawn) {
  // A null pawn is ignored and does not release the current one; UnPossess() does that.
  if (!InPawn || InPawn == Pawn.Get()) return;
  // The pawn's former controller lets go first; otherwise it would still point at a pawn that now
  // answers to this one. The second UnPossess() frees this controller's previous pawn.
  if (AController* Old = InPawn->GetController()) Old->UnPossess();
  UnPossess();
  Pawn = InPawn;
  InPawn->PossessedBy(this);
  // Takes only the yaw, so the view starts level even if the pawn is tilted.
  ControlRotation = FRotator(0, InPawn->GetActorRotation().Yaw, 0);
}

void AController::UnPossess() {
  if (APawn* Old = Pawn.Get()) Old->UnPossessed();
  Pawn.Reset();
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const {
  const APawn* P = Pawn.Get();
  OutLocation = P ? P->GetPawnViewLocation() : GetActorLocation();
  OutRotation = ControlRotation;
}

void AController::SetIgnoreMoveInput(bool bNewMoveInput) {
  // Requests nest: after two true calls and one false call the count is 1 and input is still
  // ignored. Stopping at 0 keeps a surplus false from cancelling a later true.
  IgnoreMoveInput = std::max(IgnoreMoveInput + (bNewMoveInput ? 1 : -1), 0);
}

void AController::SetIgnoreLookInput(bool bNewLookInput) {
  IgnoreLookInput = std::max(IgnoreLookInput + (bNewLookInput ? 1 : -1), 0);
}

void AController::EndPlay(EEndPlayReason Reason) {
  Super::EndPlay(Reason);
}

// Camera manager.

APlayerController* APlayerCameraManager::GetOwningPlayerController() const { return Cast<APlayerController>(GetOwner()); }

// Searched on each call, so a change of pawn or camera takes effect at once. Null without a
// controller, pawn or camera, and the callers here then use a fallback.
UCameraComponent* APlayerCameraManager::GetViewCamera() const {
  const APlayerController* PC = GetOwningPlayerController();
  const APawn* Pawn = PC ? PC->GetPawn() : nullptr;
  return Pawn ? Pawn->FindComponentByClass<UCameraComponent>() : nullptr;
}

float APlayerCameraManager::GetFOVAngle() const {
  const UCameraComponent* Camera = GetViewCamera();
  return Camera ? Camera->FieldOfView : DefaultFOV;
}

void APlayerCameraManager::GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const {
  if (const UCameraComponent* Camera = GetViewCamera()) {
    Camera->GetCameraView(OutLocation, OutRotation);
    return;
  }
  const APlayerController* PC = GetOwningPlayerController();
  if (PC) {
    // The qualified name bypasses the virtual call. APlayerController's override asks its camera
    // manager, so a virtual call here would come back to this method and recurse without end.
    PC->AController::GetPlayerViewPoint(OutLocation, OutRotation);
  } else {
    OutLocation = GetActorLocation();
    OutRotation = GetActorRotation();
  }
}

FVector APlayerCameraManager::GetCameraLocation() const {
  FVector L;
  FRotator R;
  GetCameraViewPoint(L, R);
  return L;
}

FRotator APlayerCameraManager::GetCameraRotation() const {
  FVector L;
  FRotator R;
  GetCameraViewPoint(L, R);
  return R;
}

bool APlayerCameraManager::IsOrthographic() const {
  const UCameraComponent* Camera = GetViewCamera();
  return Camera && Camera->ProjectionMode == ECameraProjectionMode::Orthographic;
}

float APlayerCameraManager::GetOrthoWidth() const {
  const UCameraComponent* Camera = GetViewCamera();
  return Camera ? Camera->OrthoWidth : 512.f;
}

// Player controller.

APlayerController::APlayerController() { PrimaryActorTick.bCanEverTick = true; }

void APlayerController::SetupInputComponent() {
  if (!InputComponent) InputComponent = CreateDefaultSubobject<UInputComponent>("PC_InputComponent0");
}

void APlayerController::BeginPlay() { Super::BeginPlay(); }

void APlayerController::Possess(APawn* InPawn) {
  Super::Possess(InPawn);
  // Runs after the base call so that GetController() already works inside the pawn's set-up.
  if (InPawn && InputComponent) InPawn->SetupPlayerInputComponent(InputComponent);
}

const FInputState& APlayerController::GetInputState() const { return FInputSystem::Get().GetState(); }

void APlayerController::PlayerTick(float DeltaTime) {
  (void)DeltaTime;
  if (InputComponent && ShouldPollGameInput()) InputComponent->ProcessInput(GetInputState());
}

void APlayerController::Tick(float DeltaSeconds) {
  Super::Tick(DeltaSeconds);
  PlayerTick(DeltaSeconds);
}

void APlayerController::SetInputMode(const FInputModeDataBase& Mode) { InputMode = Mode; }

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const {
  double X = 0, Y = 0;
  const bool bOk = GetMousePosition(X, Y);
  LocationX = float(X);
  LocationY = float(Y);
  return bOk;
}

bool APlayerController::GetMousePosition(double& LocationX, double& LocationY) const {
  FVector2D P;
  const bool bOk = GetInputState().GetMousePosition(P) && GEngine && GEngine->GameViewport();
  // Failure writes 0, 0, so both outputs are set whatever the result.
  LocationX = bOk ? P.X : 0.0;
  LocationY = bOk ? P.Y : 0.0;
  return bOk;
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const { return ShouldPollGameInput() && GetInputState().IsKeyDown(Key); }
bool APlayerController::WasInputKeyJustPressed(const FKey& Key) const { return ShouldPollGameInput() && GetInputState().WasJustPressed(Key); }
bool APlayerController::WasInputKeyJustReleased(const FKey& Key) const { return ShouldPollGameInput() && GetInputState().WasJustReleased(Key); }
float APlayerController::GetInputAnalogKeyState(const FKey& Key) const { return ShouldPollGameInput() ? GetInputState().GetAxisValue(Key) : 0.f; }

void APlayerController::GetInputTouchState(ETouchIndex FingerIndex, double& LocationX, double& LocationY, bool& bIsCurrentlyPressed) const {
  const FTouchState& T = GetInputState().GetTouch(int32(FingerIndex));
  bIsCurrentlyPressed = ShouldPollGameInput() && T.bPressed;
  LocationX = T.Position.X;
  LocationY = T.Position.Y;
}

void APlayerController::GetInputTouchState(ETouchIndex FingerIndex, float& LocationX, float& LocationY, bool& bIsCurrentlyPressed) const {
  double X, Y;
  GetInputTouchState(FingerIndex, X, Y, bIsCurrentlyPressed);
  LocationX = float(X);
  LocationY = float(Y);
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const {
  // Gives 0 by 0 without a viewport, which the projections take as failure.
  const FVector2D Size = GEngine && GEngine->GameViewport() ? GEngine->GameViewport()->GetViewportSize() : FVector2D::ZeroVector;
  SizeX = int32(Size.X);
  SizeY = int32(Size.Y);
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const {
  if (PlayerCameraManager) {
    PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
  } else {
    AController::GetPlayerViewPoint(OutLocation, OutRotation);
  }
}

bool APlayerController::DeprojectScreenPositionToWorld(double ScreenX, double ScreenY, FVector& WorldLocation,
                                                       FVector& WorldDirection) const {
  int32 W = 0, H = 0;
  GetViewportSize(W, H);
  WorldLocation = FVector::ZeroVector;
  WorldDirection = FVector::ZeroVector;
  if (W <= 0 || H <= 0) return false;
  FVector Eye;
  FRotator View;
  GetPlayerViewPoint(Eye, View);
  const FVector Forward = View.GetForwardVector(), Right = View.GetRightVector(), Up = View.GetUpVector();
  // Normalised device coordinates: x right, y up, -1..1.
  const double NX = 2.0 * ScreenX / W - 1.0;
  // Screen y grows downward, hence the flip. In a 1920 by 1080 viewport the point (1440, 270)
  // gives NX 0.5 and NY 0.5.
  const double NY = 1.0 - 2.0 * ScreenY / H;
  const double Aspect = double(W) / double(H);
  if (PlayerCameraManager && PlayerCameraManager->IsOrthographic()) {
    const double HalfW = PlayerCameraManager->GetOrthoWidth() * 0.5;
    // In orthographic view the start point varies and the direction is fixed. With width 512 and
    // NX and NY both 0.5 at 1920 by 1080, the start lies 128 right and 72 up from the eye.
    WorldLocation = Eye + Right * (NX * HalfW) + Up * (NY * HalfW / Aspect);
    WorldDirection = Forward;
    return true;
  }
  const float Fov = PlayerCameraManager ? PlayerCameraManager->GetFOVAngle() : 90.f;
  // The field of view is horizontal, so the vertical part is divided by Aspect. The clamp keeps
  // the tangent finite near 180 degrees and above zero. At 90 degrees TanHalf is 1, and NX and NY
  // of 0.5 at 1920 by 1080 give Forward + 0.5 Right + 0.281 Up before normalising.
  const double TanHalf = std::tan(FMath::DegreesToRadians(double(FMath::Clamp(Fov, 0.001f, 179.9f))) * 0.5);
  WorldLocation = Eye;
  WorldDirection = (Forward + Right * (NX * TanHalf) + Up * (NY * TanHalf / Aspect)).GetSafeNormal();
  return true;
}

// Inverse of DeprojectScreenPositionToWorld. Points outside the viewport still return true, with
// coordinates beyond its edges, so callers that care must test the range. ScreenLocation is left
// untouched on false.
bool APlayerController::ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation) const {
  int32 W = 0, H = 0;
  GetViewportSize(W, H);
  if (W <= 0 || H <= 0) return false;
  FVector Eye;
  FRotator View;
  GetPlayerViewPoint(Eye, View);
  const FVector D = WorldLocation - Eye;
  const double Z = D.Dot(View.GetForwardVector());
  const double Aspect = double(W) / double(H);
  double NX, NY;
  if (PlayerCameraManager && PlayerCameraManager->IsOrthographic()) {
    const double HalfW = PlayerCameraManager->GetOrthoWidth() * 0.5;
    NX = D.Dot(View.GetRightVector()) / HalfW;
    NY = D.Dot(View.GetUpVector()) / (HalfW / Aspect);
  } else {
    // At or behind the eye, dividing by Z would blow up or mirror the point. The orthographic
    // branch has no such division and accepts these points.
    if (Z <= 1e-6) return false;
    const float Fov = PlayerCameraManager ? PlayerCameraManager->GetFOVAngle() : 90.f;
    const double TanHalf = std::tan(FMath::DegreesToRadians(double(Fov)) * 0.5);
    NX = D.Dot(View.GetRightVector()) / (Z * TanHalf);
    NY = D.Dot(View.GetUpVector()) / (Z * TanHalf / Aspect);
  }
  // Maps -1..1 back to pixels with y flipped: NX 0.5 and NY 0.5 return to (1440, 270) at 1920 by
  // 1080.
  ScreenLocation = FVector2D((NX + 1.0) * 0.5 * W, (1.0 - NY) * 0.5 * H);
  return true;
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const {
  double X, Y;
  // The order matters: GetMousePosition() sets X and Y before the second call reads them.
  return GetMousePosition(X, Y) && DeprojectScreenPositionToWorld(X, Y, WorldLocation, WorldDirection);
}

bool APlayerController::GetHitResultAtScreenPosition(const FVector2D& ScreenPosition, ECollisionChannel TraceChannel,
                                                     bool bTraceComplex, FHitResult& HitResult) const {
  FVector Origin, Direction;
  UWorld* World = GetWorld();
  if (!World || !DeprojectScreenPositionToWorld(ScreenPosition.X, ScreenPosition.Y, Origin, Direction)) return false;
  FCollisionQueryParams Params("ClickableTrace", bTraceComplex);
  // Direction has unit length, so the trace ends HitResultTraceDistance units from the start
  // point.
  return World->LineTraceSingleByChannel(HitResult, Origin, Origin + Direction * HitResultTraceDistance, TraceChannel, Params);
}

bool APlayerController::GetHitResultUnderCursor(ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const {
  double X, Y;
  return GetMousePosition(X, Y) && GetHitResultAtScreenPosition(FVector2D(X, Y), TraceChannel, bTraceComplex, HitResult);
}

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog) {
  (void)bWriteToLog;
  FConsoleOutput Out;
  IConsoleManager::Get().ProcessUserConsoleInput(Command, GetWorld(), &Out);
  // The command's reply is gathered in Out and handed back as text.
  return Out.GetText();
}
