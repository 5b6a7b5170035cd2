#include <gtest/gtest.h>

#include "engine/input/InputSettings.h"
#include "engine/input/InputSystem.h"

struct FInputTest : ::testing::Test {
  // Refers to the one shared instance, so it is reset before and after each test to keep held keys
  // from leaking into the next.
  FInputSystem& Input = FInputSystem::Get();
  void SetUp() override { Input.Reset(); }
  void TearDown() override {
    // A test's preprocessor captures its local variables by reference and must not stay installed
    // once they are gone.
    Input.SetPreprocessor(nullptr);
    Input.Reset();
  }
};

TEST_F(FInputTest, JustPressedAndReleasedLastOneFrame) {
  Input.PressKey(EKeys::W);
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::W));  // applied at the next frame start
  Input.BeginFrame();
  EXPECT_TRUE(Input.GetState().IsKeyDown(EKeys::W));
  EXPECT_TRUE(Input.GetState().WasJustPressed(EKeys::W));
  // A frame without events ends the press but leaves the key down.
  Input.BeginFrame();
  EXPECT_TRUE(Input.GetState().IsKeyDown(EKeys::W));
  EXPECT_FALSE(Input.GetState().WasJustPressed(EKeys::W));
  Input.ReleaseKey(EKeys::W);
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::W));
  EXPECT_TRUE(Input.GetState().WasJustReleased(EKeys::W));
}

TEST_F(FInputTest, APressAndReleaseInsideOneFrameShowAsBothForThatFrame) {
  const FKey Keys[] = {EKeys::LeftMouseButton, EKeys::W};
  for (const FKey& Key : Keys) {
    Input.PressKey(Key);
    Input.ReleaseKey(Key);
    Input.BeginFrame();
    EXPECT_FALSE(Input.GetState().IsKeyDown(Key)) << Key.ToString();
    EXPECT_TRUE(Input.GetState().WasJustPressed(Key)) << Key.ToString();
    EXPECT_TRUE(Input.GetState().WasJustReleased(Key)) << Key.ToString();
    Input.BeginFrame();
    EXPECT_FALSE(Input.GetState().WasJustPressed(Key)) << Key.ToString();
    EXPECT_FALSE(Input.GetState().WasJustReleased(Key)) << Key.ToString();
  }
  // Fingers count as the keys Touch1 and Touch2.
  Input.TouchDown(0, {5, 6});
  Input.TouchUp(0, {7, 8});
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::Touch1));
  EXPECT_TRUE(Input.GetState().WasJustPressed(EKeys::Touch1));
  EXPECT_TRUE(Input.GetState().WasJustReleased(EKeys::Touch1));
  EXPECT_FALSE(Input.GetState().WasJustPressed(EKeys::Touch2));
  EXPECT_EQ(Input.GetState().GetTouch(0).Position, FVector2D(7, 8));
  Input.TouchDown(1, {1, 1});
  Input.BeginFrame();
  EXPECT_TRUE(Input.GetState().IsKeyDown(EKeys::Touch2));
  Input.FocusLost();
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::Touch2));
  EXPECT_TRUE(Input.GetState().WasJustReleased(EKeys::Touch2));
}

TEST_F(FInputTest, MouseWheelAndTouchesArePolled) {
  FVector2D P;
  EXPECT_FALSE(Input.GetState().GetMousePosition(P));
  Input.MoveMouse({100, 50});
  // The last position in the frame wins. The delta is 110 - 100 and 45 - 50; the first move has no
  // earlier position and adds nothing.
  Input.MoveMouse({110, 45});
  Input.Wheel(1.f);
  Input.Wheel(2.f);
  Input.TouchDown(1, {5, 6});
  Input.BeginFrame();
  EXPECT_TRUE(Input.GetState().GetMousePosition(P));
  EXPECT_EQ(P, FVector2D(110, 45));
  EXPECT_EQ(Input.GetState().GetMouseDelta(), FVector2D(10, -5));
  // Wheel steps within a frame add up: 1 + 2 = 3.
  EXPECT_EQ(Input.GetState().GetAxisValue(EKeys::MouseWheelAxis), 3.f);
  EXPECT_TRUE(Input.GetState().GetTouch(1).bPressed);
  EXPECT_FALSE(Input.GetState().GetTouch(0).bPressed);
  Input.BeginFrame();
  EXPECT_EQ(Input.GetState().GetAxisValue(EKeys::MouseWheelAxis), 0.f);  // per frame
  Input.MouseLeave();
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().GetMousePosition(P));
}

