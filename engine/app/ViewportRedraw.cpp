#include "engine/app/ViewportRedraw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSignature.h"

namespace {
// Aim a little under the budget: frame times vary from frame to frame.
constexpr double AimMs = FViewportRedraw::BudgetMs * 0.85;
}  // namespace

FViewportRedraw::FFrame FViewportRedraw::Describe(const FRenderScene& Scene, const FRenderSettings& Settings,
                                                  const FDrawList& Widgets, int32 Width, int32 Height) {
  FFrame Frame;
  Frame.View = RenderSignature::OfView(Scene);
  Frame.Scene = RenderSignature::OfScene(Scene);
  Frame.Settings = RenderSignature::OfSettings(Settings) ^ (uint64(uint32(Width)) << 32 | uint32(Height));
  Frame.Widgets = RenderSignature::OfDrawList(Widgets);
  Frame.bChangesOverTime = RenderSignature::ChangesOverTime(Scene);
  return Frame;
}

FViewportRedraw::FDecision FViewportRedraw::Decide(const FFrame& Frame, bool bForceFull) {
  const bool bChanged = !bHaveLast || !(Frame == Last) || Frame.bChangesOverTime;
  const bool bMoving = bChanged && bChangedLastFrame;
  Last = Frame;
  bHaveLast = true;
  bChangedLastFrame = bChanged;
  FDecision Decision;
  if (bForceFull || (bChanged && !bMoving) || (!bChanged && bLastDrawScaled)) {
    Decision.bDraw = true;  // full scale: a single change, or the frame after the motion
  } else if (bMoving) {
    Decision.bDraw = true;
    Decision.Scale = MotionScale;
  }
  return Decision;
}

void FViewportRedraw::Drawn(const FDecision& Decision, double Milliseconds) {
  bLastDrawScaled = Decision.Scale < 1.f;
  if (!(Milliseconds > 0.0)) return;
  // Pixel work grows with the square of the scale.
  const float Wanted = Decision.Scale * float(std::sqrt(AimMs / Milliseconds));
  const float Next = Decision.Scale < 1.f ? 0.5f * (MotionScale + Wanted) : Wanted;
  MotionScale = std::clamp(Next, MinScale, 1.f);
}
