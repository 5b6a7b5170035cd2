// The video panel's camera path: free recording at the clip's frame rate, waypoints
// turned into a spline followed at constant speed, and the preview flight.
#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"
#include "engine/world/World.h"
#include "engine/world/components/SplineComponent.h"
#include "engine/world/framework/PlayerController.h"

namespace {
// Appends the controller's view point to the lists and, when it has a camera manager, sets its field of view.
void AppendView(const APlayerController* Controller, std::vector<FVector>& Locations,
                std::vector<FRotator>& Rotations, float& FieldOfView) {
  FVector Location;
  FRotator Rotation;
  Controller->GetPlayerViewPoint(Location, Rotation);
  if (Controller->PlayerCameraManager) FieldOfView = Controller->PlayerCameraManager->GetFOVAngle();
  Locations.push_back(Location);
  Rotations.push_back(Rotation);
}

// Jumps without a sweep, so the flight is not stopped by walls, and teleports physics so that the
// jump is not turned into speed. Without a pawn just the control rotation changes.
void MovePawn(APlayerController* Controller, const FVector& Location, const FRotator& Rotation) {
  if (APawn* Pawn = Controller->GetPawn()) Pawn->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
  Controller->SetControlRotation(Rotation);
}
}  // namespace

// Read from the box on each call, so an edit during a recording changes the sampling interval from
// the next tick on.
int32 UDunivo2VideoWidget::GetClipFps() const { return ReadClampedInt(FpsInput.Get(), 1, 120, 30); }

float UDunivo2VideoWidget::GetPathDuration() const { return ReadClampedFloat(DurationInput.Get(), 0.5f, 120.f, 8.f); }

APlayerController* UDunivo2VideoWidget::GetPathController() const {
  if (APlayerController* Owning = GetOwningPlayer()) return Owning;
  return OwnerController.Get();
}

UWorld* UDunivo2VideoWidget::GetPanelWorld() const {
  if (UWorld* World = GetWorld()) return World;
  const APlayerController* Controller = GetPathController();
  return Controller ? Controller->GetWorld() : nullptr;
}

void UDunivo2VideoWidget::SampleCameraView() {
  const APlayerController* Controller = GetPathController();
  if (!Controller) return;
  AppendView(Controller, RecordedLocations, RecordedRotations, RecordedFieldOfView);
}

// Starts from empty lists, which also drops samples that BuildSamplesFromPath put there. One
// sample is taken at once for time zero, so a full second at 30 fps comes to about 31.
void UDunivo2VideoWidget::StartCameraRecording() {
  RecordedLocations.clear();
  RecordedRotations.clear();
  RecordedFieldOfView = 90.f;
  RecordTimeAccumulator = 0.f;
  bRecording = true;
  SampleCameraView();
  Dunivo2Ui::StyleToggle(RecordButton.Get(), true, "DUNG GHI");
  RefreshRecordInfo();
  SetVideoPanelStatus("Dang ghi duong camera... di chuyen tu do roi bam DUNG.", false);
}

void UDunivo2VideoWidget::StopCameraRecording() {
  bRecording = false;
  Dunivo2Ui::StyleToggle(RecordButton.Get(), false, "GHI");
  RefreshRecordInfo();
  const int32 N = int32(std::min(RecordedLocations.size(), RecordedRotations.size()));
  if (N > 1)
    SetVideoPanelStatus(Printf("Da ghi %d frame. Bam Tao de render.", N), false);
  else
    SetVideoPanelStatus("Doan ghi qua ngan. Ghi lai dai hon.", true);
}

void UDunivo2VideoWidget::RefreshRecordInfo() {
  if (!RecordInfoText) return;
  const int32 N = int32(std::min(RecordedLocations.size(), RecordedRotations.size()));
  const int32 Fps = GetClipFps();
  // The length follows from the count and the current rate: 90 frames read 3.0 s at 30 fps, and
  // 1.5 s once the box says 60.
  RecordInfoText->SetText(
      Printf("%s: %.1fs (%d frame)", bRecording ? "DANG GHI" : "Da ghi", double(N) / double(Fps), N));
}

void UDunivo2VideoWidget::AddWaypointAtCamera() {
  const APlayerController* Controller = GetPathController();
  if (!Controller) return;
  AppendView(Controller, WaypointLocations, WaypointRotations, WaypointFieldOfView);
  RebuildPathSpline();
  RefreshWaypointInfo();
  SetVideoPanelStatus(Printf("Da dat diem %d. Di chuyen camera roi dat tiep.", int32(WaypointLocations.size())),
                      false);
}

void UDunivo2VideoWidget::RemoveLastWaypoint() {
  if (WaypointLocations.empty()) return;
  WaypointLocations.pop_back();
  if (!WaypointRotations.empty()) WaypointRotations.pop_back();
  RebuildPathSpline();
  RefreshWaypointInfo();
  SetVideoPanelStatus(Printf("Da xoa diem cuoi. Con %d diem.", int32(WaypointLocations.size())), false);
}

