#include "engine/movie/MovieScene.h"

#include "engine/core/StringUtil.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/world/World.h"

// The binding is not checked and may be empty; FindCutCamera passes over such a section until a
// valid one is set.
UMovieSceneCameraCutSection* UMovieSceneCameraCutTrack::AddNewCameraCut(const FMovieSceneObjectBindingID& Id) {
  auto* Section = NewObject<UMovieSceneCameraCutSection>(this);
  Section->SetCameraBindingID(Id);
  Sections.emplace_back(Section);
  return Section;
}

std::vector<UMovieSceneCameraCutSection*> UMovieSceneCameraCutTrack::GetAllSections() const {
  std::vector<UMovieSceneCameraCutSection*> Out;
  for (const auto& S : Sections) {
    if (S) Out.push_back(S.Get());
  }
  return Out;
}

// The returned Guid is the key under which objects are bound and tracks are added later.
FGuid UMovieScene::AddPossessable(const FString& Name, const UClass* Class) {
  FMovieScenePossessable P{FGuid::NewGuid(), Name, Class};
  Possessables.push_back(P);
  return P.Guid;
}

FGuid UMovieScene::AddSpawnable(const FString& Name, const UClass* TemplateClass, UObject* ObjectTemplate) {
  FMovieSceneSpawnable S{FGuid::NewGuid(), Name, TemplateClass, ObjectTemplate};
  Spawnables.push_back(S);
  return S.Guid;
}

bool UMovieScene::RemoveSpawnable(const FGuid& Guid) {
  return std::erase_if(Spawnables, [&](const FMovieSceneSpawnable& S) { return S.Guid == Guid; }) > 0;
}

// Refuses a null class, a class that is not a track and an invalid Guid. It does not check that
// the Guid belongs to a possessable or spawnable of this scene.
UMovieSceneTrack* UMovieScene::AddTrack(const UClass* TrackClass, const FGuid& ObjectGuid) {
  if (!TrackClass || !TrackClass->IsChildOf(UMovieSceneTrack::StaticClass()) || !ObjectGuid.IsValid()) return nullptr;
  auto* Track = Cast<UMovieSceneTrack>(NewObject<UObject>(this, TrackClass, NAME_None, RF_Transient));
  if (Track) BindingTracks[ObjectGuid].emplace_back(Track);
  return Track;
}

std::vector<UMovieSceneTrack*> UMovieScene::FindTracks(const FGuid& ObjectGuid) const {
  std::vector<UMovieSceneTrack*> Out;
  if (const auto It = BindingTracks.find(ObjectGuid); It != BindingTracks.end()) {
    for (const auto& T : It->second) {
      if (T) Out.push_back(T.Get());
    }
  }
  return Out;
}

// Follows the map's Guid order, not the order in which tracks were added, so bindings are
// evaluated in that order too.
std::vector<FGuid> UMovieScene::GetBindingsWithTracks() const {
  std::vector<FGuid> Out;
  for (const auto& [Guid, Tracks] : BindingTracks) {
    if (!Tracks.empty()) Out.push_back(Guid);
  }
  return Out;
}

// A scene has at most one camera-cut track; later calls return the existing one with its sections.
UMovieSceneCameraCutTrack* UMovieScene::AddCameraCutTrack() {
  if (!CameraCutTrack) CameraCutTrack = NewObject<UMovieSceneCameraCutTrack>(this, "CameraCutTrack");
  return CameraCutTrack.Get();
}

// The scene exists as soon as the sequence is created; Duplicate and the JSON reader use it
// without a null check.
void ULevelSequence::PostInitProperties() { MovieScene = NewObject<UMovieScene>(this, "MovieScene"); }

// Binding the same object twice keeps one entry. Several objects may share a Guid, and the context
// argument is ignored.
void ULevelSequence::BindPossessableObject(const FGuid& Guid, UObject& Object, UObject*) {
  if (!Guid.IsValid()) return;
  auto& Bound = Bindings[Guid];
  for (const auto& W : Bound) {
    if (W.Get() == &Object) return;
  }
  Bound.emplace_back(&Object);
}

