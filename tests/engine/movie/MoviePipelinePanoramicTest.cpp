// The panoramic pass: its pane grid, the resampling of the panes into one equirectangular
// frame (panes drawn in one flat colour each), and the spatial samples of every pane.
#include <gtest/gtest.h>

#include "engine/io/image/ImageCodecs.h"
#include "engine/movie/MovieGraphPanoramicNode.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"

namespace {
using namespace MoviePipelinePanoramic;

// Builds a pass with the given grid. Nearest filtering copies one pane pixel per output pixel, so
// flat pane colours arrive unmixed and can be read back as pane numbers.
UMovieGraphDeferredPanoramicNode* Node(int32 H, int32 V, bool bFollow) {
  auto* N = NewObject<UMovieGraphDeferredPanoramicNode>(GetTransientPackage(), NAME_None, RF_Transient);
  N->bOverride_NumHorizontalSteps = N->bOverride_NumVerticalSteps = N->bOverride_bFollowCameraOrientation = true;
  N->NumHorizontalSteps = H;
  N->NumVerticalSteps = V;
  N->bFollowCameraOrientation = bFollow;
  N->bOverride_Filter = true;
  N->Filter = EMovieGraphPanoramicFilterType::Nearest;
  return N;
}

TEST(MoviePipelinePanoramic, PanesCoverTheSphereAroundTheCamera) {
  const std::vector<FPane> Panes = PanesFor(*Node(8, 3, true), 30.0, 1024);
  // 8 columns times 3 rows.
  ASSERT_EQ(Panes.size(), 24u);
  EXPECT_DOUBLE_EQ(Panes[0].Rotation.Pitch, 60.0);
  EXPECT_DOUBLE_EQ(Panes[0].Rotation.Yaw, 30.0);
  // Panes are listed row by row from the top, so the index is row * 8 + column. Columns are 360 /
  // 8 = 45 degrees apart: column 2 looks along 30 + 2 * 45 = 120.
  EXPECT_DOUBLE_EQ(Panes[8 + 2].Rotation.Pitch, 0.0);
  EXPECT_DOUBLE_EQ(Panes[8 + 2].Rotation.Yaw, 120.0);
  EXPECT_FLOAT_EQ(Panes[0].FieldOfView, 90.f);
  // 1024 pixels over 360 degrees, times the 90 degree pane, gives 256.
  EXPECT_EQ(Panes[0].Side, 256) << "the frame's pixels per degree";
  // When the pass does not follow the camera, its yaw of 30 is ignored.
  EXPECT_DOUBLE_EQ(PanesFor(*Node(8, 3, false), 30.0, 1024)[0].Rotation.Yaw, 0.0);
}

TEST(MoviePipelinePanoramic, EveryOutputPixelComesFromThePaneItLooksThrough) {
  const auto* N = Node(8, 3, false);
  int32 Rendered = 0;
  FImage Out;
  FString Error;
  ASSERT_TRUE(RenderFrame(*N, 0.0, 64, 32,
                          [&](const FPane& Pane, FImage& Image, FString&) {
                            Image.Width = Image.Height = Pane.Side;
                            // Fills the pane with its call number, so each output pixel tells
                            // which pane it came from. The numbers 0 to 23 fit in a byte.
                            Image.BGRA.assign(size_t(Pane.Side) * Pane.Side * 4, uint8(Rendered++));
                            return true;
                          },
                          Out, Error))
      << Error;
  ASSERT_EQ(Out.Width, 64);
  ASSERT_EQ(Out.Height, 32);
  // Reads the first channel as the pane number. Dividing it by 8 gives the pane row.
  const auto PaneAt = [&](int32 X, int32 Y) { return int32(Out.BGRA[(size_t(Y) * 64 + X) * 4]); };
  EXPECT_EQ(PaneAt(32, 16), 8) << "the centre looks along yaw 0 at the horizon";
  // 16 of 64 pixels are 90 degrees, which is two columns of 45.
  EXPECT_EQ(PaneAt(48, 16), 8 + 2) << "a quarter turn right";
  EXPECT_EQ(PaneAt(32, 0) / 8, 0) << "the top row is the upper pane row";
  EXPECT_EQ(PaneAt(32, 31) / 8, 2);
  // The panes carried their number in alpha too, so an opaque result shows that alpha is not taken
  // from them.
  EXPECT_EQ(Out.BGRA[3], 255);

  // The callback sets the message and returns false in one expression. A failed pane fails the
  // frame, and its message reaches the caller.
  EXPECT_FALSE(RenderFrame(*N, 0.0, 64, 32, [](const FPane&, FImage&, FString& E) { return (E = "GPU", false); }, Out,
                           Error));
  EXPECT_EQ(Error, "GPU");
}
}  // namespace

namespace {
TEST(MoviePipelinePanoramic, EveryPaneDrawsTheNodesSpatialSamples) {
  D2_REQUIRE_GL_CONTEXT();
  FString Error;
  FSceneRenderer* Renderer = MoviePipeline::AcquireRenderer(Error);
  ASSERT_NE(Renderer, nullptr) << Error;
  UMovieGraphDeferredPanoramicNode* N = Node(8, 3, true);
  N->bOverride_SpatialSampleCount = true;
  N->SpatialSampleCount = 4;
  EXPECT_EQ(PaneSamples(*N), 4);
  FRenderScene Scene;
  FImage Out;
  const uint64 Before = Renderer->GetSceneDrawCount();
  ASSERT_TRUE(RenderSceneFrame(*N, Scene, FRenderSettings(), 64, 32, Out, Error)) << Error;
  EXPECT_EQ(Renderer->GetSceneDrawCount() - Before, 24u * 4u);
  N->bOverride_SpatialSampleCount = false;
  EXPECT_EQ(PaneSamples(*N), 1);
}
}  // namespace
