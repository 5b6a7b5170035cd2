#include "engine/movie/MovieScene3DTransformTrack.h"

#include <cmath>
#include <algorithm>

#include "engine/world/Actor.h"

// Keeps frames unique and ascending: with keys at 0 and 20, adding 10 inserts at index 1 in both
// vectors, while adding 20 again overwrites that key's value and interpolation mode.
void FMovieSceneDoubleChannel::AddKey(int32 Frame, FMovieSceneDoubleValue Value) {
  const auto It = std::lower_bound(Times.begin(), Times.end(), Frame);
  const size_t At = size_t(It - Times.begin());
  if (It != Times.end() && *It == Frame) {
    Values[At] = Value;
    return;
  }
  Times.insert(It, Frame);
  Values.insert(Values.begin() + std::ptrdiff_t(At), Value);
}

void FMovieSceneDoubleChannel::AddLinearKey(int32 Frame, double Value) {
  AddKey(Frame, {Value, ERichCurveInterpMode::Linear});
}

void FMovieSceneDoubleChannel::AddConstantKey(int32 Frame, double Value) {
  AddKey(Frame, {Value, ERichCurveInterpMode::Constant});
}

std::optional<double> FMovieSceneDoubleChannel::Evaluate(double Frame) const {
  if (Times.empty()) return DefaultValue;
  if (Frame <= Times.front()) return Values.front().Value;
  if (Frame >= Times.back()) return Values.back().Value;
  // The early returns leave Frame strictly between the first and last key, so Next is at least 1
  // and in range. With keys 10 = 0.0 and 20 = 5.0, frame 14 gives Prev 0, Next 1, Alpha 0.4 and
  // the result 2.0.
  const size_t Next = size_t(std::upper_bound(Times.begin(), Times.end(), Frame) - Times.begin());
  const size_t Prev = Next - 1;
  const FMovieSceneDoubleValue& From = Values[Prev];
  if (From.InterpMode == ERichCurveInterpMode::Constant) return From.Value;
  const double Alpha = (Frame - Times[Prev]) / double(Times[Next] - Times[Prev]);
  return From.Value + (Values[Next].Value - From.Value) * Alpha;
}

std::vector<FMovieSceneDoubleChannel*> UMovieScene3DTransformSection::GetDoubleChannels() {
  std::vector<FMovieSceneDoubleChannel*> Out;
  for (FMovieSceneDoubleChannel& Channel : Channels) Out.push_back(&Channel);
  return Out;
}

UMovieSceneSection* UMovieScene3DTransformTrack::CreateNewSection() {
  return NewObject<UMovieScene3DTransformSection>(this);
}

namespace {
// The section that covers the frame, else the last one that starts before it, else the first.
const UMovieScene3DTransformSection* SectionAt(const std::vector<UMovieSceneSection*>& Sections, int32 Frame) {
  const UMovieScene3DTransformSection* Best = nullptr;
  for (const UMovieSceneSection* S : Sections) {
    const auto* Transform = Cast<UMovieScene3DTransformSection>(S);
    if (!Transform) continue;
    if (Transform->GetRange().Contains(Frame)) return Transform;
    // "Last" means last in list order. With ranges [0, 10) and [20, 30), frame 15 stays with the
    // first section, whose curves are then evaluated at 15.
    if (!Best || Transform->GetRange().StartFrame <= Frame) Best = Transform;
  }
  return Best;
}
}  // namespace

void UMovieScene3DTransformTrack::Evaluate(UObject& BoundObject, double Frame) const {
  auto* Actor = Cast<AActor>(&BoundObject);
  const UMovieScene3DTransformSection* Section = SectionAt(GetAllSections(), int32(std::floor(Frame)));
  if (!Actor || !Section) return;
  FVector Location = Actor->GetActorLocation();
  FRotator Rotation = Actor->GetActorRotation();
  FVector Scale = Actor->GetActorScale3D();
  double* Targets[UMovieScene3DTransformSection::NumChannels] = {
      &Location.X, &Location.Y, &Location.Z, &Rotation.Roll, &Rotation.Pitch, &Rotation.Yaw, &Scale.X, &Scale.Y, &Scale.Z};
  for (int32 I = 0; I < UMovieScene3DTransformSection::NumChannels; ++I) {
    if (const std::optional<double> Value = Section->GetChannel(I).Evaluate(Frame)) *Targets[I] = *Value;
  }
  Actor->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
  Actor->SetActorScale3D(Scale);
}

UMovieSceneTrack* UMovieScene3DTransformTrack::DuplicateTrack(UObject* Outer) const {
  auto* Copy = NewObject<UMovieScene3DTransformTrack>(Outer, NAME_None, RF_Transient);
  for (const UMovieSceneSection* S : GetAllSections()) {
    const auto* From = Cast<UMovieScene3DTransformSection>(S);
    if (!From) continue;
    // The cast holds because CreateNewSection on this track creates exactly this section type.
    auto* To = static_cast<UMovieScene3DTransformSection*>(Copy->CreateNewSection());
    To->SetRange(From->GetRange());
    for (int32 I = 0; I < UMovieScene3DTransformSection::NumChannels; ++I) To->Channels[I] = From->Channels[I];
    Copy->AddSection(*To);
  }
  return Copy;
}
