#include <cmath>

#include "Dunivo2ControllerTestClasses.h"
#include "Dunivo2ShellTestSupport.h"
#include "engine/world/framework/Pawn.h"

namespace {
// The test box: inside 0..400 x 0..300 x 0..270 cm, player start at (200, 150, 150) facing +Y.
struct FNavigationTest : FDunivo2ShellTest {
  ATestRecordingController* Rec() const { return Cast<ATestRecordingController>(PC()); }
  APawn* Pawn() const { return PC() ? PC()->GetPawn() : nullptr; }
  void StartBox() {
    // Has to come before Start, because the level creates its controller from the game mode, and
    // Rec() is null for any other controller class.
    AGameModeBase::SetGlobalDefaultGameModeClass(ATestRecordingGameMode::StaticClass());
    Start("LV_TestBox");
    ASSERT_NE(Rec(), nullptr);
    ASSERT_NE(Pawn(), nullptr);
    // Lets the start-up work left to the next tick finish before a test begins to measure.
    Frames(1);
  }
  // The position belongs to the pawn and the view direction to the controller, so both are set.
  void PlaceAt(const FVector& Location, double Yaw, double Pitch = 0) {
    Pawn()->SetActorLocation(Location);
    PC()->SetControlRotation(FRotator(Pitch, Yaw, 0));
  }
  // Holds the keys for a number of frames and returns how far the pawn went.
  FVector Hold(std::initializer_list<FKey> Keys, int32 Count) {
    const FVector Before = Pawn()->GetActorLocation();
    for (const FKey& K : Keys) Input().PressKey(K);
    Frames(Count);
    for (const FKey& K : Keys) Input().ReleaseKey(K);
    // Runs the release before measuring. The expected distances count just the frames with keys
    // held, so this one must add no movement.
    Frames(1);
    return Pawn()->GetActorLocation() - Before;
  }
  double Pitch() const { return FRotator::NormalizeAxis(PC()->GetControlRotation().Pitch); }
  double Yaw() const { return FRotator::NormalizeAxis(PC()->GetControlRotation().Yaw); }
};
}  // namespace

TEST_F(FNavigationTest, KeyboardFlightCombinesKeysAtOneSpeed) {
  StartBox();
  const double OneTenthSecond = 450.0 * 6 * Step;  // 45 cm
  struct FCase {
    const char* Name;
    std::initializer_list<FKey> Keys;
    FVector Expected;
  };
  // Two keys share one speed: 45 / sqrt(2) is about 31.8 cm on each axis, which is 45 cm along the
  // diagonal.
  const double D = OneTenthSecond / std::sqrt(2.0);
  const FCase Cases[] = {
      {"W", {EKeys::W}, FVector(OneTenthSecond, 0, 0)},
      {"W+S cancel", {EKeys::W, EKeys::S}, FVector(0, 0, 0)},
      {"W+D diagonal", {EKeys::W, EKeys::D}, FVector(D, D, 0)},
      {"Shift triples", {EKeys::LeftShift, EKeys::W}, FVector(3 * OneTenthSecond, 0, 0)},
      {"E+Space once", {EKeys::E, EKeys::SpaceBar}, FVector(0, 0, OneTenthSecond)},
      {"Q down", {EKeys::Q}, FVector(0, 0, -OneTenthSecond)},
  };
  for (const FCase& C : Cases) {
    // Starting afresh at x = 100 leaves room for the longest case, 135 cm with Shift.
    PlaceAt(FVector(100, 150, 150), 0);
    const FVector Moved = Hold(C.Keys, 6);
    EXPECT_NEAR(Moved.X, C.Expected.X, 0.01) << C.Name;
    EXPECT_NEAR(Moved.Y, C.Expected.Y, 0.01) << C.Name;
    EXPECT_NEAR(Moved.Z, C.Expected.Z, 0.01) << C.Name;
  }
  // Up arrow flies flat even when looking down; W follows the pitch.
  PlaceAt(FVector(100, 150, 150), 0, -30);
  EXPECT_NEAR(Hold({EKeys::Up}, 6).Z, 0.0, 0.01);
  PlaceAt(FVector(100, 150, 150), 0, -30);
  // At 30 degrees down the sine is 0.5, so 45 cm of flight loses 22.5 cm of height.
  EXPECT_NEAR(Hold({EKeys::W}, 6).Z, -OneTenthSecond * 0.5, 0.01);
}

