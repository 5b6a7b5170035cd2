/*
 * Sets up and tears down the engine around each test, with a driven clock and a log sink that
 * keeps warnings for Logged to search. Start must come before Frames, which needs a live engine.
 */
#include "WorldTestSupport.h"

#include "engine/world/components/CameraComponent.h"

ATestViewPawn::ATestViewPawn() {
  // Half-height equals radius, so the capsule is a sphere and the same 16 applies on every axis.
  GetCapsuleComponent()->InitCapsuleSize(16.f, 16.f);
  auto* Camera = CreateDefaultSubobject<UCameraComponent>("Camera");
  Camera->SetupAttachment(GetCapsuleComponent());
  Camera->bUsePawnControlRotation = true;
  GetCharacterMovement()->DefaultLandMovementMode = MOVE_Flying;
  GetCharacterMovement()->SetMovementMode(MOVE_Flying);
  GetCharacterMovement()->GravityScale = 0.f;
}

void FWorldTest::SetUp() {
  Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
  FInputSystem::Get().Reset();
  AGameModeBase::SetGlobalDefaultGameModeClass(ATestGameMode::StaticClass());
  PreviousSink = Log::SetSink([this](ELogVerbosity V, const std::string& Category, const std::string& Message) {
    // Lower verbosity values are more severe, so errors are kept as well.
    if (V <= ELogVerbosity::Warning) Warnings.push_back(Category + ": " + Message);
  });
}

void FWorldTest::TearDown() {
  UEngine::Shutdown();
  CollectGarbage();
  AGameModeBase::SetGlobalDefaultGameModeClass(nullptr);
  FInputSystem::Get().Reset();
  // The sink captures this fixture, so it must be removed before the fixture is destroyed, yet
  // after shutdown so that late warnings are still caught.
  Log::SetSink(PreviousSink);
  Clock.reset();
}

void FWorldTest::Start(const FString& Level) {
  UEngine::Init(Level);
  ASSERT_NE(GEngine, nullptr);
  GEngine->GameViewport()->SetViewportSize(FVector2D(1600, 900));
}

void FWorldTest::Frames(int32 Count) {
  for (int32 I = 0; I < Count; ++I) GEngine->RunFrame(Step);
}

bool FWorldTest::Logged(const std::string& Part) const {
  for (const auto& W : Warnings) {
    if (W.find(Part) != std::string::npos) return true;
  }
  return false;
}