// One sequence can be bound to objects in several worlds. With a context only those in its world
// are returned, with null all that are still alive.
std::vector<UObject*> ULevelSequence::LocateBoundObjects(const FGuid& Guid, UObject* Context) const {
  std::vector<UObject*> Out;
  const auto It = Bindings.find(Guid);
  if (It == Bindings.end()) return Out;
  for (const auto& W : It->second) {
    UObject* O = W.Get();
    if (O && (!Context || O->GetWorld() == Context->GetWorld())) Out.push_back(O);
  }
  return Out;
}

void ULevelSequence::UnbindPossessableObjects(const FGuid& Guid) { Bindings.erase(Guid); }

// Guids are carried over unchanged, which is why the copied camera cuts, tracks and bindings still
// match the copied possessables and spawnables. An empty name reuses the original's.
ULevelSequence* ULevelSequence::Duplicate(UObject* Outer, const FName& Name) const {
  auto* Copy = NewObject<ULevelSequence>(Outer, Name.empty() ? GetName() : Name, RF_Transient);
  UMovieScene* From = GetMovieScene();
  UMovieScene* To = Copy->GetMovieScene();
  To->PlaybackStartFrame = From->PlaybackStartFrame;
  To->PlaybackEndFrame = From->PlaybackEndFrame;
  To->DisplayRate = From->DisplayRate;
  To->Possessables = From->Possessables;
  To->Spawnables = From->Spawnables;
  // Each copy owns its templates, so that editing one leaves the original as it is.
  for (FMovieSceneSpawnable& Spawnable : To->Spawnables) {
    // Only cine camera templates are recreated; a null or other template keeps the pointer copied
    // with the list.
    const auto* Camera = Cast<ACineCameraActor>(Spawnable.ObjectTemplate.Get());
    if (!Camera) continue;
    auto* CameraCopy = NewObject<ACineCameraActor>(To, Camera->GetName(), RF_Transient);
    UCineCameraComponent* FromComponent = Camera->GetCineCameraComponent();
    UCineCameraComponent* ToComponent = CameraCopy->GetCineCameraComponent();
    // The new camera starts with defaults and takes over just these three settings, so a further
    // camera property must be added here to survive duplication.
    ToComponent->FieldOfView = FromComponent->FieldOfView;
    ToComponent->Filmback = FromComponent->Filmback;
    ToComponent->PostProcessSettings = FromComponent->PostProcessSettings;
    Spawnable.ObjectTemplate = CameraCopy;
  }
  if (const UMovieSceneCameraCutTrack* Track = From->GetCameraCutTrack()) {
    // Made only when the original has a camera-cut track, so a copy without one still reports
    // null.
    UMovieSceneCameraCutTrack* CopyTrack = To->AddCameraCutTrack();
    for (const UMovieSceneCameraCutSection* S : Track->GetAllSections()) CopyTrack->AddNewCameraCut(S->GetCameraBindingID());
  }
  for (const auto& [Guid, Tracks] : From->BindingTracks) {
    for (const auto& Track : Tracks) {
      // Each track copies itself with the new scene as its argument; a null result is left out of
      // the copy.
      if (UMovieSceneTrack* TrackCopy = Track ? Track->DuplicateTrack(To) : nullptr) To->BindingTracks[Guid].emplace_back(TrackCopy);
    }
  }
  // Copies weak pointers, so both sequences refer to the same world objects, but later binding
  // changes affect only one of them.
  Copy->Bindings = Bindings;
  return Copy;
}

// Replaces the earlier override of this binding and skips null actors. An empty list therefore
// removes the override, and lookups fall back to the sequence's own binding.
void ALevelSequenceActor::SetBinding(const FMovieSceneObjectBindingID& Binding, const std::vector<AActor*>& Actors,
                                     bool) {
  auto& Bound = BindingOverrides[Binding.Guid];
  Bound.clear();
  for (AActor* A : Actors) {
    if (A) Bound.emplace_back(A);
  }
}

// Returns an empty list both when nothing was set and when every override actor is gone, so
// callers treat the two cases alike.
std::vector<AActor*> ALevelSequenceActor::GetBindingOverride(const FGuid& Guid) const {
  std::vector<AActor*> Out;
  if (const auto It = BindingOverrides.find(Guid); It != BindingOverrides.end()) {
    for (const auto& W : It->second) {
      if (AActor* A = W.Get()) Out.push_back(A);
    }
  }
  return Out;
}

