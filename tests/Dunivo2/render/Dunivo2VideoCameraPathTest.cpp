// The video panel's camera path: free recording, waypoints on a spline, samples from the
// path, and the preview flight, on a running level.
#include <cmath>

#include "Dunivo2/render/Dunivo2VideoWidgetTestSupport.h"
#include "engine/world/components/SplineComponent.h"
#include "tests/support/LabelLines.h"

namespace {
using FDunivo2VideoCameraPathTest = FDunivo2VideoWidgetTest;

// Walks one recording from the click that starts it to the click that stops it, with
// TickCameraPath called by hand so that the number of samples follows from exact time steps.
TEST_F(FDunivo2VideoCameraPathTest, FreeRecordingSamplesTheViewAtTheClipRate) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  const FVector Start = Controller()->GetPawn()->GetActorLocation();
  // Three zero samples are planted first, so the count of 1 after the click shows that starting
  // clears the list before it stores the current view.
  Panel->RecordedLocations.assign(3, FVector::ZeroVector);
  Click(Panel->RecordButton.Get());
  ASSERT_TRUE(Panel->bRecording);
  ASSERT_EQ(Panel->RecordedLocations.size(), 1u) << "the old samples go, the path starts where the user stands";
  EXPECT_EQ(Panel->RecordedLocations[0], ViewLocation());
  EXPECT_EQ(Label(Panel->RecordButton.Get()), "DUNG GHI");
  EXPECT_TRUE(IsActive(Panel->RecordButton.Get()));
  EXPECT_EQ(Status(Panel), "Dang ghi duong camera... di chuyen tu do roi bam DUNG.");

  // A long frame takes 8 samples and keeps the rest for later ticks.
  PlaceView(Start + FVector(50, 20, 0), FRotator(-10, 45, 0));
  // One second at the default 30 frames per second holds 30 sample intervals. The tick takes 8 of
  // them, which with the start sample makes 9, and 22/30 of a second stays in the accumulator.
  Panel->TickCameraPath(1.f);
  EXPECT_EQ(Panel->RecordedLocations.size(), 9u);
  EXPECT_EQ(Panel->RecordedRotations.size(), 9u);
  EXPECT_NEAR(Panel->RecordTimeAccumulator, 22.f / 30.f, 1e-4);
  EXPECT_EQ(Panel->RecordedLocations.back(), ViewLocation());
  // The time shown is the sample count divided by the frame rate: 9 / 30 = 0.3 s, not the full
  // second that was ticked.
  EXPECT_EQ(Panel->RecordInfoText->GetText(), "DANG GHI: 0.3s (9 frame)");
  // A tick of zero length adds no time, so these 8 samples come from the 22/30 s kept before: 9 +
  // 8 = 17.
  Panel->TickCameraPath(0.f);
  EXPECT_EQ(Panel->RecordedLocations.size(), 17u) << "the kept time is sampled on the next ticks";

  // A new frame rate counts from the next tick on.
  Panel->FpsInput->SetText("10");
  // Emptied by hand, because the 14/30 s still waiting would otherwise be sampled too. At 10
  // frames per second the 0.25 s below then gives 2 samples, 17 + 2 = 19, with 0.05 s left.
  Panel->RecordTimeAccumulator = 0.f;
  Panel->TickCameraPath(0.25f);
  EXPECT_EQ(Panel->RecordedLocations.size(), 19u);

  Click(Panel->RecordButton.Get());
  EXPECT_FALSE(Panel->bRecording);
  EXPECT_EQ(Label(Panel->RecordButton.Get()), "GHI");
  EXPECT_FALSE(IsActive(Panel->RecordButton.Get()));
  EXPECT_EQ(Status(Panel), "Da ghi 19 frame. Bam Tao de render.");
  EXPECT_FALSE(StatusIsError(Panel));
  // The length is worked out with the rate in the input at this moment: 19 / 10 = 1.9 s, although
  // 17 of the samples were taken at 30 frames per second.
  EXPECT_EQ(Panel->RecordInfoText->GetText(), "Da ghi: 1.9s (19 frame)");
  const size_t Kept = Panel->RecordedLocations.size();
  Frames(5);
  EXPECT_EQ(Panel->RecordedLocations.size(), Kept) << "no sampling once stopped";
}