TEST_F(FNavigationTest, WheelNotchMovesOneStepAndThreeWithShift) {
  StartBox();
  PC()->MouseWheelZoomStep = 80;
  PlaceAt(FVector(20, 150, 150), 0);
  Input().Wheel(1.f);
  Frames(1);
  EXPECT_NEAR(Pawn()->GetActorLocation().X, 100, 0.01);
  Input().PressKey(EKeys::RightShift);
  Input().Wheel(1.f);
  Frames(1);
  // Continues from x = 100: three steps of 80 give 340, still short of the wall at 400.
  EXPECT_NEAR(Pawn()->GetActorLocation().X, 100 + 3 * 80, 0.01);
}

TEST_F(FNavigationTest, PitchIsClampedAsAnAngle) {
  StartBox();
  PC()->SetControlRotation(FRotator(350, 10, 0));  // 10 degrees down, stored unnormalised
  // A turn of zero still clamps. Comparing the raw 350 with the limits would throw the view up to
  // 85, so the angle has to be normalised first.
  PC()->AddViewRotation(0, 0);
  EXPECT_NEAR(Pitch(), -10, 1e-6);
  PC()->AddViewRotation(5, 80);  // 350 - 80 = 270, i.e. -90: stops at the limit
  EXPECT_NEAR(Pitch(), -85, 1e-6);
  EXPECT_NEAR(Yaw(), 15, 1e-6);
  PC()->AddViewRotation(0, -200);  // -85 + 200 = 115: stops at the upper limit
  EXPECT_NEAR(Pitch(), 85, 1e-6);
  EXPECT_EQ(PC()->GetControlRotation().Roll, 0);
}

TEST_F(FNavigationTest, FlyingIntoAWallSlidesAlongItAndNeverPassesThrough) {
  StartBox();
  // At 60 degrees, 40 frames would carry the pawn to about y = 410 without a wall. It reaches the
  // limit of 284 after some 21 frames.
  PlaceAt(FVector(200, 150, 150), 60);  // mostly towards the wall at y = 300
  Input().PressKey(EKeys::W);
  double MaxY = 0;
  for (int32 I = 0; I < 40; ++I) {
    Frames(1);
    const FVector L = Pawn()->GetActorLocation();
    MaxY = std::max(MaxY, L.Y);
    // The pawn's centre has to stay 16 cm off the wall, with 0.5 cm of tolerance. Checked each
    // frame, so a brief pass through the wall can't go unnoticed.
    ASSERT_LE(L.Y, 300 - 16 + 0.5) << "frame " << I;
  }
  const FVector End = Pawn()->GetActorLocation();
  EXPECT_GT(MaxY, 280);      // reached the wall
  // Stopping dead at the wall would leave x near 277, so a value above 300 shows sliding.
  EXPECT_GT(End.X, 300);     // and kept going along it
  EXPECT_NEAR(End.Z, 150, 0.5);
  // Ramming straight on does not get through either.
  PlaceAt(FVector(200, 250, 150), 90);
  // W is still held from above. Shift triples the speed to 22.5 cm a frame, a harder test of the
  // collision.
  Input().PressKey(EKeys::LeftShift);
  Frames(60);
  EXPECT_LE(Pawn()->GetActorLocation().Y, 300 - 16 + 0.5);
}

TEST_F(FNavigationTest, MouseLooksInViewModeAndClicksInDesignMode) {
  StartBox();
  PlaceAt(FVector(200, 150, 150), 0);
  const FVector2D At(800, 450);
  // Runs a frame after every event, so that move, press, drag and release arrive one at a time.
  auto Drag = [&](const FKey& Button, const FVector2D& From, const FVector2D& To) {
    Input().MoveMouse(From);
    Frames(1);
    Input().PressMouseButton(Button);
    Frames(1);
    Input().MoveMouse(To);
    Frames(1);
    Input().ReleaseMouseButton(Button);
    Frames(1);
  };

  PC()->SetViewMode();
  Drag(EKeys::LeftMouseButton, At, At + FVector2D(100, 0));
  EXPECT_NEAR(Yaw(), 12, 1e-4);  // 0.12 degrees per pixel
  EXPECT_TRUE(Rec()->Clicks.empty());

  PC()->SetDesignMode();
  // The same start and end point makes this a click and not a drag.
  Drag(EKeys::LeftMouseButton, At, At);
  ASSERT_EQ(Rec()->Clicks.size(), 1u);
  EXPECT_EQ(Rec()->Clicks[0], At);
  Drag(EKeys::LeftMouseButton, At, At + FVector2D(0, 100));
  EXPECT_NEAR(Yaw(), 12, 1e-4);
  EXPECT_NEAR(Pitch(), 0, 1e-4);  // a left drag does not look in design mode

  // 1000 pixels would turn the view by 120 degrees, well past the limit.
  Drag(EKeys::RightMouseButton, At, At + FVector2D(0, 1000));
  EXPECT_NEAR(Pitch(), -85, 1e-4);  // a right drag looks, down to the limit
}

