#include <algorithm>
#include <cmath>

#include "engine/io/image/ImageCodecs.h"
#include "engine/core/StringUtil.h"
#include "engine/movie/MovieGraphPanoramicNode.h"
#include "engine/movie/MoviePipelineQueue.h"
#include "engine/movie/MoviePipelineSampling.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneMath.h"
#include "engine/render/SceneRenderer.h"

namespace MoviePipelinePanoramic {
using SceneMath::Dot;
using SceneMath::FVec3;
using SceneMath::RotatorAxes;
namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;

// The node's value counts only while its override flag is set; either way the result is clamped,
// so a count of 0 cannot reach the divisions in PanesFor.
int32 Steps(bool bOverride, int32 Value, int32 Default, int32 Min, int32 Max) {
  return std::clamp(bOverride ? Value : Default, Min, Max);
}

struct FPaneBasis {
  FVec3 Forward, Right, Up;
};
}  // namespace

// Rows run from top to bottom and panes within a row by increasing yaw. The defaults of 8 by 3
// give pitches 60, 0 and -60 and yaws 45 degrees apart; Half is then 1.5 * max(22.5, 30) = 45, a
// 90 degree field of view. The cap of 80 keeps the half angle away from 90 degrees, where its
// tangent has no finite value.
std::vector<FPane> PanesFor(const UMovieGraphDeferredPanoramicNode& Node, double CameraYaw, int32 Width) {
  const int32 H = Steps(Node.bOverride_NumHorizontalSteps, Node.NumHorizontalSteps, 8, 1, 64);
  const int32 V = Steps(Node.bOverride_NumVerticalSteps, Node.NumVerticalSteps, 3, 1, 32);
  const bool bFollow = Node.bOverride_bFollowCameraOrientation ? Node.bFollowCameraOrientation : true;
  const double Yaw0 = bFollow ? CameraYaw : 0.0;
  // Square panes wide enough that every direction nearest to a pane's centre lies inside it.
  const double Half = std::min(80.0, 1.5 * std::max(180.0 / H, 90.0 / V));
  // Gives a pane as many pixels per degree as the panorama has: at width 3840 and 90 degrees the
  // side is 3840 / 360 * 90 = 960.
  const int32 Side = std::max(16, int32(std::ceil(double(Width) / 360.0 * 2.0 * Half)));
  std::vector<FPane> Panes;
  for (int32 J = 0; J < V; ++J) {
    for (int32 I = 0; I < H; ++I) {
      Panes.push_back({{90.0 - (J + 0.5) * 180.0 / V, Yaw0 + I * 360.0 / H, 0.0}, float(2.0 * Half), Side});
    }
  }
  return Panes;
}