// Covers both ends of the allowed length. Two clicks without a tick between them leave just the
// start sample, which is reported as an error.
TEST_F(FDunivo2VideoCameraPathTest, ATooShortRecordingAndTheThreeMinuteLimit) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleRecordClicked();
  Panel->HandleRecordClicked();
  EXPECT_EQ(Panel->RecordedLocations.size(), 1u);
  EXPECT_EQ(Status(Panel), "Doan ghi qua ngan. Ghi lai dai hon.");
  EXPECT_TRUE(StatusIsError(Panel));

  Panel->HandleRecordClicked();
  // Each tick brings eight sample intervals, as many as one tick takes, so no time piles up. About
  // 675 ticks reach the limit, and the bound of 10000 keeps the test from hanging if recording
  // does not stop by itself.
  int32 Ticks = 0;
  while (Panel->bRecording && Ticks++ < 10000) Panel->TickCameraPath(8.f / 30.f);
  EXPECT_FALSE(Panel->bRecording);
  // 3 minutes x 60 s x 30 frames per second = 5400, and the sample taken at the start counts
  // towards it.
  EXPECT_EQ(Panel->RecordedLocations.size(), 5400u);
  EXPECT_EQ(Status(Panel), "Da dat gioi han 3 phut. Tu dong dung ghi.");
  EXPECT_EQ(Panel->RecordInfoText->GetText(), "Da ghi: 180.0s (5400 frame)");
}

// Both inputs get the same text and each getter holds it to its own range: 1 to 120 whole frames
// per second, and 0.5 to 120 seconds.
TEST_F(FDunivo2VideoCameraPathTest, FrameRateAndDurationInputsAreReadAndHeldToRange) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // Empty text gives the defaults 30 and 8, while text without a number falls to the lower limit.
  // A comma works as the decimal point, letters after the number are ignored, and the frame rate
  // drops its fraction where the duration keeps it: "24.7" reads as 24 frames per second and 24.7
  // s.
  const struct {
    const char* Text;
    int32 Fps;
    float Duration;
  } Cases[] = {{"", 30, 8.f},       {"0", 1, 0.5f},      {"0.1", 1, 0.5f},   {"500", 120, 120.f},
               {"abc", 1, 0.5f},    {"24.7", 24, 24.7f}, {"2,5", 2, 2.5f},   {" 12s", 12, 12.f},
               {"nan", 1, 0.5f},    {"-3", 1, 0.5f},     {"99999999999", 120, 120.f}};
  for (const auto& C : Cases) {
    Panel->FpsInput->SetText(C.Text);
    Panel->DurationInput->SetText(C.Text);
    EXPECT_EQ(Panel->GetClipFps(), C.Fps) << C.Text;
    EXPECT_FLOAT_EQ(Panel->GetPathDuration(), C.Duration) << C.Text;
  }
  // Without their input widgets the getters must still answer, with the same defaults as for empty
  // text.
  Panel->FpsInput = nullptr;
  Panel->DurationInput = nullptr;
  EXPECT_EQ(Panel->GetClipFps(), 30);
  EXPECT_FLOAT_EQ(Panel->GetPathDuration(), 8.f);
}