ACineCameraActor::ACineCameraActor() {
  CameraComponent = CreateDefaultSubobject<UCineCameraComponent>("CameraComponent");
  // With the camera component as root, the actor's transform is the camera's.
  SetRootComponent(CameraComponent.Get());
}

namespace MovieScene {
// Takes sections in order and returns the first living cine camera, so a later section counts only
// when the earlier ones resolve to none.
ACineCameraActor* FindCutCamera(const ULevelSequence& Sequence, UWorld& World) {
  const UMovieSceneCameraCutTrack* Track = Sequence.GetMovieScene()->GetCameraCutTrack();
  if (!Track) return nullptr;
  for (const UMovieSceneCameraCutSection* Section : Track->GetAllSections()) {
    const FGuid Guid = Section->GetCameraBindingID().Guid;
    if (!Guid.IsValid()) continue;
    // Overrides are matched by Guid alone. One that was set for an original sequence therefore
    // also serves its duplicate, which keeps the Guids.
    for (TActorIterator<ALevelSequenceActor> It(&World); It; ++It) {
      for (AActor* A : It->GetBindingOverride(Guid)) {
        if (auto* Camera = Cast<ACineCameraActor>(A); Camera && !Camera->IsActorBeingDestroyed()) return Camera;
      }
    }
    for (UObject* O : Sequence.LocateBoundObjects(Guid, &World)) {
      if (auto* Camera = Cast<ACineCameraActor>(O); Camera && !Camera->IsActorBeingDestroyed()) return Camera;
    }
  }
  return nullptr;
}

void EvaluateBindingTracks(const ULevelSequence& Sequence, UWorld& World, double Frame) {
  const UMovieScene* Scene = Sequence.GetMovieScene();
  for (const FGuid& Guid : Scene->GetBindingsWithTracks()) {
    std::vector<UObject*> Bound;
    for (TActorIterator<ALevelSequenceActor> It(&World); It; ++It) {
      for (AActor* A : It->GetBindingOverride(Guid)) Bound.push_back(A);
    }
    if (Bound.empty()) Bound = Sequence.LocateBoundObjects(Guid, &World);
    for (const UMovieSceneTrack* Track : Scene->FindTracks(Guid)) {
      for (UObject* Object : Bound) Track->Evaluate(*Object, Frame);
    }
  }
}
}  // namespace MovieScene

namespace {
// Content "LevelSequence" assets: {"Class": "LevelSequence", "PlaybackFrames": N, "DisplayRate": R,
// "CameraCut": true, "CineCameraSpawnable": false}; a camera cut without a binding waits for the
// render camera; the spawnable is a cine camera template.
const bool GLevelSequenceReader = [] {
  // Missing keys take the defaults given here, but a string where a number belongs makes the JSON
  // library's value() throw.
  RegisterJsonAssetReader(ULevelSequence::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString&) {
    auto* Sequence = static_cast<ULevelSequence*>(Asset);
    UMovieScene* Scene = Sequence->GetMovieScene();
    // The range starts at 0 and excludes its end, so the end equals the frame count: 48 plays
    // frames 0 to 47. The minimum of 1 keeps at least one frame.
    Scene->PlaybackEndFrame = std::max(1, Json.value("PlaybackFrames", 1));
    Scene->DisplayRate = std::max(1, Json.value("DisplayRate", 30));
    // The cut is created with an empty Guid, which FindCutCamera skips, so no camera is found
    // until a binding is assigned.
    if (Json.value("CameraCut", true)) Scene->AddCameraCutTrack()->AddNewCameraCut({});
    if (Json.value("CineCameraSpawnable", false)) {
      Scene->AddSpawnable("CineCameraActor", ACineCameraActor::StaticClass(),
                          NewObject<ACineCameraActor>(Scene, "CineCameraActor_Template", RF_Transient));
    }
    return true;
  });
  ALevelSequenceActor::StaticClass();
  ACineCameraActor::StaticClass();
  return true;
}();
}  // namespace
