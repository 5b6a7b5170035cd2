// The tile layout shader include and its C++ twin agree: a plane drawn top-down with a
// material that writes the include's answers as exact colours is read back and
// compared, pixel by pixel, with Dunivo2TileLayout.
#include <gtest/gtest.h>

#include <cmath>

#include "Dunivo2/tiles/Dunivo2TileLayout.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"

namespace {
// The target is square, so the orthographic width spans both image axes and PixelWorld can use one
// scale for X and Y.
constexpr int32 Size = 160;
constexpr float ViewWidth = 400.0f;  // cm across the image: 2.5 cm per pixel

// Output 0: tile index and grout; 1: local coordinates and image cell.
const char* const ProbeShader = R"(
#include "/Game/Dunivo2/Shaders/TileLayout.glsl"
float ToLinear(float Byte) {
  float C = Byte / 255.0;
  return C <= 0.04045 ? C / 12.92 : pow((C + 0.055) / 1.055, 2.4);
}
void EvaluateMaterial(inout FMaterialInputs M) {
  vec2 P = TileSurfaceCoords(M.WorldPosition, TileOrigin.xyz, TileAxisU.xyz, TileAxisV.xyz, M.VertexNormal);
  FTileLayoutSample S = EvaluateTileLayout(P, vec2(TileSizeU, TileSizeV), GroutWidth, int(LayoutMode), Stagger);
  int Cell = TileImageCell(S.Tile, int(SetMode), int(SetCount), SetSeed, SetRowsA, SetRowsB);
  vec3 Bytes;
  if (Output < 0.5) {
    Bytes = S.bGrout ? vec3(255.0) : vec3(float(TileLayoutMod(S.Tile.x, 200)), float(TileLayoutMod(S.Tile.y, 200)), 0.0);
  } else {
    Bytes = vec3(floor(S.Local * 200.0 + 0.5), float(Cell * 20 + TileQuarterTurns2x2(S.Tile)));
  }
  M.EmissiveColor = vec3(ToLinear(Bytes.r), ToLinear(Bytes.g), ToLinear(Bytes.b));
}
)";

// One row of the pattern table. The layout fields go both to the material as scalar parameters and
// to Dunivo2TileLayout::Evaluate; SetMode and SetCount go to ImageCell on the C++ side. Name only
// labels failures through SCOPED_TRACE.
struct FLayoutCase {
  const char* Name;
  int32 Mode;
  float Stagger;
  float SizeU, SizeV, Grout;
  int32 SetMode, SetCount;
};

class TileLayoutShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    Renderer = std::make_unique<FSceneRenderer>();
    Target = FRenderTarget::Create(Size, Size, Error);
    ASSERT_TRUE(Target) << Error;
    Probe = NewObject<UMaterial>(GetTransientPackage(), "M_TileLayoutProbe", RF_Transient);
    Probe->ShadingModel = MSM_Unlit;
    for (const char* Name : {"TileOrigin", "TileAxisU", "TileAxisV", "SetRowsA", "SetRowsB"}) {
      Probe->DeclareParameter({Name, EMaterialParameterType::Vector});
    }
    for (const char* Name : {"TileSizeU", "TileSizeV", "GroutWidth", "LayoutMode", "Stagger", "SetMode", "SetCount",
                             "SetSeed", "Output"}) {
      Probe->DeclareParameter({Name, EMaterialParameterType::Scalar});
    }
    Probe->SetShaderSource(ProbeShader, FContentLoader::Get().GetContentDir() + "/Game/Dunivo2/Shaders/Probe.glsl");
    ASSERT_TRUE(Renderer->CompileMaterial(Probe, Error)) << Error;
    Mid = UMaterialInstanceDynamic::Create(Probe, nullptr);
    Mid->SetVectorParameterValue("TileOrigin", {Origin[0], Origin[1], Origin[2], 1});
    Mid->SetVectorParameterValue("TileAxisU", {1, 0, 0, 0});
    Mid->SetVectorParameterValue("TileAxisV", {0, 1, 0, 0});
    Mid->SetVectorParameterValue("SetRowsA", {Rows[0], Rows[1], Rows[2], Rows[3]});
    Mid->SetVectorParameterValue("SetRowsB", {Rows[4], Rows[5], Rows[6], Rows[7]});
    Mid->SetScalarParameterValue("SetSeed", Seed);

    Scene.View.Location = {0, 0, 300};
    Scene.View.Rotation = {-90, 0, 0};  // top-down: screen right is +Y, screen up is +X
    Scene.View.bOrthographic = true;
    Scene.View.OrthoWidth = ViewWidth;
    UsePlainPostProcess(Scene);
    FRenderPrimitive Plane;
    Plane.Mesh = UStaticMesh::CreatePlane(1000.0f);
    Plane.Transforms.push_back(FRenderMatrix());
    Plane.Materials = {Mid};
    Scene.Primitives.push_back(Plane);
  }

  // Draws the scene with the chosen probe output and returns its pixels. The other parameters stay
  // as last set on Mid, so a test must set its layout first. Failures are recorded with EXPECT
  // because gtest's fatal ASSERT cannot be used in a function that returns a value.
  std::vector<uint8> Render(float Output) {
    Mid->SetScalarParameterValue("Output", Output);
    EXPECT_TRUE(Renderer->Render(Scene, Settings, *Target)) << Renderer->GetLastError();
    std::vector<uint8> Pixels;
    EXPECT_TRUE(Target->ReadPixelsBGRA(Pixels));
    return Pixels;
  }

  // World position of a pixel centre.
  static FVector PixelWorld(int32 X, int32 Y) {
    const double Cm = ViewWidth / Size;
    // Image rows run downwards while world X runs up the screen, hence the subtraction for Y.
    // Pixel (0, 0) maps to X = 79.5 * 2.5 = 198.75 and Y = -198.75; pixel (159, 159) gives the
    // opposite signs.
    return {(Size * 0.5 - Y - 0.5) * Cm, (X + 0.5 - Size * 0.5) * Cm, 0.0};
  }

  const float Origin[3] = {-137.25f, 45.5f, 0.0f};
  const float Rows[8] = {2, 1, 3, 1, 1, 1, 1, 1};
  const float Seed = 42.377f;
  std::unique_ptr<FSceneRenderer> Renderer;
  std::unique_ptr<FRenderTarget> Target;
  UMaterial* Probe = nullptr;
  UMaterialInstanceDynamic* Mid = nullptr;
  FRenderScene Scene;
  FRenderSettings Settings;
};