// Follows the waypoints through adding, removing, clearing and closing. The location list, the
// rotation list and the spline points have to stay equal in number at each step.
TEST_F(FDunivo2VideoCameraPathTest, WaypointsBecomeASplineOnTheirOwnPathActor) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->HandleModeWaypointClicked();
  const FVector Start = Controller()->GetPawn()->GetActorLocation();
  // The status is kept for comparison, since removing from an empty list has to leave the text as
  // it was.
  const FString Before = Status(Panel);
  Click(Panel->RemoveWaypointButton.Get());
  EXPECT_EQ(Status(Panel), Before) << "nothing to remove: not even a status";

  // The view is moved before each click because a waypoint is taken from where the user looks at
  // that moment. Location and yaw differ per point, so a repeated or swapped point would show.
  for (int32 I = 0; I < 3; ++I) {
    PlaceView(Start + FVector(100.0 * I, 30.0 * I, 0), FRotator(0, 30.0 * I, 0));
    Click(Panel->AddWaypointButton.Get());
  }
  EXPECT_EQ(Status(Panel), "Da dat diem 3. Di chuyen camera roi dat tiep.");
  EXPECT_EQ(Panel->WaypointInfoText->GetText(), "So diem: 3");
  AActor* PathActor = Panel->PathHelperActor.Get();
  ASSERT_NE(PathActor, nullptr);
  ASSERT_NE(PathActor->GetRootComponent(), nullptr);
  EXPECT_EQ(PathActor->GetRootComponent()->GetName(), "PathRoot");
  // This raw pointer is compared again after the clear, to show that the points go while the
  // component itself stays.
  USplineComponent* Spline = Panel->PathSpline.Get();
  ASSERT_NE(Spline, nullptr);
  EXPECT_EQ(Spline->GetName(), "PathSpline");
  EXPECT_EQ(Spline->GetOwner(), PathActor);
  EXPECT_EQ(Spline->GetAttachParent(), PathActor->GetRootComponent());
  EXPECT_TRUE(Spline->IsMovable());
  // Stops the test here on a wrong count, as the loop below indexes the points.
  ASSERT_EQ(Spline->GetNumberOfSplinePoints(), 3);
  // Waypoints are stored in world coordinates, so the spline points have to be read back in world
  // space to be comparable.
  for (int32 I = 0; I < 3; ++I)
    EXPECT_TRUE(Spline->GetLocationAtSplinePoint(I, ESplineCoordinateSpace::World)
                    .Equals(Panel->WaypointLocations[size_t(I)], 1e-3));

  Click(Panel->RemoveWaypointButton.Get());
  EXPECT_EQ(Status(Panel), "Da xoa diem cuoi. Con 2 diem.");
  // One removal takes the last entry off the spline as well as off the rotations, leaving 2 of
  // each.
  EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 2);
  EXPECT_EQ(Panel->WaypointRotations.size(), 2u);
  Click(Panel->ClearWaypointsButton.Get());
  EXPECT_EQ(Status(Panel), "Da xoa het diem.");
  EXPECT_EQ(Panel->WaypointInfoText->GetText(), "So diem: 0");
  EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 0);
  EXPECT_EQ(Panel->PathSpline.Get(), Spline) << "one spline for the panel's life";
  // With no points, both the sampling and the evaluation refuse by returning false. Callers must
  // check that before they use the location and rotation.
  EXPECT_FALSE(Panel->BuildSamplesFromPath());
  FVector L;
  FRotator R;
  EXPECT_FALSE(Panel->EvaluateCameraPath(1.f, 8.f, L, R));

  // The panel starts out looking along the path, so one click turns that off and the label names
  // the mode now in use.
  Click(Panel->LookModeButton.Get());
  EXPECT_FALSE(Panel->bLookAlongPath);
  EXPECT_EQ(Label(Panel->LookModeButton.Get()), "Huong nhin: Theo goc dat");

  // Closing destroys the helper actor and clears the panel's spline pointer, so the local Spline
  // pointer must not be used from here on.
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Panel->PathHelperActor.IsValid());
  EXPECT_EQ(Panel->PathSpline.Get(), nullptr);
  EXPECT_FALSE(Controller()->VideoWidget.IsValid());
}

