/*
 * Brings a player into the world: Login creates and registers the controller, gives it a camera
 * manager and input, then calls RestartPlayer, which finds a start, spawns a pawn and possesses
 * it. Class settings are checked for the right base before use. A separate process-wide default
 * class is shared by all game modes.
 */
#include "engine/world/framework/GameModeBase.h"

#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

namespace {
// Null means no override; the getter then answers with AGameModeBase.
UClass* GGlobalDefaultGameMode = nullptr;
}

AGameModeBase::AGameModeBase() { PlayerControllerClass = APlayerController::StaticClass(); }

void AGameModeBase::SetGlobalDefaultGameModeClass(UClass* Class) {
  // Null or an unrelated class clears the earlier default rather than keeping it.
  GGlobalDefaultGameMode = Class && Class->IsChildOf(AGameModeBase::StaticClass()) ? Class : nullptr;
}

UClass* AGameModeBase::GetGlobalDefaultGameModeClass() {
  return GGlobalDefaultGameMode ? GGlobalDefaultGameMode : AGameModeBase::StaticClass();
}

AActor* AGameModeBase::FindPlayerStart(AController*) const {
  TActorIterator<APlayerStart> It(GetWorld());
  return It ? *It : nullptr;
}

APlayerController* AGameModeBase::Login() {
  UWorld* World = GetWorld();
  if (!World) return nullptr;
  // An unset or unsuitable controller class falls back to APlayerController, so a bad setting does
  // not stop the login.
  UClass* ControllerClass = PlayerControllerClass && PlayerControllerClass->IsChildOf(APlayerController::StaticClass())
                                ? PlayerControllerClass
                                : APlayerController::StaticClass();
  FActorSpawnParameters Params;
  Params.Name = ControllerClass->GetName() + "_0";
  // The typed null picks the transform overload while supplying no transform.
  auto* PC = Cast<APlayerController>(World->SpawnActor(ControllerClass, static_cast<const FTransform*>(nullptr), Params));
  if (!PC) return nullptr;
  World->AddPlayerController(PC);
  FActorSpawnParameters CameraParams;
  CameraParams.Owner = PC;
  PC->PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(CameraParams);
  PC->SetupInputComponent();
  // Comes last so the controller already has its camera manager and input component when it
  // possesses the pawn. A missing pawn does not fail the login; the controller is still returned.
  RestartPlayer(PC);
  return PC;
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot) {
  UWorld* World = GetWorld();
  if (!World || !DefaultPawnClass || !DefaultPawnClass->IsChildOf(APawn::StaticClass())) return nullptr;
  // Without a start the pawn is placed at the world origin with zero yaw.
  FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
  // The pawn faces the start's yaw only.
  FRotator Rotation(0, StartSpot ? StartSpot->GetActorRotation().Yaw : 0.0, 0);
  FActorSpawnParameters Params;
  Params.Owner = NewPlayer;
  return Cast<APawn>(World->SpawnActor(DefaultPawnClass, &Location, &Rotation, Params));
}

void AGameModeBase::RestartPlayer(AController* NewPlayer) {
  if (!NewPlayer) return;
  AActor* Start = FindPlayerStart(NewPlayer);
  // With no valid pawn class nothing is possessed, and the controller keeps its current state.
  if (APawn* Pawn = SpawnDefaultPawnFor(NewPlayer, Start)) NewPlayer->Possess(Pawn);
}
