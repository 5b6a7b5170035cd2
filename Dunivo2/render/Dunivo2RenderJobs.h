#pragma once
// The render jobs of a game instance: the still, panorama and surface-mask state, the video
// job, and the callbacks they leave in the engine. A job outlives its world (the surface-mask
// render reloads the level and goes on in the new one), so the jobs live as long as the game
// instance; its end releases every callback still bound.
#include <utility>

#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/render/Dunivo2VideoRender.h"
#include "engine/world/GameInstance.h"

class UDunivo2RenderJobs : public UGameInstanceSubsystem {
  D2_CLASS(UDunivo2RenderJobs, UGameInstanceSubsystem)
 public:
  UDunivo2RenderJobs();
  ~UDunivo2RenderJobs() override;
  void Deinitialize() override;

  FDunivo2RenderState Render;
  FDunivo2VideoJobState Video;
};

namespace Dunivo2Render {
// The render jobs of the game instance of Context's world (a widget, the controller, a world); for a
// context outside any world (a console command) those of the running engine. Null without either.
UDunivo2RenderJobs* FindRenderJobs(const UObject* Context);

// A callback for the engine that runs Body(Jobs, arguments...) while the jobs still live.
template <class FBody>
auto WhileJobsLive(UDunivo2RenderJobs& Jobs, FBody Body) {
  return [Weak = TWeakObjectPtr<UDunivo2RenderJobs>(&Jobs), Body = std::move(Body)](auto&&... Args) {
    if (UDunivo2RenderJobs* Live = Weak.Get()) Body(*Live, std::forward<decltype(Args)>(Args)...);
  };
}
}  // namespace Dunivo2Render