// C++ keeps the sign of the dividend in %, so a second step lifts negative indices: -1 becomes
// 199, not -1. The result stays in 0..199, which fits a byte and cannot be confused with the 255
// that marks grout.
int Mod200(int32 I) { return ((I % 200) + 200) % 200; }

TEST_F(TileLayoutShaderTest, ShaderAndCppAgreeOnEveryPattern) {
  // The table runs through layout modes 0 to 4 and set modes 0 to 3, with herringbone tiles that
  // are wide, tall and square.
  const FLayoutCase Cases[] = {
      {"straight", 0, 0.5f, 23, 11, 1.7f, 0, 1},        {"rows", 1, 0.3f, 60, 30, 0.6f, 2, 5},
      {"columns", 2, 0.25f, 17, 29, 2.0f, 3, 7},        {"herringbone", 3, 0.5f, 30, 12, 1.0f, 1, 4},
      {"herringbone tall", 3, 0.9f, 9, 26, 0.8f, 3, 3}, {"herringbone 45", 4, 0.5f, 28, 14, 1.2f, 2, 8},
      {"square herringbone", 3, 0.5f, 15, 15, 0.5f, 0, 1},
  };
  for (const FLayoutCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Mid->SetScalarParameterValue("LayoutMode", float(C.Mode));
    Mid->SetScalarParameterValue("Stagger", C.Stagger);
    Mid->SetScalarParameterValue("TileSizeU", C.SizeU);
    Mid->SetScalarParameterValue("TileSizeV", C.SizeV);
    Mid->SetScalarParameterValue("GroutWidth", C.Grout);
    Mid->SetScalarParameterValue("SetMode", float(C.SetMode));
    Mid->SetScalarParameterValue("SetCount", float(C.SetCount));
    // Two passes are needed because the answers do not fit in one 8-bit RGB pixel. Both must be
    // drawn after this case's parameters are set and before the next case changes them.
    const std::vector<uint8> Index = Render(0);
    const std::vector<uint8> Local = Render(1);
    int Compared = 0, Mismatched = 0, Grout = 0;
    for (int32 Y = 0; Y < Size; ++Y) {
      for (int32 X = 0; X < Size; ++X) {
        // The last argument is the upward normal of the plane, standing in for the shader's
        // VertexNormal. It decides whether U is mirrored: seen from above it is, so pixel (0, 0)
        // has u = -(198.75 + 137.25) = -336 and v = -198.75 - 45.5 = -244.25.
        const FVector2D P = Dunivo2TileLayout::SurfaceCoords(PixelWorld(X, Y), {Origin[0], Origin[1], Origin[2]},
                                                             {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        const FDunivo2TileLayoutSample S =
            Dunivo2TileLayout::Evaluate(float(P.X), float(P.Y), C.SizeU, C.SizeV, C.Grout, C.Mode, C.Stagger);
        if (std::abs(S.EdgeDistance) < 0.05f) continue;  // on an edge the two may round apart
        ++Compared;
        const FPixel I = PixelAt(Index, Size, X, Y);
        const FPixel L = PixelAt(Local, Size, X, Y);
        bool bSame;
        // The C++ sample picks the check. A shader that saw a tile here cannot pass as grout,
        // since tile pixels have red and green below 200 and blue 0.
        if (S.bGrout) {
          ++Grout;
          bSame = I.R == 255 && I.G == 255 && I.B == 255;
        } else {
          const int32 Cell = Dunivo2TileLayout::ImageCell(S.TileX, S.TileY, C.SetMode, C.SetCount, Seed, Rows);
          const int Turns = Dunivo2TileLayout::QuarterTurns2x2(S.TileX, S.TileY);
          // Indices must match exactly, while local coordinates may differ by one step of 1/200
          // from float rounding. Blue packs two answers: cell 2 with 3 quarter turns is 2 * 20 + 3
          // = 43.
          bSame = I.R == Mod200(S.TileX) && I.G == Mod200(S.TileY) && I.B == 0 &&
                  std::abs(L.R - std::lround(S.LocalX * 200)) <= 1 &&
                  std::abs(L.G - std::lround(S.LocalY * 200)) <= 1 && L.B == Cell * 20 + Turns;
        }
        // The short circuit raises Mismatched only for differing pixels. They are all counted, but
        // just the first five of a case are printed, so a broken pattern does not flood the log.
        if (!bSame && ++Mismatched <= 5) {
          ADD_FAILURE() << "pixel " << X << "," << Y << " at u=" << P.X << " v=" << P.Y << ": C++ tile "
                        << S.TileX << "," << S.TileY << (S.bGrout ? " grout" : "") << " local " << S.LocalX << ","
                        << S.LocalY << "; shader " << I.R << "," << I.G << "," << I.B << " / " << L.R << "," << L.G
                        << "," << L.B;
        }
      }
    }
    EXPECT_EQ(Mismatched, 0);
    // Edge pixels skipped above are not in Compared. At least 20481 of the 25600 pixels must
    // remain, so a case cannot pass by skipping most of the image.
    EXPECT_GT(Compared, Size * Size * 8 / 10);
    EXPECT_GT(Grout, 0);
  }
}
}  // namespace

namespace {
// The projected-tile material loads, compiles, and declares every parameter the tile,
// image, glaze, paint and snapshot code names, with the saved record's defaults.
TEST_F(TileLayoutShaderTest, ProjectedTileMaterialDeclaresItsParametersWithRecordDefaults) {
  auto* Material = LoadObject<UMaterial>(nullptr, "/Game/Dunivo2/Materials/M_Gach_Projected.M_Gach_Projected");
  ASSERT_TRUE(Material);
  FString Error;
  // A compile failure is recorded without ending the test, so the declarations below are still
  // checked.
  EXPECT_TRUE(Renderer->CompileMaterial(Material, Error)) << Error;
  const std::pair<const char*, float> Scalars[] = {
      {"TileSizeU", 30},        {"TileSizeV", 60},         {"GroutWidth", 1},        {"LayoutMode", 0},
      {"Stagger", 0.5f},        {"CutHeight", 0},          {"NormalAmount", 1},      {"NormalIsAtlas", 0},
      {"SetMode", 0},           {"SetCount", 1},           {"SetSeed", 0},           {"Rot2x2", 0},
      {"TileRoughness", 0.35f}, {"TileMetallic", 0},       {"TileSpecular", 0.5f},   {"MenNormalScale", 1},
      {"MenNormalAmount", 0},   {"MenClearCoat", 0},       {"MenClearCoatRough", 0.25f}, {"MenGlint", 0},
      {"GroutRoughness", 0.9f}, {"PaintRoughness", 0.72f}, {"PaintMetallic", 0},     {"PaintUseTexture", 0},
      {"PaintRepeatCm", 100},   {"PaintNormalAmount", 0},
  };
  for (const auto& [Name, Default] : Scalars) {
    // No default in the table is -1, so a lookup that leaves Value untouched fails the comparison
    // as well.
    float Value = -1;
    EXPECT_TRUE(Material->GetScalarParameterValue(Name, Value)) << Name;
    EXPECT_FLOAT_EQ(Value, Default) << Name;
  }
  // TileAxisV defaults to +Z, which suits a wall, unlike the probe above, whose plane is a floor
  // and uses +Y.
  const std::pair<const char*, FLinearColor> Vectors[] = {
      {"GroutColor", {0.48f, 0.445f, 0.392f, 1}}, {"PaintColor", {0.823f, 0.792f, 0.739f, 1}},
      {"TileAxisU", {1, 0, 0, 0}},               {"TileAxisV", {0, 0, 1, 0}},
      {"TileOrigin", {0, 0, 0, 1}},              {"SetRowsA", {1, 1, 1, 1}},
      {"SetRowsB", {1, 1, 1, 1}},
  };
  for (const auto& [Name, Default] : Vectors) {
    FLinearColor Value;
    EXPECT_TRUE(Material->GetVectorParameterValue(Name, Value)) << Name;
    EXPECT_TRUE(Value.Equals(Default, 1e-6f)) << Name;
  }
  // Textures are checked for their declaration and type only; no default image is compared.
  for (const char* Name : {"GachColorMap", "GachNormalMap", "GachNormalAtlas", "GachRoughnessMap", "MenNormalMap",
                           "PaintColorMap", "PaintNormalMap"}) {
    EXPECT_TRUE(Material->FindParameter(Name, EMaterialParameterType::Texture)) << Name;
  }
}
}  // namespace
