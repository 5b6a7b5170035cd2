#pragma once
// Tracks of a movie scene: a track holds sections, a section covers a range of display
// frames. Tracks bound to an object binding animate the objects bound to it.
#include <vector>

#include "engine/core/object/Object.h"

// Display frames [StartFrame, EndFrame).
struct FMovieSceneFrameRange {
  int32 StartFrame = 0;
  int32 EndFrame = 0;
  bool Contains(int32 Frame) const { return Frame >= StartFrame && Frame < EndFrame; }
};

class UMovieSceneSection : public UObject {
  D2_CLASS(UMovieSceneSection, UObject)
 public:
  void SetRange(const FMovieSceneFrameRange& InRange) { Range = InRange; }
  const FMovieSceneFrameRange& GetRange() const { return Range; }

 private:
  FMovieSceneFrameRange Range;
};

class UMovieSceneTrack : public UObject {
  D2_CLASS(UMovieSceneTrack, UObject)
 public:
  // A new section of the track's own kind, not yet added (null when the track has none).
  virtual UMovieSceneSection* CreateNewSection() { return nullptr; }
  void AddSection(UMovieSceneSection& Section);
  void RemoveAllSections() { Sections.clear(); }
  std::vector<UMovieSceneSection*> GetAllSections() const;
  // Puts the value at a display frame onto the bound object.
  virtual void Evaluate(UObject& /*BoundObject*/, double /*Frame*/) const {}
  // A copy with its sections in Outer (null when the track cannot be copied).
  virtual UMovieSceneTrack* DuplicateTrack(UObject* /*Outer*/) const { return nullptr; }

 private:
  std::vector<TObjectPtr<UMovieSceneSection>> Sections;
};
