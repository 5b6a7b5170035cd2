#pragma once
// When the viewport draws its scene. It draws again only when what it shows changed
// (view, render scene, settings, widgets) or a material reads the clock; otherwise the
// last frame stays. While changes go on from frame to frame (the camera moves, a slider
// is dragged) it draws at an internal scale of its own, chosen from the last frame times
// so that a frame stays within the budget (never below half); the first frame without
// a change after scaled ones draws at full scale. A forced frame (a screenshot) always
// draws at full scale. The scale is applied to the frame's settings only: no console
// variable changes.
#include "engine/core/CoreTypes.h"

struct FDrawList;
struct FRenderScene;
struct FRenderSettings;

class FViewportRedraw {
 public:
  static constexpr double BudgetMs = 33.0;
  static constexpr float MinScale = 0.5f;

  // Signatures of what a frame would show (see RenderSignature).
  struct FFrame {
    uint64 View = 0, Scene = 0, Settings = 0, Widgets = 0;
    bool bChangesOverTime = false;
    bool operator==(const FFrame& O) const {
      return View == O.View && Scene == O.Scene && Settings == O.Settings && Widgets == O.Widgets &&
             bChangesOverTime == O.bChangesOverTime;
    }
  };
  // The frame's signatures, for a target of Width x Height.
  static FFrame Describe(const FRenderScene& Scene, const FRenderSettings& Settings, const FDrawList& Widgets,
                         int32 Width, int32 Height);

  struct FDecision {
    bool bDraw = false;
    float Scale = 1.f;  // of the frame's screen percentage
  };

  // Called once a frame, drawn or not.
  FDecision Decide(const FFrame& Frame, bool bForceFull);
  // The wall time the decided frame took to draw.
  void Drawn(const FDecision& Decision, double Milliseconds);
  // The next frame draws (the target was made again).
  void Invalidate() { bHaveLast = false; }

  float GetMotionScale() const { return MotionScale; }

 private:
  FFrame Last;
  bool bHaveLast = false;
  bool bChangedLastFrame = false;
  bool bLastDrawScaled = false;
  float MotionScale = 1.f;
};