// Sets the waypoint arrays directly, which gives round distances to check. EvaluateCameraPath
// turns a time into a share of the path length, and the look mode then decides where the rotation
// comes from.
TEST_F(FDunivo2VideoCameraPathTest, ThePathIsFollowedAtConstantSpeedWithEitherLook) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // The segments are deliberately uneven, 100 and 300 units long, so that speed per length can be
  // told from speed per point. At 2 s of 8 the camera must be at X = 100; dividing the time evenly
  // among the segments would put it near 50.
  Panel->WaypointLocations = {{0, 0, 100}, {100, 0, 100}, {400, 0, 100}};
  Panel->WaypointRotations = {{0, 10, 0}, {0, 90, 0}, {20, 170, 0}};
  // Writing the arrays does not touch the spline, so it has to be rebuilt before the path is
  // evaluated.
  Panel->RebuildPathSpline();
  const USplineComponent* Spline = Panel->PathSpline.Get();
  ASSERT_NE(Spline, nullptr);
  FVector L;
  FRotator R;

  // Along the path: a straight line, looking forward without roll; a quarter of the time is a
  // quarter of the length whatever the spacing of the points.
  ASSERT_TRUE(Panel->EvaluateCameraPath(2.f, 8.f, L, R));
  EXPECT_NEAR(L.X, 100.0, 1.0);
  // The yaw is 0 because the path runs along +X, even though the waypoints were given yaws of 10,
  // 90 and 170.
  EXPECT_NEAR(R.Yaw, 0.0, 1e-3);
  EXPECT_EQ(R.Roll, 0.0);
  // Times before the start or beyond the duration are held to the two ends of the path.
  ASSERT_TRUE(Panel->EvaluateCameraPath(-1.f, 8.f, L, R));
  EXPECT_TRUE(L.Equals(Panel->WaypointLocations[0], 1e-3));
  ASSERT_TRUE(Panel->EvaluateCameraPath(50.f, 8.f, L, R));
  EXPECT_TRUE(L.Equals(Panel->WaypointLocations[2], 1e-3));
  ASSERT_TRUE(Panel->EvaluateCameraPath(3.f, 0.f, L, R)) << "no duration: the start of the path";
  EXPECT_TRUE(L.Equals(Panel->WaypointLocations[0], 1e-3));

  // Waypoint orientations: slerp within the segment the distance falls in.
  Panel->bLookAlongPath = false;
  // Distances are read from the spline, not assumed to be 100 and 400, because its measured length
  // may differ slightly from the straight distances.
  const float D1 = Spline->GetDistanceAlongSplineAtSplinePoint(1);
  const float Length = Spline->GetSplineLength();
  // Time = duration x distance / length. Half of the first segment is 50 of 400 units, so about 1
  // s, and the yaw lies midway between 10 and 90.
  ASSERT_TRUE(Panel->EvaluateCameraPath(8.f * (D1 * 0.5f) / Length, 8.f, L, R));
  EXPECT_NEAR(R.Yaw, 50.0, 0.5);
  // The middle of the second segment lies at 100 + 150 = 250 units, about 5 s into the flight.
  ASSERT_TRUE(Panel->EvaluateCameraPath(8.f * (D1 + (Length - D1) * 0.5f) / Length, 8.f, L, R));
  // Pitch and yaw change together here, so the halfway rotation need not be the plain average of
  // the angles. The expected value is therefore slerped too.
  const FRotator Expected = FQuat::Slerp(FQuat(Panel->WaypointRotations[1]), FQuat(Panel->WaypointRotations[2]), 0.5)
                                .Rotator();
  EXPECT_NEAR(R.Yaw, Expected.Yaw, 0.5) << "beyond the second point: between the second and third rotations";
  EXPECT_NEAR(R.Pitch, Expected.Pitch, 0.5);
  ASSERT_TRUE(Panel->EvaluateCameraPath(8.f, 8.f, L, R));
  EXPECT_NEAR(R.Yaw, 170.0, 1e-3);
  EXPECT_NEAR(R.Pitch, 20.0, 1e-3);

  // Fewer rotations than points (a designer edit): the last rotation holds.
  Panel->WaypointRotations.resize(1);
  ASSERT_TRUE(Panel->EvaluateCameraPath(8.f, 8.f, L, R));
  EXPECT_NEAR(R.Yaw, 10.0, 1e-3);
}

