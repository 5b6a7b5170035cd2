#pragma once
// A deferred pass that renders the whole sphere around the camera as a grid of square
// panes and resamples them into one equirectangular frame (the output size, 2:1).
#include <functional>
#include <vector>

#include "engine/movie/MovieGraphNodes.h"
#include "engine/render/RenderScene.h"

struct FImage;
struct FRenderSettings;

enum class EMovieGraphPanoramicFilterType : uint8 { Bilinear = 0, Nearest = 1 };

class UMovieGraphDeferredPanoramicNode : public UMovieGraphRenderPassNode {
  D2_CLASS(UMovieGraphDeferredPanoramicNode, UMovieGraphRenderPassNode)
 public:
  bool bOverride_NumHorizontalSteps = false;
  int32 NumHorizontalSteps = 8;
  bool bOverride_NumVerticalSteps = false;
  int32 NumVerticalSteps = 3;
  bool bOverride_bFollowCameraOrientation = false;
  bool bFollowCameraOrientation = true;  // the panorama's centre follows the camera's yaw
  bool bOverride_bAllocateHistoryPerPane = false;
  bool bAllocateHistoryPerPane = false;
  bool bOverride_bPageToSystemMemory = false;
  bool bPageToSystemMemory = false;
  bool bOverride_AntiAliasingMethod = false;
  uint8 AntiAliasingMethod = AAM_TSR;
  bool bOverride_Filter = false;
  EMovieGraphPanoramicFilterType Filter = EMovieGraphPanoramicFilterType::Bilinear;
  bool bOverride_bDisableToneCurve = false;
  bool bDisableToneCurve = false;
  bool bOverride_bAllowOCIO = false;
  bool bAllowOCIO = true;
};

namespace MoviePipelinePanoramic {
struct FPane {
  FRenderRotator Rotation;
  float FieldOfView = 90.f;  // degrees, square pane
  int32 Side = 0;            // pixels
};
// Renders one pane into an image of Side x Side pixels (rows top to bottom); false with the reason.
using FPaneRenderer = std::function<bool(const FPane& Pane, FImage& Out, FString& OutError)>;

// The panes of a frame: NumHorizontalSteps around, NumVerticalSteps from top to bottom.
std::vector<FPane> PanesFor(const UMovieGraphDeferredPanoramicNode& Node, double CameraYaw, int32 Width);
// The panes resampled into Width x Height (longitude -180..180 around the centre yaw, latitude 90..-90).
bool RenderFrame(const UMovieGraphDeferredPanoramicNode& Node, double CameraYaw, int32 Width, int32 Height,
                 const FPaneRenderer& RenderPane, FImage& Out, FString& OutError);
// Spatial samples drawn for each pane.
int32 PaneSamples(const UMovieGraphDeferredPanoramicNode& Node);
// RenderFrame with panes of Scene drawn by the queue's renderer from the scene's view location.
bool RenderSceneFrame(const UMovieGraphDeferredPanoramicNode& Node, const FRenderScene& Scene,
                      const FRenderSettings& Settings, int32 Width, int32 Height, FImage& Out, FString& OutError);
}  // namespace MoviePipelinePanoramic
