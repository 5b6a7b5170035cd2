#include "engine/movie/MovieScene.h"

#include "engine/core/StringUtil.h"
#include "engine/io/content/JsonAsset.h"
#include "engine/world/World.h"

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

FGuid UMovieScene::AddPossessable(const FString& Name, const UClass* Class) {
  FMovieScenePossessable P{FGuid::NewGuid(), Name, Class};
  Possessables.push_back(P);
  return P.Guid;
}

FGuid UMovieScene::AddSpawnable(const FString& Name, const UClass* TemplateClass) {
  FMovieSceneSpawnable S{FGuid::NewGuid(), Name, TemplateClass};
  Spawnables.push_back(S);
  return S.Guid;
}

bool UMovieScene::RemoveSpawnable(const FGuid& Guid) {
  return std::erase_if(Spawnables, [&](const FMovieSceneSpawnable& S) { return S.Guid == Guid; }) > 0;
}

UMovieSceneCameraCutTrack* UMovieScene::AddCameraCutTrack() {
  if (!CameraCutTrack) CameraCutTrack = NewObject<UMovieSceneCameraCutTrack>(this, "CameraCutTrack");
  return CameraCutTrack.Get();
}

void ULevelSequence::PostInitProperties() { MovieScene = NewObject<UMovieScene>(this, "MovieScene"); }

void ULevelSequence::BindPossessableObject(const FGuid& Guid, UObject& Object, UObject*) {
  if (!Guid.IsValid()) return;
  auto& Bound = Bindings[Guid];
  for (const auto& W : Bound) {
    if (W.Get() == &Object) return;
  }
  Bound.emplace_back(&Object);
}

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

ULevelSequence* ULevelSequence::Duplicate(UObject* Outer, const FName& Name) const {
  auto* Copy = NewObject<ULevelSequence>(Outer, Name.empty() ? GetName() : Name, RF_Transient);
  UMovieScene* From = GetMovieScene();
  UMovieScene* To = Copy->GetMovieScene();
  To->PlaybackStartFrame = From->PlaybackStartFrame;
  To->PlaybackEndFrame = From->PlaybackEndFrame;
  To->DisplayRate = From->DisplayRate;
  To->Possessables = From->Possessables;
  To->Spawnables = From->Spawnables;
  if (const UMovieSceneCameraCutTrack* Track = From->GetCameraCutTrack()) {
    UMovieSceneCameraCutTrack* CopyTrack = To->AddCameraCutTrack();
    for (const UMovieSceneCameraCutSection* S : Track->GetAllSections()) CopyTrack->AddNewCameraCut(S->GetCameraBindingID());
  }
  Copy->Bindings = Bindings;
  return Copy;
}

void ALevelSequenceActor::SetBinding(const FMovieSceneObjectBindingID& Binding, const std::vector<AActor*>& Actors,
                                     bool) {
  auto& Bound = BindingOverrides[Binding.Guid];
  Bound.clear();
  for (AActor* A : Actors) {
    if (A) Bound.emplace_back(A);
  }
}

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
  SetRootComponent(CameraComponent.Get());
}

namespace MovieScene {
ACineCameraActor* FindCutCamera(const ULevelSequence& Sequence, UWorld& World) {
  const UMovieSceneCameraCutTrack* Track = Sequence.GetMovieScene()->GetCameraCutTrack();
  if (!Track) return nullptr;
  for (const UMovieSceneCameraCutSection* Section : Track->GetAllSections()) {
    const FGuid Guid = Section->GetCameraBindingID().Guid;
    if (!Guid.IsValid()) continue;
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
}  // namespace MovieScene

namespace {
// Content "LevelSequence" assets: {"Class": "LevelSequence", "PlaybackFrames": N, "DisplayRate": R,
// "CameraCut": true}; a camera cut without a binding waits for the render camera.
const bool GLevelSequenceReader = [] {
  RegisterJsonAssetReader(ULevelSequence::StaticClass(), [](UObject* Asset, const nlohmann::json& Json, FString&) {
    auto* Sequence = static_cast<ULevelSequence*>(Asset);
    UMovieScene* Scene = Sequence->GetMovieScene();
    Scene->PlaybackEndFrame = std::max(1, Json.value("PlaybackFrames", 1));
    Scene->DisplayRate = std::max(1, Json.value("DisplayRate", 30));
    if (Json.value("CameraCut", true)) Scene->AddCameraCutTrack()->AddNewCameraCut({});
    return true;
  });
  ALevelSequenceActor::StaticClass();
  ACineCameraActor::StaticClass();
  return true;
}();
}  // namespace
