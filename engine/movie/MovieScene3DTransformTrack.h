#pragma once
// Keyed double curves and the transform track that moves a bound actor: nine curves,
// location X/Y/Z, rotation roll/pitch/yaw (degrees) and scale X/Y/Z, keyed at display frames.
#include <optional>
#include <vector>

#include "engine/movie/MovieSceneTrack.h"

enum class ERichCurveInterpMode : uint8 { Linear, Constant };

struct FMovieSceneDoubleValue {
  double Value = 0.0;
  ERichCurveInterpMode InterpMode = ERichCurveInterpMode::Linear;
};

class FMovieSceneDoubleChannel {
 public:
  // Adds a key, or replaces the key at the same frame.
  void AddLinearKey(int32 Frame, double Value);
  void AddConstantKey(int32 Frame, double Value);
  void SetDefault(double Value) { DefaultValue = Value; }
  std::optional<double> GetDefault() const { return DefaultValue; }
  int32 GetNumKeys() const { return int32(Times.size()); }
  const std::vector<int32>& GetTimes() const { return Times; }
  const std::vector<FMovieSceneDoubleValue>& GetValues() const { return Values; }
  // The curve at a frame: held flat before the first and after the last key; the default
  // without keys; nothing without either.
  std::optional<double> Evaluate(double Frame) const;

 private:
  void AddKey(int32 Frame, FMovieSceneDoubleValue Value);
  std::vector<int32> Times;  // ascending
  std::vector<FMovieSceneDoubleValue> Values;
  std::optional<double> DefaultValue;
};

class UMovieScene3DTransformSection : public UMovieSceneSection {
  D2_CLASS(UMovieScene3DTransformSection, UMovieSceneSection)
 public:
  static constexpr int32 NumChannels = 9;
  // Location X, Y, Z; rotation roll, pitch, yaw; scale X, Y, Z.
  std::vector<FMovieSceneDoubleChannel*> GetDoubleChannels();
  const FMovieSceneDoubleChannel& GetChannel(int32 Index) const { return Channels[Index]; }
  FMovieSceneDoubleChannel Channels[NumChannels];
};

class UMovieScene3DTransformTrack : public UMovieSceneTrack {
  D2_CLASS(UMovieScene3DTransformTrack, UMovieSceneTrack)
 public:
  UMovieSceneSection* CreateNewSection() override;
  // Moves an actor (teleport, no sweep) to the section's values at the frame; a curve without
  // keys or default leaves its part of the transform as it is.
  void Evaluate(UObject& BoundObject, double Frame) const override;
  UMovieSceneTrack* DuplicateTrack(UObject* Outer) const override;
};
