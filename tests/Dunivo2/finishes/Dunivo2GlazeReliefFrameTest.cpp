// The glaze normal textures of the content: linear normal maps that load by their paths,
// and the relief they give tiles on a frame.
#include <cmath>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2SurfaceFinishFixture.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture.h"
#include "engine/world/render/SceneCapture.h"

namespace {
using FGlazeReliefFrameTest = FDunivo2SurfaceFinishTest;

// Mean (x, y, z) of a normal texture's texels decoded from 0..255 to -1..1.
FVector MeanNormal(const UTexture2D& Texture) {
  const std::vector<uint8>& Bgra = Texture.GetPlatformData()->Mips[0].BulkData.GetBytes();
  FVector Sum(0, 0, 0);
  for (size_t I = 0; I + 3 < Bgra.size(); I += 4) {
    Sum += FVector(Bgra[I + 2] / 127.5 - 1.0, Bgra[I + 1] / 127.5 - 1.0, Bgra[I] / 127.5 - 1.0);
  }
  return Sum / double(Bgra.size() / 4);
}

TEST_F(FGlazeReliefFrameTest, BothNormalTexturesAreLinearNormalMaps) {
  UTexture2D* Ceramic = LoadCeramicNormalTexture();
  UTexture2D* Flat = LoadFlatNormalTexture();
  ASSERT_NE(Ceramic, nullptr);
  ASSERT_NE(Flat, nullptr);
  EXPECT_NE(Ceramic, Flat);
  EXPECT_EQ(Ceramic->GetPathName(), "/Game/Dunivo2/Tiles/Normal_Ceramic.Normal_Ceramic");
  for (const UTexture2D* T : {Ceramic, Flat}) {
    EXPECT_FALSE(T->SRGB) << T->GetName();
    EXPECT_EQ(T->CompressionSettings, TC_Normalmap) << T->GetName();
  }
  EXPECT_GE(Ceramic->GetSizeX(), 256);
  // The ceramic map tilts both ways around a surface that faces out; the flat one not at all.
  const FVector C = MeanNormal(*Ceramic), F = MeanNormal(*Flat);
  EXPECT_NEAR(C.X, 0.0, 0.05);
  EXPECT_NEAR(C.Y, 0.0, 0.05);
  EXPECT_GT(C.Z, 0.9);
  EXPECT_NEAR(F.X, 0.0, 0.01);
  EXPECT_NEAR(F.Z, 1.0, 0.01);
}

TEST_F(FGlazeReliefFrameTest, SugarGlazeShowsReliefOnTheTilesOfAFrame) {
  D2_REQUIRE_GL_CONTEXT();
  Lay("Tuong_1");
  Scope({"Tuong_1"});
  AActor* Wall = Actor("Tuong_1");
  const FBox Box = Wall->GetComponentsBoundingBox();
  const FVector Centre = (Box.Min + Box.Max) * 0.5, Extent = Box.Max - Box.Min;
  // The wall's thin axis is its normal; look at it from 120 cm inside the room (the room's middle side).
  const bool bAlongX = Extent.X < Extent.Y;
  FVector Normal = bAlongX ? FVector(1, 0, 0) : FVector(0, 1, 0);
  const FVector RoomMiddle(200, 150, 135);
  if (FVector::DotProduct(RoomMiddle - Centre, Normal) < 0) Normal = -Normal;

  auto Frame = [&](EDunivo2BeMatFinishPreset Preset) {
    FDunivo2BeMatSettings S;
    ApplyBeMatFinishPreset(S, Preset, EDunivo2TileBodyType::Ceramic);
    FString Status;
    EXPECT_TRUE(PC()->ApplyBeMatToScope(S, false, EDunivo2BeMatSurfaceFilter::Both, EDunivo2BeMatApplyScope::EntireSurface, Status)) << Status;
    FRenderScene Scene;
    SceneCapture::CaptureWorld(*World(), nullptr, Scene);
    const FVector Eye(Centre.X + Normal.X * 120, Centre.Y + Normal.Y * 120, 135);
    Scene.View.Location = {Eye.X, Eye.Y, Eye.Z};
    Scene.View.Rotation = {0, (-Normal).Rotation().Yaw, 0};
    Scene.View.FieldOfView = 40;
    Scene.PostProcess.AutoExposureMethod = EAutoExposureMethod::Manual;
    Scene.PostProcess.AutoExposureBias = 0.f;
    Scene.PostProcess.BloomIntensity = 0;
    Scene.PostProcess.VignetteIntensity = 0;
    // A light grazing the wall from above makes relief read as shading.
    FRenderLight Graze;
    Graze.Type = ERenderLightType::Directional;
    Graze.Rotation = {-70, (-Normal).Rotation().Yaw, 0};
    Graze.Intensity = 4.f;
    Graze.bCastShadows = false;
    Scene.Lights.push_back(Graze);
    FString Error;
    FSceneRenderer Renderer;
    std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(160, 160, Error);
    EXPECT_TRUE(Target) << Error;
    std::vector<uint8> Pixels;
    if (!Target) return Pixels;
    EXPECT_TRUE(Renderer.Render(Scene, FRenderSettings(), *Target)) << Renderer.GetLastError();
    EXPECT_TRUE(Target->ReadPixelsBGRA(Pixels));
    return Pixels;
  };
  // Neighbour-to-neighbour change of the green channel over the frame: relief shades texel by texel.
  auto Roughness = [](const std::vector<uint8>& Pixels) {
    double Sum = 0;
    for (int32 Y = 10; Y < 150; ++Y) {
      for (int32 X = 10; X < 149; ++X) Sum += std::abs(PixelAt(Pixels, 160, X + 1, Y).G - PixelAt(Pixels, 160, X, Y).G);
    }
    return Sum / (140.0 * 139.0);
  };
  const std::vector<uint8> Flat = Frame(EDunivo2BeMatFinishPreset::BongKieng);
  const std::vector<uint8> Sugar = Frame(EDunivo2BeMatFinishPreset::MenSugar);
  ASSERT_EQ(Texture("Tuong_1", "MenNormalMap"), LoadCeramicNormalTexture());
  const double FlatChange = Roughness(Flat), SugarChange = Roughness(Sugar);
  EXPECT_GT(SugarChange, FlatChange * 2.0 + 0.5) << "flat " << FlatChange << ", sugar " << SugarChange;
}
}  // namespace