TEST_F(FNavigationTest, QuickClicksInsideOneFrameStillCount) {
  StartBox();
  PlaceAt(FVector(200, 150, 150), 0);
  PC()->SetDesignMode();
  const FVector2D At(700, 300);
  // What arrives between two frames: 'P' press, 'R' release, '|' a frame.
  struct FCase {
    const char* Events;
    size_t Clicks;
  };
  const FCase Cases[] = {
      {"PR|", 1},      // a 0 ms tap
      {"P|R|", 1},     // held across one frame
      {"PRPR|", 1},    // a double tap inside one frame: one click
      {"P|RP|R|", 2},  // released and pressed again inside one frame: both count
      {"P|RP|", 1},    // ... the second is still held
  };
  for (const FCase& C : Cases) {
    Rec()->Clicks.clear();
    Input().MoveMouse(At);
    Frames(1);
    for (const char* E = C.Events; *E; ++E) {
      if (*E == 'P') Input().PressMouseButton(EKeys::LeftMouseButton);
      if (*E == 'R') Input().ReleaseMouseButton(EKeys::LeftMouseButton);
      if (*E == '|') Frames(1);
    }
    EXPECT_EQ(Rec()->Clicks.size(), C.Clicks) << C.Events;
    for (const FVector2D& P : Rec()->Clicks) EXPECT_EQ(P, At) << C.Events;
    Input().ReleaseMouseButton(EKeys::LeftMouseButton);
    Frames(1);
  }

  // A quick left tap in view mode is no click; a 0 ms finger tap is one in design mode.
  PC()->SetViewMode();
  Rec()->Clicks.clear();
  Input().PressMouseButton(EKeys::LeftMouseButton);
  Input().ReleaseMouseButton(EKeys::LeftMouseButton);
  Frames(1);
  EXPECT_TRUE(Rec()->Clicks.empty());
  PC()->SetDesignMode();
  Input().TouchDown(0, At + FVector2D(5, 5));
  Input().TouchUp(0, At + FVector2D(5, 5));
  Frames(1);
  ASSERT_EQ(Rec()->Clicks.size(), 1u);
  EXPECT_EQ(Rec()->Clicks[0], At + FVector2D(5, 5));
  // Two fingers down and up inside one frame are no tap.
  Rec()->Clicks.clear();
  Input().TouchDown(0, At);
  Input().TouchDown(1, At + FVector2D(200, 0));
  Input().TouchUp(0, At);
  Input().TouchUp(1, At + FVector2D(200, 0));
  Frames(1);
  EXPECT_TRUE(Rec()->Clicks.empty());
}

TEST_F(FNavigationTest, TouchTapSelectsInDesignModeAndAHeldDragRaisesTheCamera) {
  StartBox();
  PlaceAt(FVector(200, 150, 150), 0);
  const FVector2D At(600, 400);

  PC()->SetViewMode();
  Input().TouchDown(0, At);
  Frames(2);
  Input().TouchUp(0, At);
  Frames(1);
  // A short tap in view mode selects nothing; the same tap in design mode below records one click.
  EXPECT_TRUE(Rec()->Clicks.empty());

  PC()->SetDesignMode();
  Input().TouchDown(0, At);
  Frames(2);
  Input().TouchUp(0, At);
  Frames(1);
  ASSERT_EQ(Rec()->Clicks.size(), 1u);
  EXPECT_EQ(Rec()->Clicks[0], At);

  const double Z = Pawn()->GetActorLocation().Z;
  Input().TouchDown(0, At);
  Frames(15);  // 0.25 s: a hold
  Input().TouchMove(0, At - FVector2D(0, 40));
  Frames(1);
  // Moving the finger up 40 pixels lifts the camera by 40 * 0.65 = 26 cm and leaves the view
  // direction alone.
  EXPECT_NEAR(Pawn()->GetActorLocation().Z, Z + 40 * 0.65, 0.01);
  EXPECT_NEAR(Pitch(), 0, 1e-4);

  // Two fingers lifted on the same frame are no tap.
  Rec()->Clicks.clear();
  Input().TouchUp(0, At);
  Frames(1);
  // Cleared again after lifting the held finger, so that nothing from that release counts in the
  // two-finger check.
  Rec()->Clicks.clear();
  Input().TouchDown(0, At);
  Input().TouchDown(1, At + FVector2D(200, 0));
  Frames(2);
  Input().TouchUp(0, At);
  Input().TouchUp(1, At + FVector2D(200, 0));
  Frames(1);
  EXPECT_TRUE(Rec()->Clicks.empty());
}