void UDunivo2VideoWidget::ClearWaypoints() {
  if (bPreviewing) StopPathPreview();
  WaypointLocations.clear();
  WaypointRotations.clear();
  RebuildPathSpline();
  RefreshWaypointInfo();
  SetVideoPanelStatus("Da xoa het diem.", false);
}

void UDunivo2VideoWidget::RefreshWaypointInfo() {
  if (WaypointInfoText) WaypointInfoText->SetText(Printf("So diem: %d", int32(WaypointLocations.size())));
  Dunivo2Ui::SetButtonLabel(LookModeButton.Get(), bLookAlongPath ? "Huong nhin: Theo duong di" : "Huong nhin: Theo goc dat");
}

// Gives back the existing spline while its actor lives. Otherwise it makes a new one, on the old
// actor if that is still there, or on a fresh actor with its own root; null means there is no
// world or the spawn failed.
USplineComponent* UDunivo2VideoWidget::EnsurePathSpline() {
  // A spline whose actor went (with its level) is not used again.
  if (PathSpline && PathHelperActor.IsValid() && PathSpline->GetOwner() == PathHelperActor.Get()) return PathSpline.Get();
  PathSpline = nullptr;
  UWorld* World = GetPanelWorld();
  if (!World) return nullptr;
  AActor* Actor = PathHelperActor.Get();
  if (!Actor) {
    Actor = World->SpawnActor<AActor>(AActor::StaticClass(), FTransform::Identity);
    if (!Actor) return nullptr;
    auto* Root = NewObject<USceneComponent>(Actor, "PathRoot");
    Root->RegisterComponent();
    Actor->SetRootComponent(Root);
    PathHelperActor = Actor;
  }
  auto* Spline = NewObject<USplineComponent>(Actor, "PathSpline");
  Spline->SetMobility(EComponentMobility::Movable);
  Spline->RegisterComponent();
  if (USceneComponent* Root = Actor->GetRootComponent())
    Spline->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
  // The point count tells the other methods whether there is a path, so any points a new component
  // starts with must go.
  Spline->ClearSplinePoints();
  PathSpline = Spline;
  return Spline;
}

// Clears and refills the spline from WaypointLocations. The false arguments put off the update
// until the single UpdateSpline at the end, after which lengths and distances match the new
// points.
void UDunivo2VideoWidget::RebuildPathSpline() {
  USplineComponent* Spline = EnsurePathSpline();
  if (!Spline) return;
  Spline->ClearSplinePoints(false);
  for (size_t I = 0; I < WaypointLocations.size(); ++I) {
    Spline->AddSplinePoint(WaypointLocations[I], ESplineCoordinateSpace::World, false);
    Spline->SetSplinePointType(int32(I), ESplinePointType::Curve, false);
  }
  Spline->UpdateSpline();
}

// Maps time to distance along the spline, not to a point index, so uneven gaps between waypoints
// do not change the speed. At 2 s of 8 on a path of 1200 units, the distance is 300. Times past
// the end stay at the end. False, with the outputs untouched, means fewer than two points or no
// living actor.
bool UDunivo2VideoWidget::EvaluateCameraPath(float Time, float Duration, FVector& OutLocation,
                                             FRotator& OutRotation) const {
  const USplineComponent* Spline = PathSpline.Get();
  if (!Spline || !PathHelperActor.IsValid() || Spline->GetNumberOfSplinePoints() < 2) return false;
  float Alpha = std::min(Time / Duration, 1.f);
  if (Duration <= 0.0001f || !(Alpha > 0.f)) Alpha = 0.f;
  const float Distance = Alpha * Spline->GetSplineLength();
  OutLocation = Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
  if (bLookAlongPath || WaypointRotations.empty()) {
    OutRotation = Spline->GetRotationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
    // The path's own roll is dropped so that the horizon stays level.
    OutRotation.Roll = 0.0;
    return true;
  }
  const int32 Points = Spline->GetNumberOfSplinePoints();
  int32 I = 0;
  while (I + 1 < Points - 1 && Spline->GetDistanceAlongSplineAtSplinePoint(I + 1) < Distance) ++I;
  const float D0 = Spline->GetDistanceAlongSplineAtSplinePoint(I);
  const float D1 = Spline->GetDistanceAlongSplineAtSplinePoint(I + 1);
  const int32 Last = int32(WaypointRotations.size()) - 1;
  const FQuat Q0(WaypointRotations[std::clamp(I, 0, Last)]);
  const FQuat Q1(WaypointRotations[std::clamp(I + 1, 0, Last)]);
  // With D0 at 400, D1 at 600 and Distance at 450, the blend is a quarter of the way from Q0 to
  // Q1. Two waypoints at one spot make the divisor zero, and the test after this turns the result
  // into 0.
  float Fraction = std::min((Distance - D0) / (D1 - D0), 1.f);
  if (D1 <= D0 + 0.0001f || !(Fraction > 0.f)) Fraction = 0.f;
  FQuat Q = FQuat::Slerp(Q0, Q1, Fraction);
  Q = Q.SizeSquared() < 1e-8 ? FQuat::Identity : Q.GetNormalized();
  OutRotation = Q.Rotator();
  return true;
}

