/*
 * Feeds key and wheel events to the input system and counts which bindings of a test player
 * controller fire. The test game mode makes Start create that controller, and its
 * SetupInputComponent registers the bindings. Input queued between frames reaches the handlers
 * only when Frames runs, so the counters are read after it.
 */
#include "WorldTestSupport.h"
#include "engine/input/InputSettings.h"
#include "engine/world/framework/InputComponent.h"

namespace {
class ABindingController : public APlayerController {
  D2_CLASS(ABindingController, APlayerController)
 public:
  void SetupInputComponent() override {
    Super::SetupInputComponent();
    // The first two flags are shift and control, so Ctrl+Z undoes and Ctrl+Shift+Z redoes.
    InputComponent->BindKey(FInputChord(EKeys::Z, false, true, false, false), IE_Pressed, this, &ABindingController::Undo);
    InputComponent->BindKey(FInputChord(EKeys::Z, true, true, false, false), IE_Pressed, this, &ABindingController::Redo);
    InputComponent->BindAction("DesignMode", IE_Pressed, this, &ABindingController::Design);
    InputComponent->BindAxisKey(EKeys::MouseWheelAxis, this, &ABindingController::Wheel);
  }
  void Undo() { ++Undos; }
  void Redo() { ++Redos; }
  void Design() { ++Designs; }
  void Wheel(float V) {
    ++WheelCalls;
    WheelSum += V;
  }
  int32 Undos = 0, Redos = 0, Designs = 0, WheelCalls = 0;
  float WheelSum = 0;
};

class ABindingGameMode : public AGameModeBase {
  D2_CLASS(ABindingGameMode, AGameModeBase)
 public:
  ABindingGameMode() { PlayerControllerClass = ABindingController::StaticClass(); }
};
}  // namespace

TEST_F(FWorldTest, BindingsFireOnPressWithExactModifiersAndTheWheelAxisEveryFrame) {
  // Replaces the game mode set by SetUp, so it has to run before Start creates the player.
  AGameModeBase::SetGlobalDefaultGameModeClass(ABindingGameMode::StaticClass());
  UInputSettings::GetInputSettings()->AddActionMapping(FInputActionKeyMapping("DesignMode", EKeys::Two));
  Start("LV_TestBox");
  auto* C = Cast<ABindingController>(PC());
  ASSERT_NE(C, nullptr);
  FInputSystem& Input = FInputSystem::Get();
  Input.PressKey(EKeys::LeftControl);
  Input.PressKey(EKeys::Z);
  Frames(1);
  EXPECT_EQ(C->Undos, 1);
  EXPECT_EQ(C->Redos, 0);
  Frames(1);
  EXPECT_EQ(C->Undos, 1);  // held, not pressed again
  Input.ReleaseKey(EKeys::Z);
  // Control is still down here, so Z now arrives with both modifiers and must not count as an undo
  // too.
  Input.PressKey(EKeys::LeftShift);
  Input.PressKey(EKeys::Z);
  Frames(1);
  EXPECT_EQ(C->Undos, 1);
  EXPECT_EQ(C->Redos, 1);
  Input.ReleaseKey(EKeys::LeftControl);
  Input.ReleaseKey(EKeys::LeftShift);
  Input.ReleaseKey(EKeys::Z);
  Input.PressKey(EKeys::Two);
  Input.Wheel(-1.f);
  // Read after the input is queued but before the frame, so the difference counts just the frames
  // that follow.
  const int32 Calls = C->WheelCalls;
  Frames(1);
  EXPECT_EQ(C->Designs, 1);
  EXPECT_EQ(C->WheelCalls, Calls + 1);
  EXPECT_EQ(C->WheelSum, -1.f);
  Frames(2);
  EXPECT_EQ(C->WheelCalls, Calls + 3);  // every frame, 0 without a wheel
  EXPECT_EQ(C->WheelSum, -1.f);
  // The settings outlive the engine run and TearDown does not clear them, so the mapping would
  // leak into later tests.
  UInputSettings::GetInputSettings()->ClearMappings();
}
