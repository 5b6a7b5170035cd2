#include <gtest/gtest.h>

#include "engine/app/ViewportRedraw.h"

namespace {
FViewportRedraw::FFrame FrameOf(uint64 View, uint64 Scene = 1) {
  FViewportRedraw::FFrame F;
  F.View = View;
  F.Scene = Scene;
  return F;
}
}  // namespace

// A sequence of frames with the time each drawn frame took: what is drawn, and at which scale.
TEST(ViewportRedraw, DrawsOnlyChangesScalesWhileMovingAndFinishesAtFullScale) {
  FViewportRedraw Redraw;
  const auto Step = [&](const FViewportRedraw::FFrame& F, double Ms, bool bForce = false) {
    const FViewportRedraw::FDecision D = Redraw.Decide(F, bForce);
    if (D.bDraw) Redraw.Drawn(D, Ms);
    return D;
  };
  EXPECT_TRUE(Step(FrameOf(1), 60).bDraw) << "the first frame";
  EXPECT_FALSE(Step(FrameOf(1), 60).bDraw) << "nothing changed";
  // A single change: one full frame.
  auto D = Step(FrameOf(1, 2), 60);
  EXPECT_TRUE(D.bDraw);
  EXPECT_EQ(D.Scale, 1.f);
  EXPECT_FALSE(Step(FrameOf(1, 2), 60).bDraw);
  // Motion: 60 ms full frames call for a smaller scale, never below half.
  EXPECT_EQ(Step(FrameOf(2, 2), 60).Scale, 1.f) << "the first frame of a motion";
  D = Step(FrameOf(3, 2), 200);
  EXPECT_TRUE(D.bDraw);
  EXPECT_LT(D.Scale, 1.f);
  EXPECT_GE(D.Scale, FViewportRedraw::MinScale);
  for (uint64 V = 4; V < 12; ++V) D = Step(FrameOf(V, 2), 200);
  EXPECT_EQ(D.Scale, FViewportRedraw::MinScale);
  // The motion stops: one full frame, then nothing.
  D = Step(FrameOf(11, 2), 60);
  EXPECT_TRUE(D.bDraw);
  EXPECT_EQ(D.Scale, 1.f);
  EXPECT_FALSE(Step(FrameOf(11, 2), 60).bDraw);
  // Fast frames while moving keep the full scale.
  FViewportRedraw Fast;
  for (uint64 V = 1; V < 6; ++V) {
    D = Fast.Decide(FrameOf(V), false);
    Fast.Drawn(D, 5);
  }
  EXPECT_EQ(D.Scale, 1.f);
  // A screenshot draws at full scale even when nothing changed or things move.
  EXPECT_TRUE(Step(FrameOf(11, 2), 60, true).bDraw);
  EXPECT_EQ(Step(FrameOf(12, 2), 60, true).Scale, 1.f);
  // A material that reads the clock draws every frame.
  FViewportRedraw::FFrame Animated = FrameOf(12, 2);
  Animated.bChangesOverTime = true;
  Step(Animated, 10);
  EXPECT_TRUE(Step(Animated, 10).bDraw);
  EXPECT_TRUE(Step(Animated, 10).bDraw);
  // A new target draws again.
  FViewportRedraw::FFrame Still = FrameOf(12, 2);
  Step(Still, 10);
  Step(Still, 10);
  Redraw.Invalidate();
  EXPECT_TRUE(Step(Still, 10).bDraw);
}
