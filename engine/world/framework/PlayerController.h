#pragma once
// Controllers: control rotation and possession; the player controller with its
// input (polled state and bindings), cursor and input modes, camera and the
// viewport's screen-to-world deprojection.
#include "engine/core/math/Math.h"
#include "engine/input/InputCoreTypes.h"
#include "engine/world/Actor.h"
#include "engine/world/collision/CollisionTypes.h"
#include "engine/world/framework/Pawn.h"

class APawn;
class UInputComponent;
class FInputState;

class AController : public AActor {
  D2_CLASS(AController, AActor)
 public:
  virtual void Possess(APawn* InPawn);
  virtual void UnPossess();
  APawn* GetPawn() const { return Pawn.Get(); }
  template <class T>
  T* GetPawn() const { return Cast<T>(GetPawn()); }
  virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
  FRotator GetControlRotation() const { return ControlRotation; }
  virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

  // Ignore counters: Set(true) adds one, Set(false) takes one away (not below zero).
  void SetIgnoreMoveInput(bool bNewMoveInput);
  void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
  bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
  void SetIgnoreLookInput(bool bNewLookInput);
  void ResetIgnoreLookInput() { IgnoreLookInput = 0; }
  bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }
  void ResetIgnoreInputFlags() { IgnoreMoveInput = IgnoreLookInput = 0; }
  int32 GetIgnoreMoveInputCount() const { return IgnoreMoveInput; }
  int32 GetIgnoreLookInputCount() const { return IgnoreLookInput; }

 protected:
  void EndPlay(EEndPlayReason Reason) override;

 private:
  TWeakObjectPtr<APawn> Pawn;
  FRotator ControlRotation;
  int32 IgnoreMoveInput = 0;
  int32 IgnoreLookInput = 0;
};

enum class EMouseLockMode : uint8 { DoNotLock, LockOnCapture, LockAlways, LockInFullscreen };

struct FInputModeDataBase {
  enum class EKind : uint8 { GameOnly, UIOnly, GameAndUI } Kind = EKind::GameAndUI;
  EMouseLockMode LockMode = EMouseLockMode::DoNotLock;
  bool bHideCursorDuringCapture = true;
  TWeakObjectPtr<UObject> WidgetToFocus;
};
struct FInputModeGameOnly : FInputModeDataBase {
  FInputModeGameOnly() { Kind = EKind::GameOnly; LockMode = EMouseLockMode::LockOnCapture; }
};
struct FInputModeUIOnly : FInputModeDataBase {
  FInputModeUIOnly() { Kind = EKind::UIOnly; }
  FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode M) { LockMode = M; return *this; }
  FInputModeUIOnly& SetWidgetToFocus(UObject* W) { WidgetToFocus = W; return *this; }
};
struct FInputModeGameAndUI : FInputModeDataBase {
  FInputModeGameAndUI() { Kind = EKind::GameAndUI; }
  FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode M) { LockMode = M; return *this; }
  FInputModeGameAndUI& SetHideCursorDuringCapture(bool b) { bHideCursorDuringCapture = b; return *this; }
  FInputModeGameAndUI& SetWidgetToFocus(UObject* W) { WidgetToFocus = W; return *this; }
};

// What the player sees through: the view target's camera or the controller's view.
class APlayerCameraManager : public AActor {
  D2_CLASS(APlayerCameraManager, AActor)
 public:
  float DefaultFOV = 90.f;
  // The camera component of the controlled pawn when it has one, else the controller's view point.
  float GetFOVAngle() const;
  FVector GetCameraLocation() const;
  FRotator GetCameraRotation() const;
  void GetCameraViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
  bool IsOrthographic() const;
  float GetOrthoWidth() const;
  float GetNearClip() const;
  float GetFarClip() const;
  class APlayerController* GetOwningPlayerController() const;
  class UCameraComponent* GetViewCamera() const;
};

class APlayerController : public AController {
  D2_CLASS(APlayerController, AController)
 public:
  APlayerController();

  // Input set-up (called once when the controller is spawned): creates the input component.
  virtual void SetupInputComponent();
  UInputComponent* InputComponent = nullptr;  // owned as a component of this actor

  // Per frame: input bindings run, then PlayerTick.
  virtual void PlayerTick(float DeltaTime);
  void Tick(float DeltaSeconds) override;

  void SetInputMode(const FInputModeDataBase& Mode);
  FInputModeDataBase::EKind GetInputModeKind() const { return InputMode.Kind; }
  const FInputModeDataBase& GetInputMode() const { return InputMode; }
  bool ShouldPollGameInput() const { return InputMode.Kind != FInputModeDataBase::EKind::UIOnly; }
  bool bShowMouseCursor = false;
  bool bEnableClickEvents = false;
  bool bEnableTouchEvents = true;
  bool bEnableMouseOverEvents = false;
  bool bEnableTouchOverEvents = false;

  // Polled input (none while the input mode is UI only).
  bool GetMousePosition(float& LocationX, float& LocationY) const;
  bool GetMousePosition(double& LocationX, double& LocationY) const;
  bool IsInputKeyDown(const FKey& Key) const;
  bool WasInputKeyJustPressed(const FKey& Key) const;
  bool WasInputKeyJustReleased(const FKey& Key) const;
  float GetInputAnalogKeyState(const FKey& Key) const;
  void GetInputTouchState(ETouchIndex FingerIndex, float& LocationX, float& LocationY, bool& bIsCurrentlyPressed) const;
  void GetInputTouchState(ETouchIndex FingerIndex, double& LocationX, double& LocationY, bool& bIsCurrentlyPressed) const;
  void GetViewportSize(int32& SizeX, int32& SizeY) const;
  // The state all of the above read (the process-wide polled input).
  const FInputState& GetInputState() const;

  // Camera and view.
  APlayerCameraManager* PlayerCameraManager = nullptr;  // owned by the world, spawned with the controller
  void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
  bool DeprojectScreenPositionToWorld(double ScreenX, double ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
  bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;
  bool ProjectWorldLocationToScreen(const FVector& WorldLocation, FVector2D& ScreenLocation) const;
  bool GetHitResultAtScreenPosition(const FVector2D& ScreenPosition, ECollisionChannel TraceChannel, bool bTraceComplex,
                                    FHitResult& HitResult) const;
  bool GetHitResultUnderCursor(ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const;
  float HitResultTraceDistance = 100000.f;

  // Runs a console line in this controller's world (exec functions of this class included).
  FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

  void Possess(APawn* InPawn) override;

 protected:
  void BeginPlay() override;

 private:
  FInputModeDataBase InputMode;
};