bool RenderFrame(const UMovieGraphDeferredPanoramicNode& Node, double CameraYaw, int32 Width, int32 Height,
                 const FPaneRenderer& RenderPane, FImage& Out, FString& OutError) {
  if (Width < 2 || Height < 1) {
    OutError = "Kich thuoc panorama khong hop le";
    return false;
  }
  const std::vector<FPane> Panes = PanesFor(Node, CameraYaw, Width);
  std::vector<FImage> Images(Panes.size());
  std::vector<FPaneBasis> Bases(Panes.size());
  for (size_t K = 0; K < Panes.size(); ++K) {
    if (!RenderPane(Panes[K], Images[K], OutError)) return false;
    // The sampling below indexes the pixels by Pane.Side without bounds checks, so an image of
    // another size must stop here.
    if (Images[K].Width != Panes[K].Side || Images[K].Height != Panes[K].Side || !Images[K].IsValid()) {
      OutError = "Anh pane panorama sai kich thuoc";
      return false;
    }
    RotatorAxes(Panes[K].Rotation, Bases[K].Forward, Bases[K].Right, Bases[K].Up);
  }
  const bool bNearest = Node.bOverride_Filter && Node.Filter == EMovieGraphPanoramicFilterType::Nearest;
  // Same choice as in PanesFor: the middle column looks along the camera's yaw, or along yaw 0
  // when the node does not follow it.
  const bool bFollow = Node.bOverride_bFollowCameraOrientation ? Node.bFollowCameraOrientation : true;
  const double Yaw0 = (bFollow ? CameraYaw : 0.0) * DegToRad;
  Out.Width = Width;
  Out.Height = Height;
  // Only the three colour channels are written later, so this fill also makes the alpha opaque.
  Out.BGRA.assign(size_t(Width) * size_t(Height) * 4, 255);
  for (int32 Y = 0; Y < Height; ++Y) {
    // Latitude of the pixel's centre, positive in the upper half: with a height of 2 the rows lie
    // at 45 and -45 degrees.
    const double Phi = (0.5 - (Y + 0.5) / Height) * Pi;
    for (int32 X = 0; X < Width; ++X) {
      const double Lambda = ((X + 0.5) / Width - 0.5) * 2.0 * Pi + Yaw0;
      const FVec3 D{float(std::cos(Phi) * std::cos(Lambda)), float(std::cos(Phi) * std::sin(Lambda)),
                    float(std::sin(Phi))};
      // The largest dot product with a unit direction means the smallest angle; on a tie the lower
      // index stays.
      size_t Best = 0;
      for (size_t K = 1; K < Bases.size(); ++K) {
        if (Dot(D, Bases[K].Forward) > Dot(D, Bases[Best].Forward)) Best = K;
      }
      const FPane& Pane = Panes[Best];
      const FImage& Image = Images[Best];
      // Depth along the pane's axis. Dividing by it projects the direction onto the image plane,
      // and the floor prevents a division by zero.
      const double A = std::max(double(Dot(D, Bases[Best].Forward)), 1e-4);
      const double T = std::tan(Pane.FieldOfView * 0.5 * DegToRad);
      const double S = Pane.Side;
      // Maps -1..1 across the pane to pixel positions whose centres are whole numbers: straight
      // ahead in a 960 pane gives 479.5, halfway between pixels 479 and 480. The clamp keeps edge
      // samples inside the image.
      const double U = std::clamp((Dot(D, Bases[Best].Right) / A / T + 1.0) * 0.5 * S - 0.5, 0.0, S - 1.0);
      // Up is subtracted because row 0 is the top of the pane.
      const double Vv = std::clamp((1.0 - Dot(D, Bases[Best].Up) / A / T) * 0.5 * S - 0.5, 0.0, S - 1.0);
      uint8* Pixel = &Out.BGRA[(size_t(Y) * Width + X) * 4];
      const auto At = [&](int32 Px, int32 Py, int32 C) { return double(Image.BGRA[(size_t(Py) * Pane.Side + Px) * 4 + C]); };
      if (bNearest) {
        for (int32 C = 0; C < 3; ++C) Pixel[C] = uint8(At(int32(std::lround(U)), int32(std::lround(Vv)), C));
        continue;
      }
      // Both positions are at least 0, so the cast rounds down; the second neighbour stops at the
      // last row or column.
      const int32 X0 = int32(U), Y0 = int32(Vv);
      const int32 X1 = std::min(X0 + 1, Pane.Side - 1), Y1 = std::min(Y0 + 1, Pane.Side - 1);
      const double Fx = U - X0, Fy = Vv - Y0;
      for (int32 C = 0; C < 3; ++C) {
        const double Top = At(X0, Y0, C) + (At(X1, Y0, C) - At(X0, Y0, C)) * Fx;
        const double Bottom = At(X0, Y1, C) + (At(X1, Y1, C) - At(X0, Y1, C)) * Fx;
        Pixel[C] = uint8(std::lround(Top + (Bottom - Top) * Fy));
      }
    }
  }
  return true;
}

int32 PaneSamples(const UMovieGraphDeferredPanoramicNode& Node) {
  return Node.bOverride_SpatialSampleCount ? std::clamp(Node.SpatialSampleCount, 1, 64) : 1;
}

bool RenderSceneFrame(const UMovieGraphDeferredPanoramicNode& Node, const FRenderScene& Scene,
                      const FRenderSettings& Settings, int32 Width, int32 Height, FImage& Out, FString& OutError) {
  FSceneRenderer* Renderer = MoviePipeline::AcquireRenderer(OutError);
  if (!Renderer) return false;
  const int32 MaxSide = MoviePipeline::GetMaxRenderSize();
  return RenderFrame(
      Node, Scene.View.Rotation.Yaw, Width, Height,
      [&](const FPane& Pane, FImage& PaneImage, FString& Error) {
        FRenderSettings PaneSettings = Settings;
        PaneSettings.ScreenPercentage = 100.f;
        if (MaxSide <= 0 || Pane.Side > MaxSide) {
          Error = Printf("Pane panorama %d px vuot gioi han GPU %d px", Pane.Side, MaxSide);
          return false;
        }
        std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(Pane.Side, Pane.Side, Error);
        if (!Target) return false;
        FRenderScene PaneScene = Scene;
        PaneScene.View.Rotation = Pane.Rotation;
        PaneScene.View.FieldOfView = Pane.FieldOfView;
        PaneScene.View.bOrthographic = false;
        if (Node.bOverride_bDisableToneCurve && Node.bDisableToneCurve) PaneScene.PostProcess.bToneMapping = false;
        const int32 Samples = PaneSamples(Node);
        if (!MoviePipeline::RenderSpatialSamples(*Renderer, PaneScene, PaneSettings, *Target, 0, Samples, Samples, Error)) {
          return false;
        }
        PaneImage.Width = PaneImage.Height = Pane.Side;
        if (!Target->ReadPixelsBGRA(PaneImage.BGRA)) {
          Error = "Khong doc duoc anh da render";
          return false;
        }
        return true;
      },
      Out, OutError);
}
}  // namespace MoviePipelinePanoramic
