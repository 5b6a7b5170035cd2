/*
 * Keeps a track's section list: adding a section twice has no effect, and listing leaves out
 * entries that hold no object.
 */
#include "engine/movie/MovieSceneTrack.h"

void UMovieSceneTrack::AddSection(UMovieSceneSection& Section) {
  for (const auto& S : Sections) {
    if (S.GetRaw() == &Section) return;
  }
  Sections.emplace_back(&Section);
}

std::vector<UMovieSceneSection*> UMovieSceneTrack::GetAllSections() const {
  std::vector<UMovieSceneSection*> Out;
  for (const auto& S : Sections) {
    if (S) Out.push_back(S.Get());
  }
  return Out;
}