// BuildSamplesFromPath fills the same lists a free recording fills, so the rest of the job does
// not need to know where the samples came from.
TEST_F(FDunivo2VideoCameraPathTest, SamplesFromThePathRunFromItsStartToItsEnd) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Panel->WaypointLocations = {{0, 0, 100}, {0, 300, 100}};
  Panel->WaypointRotations = {{0, 0, 0}, {0, 90, 0}};
  Panel->bLookAlongPath = false;
  Panel->RebuildPathSpline();
  ASSERT_TRUE(Panel->BuildSamplesFromPath());
  // The inputs are untouched, so the defaults apply: 8 s x 30 frames per second = 240 samples.
  ASSERT_EQ(Panel->RecordedLocations.size(), 240u);
  ASSERT_EQ(Panel->RecordedRotations.size(), 240u);
  EXPECT_TRUE(Panel->RecordedLocations.front().Equals(FVector(0, 0, 100), 1e-3));
  // The last sample has to sit on the end point. 240 samples make 239 steps; steps of 1/30 s would
  // stop at 7.97 s, about 1.25 units short of 300.
  EXPECT_TRUE(Panel->RecordedLocations.back().Equals(FVector(0, 300, 100), 1e-3));
  EXPECT_NEAR(Panel->RecordedRotations.front().Yaw, 0.0, 1e-3);
  EXPECT_NEAR(Panel->RecordedRotations.back().Yaw, 90.0, 1e-3);
  // The yaw turns smoothly, never back.
  for (size_t I = 1; I < 240; ++I) EXPECT_GE(Panel->RecordedRotations[I].Yaw, Panel->RecordedRotations[I - 1].Yaw - 1e-6);

  // The count is frame rate x duration, brought to a whole number and at least 2: 24 x 2.5 = 60, 3
  // x 0.5 = 1.5 gives 2, 5 x 0.5 = 2.5 gives 3. For 1 x 0.5 the minimum decides, as a path needs a
  // start and an end.
  const struct {
    const char* Fps;
    const char* Duration;
    size_t Samples;
  } Cases[] = {{"24", "2,5", 60}, {"1", "0.5", 2}, {"3", "0.5", 2}, {"5", "0.5", 3}, {"120", "120", 14400}};
  for (const auto& C : Cases) {
    Panel->FpsInput->SetText(C.Fps);
    Panel->DurationInput->SetText(C.Duration);
    ASSERT_TRUE(Panel->BuildSamplesFromPath());
    // Each build replaces the earlier samples. Were they appended, the counts would grow from case
    // to case.
    EXPECT_EQ(Panel->RecordedLocations.size(), C.Samples) << C.Fps << " fps, " << C.Duration << " s";
  }
}

TEST_F(FDunivo2VideoCameraPathTest, ThePreviewFliesThePathAndPutsTheViewBack) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Click(Panel->ModeWaypointButton.Get());
  Click(Panel->PreviewButton.Get());
  EXPECT_FALSE(Panel->bPreviewing);
  EXPECT_EQ(Status(Panel), "Can it nhat 2 diem de xem truoc.");
  EXPECT_TRUE(StatusIsError(Panel));

  APawn* Pawn = Controller()->GetPawn();
  const FVector Home = Pawn->GetActorLocation();
  const FRotator HomeRotation(-5, 20, 0);
  PlaceView(Home + FVector(0, 0, 10), FRotator(0, 0, 0));
  Panel->HandleAddWaypointClicked();
  PlaceView(Home + FVector(200, 0, 10), FRotator(0, 0, 0));
  Panel->HandleAddWaypointClicked();
  PlaceView(Home, HomeRotation);
  Panel->DurationInput->SetText("0,5");

  Click(Panel->PreviewButton.Get());
  ASSERT_TRUE(Panel->bPreviewing);
  EXPECT_EQ(Label(Panel->PreviewButton.Get()), "Dung xem truoc");
  EXPECT_EQ(LabelLineCount(Panel->PreviewButton.Get()), 1u) << "a changed label re-wraps at the button's width";
  EXPECT_TRUE(IsActive(Panel->PreviewButton.Get()));
  EXPECT_EQ(Status(Panel), "Dang xem truoc duong camera...");
  Frames(15);  // a quarter of a second at 60 frames per second
  EXPECT_TRUE(Panel->bPreviewing);
  EXPECT_GT(Pawn->GetActorLocation().X, Home.X + 40);
  EXPECT_LT(Pawn->GetActorLocation().X, Home.X + 160);
  EXPECT_NEAR(Controller()->GetControlRotation().Yaw, 0.0, 1e-3);
  Frames(20);
  EXPECT_FALSE(Panel->bPreviewing) << "the preview ends at the path's duration";
  EXPECT_TRUE(Pawn->GetActorLocation().Equals(Home, 1e-3));
  EXPECT_NEAR(Controller()->GetControlRotation().Yaw, HomeRotation.Yaw, 1e-3);
  EXPECT_NEAR(Controller()->GetControlRotation().Pitch, HomeRotation.Pitch, 1e-3);
  EXPECT_EQ(Status(Panel), "Da dung xem truoc.");
  EXPECT_EQ(Label(Panel->PreviewButton.Get()), "Xem truoc");
  EXPECT_EQ(LabelLineCount(Panel->PreviewButton.Get()), 1u);
  EXPECT_FALSE(Panel->bHasSavedView);
}