TEST_F(FNavigationTest, KeyChordsAndModeActions) {
  StartBox();
  auto Chord = [&](std::initializer_list<FKey> Keys) {
    for (const FKey& K : Keys) Input().PressKey(K);
    Frames(1);
    for (const FKey& K : Keys) Input().ReleaseKey(K);
    Frames(1);
  };
  Chord({EKeys::LeftControl, EKeys::LeftShift, EKeys::Z});
  EXPECT_EQ(Rec()->Redos, 1);
  // Ctrl+Shift+Z also contains Ctrl+Z, so the undo has to stay silent while Shift is down.
  EXPECT_EQ(Rec()->Undos, 0);
  Chord({EKeys::LeftControl, EKeys::Z});
  EXPECT_EQ(Rec()->Undos, 1);
  Chord({EKeys::Z});
  Chord({EKeys::RightControl, EKeys::Y});
  // Still 1, because Z without Ctrl does nothing. The counters add up over the whole test.
  EXPECT_EQ(Rec()->Undos, 1);
  EXPECT_EQ(Rec()->Redos, 2);
  Chord({EKeys::LeftControl, EKeys::H});
  EXPECT_EQ(Rec()->HistoryToggles, 1);

  Chord({EKeys::T});
  EXPECT_EQ(PC()->GetInteractionMode(), EDunivo2InteractionMode::Design);
  Chord({EKeys::V});
  EXPECT_EQ(PC()->GetInteractionMode(), EDunivo2InteractionMode::View);
}

// In every room a view flying at a window (glass, mullion or frame; straight on or at a slant,
// in short or long frames) stops in front of it.
TEST_F(FNavigationTest, WindowsBlockTheViewLikeWallsInEveryRoom) {
  int32 Windows = 0;
  for (const char* Level : {"LV_PhongKhach", "LV_PhongTam", "LV_NhaBep", "LV_PhongNgu"}) {
    AGameModeBase::SetGlobalDefaultGameModeClass(ATestRecordingGameMode::StaticClass());
    Start(Level);
    ASSERT_NE(Pawn(), nullptr) << Level;
    Frames(1);
    std::vector<AActor*> Found;
    for (TActorIterator<AActor> It(PC()->GetWorld()); It; ++It) {
      if (It->GetName().rfind("CuaSo", 0) == 0) Found.push_back(*It);
    }
    EXPECT_FALSE(Found.empty()) << Level;
    for (AActor* Window : Found) {
      const FVector Into = Window->GetActorForwardVector();  // from the glass into the room
      const FBox Box = Window->GetComponentsBoundingBox();
      const FVector Centre = (Box.Min + Box.Max) * 0.5;
      const FVector Side = FVector::CrossProduct(FVector(0, 0, 1), Into);
      const double HalfWidth = std::abs(FVector::DotProduct(Box.Max - Box.Min, Side)) * 0.5;
      struct FApproach {
        double Across, Slant, Step;
      } Approaches[] = {{0.0, 0.0, 1.0 / 60.0}, {0.3, 0.0, 1.0 / 60.0}, {-0.5, 35.0, 1.0 / 60.0}, {0.0, -25.0, 0.3}};
      for (const FApproach& A : Approaches) {
        PlaceAt(Centre + Side * (HalfWidth * A.Across) + Into * 120.0, (-Into).Rotation().Yaw + A.Slant, -8.0);
        Input().PressKey(EKeys::LeftShift);
        Input().PressKey(EKeys::W);
        for (int32 I = 0; I < 60; ++I) RunAppFrame(float(A.Step));
        Input().ReleaseKey(EKeys::W);
        Input().ReleaseKey(EKeys::LeftShift);
        Frames(1);
        const double Ahead = FVector::DotProduct(Pawn()->GetActorLocation() - Centre, Into);
        EXPECT_GT(Ahead, 5.0) << Level << " " << Window->GetName() << " across " << A.Across << " slant " << A.Slant;
      }
      ++Windows;
    }
    UEngine::Shutdown();
    CollectGarbage();
  }
  EXPECT_GE(Windows, 5);
}