// Fills the recorded lists from the spline, so a path and a free recording leave the same kind of
// data, and an earlier recording is lost.
bool UDunivo2VideoWidget::BuildSamplesFromPath() {
  const USplineComponent* Spline = PathSpline.Get();
  if (!Spline || !PathHelperActor.IsValid() || Spline->GetNumberOfSplinePoints() < 2) return false;
  const int32 Fps = GetClipFps();
  const float Duration = GetPathDuration();
  // Rounded to the nearest frame: 8 s at 30 fps gives 240. The minimum of 2 keeps the divisor N -
  // 1 below from being zero, as 0.5 s at 1 fps would round to 1.
  const int32 N = std::max(int32(std::floor(double(Duration) * Fps + 0.5)), 2);
  RecordedLocations.clear();
  RecordedRotations.clear();
  for (int32 I = 0; I < N; ++I) {
    // Both ends of the path are sampled: with N at 240 and 8 s, the last T is 239 * 8 / 239 = 8.
    const float T = float(double(I) * Duration / double(N - 1));
    FVector Location;
    FRotator Rotation;
    if (!EvaluateCameraPath(T, Duration, Location, Rotation)) continue;
    RecordedLocations.push_back(Location);
    RecordedRotations.push_back(Rotation);
  }
  return RecordedLocations.size() > 1;
}

void UDunivo2VideoWidget::StartPathPreview() {
  if (WaypointLocations.size() < 2) {
    SetVideoPanelStatus("Can it nhat 2 diem de xem truoc.", true);
    return;
  }
  RebuildPathSpline();
  // The view is saved before bPreviewing lets the tick move the pawn; StopPathPreview returns
  // there.
  if (const APlayerController* Controller = GetPathController()) {
    const APawn* Pawn = Controller->GetPawn();
    const USceneComponent* Root = Pawn ? Pawn->GetRootComponent() : nullptr;
    SavedPawnLocation = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
    SavedControlRotation = Controller->GetControlRotation();
    bHasSavedView = true;
  }
  bPreviewing = true;
  PreviewTime = 0.f;
  Dunivo2Ui::StyleToggle(PreviewButton.Get(), true, "Dung xem truoc");
  SetVideoPanelStatus("Dang xem truoc duong camera...", false);
}

void UDunivo2VideoWidget::StopPathPreview() {
  // Lets callers stop without asking first, as HandleModeFreeClicked does, and keeps the status
  // text when no preview runs.
  if (!bPreviewing) return;
  bPreviewing = false;
  PreviewTime = 0.f;
  if (bHasSavedView) {
    if (APlayerController* Controller = GetPathController()) MovePawn(Controller, SavedPawnLocation, SavedControlRotation);
    bHasSavedView = false;
  }
  Dunivo2Ui::StyleToggle(PreviewButton.Get(), false, "Xem truoc");
  SetVideoPanelStatus("Da dung xem truoc.", false);
}

// Elapsed time is collected and spent in steps of one clip frame. At 30 fps a tick of 0.12 s takes
// three samples and carries about 0.02 s over to the next tick.
void UDunivo2VideoWidget::TickCameraPath(float DeltaTime) {
  if (bRecording) {
    const int32 Fps = GetClipFps();
    const float Interval = 1.f / float(std::max(Fps, 1));
    // At 30 fps this is 5400 samples.
    const size_t Limit = size_t(Fps) * MaxRecordSeconds;
    const auto Count = [this] { return std::min(RecordedLocations.size(), RecordedRotations.size()); };
    RecordTimeAccumulator += DeltaTime;
    // Sampling stops at the limit, so that a long frame cannot go past it.
    for (int32 Taken = 0; RecordTimeAccumulator >= Interval && Taken < MaxSamplesPerTick && Count() < Limit; ++Taken) {
      SampleCameraView();
      RecordTimeAccumulator -= Interval;
    }
    if (Count() >= Limit) {
      // StopCameraRecording writes its own status, so the limit message has to come after it.
      StopCameraRecording();
      SetVideoPanelStatus("Da dat gioi han 3 phut. Tu dong dung ghi.", false);
    }
    RefreshRecordInfo();
  }
  if (PathMode == 1 && bPreviewing) {
    const float Duration = GetPathDuration();
    PreviewTime += DeltaTime;
    FVector Location;
    FRotator Rotation;
    APlayerController* Controller = GetPathController();
    if (Controller && EvaluateCameraPath(PreviewTime, Duration, Location, Rotation))
      MovePawn(Controller, Location, Rotation);
    // The duration is read anew in each tick, so a shorter one typed during the flight can end it
    // here.
    if (PreviewTime >= Duration) StopPathPreview();
  }
}