TEST_F(FDunivo2VideoCameraPathTest, ModeSwitchesWaypointEditsAndCloseEndRecordingAndPreview) {
  UDunivo2VideoWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  APawn* Pawn = Controller()->GetPawn();
  const FVector Home = Pawn->GetActorLocation();

  // Switching to waypoints stops a recording; its samples stay.
  Panel->HandleRecordClicked();
  Panel->TickCameraPath(0.11f);
  Panel->HandleModeWaypointClicked();
  EXPECT_FALSE(Panel->bRecording);
  EXPECT_EQ(Panel->RecordedLocations.size(), 4u);
  EXPECT_EQ(Panel->FreeModeBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_EQ(Panel->WaypointBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_TRUE(IsActive(Panel->ModeWaypointButton.Get()));
  EXPECT_FALSE(IsActive(Panel->ModeFreeButton.Get()));
  ASSERT_NE(Panel->PathSpline.Get(), nullptr) << "the mode switch makes the path";

  Panel->WaypointLocations = {Home + FVector(0, 0, 50), Home + FVector(300, 0, 50)};
  Panel->WaypointRotations = {{0, 0, 0}, {0, 0, 0}};
  const auto StartPreviewAndFly = [&] {
    Panel->HandlePreviewClicked();
    ASSERT_TRUE(Panel->bPreviewing);
    Panel->TickCameraPath(2.f);
    ASSERT_FALSE(Pawn->GetActorLocation().Equals(Home, 1.0));
  };
  // Each of these ends the preview and puts the view back.
  StartPreviewAndFly();
  Panel->HandleAddWaypointClicked();
  EXPECT_FALSE(Panel->bPreviewing);
  EXPECT_TRUE(Pawn->GetActorLocation().Equals(Home, 1e-3));
  EXPECT_EQ(Panel->WaypointLocations.size(), 3u);
  EXPECT_EQ(Status(Panel), "Da dat diem 3. Di chuyen camera roi dat tiep.");

  StartPreviewAndFly();
  Panel->HandleRemoveWaypointClicked();
  EXPECT_FALSE(Panel->bPreviewing);
  EXPECT_TRUE(Pawn->GetActorLocation().Equals(Home, 1e-3));

  StartPreviewAndFly();
  Panel->HandleModeFreeClicked();
  EXPECT_FALSE(Panel->bPreviewing);
  EXPECT_TRUE(Pawn->GetActorLocation().Equals(Home, 1e-3));
  EXPECT_EQ(Panel->FreeModeBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_EQ(Panel->WaypointBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_EQ(Panel->WaypointLocations.size(), 2u) << "waypoints live as long as the panel";

  // The preview only runs in waypoint mode; a recording ends with the panel.
  Panel->HandleModeWaypointClicked();
  StartPreviewAndFly();
  Panel->HandleClearWaypointsClicked();
  EXPECT_FALSE(Panel->bPreviewing);
  EXPECT_TRUE(Pawn->GetActorLocation().Equals(Home, 1e-3));
  Panel->HandleModeFreeClicked();
  Panel->HandleRecordClicked();
  AActor* PathActor = Panel->PathHelperActor.Get();
  ASSERT_NE(PathActor, nullptr);
  const TWeakObjectPtr<UDunivo2VideoWidget> Closed(Panel);
  Panel->HandleCloseClicked();
  EXPECT_FALSE(Panel->bRecording);
  EXPECT_FALSE(Panel->PathHelperActor.IsValid());
  Frame();  // a closed panel may be collected here: only the weak reference is asked
  EXPECT_FALSE(Closed.IsValid() && Closed->IsInViewport());
}
}  // namespace