TEST_F(FInputTest, EventsAWidgetHandlesNeverReachThePolledStateButReleasesDo) {
  bool bWidgetWantsIt = true;
  // Returning true means the event has been handled and is kept from the polled state.
  Input.SetPreprocessor([&](const FInputEvent&) { return bWidgetWantsIt; });
  Input.PressMouseButton(EKeys::LeftMouseButton);
  Input.Wheel(1.f);
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::LeftMouseButton));
  EXPECT_EQ(Input.GetState().GetWheelDelta(), 0.f);

  // Pressed in the world, released over a widget: the world still sees the release.
  bWidgetWantsIt = false;
  Input.PressMouseButton(EKeys::RightMouseButton);
  Input.BeginFrame();
  ASSERT_TRUE(Input.GetState().IsKeyDown(EKeys::RightMouseButton));
  bWidgetWantsIt = true;
  // The release gets through even though the preprocessor claims it; otherwise the button would
  // stay down in the world.
  Input.ReleaseMouseButton(EKeys::RightMouseButton);
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::RightMouseButton));
}

TEST_F(FInputTest, ChordsMatchTheirModifiersExactly) {
  // The modifier flags stand in the same order as in FModifierKeysState. Undo and Redo differ in
  // the first one alone.
  const FInputChord Undo(EKeys::Z, false, true, false, false);
  const FInputChord Redo(EKeys::Z, true, true, false, false);
  struct FCase {
    FModifierKeysState Mods;
    bool bUndo, bRedo;
  };
  const FCase Cases[] = {{{false, true, false, false}, true, false},
                         {{true, true, false, false}, false, true},
                         {{false, false, false, false}, false, false},
                         {{false, true, true, false}, false, false}};
  // An extra modifier is as wrong as a missing one: the last row holds what Undo needs plus a
  // third flag and matches neither chord.
  for (const FCase& C : Cases) {
    EXPECT_EQ(Undo.Matches(EKeys::Z, C.Mods), C.bUndo);
    EXPECT_EQ(Redo.Matches(EKeys::Z, C.Mods), C.bRedo);
  }
  Input.PressKey(EKeys::LeftControl);
  Input.PressKey(EKeys::RightShift);
  Input.PressKey(EKeys::Z);
  Input.BeginFrame();
  const auto& Presses = Input.GetState().GetFrameKeyEvents();
  ASSERT_EQ(Presses.size(), 3u);
  // Events keep the order in which they were posted, so index 2 is Z. It carries the modifiers
  // held at that moment, and either side's Shift or Control key counts.
  EXPECT_TRUE(Redo.Matches(Presses[2].Key, Presses[2].Modifiers));
  EXPECT_FALSE(Undo.Matches(Presses[2].Key, Presses[2].Modifiers));
}

TEST_F(FInputTest, SdlKeyNamesMapToKeys) {
  EXPECT_EQ(KeyFromSdlKeyName("Left Shift"), EKeys::LeftShift);
  EXPECT_EQ(KeyFromSdlKeyName("a"), EKeys::A);
  EXPECT_EQ(KeyFromSdlKeyName("Space"), EKeys::SpaceBar);
  EXPECT_EQ(KeyFromSdlKeyName("F5"), EKeys::F5);
  EXPECT_EQ(KeyFromSdlKeyName("1"), EKeys::One);
  // A name without a matching key gives an invalid key, not a neighbour.
  EXPECT_FALSE(KeyFromSdlKeyName("F13").IsValid());
  // SDL numbers the buttons left 1, middle 2, right 3.
  EXPECT_EQ(KeyFromMouseButton(3), EKeys::RightMouseButton);
  EXPECT_TRUE(FKey("leftshift") == EKeys::LeftShift);  // names ignore case
}
