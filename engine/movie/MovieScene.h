#pragma once
// Level sequences as the render queue uses them: a movie scene with possessable
// and spawnable bindings and a camera-cut track, the sequence's binding of
// possessables to world objects, sequence actors that override those bindings,
// and the cine camera that renders a shot.
#include <map>
#include <tuple>
#include <vector>

#include "engine/io/time/Guid.h"
#include "engine/movie/MovieSceneTrack.h"
#include "engine/world/Actor.h"
#include "engine/world/components/CameraComponent.h"

// Orders identifiers for maps keyed by binding.
struct FGuidLess {
  bool operator()(const FGuid& X, const FGuid& Y) const { return std::tie(X.A, X.B, X.C, X.D) < std::tie(Y.A, Y.B, Y.C, Y.D); }
};

enum class EMovieSceneObjectBindingSpace : uint8 { Local, Root };

struct FMovieSceneObjectBindingID {
  FGuid Guid;
  EMovieSceneObjectBindingSpace Space = EMovieSceneObjectBindingSpace::Local;
  FGuid GetGuid() const { return Guid; }
};

class UMovieSceneCameraCutSection : public UObject {
  D2_CLASS(UMovieSceneCameraCutSection, UObject)
 public:
  void SetCameraBindingID(const FMovieSceneObjectBindingID& Id) { CameraBindingID = Id; }
  const FMovieSceneObjectBindingID& GetCameraBindingID() const { return CameraBindingID; }

 private:
  FMovieSceneObjectBindingID CameraBindingID;
};

class UMovieSceneCameraCutTrack : public UObject {
  D2_CLASS(UMovieSceneCameraCutTrack, UObject)
 public:
  UMovieSceneCameraCutSection* AddNewCameraCut(const FMovieSceneObjectBindingID& Id);
  std::vector<UMovieSceneCameraCutSection*> GetAllSections() const;
  void RemoveAllSections() { Sections.clear(); }

 private:
  std::vector<TObjectPtr<UMovieSceneCameraCutSection>> Sections;
};

struct FMovieScenePossessable {
  FGuid Guid;
  FString Name;
  const UClass* PossessedObjectClass = nullptr;
  FGuid GetGuid() const { return Guid; }
};

struct FMovieSceneSpawnable {
  FGuid Guid;
  FString Name;
  const UClass* TemplateClass = nullptr;  // class of the object it spawns
  TObjectPtr<UObject> ObjectTemplate;     // the object it spawns a copy of, when there is one
  FGuid GetGuid() const { return Guid; }
};

class UMovieScene : public UObject {
  D2_CLASS(UMovieScene, UObject)
 public:
  FGuid AddPossessable(const FString& Name, const UClass* Class);
  int32 GetPossessableCount() const { return int32(Possessables.size()); }
  const FMovieScenePossessable& GetPossessable(int32 Index) const { return Possessables[size_t(Index)]; }
  int32 GetSpawnableCount() const { return int32(Spawnables.size()); }
  const FMovieSceneSpawnable& GetSpawnable(int32 Index) const { return Spawnables[size_t(Index)]; }
  FGuid AddSpawnable(const FString& Name, const UClass* TemplateClass, UObject* ObjectTemplate = nullptr);
  bool RemoveSpawnable(const FGuid& Guid);

  UMovieSceneCameraCutTrack* GetCameraCutTrack() const { return CameraCutTrack.Get(); }
  UMovieSceneCameraCutTrack* AddCameraCutTrack();

  // A new track of TrackClass on an object binding (null for a class that is not a track).
  UMovieSceneTrack* AddTrack(const UClass* TrackClass, const FGuid& ObjectGuid);
  template <class T>
  T* AddTrack(const FGuid& ObjectGuid) {
    return Cast<T>(AddTrack(T::StaticClass(), ObjectGuid));
  }
  std::vector<UMovieSceneTrack*> FindTracks(const FGuid& ObjectGuid) const;
  std::vector<FGuid> GetBindingsWithTracks() const;

  // Frames of the playback range [Start, End) at the display rate.
  int32 PlaybackStartFrame = 0;
  int32 PlaybackEndFrame = 1;
  int32 DisplayRate = 30;

 private:
  friend class ULevelSequence;
  std::vector<FMovieScenePossessable> Possessables;
  std::vector<FMovieSceneSpawnable> Spawnables;
  TObjectPtr<UMovieSceneCameraCutTrack> CameraCutTrack;
  std::map<FGuid, std::vector<TObjectPtr<UMovieSceneTrack>>, FGuidLess> BindingTracks;
};

class ULevelSequence : public UObject {
  D2_CLASS(ULevelSequence, UObject)
 public:
  void PostInitProperties() override;
  UMovieScene* GetMovieScene() const { return MovieScene.Get(); }
  // Binds a world object to a possessable; Context is the world it lives in.
  void BindPossessableObject(const FGuid& Guid, UObject& Object, UObject* Context);
  std::vector<UObject*> LocateBoundObjects(const FGuid& Guid, UObject* Context) const;
  void UnbindPossessableObjects(const FGuid& Guid);
  // A copy (movie scene and bindings included) in Outer.
  ULevelSequence* Duplicate(UObject* Outer, const FName& Name = NAME_None) const;

 private:
  TObjectPtr<UMovieScene> MovieScene;
  std::map<FGuid, std::vector<TWeakObjectPtr<UObject>>, FGuidLess> Bindings;
};

// Plays a sequence in a world; its binding overrides win over the sequence's own.
class ALevelSequenceActor : public AActor {
  D2_CLASS(ALevelSequenceActor, AActor)
 public:
  TObjectPtr<ULevelSequence> LevelSequenceAsset;
  void SetSequence(ULevelSequence* Sequence) { LevelSequenceAsset = Sequence; }
  ULevelSequence* GetSequence() const { return LevelSequenceAsset.Get(); }
  void SetBinding(const FMovieSceneObjectBindingID& Binding, const std::vector<AActor*>& Actors,
                  bool bAllowBindingsFromAsset = false);
  // The override actors of a binding (empty when none is set).
  std::vector<AActor*> GetBindingOverride(const FGuid& Guid) const;

 private:
  std::map<FGuid, std::vector<TWeakObjectPtr<AActor>>, FGuidLess> BindingOverrides;
};

struct FCameraFilmbackSettings {
  float SensorWidth = 24.89f;   // mm
  float SensorHeight = 18.67f;  // mm
};

class UCineCameraComponent : public UCameraComponent {
  D2_CLASS(UCineCameraComponent, UCameraComponent)
 public:
  FCameraFilmbackSettings Filmback;
  float GetHorizontalFieldOfView() const { return FieldOfView; }
};

class ACineCameraActor : public AActor {
  D2_CLASS(ACineCameraActor, AActor)
 public:
  ACineCameraActor();
  UCineCameraComponent* GetCineCameraComponent() const { return CameraComponent.Get(); }

 private:
  TObjectPtr<UCineCameraComponent> CameraComponent;
};

namespace MovieScene {
// The world object a sequence's camera cuts look through: the first camera-cut
// section's binding, resolved through the world's sequence actors first, then the
// sequence's own bindings. Null when none resolves to a cine camera.
ACineCameraActor* FindCutCamera(const ULevelSequence& Sequence, UWorld& World);
// Puts every binding track's value at a display frame onto the objects bound to it (the
// world's sequence-actor overrides first, else the sequence's own bindings).
void EvaluateBindingTracks(const ULevelSequence& Sequence, UWorld& World, double Frame);
}  // namespace MovieScene
