// Spatial samples: jittered renders of one instant averaged into one image, one draw each.
#include <gtest/gtest.h>

#include <set>

#include "engine/movie/MoviePipelineSampling.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"

namespace {
constexpr int32 Size = 64;

// A white square turned 30 degrees on black: every edge crosses pixels at a slant.
FRenderScene SlantedWhiteSquare() {
  auto* M = NewObject<UMaterial>(GetTransientPackage(), "M_SampleTestWhite", RF_Transient);
  M->ShadingModel = MSM_Unlit;
  M->SetShaderSource("void EvaluateMaterial(inout FMaterialInputs M) { M.EmissiveColor = vec3(1.0); }\n");
  FRenderScene Scene;
  Scene.View.Location = {0, 0, 300};
  Scene.View.Rotation = {-90, 0, 0};
  Scene.View.FieldOfView = 60;
  Scene.SkyLight.bEnabled = false;
  UsePlainPostProcess(Scene);
  FRenderPrimitive P;
  P.Mesh = UStaticMesh::CreatePlane(150.0f);
  P.Transforms.push_back(FRenderMatrix::FromTransform({0, 0, 0}, {0, 30, 0}, {1, 1, 1}));
  P.Materials = {M};
  Scene.Primitives.push_back(P);
  return Scene;
}

// Green values strictly between black and white.
size_t IntermediatePixels(const std::vector<uint8>& Bgra) {
  size_t Count = 0;
  for (size_t I = 0; I < Bgra.size(); I += 4) Count += Bgra[I + 1] > 8 && Bgra[I + 1] < 247;
  return Count;
}
}  // namespace

TEST(MoviePipelineSamplingTest, JitterStaysInsideThePixelAndOneSampleIsNotMoved) {
  const MoviePipeline::FSampleJitter None = MoviePipeline::SpatialSampleJitter(0, 1);
  EXPECT_EQ(None.X, 0.f);
  EXPECT_EQ(None.Y, 0.f);
  std::set<std::pair<float, float>> Seen;
  for (int32 I = 0; I < 16; ++I) {
    const MoviePipeline::FSampleJitter J = MoviePipeline::SpatialSampleJitter(I, 16);
    EXPECT_GE(J.X, -0.5f);
    EXPECT_LT(J.X, 0.5f);
    EXPECT_GE(J.Y, -0.5f);
    EXPECT_LT(J.Y, 0.5f);
    Seen.insert({J.X, J.Y});
  }
  EXPECT_EQ(Seen.size(), 16u) << "every sample has its own offset";
  EXPECT_EQ(MoviePipeline::TemporalSampleTime(7, 0, 1), 7.0);
  EXPECT_DOUBLE_EQ(MoviePipeline::TemporalSampleTime(7, 0, 2), 6.875);  // a half-frame shutter around 7
  EXPECT_DOUBLE_EQ(MoviePipeline::TemporalSampleTime(7, 1, 2), 7.125);
}

TEST(MoviePipelineSamplingTest, EightSamplesSoftenAHardEdgeWithOneDrawEach) {
  D2_REQUIRE_GL_CONTEXT();
  FSceneRenderer Renderer;
  FString Error;
  std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(Size, Size, Error);
  ASSERT_TRUE(Target) << Error;
  const FRenderScene Scene = SlantedWhiteSquare();
  const FRenderSettings Settings;

  const uint64 Before = Renderer.GetSceneDrawCount();
  ASSERT_TRUE(MoviePipeline::RenderSpatialSamples(Renderer, Scene, Settings, *Target, 0, 1, 1, Error)) << Error;
  std::vector<uint8> One;
  ASSERT_TRUE(Target->ReadPixelsBGRA(One));
  EXPECT_EQ(Renderer.GetSceneDrawCount() - Before, 1u);
  EXPECT_EQ(IntermediatePixels(One), 0u) << "one sample: every pixel is inside or outside";
  size_t White = 0;
  for (size_t I = 0; I < One.size(); I += 4) White += One[I + 1] >= 247;
  EXPECT_GT(White, size_t(Size * Size / 8)) << "the square is in view";

  ASSERT_TRUE(MoviePipeline::RenderSpatialSamples(Renderer, Scene, Settings, *Target, 0, 8, 8, Error)) << Error;
  std::vector<uint8> Eight;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Eight));
  EXPECT_EQ(Renderer.GetSceneDrawCount() - Before, 9u) << "the scene is drawn once per sample";
  EXPECT_GT(IntermediatePixels(Eight), size_t(Size)) << "eight samples: the edges take values in between";
  // Inside and outside the square nothing changes.
  EXPECT_EQ(PixelAt(Eight, Size, Size / 2, Size / 2).G, PixelAt(One, Size, Size / 2, Size / 2).G);
  EXPECT_EQ(PixelAt(Eight, Size, 0, 0).G, PixelAt(One, Size, 0, 0).G);

  // Samples split over calls (temporal samples) add up the same way.
  ASSERT_TRUE(MoviePipeline::RenderSpatialSamples(Renderer, Scene, Settings, *Target, 0, 4, 8, Error)) << Error;
  ASSERT_TRUE(MoviePipeline::RenderSpatialSamples(Renderer, Scene, Settings, *Target, 4, 4, 8, Error)) << Error;
  std::vector<uint8> Split;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Split));
  EXPECT_EQ(Split, Eight);
}
