// The temporary level sequence of a video: a copy of the render template whose camera
// binding is keyed with one camera sample per display frame.
#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2RenderCamera.h"
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/movie/MovieScene.h"
#include "engine/movie/MovieScene3DTransformTrack.h"

namespace {
ULevelSequence* Fail(FString& OutMessage, const char* Message) {
  OutMessage = Message;
  return nullptr;
}

// The camera binding of the copy: the template's camera-cut or only possessable, else its
// first cine camera spawnable, whose template then takes the field of view.
FGuid FindVideoCameraBinding(UMovieScene& Scene, float FieldOfView) {
  const FGuid Guid = Dunivo2Render::FindCameraBindingGuid(&Scene);
  if (Guid.IsValid()) return Guid;
  for (int32 I = 0; I < Scene.GetSpawnableCount(); ++I) {
    const FMovieSceneSpawnable& Spawnable = Scene.GetSpawnable(I);
    if (const auto* Camera = Cast<ACineCameraActor>(Spawnable.ObjectTemplate.Get())) {
      // A field of view of 1 degree or less, zero included, becomes 90.
      Camera->GetCineCameraComponent()->SetFieldOfView(FieldOfView > 1.f ? FieldOfView : 90.f);
      return Spawnable.Guid;
    }
  }
  return {};
}
}  // namespace

namespace Dunivo2Render {
// Moves the previous key by the shortest turn between two raw angles, so that linear keys do not
// spin the camera the long way round. With key and angle at 170 and a next angle of -170, the
// difference is -340, which becomes 20, and the new key is 190. A half turn comes out as +180.
double UnwindAngle(double PreviousKey, double PreviousAngle, double Angle) {
  double Delta = std::fmod(Angle - PreviousAngle, 360.0);
  // fmod keeps the sign of its first argument, so a negative rest is lifted into 0 to 360 before
  // the upper half is folded back.
  if (Delta < 0.0) Delta += 360.0;
  if (Delta > 180.0) Delta -= 360.0;
  return PreviousKey + Delta;
}

// Works on a duplicate in the transient package instead of the loaded template. OutBindingGuid is
// invalidated on entry and set just before the successful return, so a failure cannot leave a
// usable guid behind.
ULevelSequence* BuildVideoLevelSequence(const std::vector<FVector>& CameraLocations,
                                        const std::vector<FRotator>& CameraRotations, float FieldOfView, int32 Fps,
                                        FGuid& OutBindingGuid, FString& OutMessage) {
  OutBindingGuid.Invalidate();
  const int32 N = int32(std::min(CameraLocations.size(), CameraRotations.size()));
  if (N < 2) return Fail(OutMessage, "Can it nhat 2 mau camera de tao video");
  const ULevelSequence* Template = LoadObject<ULevelSequence>(nullptr, VideoTemplateSequencePath, true);
  if (!Template) return Fail(OutMessage, "Thieu Level Sequence (/Game/Dunivo2/Render/Render_View)");
  ULevelSequence* Sequence = Template->Duplicate(GetTransientPackage());
  UMovieScene* Scene = Sequence ? Sequence->GetMovieScene() : nullptr;
  if (!Scene) return Fail(OutMessage, "Khong tao duoc Level Sequence tam");
  Scene->DisplayRate = Fps < 2 ? 1 : Fps;

  const FGuid Guid = FindVideoCameraBinding(*Scene, FieldOfView);
  if (!Guid.IsValid()) return Fail(OutMessage, "Render_View thieu binding CineCamera");
  // N samples take the keys 0 to N - 1, and the range ends at N: 90 samples run from 0 to 90, with
  // the last key at 89.
  const FMovieSceneFrameRange Range{0, N};
  Scene->PlaybackStartFrame = Range.StartFrame;
  Scene->PlaybackEndFrame = Range.EndFrame;

  auto* Track = Cast<UMovieScene3DTransformTrack>(Scene->AddTrack(UMovieScene3DTransformTrack::StaticClass(), Guid));
  if (!Track) return Fail(OutMessage, "Khong tao duoc transform track");
  auto* Section = Cast<UMovieScene3DTransformSection>(Track->CreateNewSection());
  if (!Section) return Fail(OutMessage, "Khong tao duoc transform section");
  Section->SetRange(Range);
  Track->AddSection(*Section);

  const std::vector<FMovieSceneDoubleChannel*> Channels = Section->GetDoubleChannels();
  if (Channels.size() < 9) return Fail(OutMessage, "Transform section thieu channel");
  // Channels 6 to 8 hold the scale and get no keys, so their default must be 1.
  for (int32 I = 6; I < 9; ++I) Channels[size_t(I)]->SetDefault(1.0);

  double Keys[3] = {};  // roll, pitch, yaw as keyed
  for (int32 I = 0; I < N; ++I) {
    const FVector& L = CameraLocations[size_t(I)];
    const FRotator& R = CameraRotations[size_t(I)];
    const double Angles[3] = {R.Roll, R.Pitch, R.Yaw};
    for (int32 A = 0; A < 3; ++A) {
      if (I == 0) {
        Keys[A] = Angles[A];
      } else {
        // The turn is measured between raw samples but added to the running key, which can grow
        // past 360 when the camera circles.
        const FRotator& P = CameraRotations[size_t(I - 1)];
        const double Previous[3] = {P.Roll, P.Pitch, P.Yaw};
        Keys[A] = UnwindAngle(Keys[A], Previous[A], Angles[A]);
      }
    }
    const double Values[6] = {L.X, L.Y, L.Z, Keys[0], Keys[1], Keys[2]};
    for (int32 C = 0; C < 6; ++C) Channels[size_t(C)]->AddLinearKey(I, Values[C]);
  }

  UMovieSceneCameraCutTrack* Cuts = Scene->GetCameraCutTrack();
  if (!Cuts) Cuts = Scene->AddCameraCutTrack();
  // Cuts copied from the template go first, which leaves the new one to the keyed camera as the
  // single cut.
  Cuts->RemoveAllSections();
  Cuts->AddNewCameraCut({Guid, EMovieSceneObjectBindingSpace::Local});
  OutBindingGuid = Guid;
  return Sequence;
}
}  // namespace Dunivo2Render
