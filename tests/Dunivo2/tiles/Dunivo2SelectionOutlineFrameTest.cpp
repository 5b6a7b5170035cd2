// The selection outline on a frame: a selected floor seen from above with a box standing
// on it. The box keeps its own colours; the floor's silhouette takes the outline colour
// and its visible pixels only a faint tint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"

namespace {
constexpr int32 Size = 200;  // pixels

UMaterial* FlatColour(const char* Name, const char* Rgb) {
  auto* M = NewObject<UMaterial>(GetTransientPackage(), Name, RF_Transient);
  M->ShadingModel = MSM_Unlit;
  M->SetShaderSource(FString("void EvaluateMaterial(inout FMaterialInputs M) { M.EmissiveColor = vec3(") + Rgb +
                     "); M.BaseColor = vec3(" + Rgb + "); }\n");
  return M;
}

struct FOutlineFrame {
  std::vector<uint8> Pixels;
  FPixel At(int32 X, int32 Y) const { return PixelAt(Pixels, Size, X, Y); }
};

bool Same(const FPixel& A, const FPixel& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

// The scene rendered twice: without the selection outline, then with it.
void RenderPlainAndOutlined(FRenderScene& Scene, FOutlineFrame& Plain, FOutlineFrame& Outlined) {
  const UMaterialInterface* Outline =
      LoadObject<UMaterialInterface>(nullptr, "/Game/Dunivo2/Materials/M_SelectionOutlinePP.M_SelectionOutlinePP");
  ASSERT_NE(Outline, nullptr);
  FString Error;
  FSceneRenderer Renderer;
  std::unique_ptr<FRenderTarget> Target = FRenderTarget::Create(Size, Size, Error);
  ASSERT_TRUE(Target) << Error;
  for (FOutlineFrame* Frame : {&Plain, &Outlined}) {
    Scene.PostProcess.Blendables.clear();
    if (Frame == &Outlined) Scene.PostProcess.Blendables.push_back({Outline, 1.f});
    EXPECT_TRUE(Renderer.Render(Scene, FRenderSettings(), *Target)) << Renderer.GetLastError();
    EXPECT_TRUE(Target->ReadPixelsBGRA(Frame->Pixels));
  }
}

TEST(SelectionOutlineFrame, OccludersKeepTheirColoursAndOnlyTheSilhouetteIsDrawn) {
  D2_REQUIRE_GL_CONTEXT();
  FRenderScene Scene;
  // Top-down from 5 m with a 60 degree view: the floor's edges at pixels 65 and 135, the box's top 89..111.
  Scene.View.Location = {0, 0, 500};
  Scene.View.Rotation = {-90, 0, 0};  // screen right is +Y, screen up is +X
  Scene.View.FieldOfView = 60.f;
  Scene.View.ViewMode = EViewMode::Unlit;
  FRenderPrimitive Floor;  // 200 x 200 cm at the centre
  Floor.Mesh = UStaticMesh::CreatePlane(200.0f);
  Floor.Transforms.push_back(FRenderMatrix());
  Floor.Materials = {FlatColour("M_OutlineFloor", "0.2, 0.4, 0.2")};
  Floor.bRenderCustomDepth = true;
  FRenderPrimitive Box;  // 60 cm cube standing on the floor
  Box.Mesh = UStaticMesh::CreateCube(60.0f);
  Box.Transforms.push_back(FRenderMatrix::FromTransform({0, 0, 30}, {}, {1, 1, 1}));
  Box.Materials = {FlatColour("M_OutlineBox", "0.8, 0.1, 0.1")};
  FRenderPrimitive Ground;  // what lies around the floor, below it
  Ground.Mesh = UStaticMesh::CreatePlane(1000.0f);
  Ground.Transforms.push_back(FRenderMatrix::FromTransform({0, 0, -5}, {}, {1, 1, 1}));
  Ground.Materials = {FlatColour("M_OutlineGround", "0.5, 0.5, 0.5")};
  Scene.Primitives = {Floor, Box, Ground};
  FOutlineFrame Plain, Outlined;
  ASSERT_NO_FATAL_FAILURE(RenderPlainAndOutlined(Scene, Plain, Outlined));

  // The box in front of the selected floor is untouched, its whole face.
  int32 Changed = 0;
  for (int32 Y = 90; Y <= 110; ++Y) {
    for (int32 X = 90; X <= 110; ++X) Changed += !Same(Plain.At(X, Y), Outlined.At(X, Y));
  }
  EXPECT_EQ(Changed, 0);
  EXPECT_GT(Outlined.At(100, 100).R, 190);
  // Visible floor: a faint tint only.
  const FPixel Floor0 = Plain.At(75, 100), Floor1 = Outlined.At(75, 100);
  EXPECT_FALSE(Same(Floor0, Floor1));
  EXPECT_LE(std::abs(Floor1.G - Floor0.G), 40);
  // Just outside each floor edge: the outline colour (warm yellow over grey).
  for (const auto& [X, Y] : {std::pair{63, 100}, {137, 100}, {100, 63}, {100, 137}}) {
    const FPixel P = Outlined.At(X, Y);
    EXPECT_GT(P.R, 240) << X << "," << Y;
    EXPECT_LT(P.B, 140) << X << "," << Y;
  }
  // Far from the floor nothing changes.
  EXPECT_TRUE(Same(Plain.At(10, 10), Outlined.At(10, 10)));
  EXPECT_TRUE(Same(Plain.At(50, 100), Outlined.At(50, 100)));
}

// A floor that runs on under a wall standing on it: the outline follows the seam on the
// wall's foot, a few pixels high, and the wall above keeps its colours.
TEST(SelectionOutlineFrame, ASelectedFloorIsOutlinedWhereAWallStandsOnIt) {
  D2_REQUIRE_GL_CONTEXT();
  FRenderScene Scene;
  Scene.View.Location = {-200, 0, 150};
  Scene.View.Rotation = {-20, 0, 0};
  Scene.View.FieldOfView = 60.f;
  Scene.View.ViewMode = EViewMode::Unlit;
  FRenderPrimitive Floor;
  Floor.Mesh = UStaticMesh::CreatePlane(1000.0f);
  Floor.Transforms.push_back(FRenderMatrix());
  Floor.Materials = {FlatColour("M_SeamFloor", "0.2, 0.4, 0.2")};
  Floor.bRenderCustomDepth = true;
  FRenderPrimitive Wall;  // 10 cm thick, 2 m high, across the view at x = 100
  Wall.Mesh = UStaticMesh::CreateCube(1.0f);
  Wall.Transforms.push_back(FRenderMatrix::FromTransform({100, 0, 100}, {}, {10, 1000, 200}));
  Wall.Materials = {FlatColour("M_SeamWall", "0.5, 0.5, 0.5")};
  Scene.Primitives = {Floor, Wall};
  FOutlineFrame Plain, Outlined;
  ASSERT_NO_FATAL_FAILURE(RenderPlainAndOutlined(Scene, Plain, Outlined));
  // Up the middle column: floor rows, then the seam, then the wall.
  int32 Seam = -1, OutlineRows = 0;
  for (int32 Y = Size - 1; Y >= 0; --Y) {
    const FPixel P = Plain.At(Size / 2, Y);
    if (Seam < 0 && P.R == P.G) Seam = Y;  // the first grey wall row
    const FPixel O = Outlined.At(Size / 2, Y);
    OutlineRows += O.R > 240 && O.B < 140;
  }
  ASSERT_GT(Seam, 10);
  EXPECT_GE(OutlineRows, 2);
  EXPECT_LE(OutlineRows, 8);
  for (int32 Y = 0; Y < Seam - 6; ++Y) EXPECT_TRUE(Same(Plain.At(Size / 2, Y), Outlined.At(Size / 2, Y))) << Y;
}
}  // namespace
