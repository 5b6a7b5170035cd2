#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/text/FontCache.h"

namespace {
constexpr float Pi = 3.14159265f;
constexpr int32 Size = 64;

int SrgbByte(float Linear) {
  const float S = Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * std::pow(Linear, 1.0f / 2.4f) - 0.055f;
  return int(std::lround(S * 255.0f));
}
// Inverse of SrgbByte. A colour set from a byte this way comes back as the same byte after
// encoding, which lets the unlit tests ask for exact equality.
float SrgbToLinear(int Byte) {
  const float S = float(Byte) / 255.0f;
  return S <= 0.04045f ? S / 12.92f : std::pow((S + 0.055f) / 1.055f, 2.4f);
}

// The shader sources here use BaseTint as a plain name, so the parameter is declared for every
// material. Its grey default of 0.5 is what the lit tests count on: under pi lux it gives linear
// 0.5.
UMaterial* MakeMaterial(const FString& Name, const FString& Source, EMaterialShadingModel Model = MSM_DefaultLit) {
  auto* M = NewObject<UMaterial>(GetTransientPackage(), Name, RF_Transient);
  M->ShadingModel = Model;
  FMaterialParameterDecl Color{"BaseTint", EMaterialParameterType::Vector};
  Color.VectorDefault = {0.5f, 0.5f, 0.5f, 1.0f};
  M->DeclareParameter(Color);
  M->SetShaderSource(Source);
  return M;
}

// Rough, non-specular grey material: lit colour = BaseTint * E / pi.
UMaterial* MakeMatteMaterial() {
  return MakeMaterial("M_TestMatte",
                      "void EvaluateMaterial(inout FMaterialInputs M) {\n"
                      "  M.BaseColor = BaseTint.rgb; M.Roughness = 1.0; M.Specular = 0.0; M.Metallic = 0.0;\n}\n");
}

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    Renderer = std::make_unique<FSceneRenderer>();
    Target = FRenderTarget::Create(Size, Size, Error);
    ASSERT_TRUE(Target) << Error;
    Plane = UStaticMesh::CreatePlane(400.0f);
    Scene.View.Location = {0, 0, 300};
    Scene.View.Rotation = {-90, 0, 0};  // looking straight down
    Scene.View.FieldOfView = 60;
    UsePlainPostProcess(Scene);
    FRenderPrimitive P;
    P.Mesh = Plane;
    P.Transforms.push_back(FRenderMatrix());
    Scene.Primitives.push_back(P);
  }

  // Draws the current scene and returns one pixel, the middle one by default. It uses EXPECT
  // because gtest's ASSERT macros need a function returning void. An empty overlay is passed as
  // null. The frame stays in Target, so a test can read further pixels without drawing again.
  FPixel RenderCentre(int32 X = Size / 2, int32 Y = Size / 2) {
    EXPECT_TRUE(Renderer->Render(Scene, Settings, *Target, Overlay.Commands.empty() ? nullptr : &Overlay))
        << Renderer->GetLastError();
    std::vector<uint8> Pixels;
    EXPECT_TRUE(Target->ReadPixelsBGRA(Pixels));
    return PixelAt(Pixels, Size, X, Y);
  }

  // The light points straight down and meets the plane head on, so the illuminance equals
  // Intensity: AddSun(Pi) on the 0.5 grey gives linear 0.5, byte 188.
  void AddSun(float Intensity) {
    FRenderLight Sun;
    Sun.Type = ERenderLightType::Directional;
    Sun.Rotation = {-90, 0, 0};
    Sun.Intensity = Intensity;
    Scene.Lights.push_back(Sun);
  }

  std::unique_ptr<FSceneRenderer> Renderer;
  std::unique_ptr<FRenderTarget> Target;
  UStaticMesh* Plane = nullptr;
  FRenderScene Scene;
  FRenderSettings Settings;
  FDrawList Overlay;
};
}  // namespace

TEST_F(SceneRendererTest, LitPlaneMatchesTheBrdfUnderAKnownLight) {
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr);
  Scene.Primitives[0].Materials = {Mid};
  struct FCase {
    const char* Name;
    ERenderLightType Type;
    float Intensity;
    float Expected;  // linear
  };
  // Sun of pi lux: 0.5 * pi / pi. Point light of pi cd 1 m above: same illuminance.
  const FCase Cases[] = {{"sun", ERenderLightType::Directional, Pi, 0.5f},
                         {"dim sun", ERenderLightType::Directional, Pi * 0.25f, 0.125f},
                         {"point", ERenderLightType::Point, Pi, 0.5f}};
  for (const FCase& C : Cases) {
    // Lights add up, so the one from the previous case has to go first.
    Scene.Lights.clear();
    FRenderLight L;
    L.Type = C.Type;
    L.Intensity = C.Intensity;
    L.Rotation = {-90, 0, 0};
    L.Location = {0, 0, 100};
    // A radius a thousand times the distance of 100 keeps any fade towards the light's edge out of
    // the result, leaving the inverse square: pi cd at 1 m is pi lux.
    L.AttenuationRadius = 100000;
    Scene.Lights.push_back(L);
    const FPixel P = RenderCentre();
    EXPECT_NEAR(P.R, SrgbByte(C.Expected), 3) << C.Name;
    EXPECT_NEAR(P.G, SrgbByte(C.Expected), 3) << C.Name;
    EXPECT_NEAR(P.B, SrgbByte(C.Expected), 3) << C.Name;
  }
  // A hidden light lights nothing.
  Scene.Lights[0].bVisible = false;
  EXPECT_LE(RenderCentre().G, 2);
}

TEST_F(SceneRendererTest, MaterialParameterChangeShowsInTheNextFrame) {
  AddSun(Pi);
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr);
  Scene.Primitives[0].Materials = {Mid};
  const FPixel Grey = RenderCentre();
  EXPECT_NEAR(Grey.R, Grey.G, 2);
  // The same instance is changed between two renders, so a renderer holding on to old values would
  // still draw grey. Full red under pi lux gives 1.0 * pi / pi = 1, byte 255.
  Mid->SetVectorParameterValue("BaseTint", FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
  const FPixel Red = RenderCentre();
  EXPECT_GE(Red.R, 250);
  EXPECT_LE(Red.G, 2);
}

TEST_F(SceneRendererTest, UnlitViewModeGivesTheExactBaseColour) {
  // A strong sun, dense fog, tone mapping and vignette are all switched on to show that the unlit
  // view bypasses them; a trace of one would shift the exact bytes compared below.
  AddSun(Pi * 3);
  Scene.Fog.bEnabled = true;
  Scene.Fog.FogDensity = 5;
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr);
  Scene.Primitives[0].Materials = {Mid};
  Scene.View.ViewMode = EViewMode::Unlit;
  Scene.PostProcess.bToneMapping = true;
  Scene.PostProcess.VignetteIntensity = 1;
  for (const int Byte : {17, 68, 119, 200, 255}) {
    // Red and green get opposite bytes, so swapped channels show up as well as a wrong curve: 17
    // goes in as linear 0.0056 and has to come out as 17, with green at 238.
    Mid->SetVectorParameterValue("BaseTint", FLinearColor(SrgbToLinear(Byte), SrgbToLinear(255 - Byte), 0, 1));
    // Near the corner, where a vignette darkens most.
    const FPixel P = RenderCentre(3, 3);
    EXPECT_EQ(P.R, Byte);
    EXPECT_EQ(P.G, 255 - Byte);
    EXPECT_EQ(P.B, 0);
  }
  // Unlit-shaded materials show their emissive colour exactly.
  UMaterial* Flat = MakeMaterial("M_TestFlat",
                                 "void EvaluateMaterial(inout FMaterialInputs M) { M.EmissiveColor = BaseTint.rgb; }\n",
                                 MSM_Unlit);
  UMaterialInstanceDynamic* FlatMid = UMaterialInstanceDynamic::Create(Flat, nullptr);
  FlatMid->SetVectorParameterValue("BaseTint", FLinearColor(SrgbToLinear(34), SrgbToLinear(187), SrgbToLinear(102), 1));
  Scene.Primitives[0].Materials = {FlatMid};
  const FPixel P = RenderCentre();
  EXPECT_EQ(P.R, 34);
  EXPECT_EQ(P.G, 187);
  EXPECT_EQ(P.B, 102);
}

// Scalars that are 0 compile in as constants: moving one off or back to 0 still shows at once.
TEST_F(SceneRendererTest, ScalarParametersThroughZeroShowInTheNextFrame) {
  // The shader branches on Glow, which makes a stale constant visible: at 0 the pixel is BaseTint,
  // byte 120 in each channel, and above 0 it is (Glow, 0, Boost).
  UMaterial* Glow = MakeMaterial("M_TestGlow",
                                 "void EvaluateMaterial(inout FMaterialInputs M) {\n"
                                 "  M.EmissiveColor = Glow > 0.0 ? vec3(Glow, 0.0, Boost) : BaseTint.rgb;\n}\n",
                                 MSM_Unlit);
  for (const char* Name : {"Glow", "Boost"}) Glow->DeclareParameter({Name, EMaterialParameterType::Scalar});
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Glow, nullptr);
  const float Tint = SrgbToLinear(120);
  Mid->SetVectorParameterValue("BaseTint", FLinearColor(Tint, Tint, Tint, 1));
  Scene.Primitives[0].Materials = {Mid};
  // The order matters, as one instance passes through the cases in turn and each tests the step
  // from the one before. Going from {1, 0} to {0, 1} puts Glow back to 0 while Boost leaves it;
  // the pixel is still grey because Boost is read in the other branch alone. Then {1, 1} needs
  // both values and gives 255, 0, 255.
  const struct {
    float Glow, Boost;
    int R, G, B;
  } Cases[] = {{0, 0, 120, 120, 120}, {1, 0, 255, 0, 0}, {0, 1, 120, 120, 120}, {1, 1, 255, 0, 255},
               {SrgbToLinear(68), 0, 68, 0, 0}, {0, 0, 120, 120, 120}};
  for (const auto& C : Cases) {
    Mid->SetScalarParameterValue("Glow", C.Glow);
    Mid->SetScalarParameterValue("Boost", C.Boost);
    const FPixel P = RenderCentre();
    EXPECT_EQ(P.R, C.R) << C.Glow << " " << C.Boost;
    EXPECT_EQ(P.G, C.G) << C.Glow << " " << C.Boost;
    EXPECT_EQ(P.B, C.B) << C.Glow << " " << C.Boost;
  }
}

TEST_F(SceneRendererTest, BrokenShaderNamesTheMaterialAndTheLogAndFallsBack) {
  AddSun(Pi);
  UMaterial* Broken = MakeMaterial("M_TestBroken",
                                   "void EvaluateMaterial(inout FMaterialInputs M) {\n  M.BaseColor = NoSuchThing;\n}\n");
  FString Error;
  // Compiling directly gives access to the error text; the render further down meets the same
  // failure by itself and has to get past it.
  EXPECT_FALSE(Renderer->CompileMaterial(Broken, Error));
  EXPECT_NE(Error.find("M_TestBroken"), FString::npos) << Error;
  EXPECT_NE(Error.find("NoSuchThing"), FString::npos) << Error;
  // Drawn with the default grey material instead; the frame still renders.
  Scene.Primitives[0].Materials = {Broken};
  const FPixel P = RenderCentre();
  // The bound is loose because the test does not fix the default material's exact shade; nearly
  // equal red and green show that it is grey and lit.
  EXPECT_GT(P.G, 100);
  EXPECT_NEAR(P.R, P.G, 2);

  UMaterial* BadInclude =
      MakeMaterial("M_TestBadInclude", "#include \"/Engine/Missing/Nothing.glsl\"\nvoid EvaluateMaterial(inout FMaterialInputs M) {}\n");
  EXPECT_FALSE(Renderer->CompileMaterial(BadInclude, Error));
  // Error still held the first failure's text before this call. Neither name below occurs in that
  // source, so finding them proves that a new message was written.
  EXPECT_NE(Error.find("Nothing.glsl"), FString::npos) << Error;
  EXPECT_NE(Error.find("M_TestBadInclude"), FString::npos) << Error;
}

TEST_F(SceneRendererTest, FogFollowsTheFogSetting) {
  AddSun(Pi);
  Scene.Primitives[0].Materials = {UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr)};
  const FPixel Clear = RenderCentre();
  Scene.Fog.bEnabled = true;
  Scene.Fog.FogDensity = 20.0f;
  Scene.Fog.FogInscatteringColor = {0, 0, 1, 1};
  const FPixel Foggy = RenderCentre();
  // Blue fog hides the surface and adds its own colour. With clear red near 188, foggy red has to
  // drop below about 168 while blue stands more than 20 above it.
  EXPECT_LT(Foggy.R, Clear.R - 20);
  EXPECT_GT(Foggy.B, Foggy.R + 20);
  // Fog stays enabled in the scene, so the render setting alone has to remove it and bring back
  // exactly the clear frame's blue.
  Settings.bFog = false;  // r.Fog 0
  const FPixel Off = RenderCentre();
  EXPECT_EQ(Off.B, Clear.B);
}

TEST_F(SceneRendererTest, OverlayDrawsBoxesInsideClips) {
  AddSun(Pi);
  FDrawCommand Clip;
  Clip.Kind = EDrawCommandKind::PushClip;
  Clip.Rect = {0, 0, 32, 64};
  FDrawCommand Box;
  Box.Kind = EDrawCommandKind::Box;
  Box.Rect = {0, 0, 64, 64};
  Box.Color = {0, 1, 0, 1};
  FDrawCommand Pop;
  Pop.Kind = EDrawCommandKind::PopClip;
  // A clip holds for the commands between its push and its pop, so the order counts. The box
  // covers all 64 columns and the clip cuts it to the first 32: column 10 is green, column 50
  // still shows the plane.
  Overlay.Commands = {Clip, Box, Pop};
  const FPixel Inside = RenderCentre(10, 40);
  EXPECT_EQ(Inside.G, 255);
  EXPECT_EQ(Inside.R, 0);
  // This is the frame RenderCentre has just drawn, read once more for a second pixel.
  std::vector<uint8> Pixels;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  const FPixel Outside = PixelAt(Pixels, Size, 50, 40);
  EXPECT_NEAR(Outside.R, Outside.G, 2);  // the grey plane
}

TEST_F(SceneRendererTest, ScreenPercentageKeepsTheOutputSize) {
  AddSun(Pi);
  Scene.Primitives[0].Materials = {UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr)};
  Settings.ScreenPercentage = 50;
  const FPixel Half = RenderCentre();
  // An evenly lit plane keeps its shade when a smaller scene image is scaled up, so the value
  // expected at full resolution holds here too.
  EXPECT_NEAR(Half.G, SrgbByte(0.5f), 3);
  EXPECT_EQ(Target->GetWidth(), Size);
}

// The camera's up (+X when looking straight down) is the image's top row, for the scene and the overlay alike.
TEST_F(SceneRendererTest, SceneAndOverlayKeepTheirOrientation) {
  AddSun(Pi);
  Scene.Primitives[0].Materials = {UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr)};
  // Moved by 200 along X, the 400 wide plane covers X from 0 to 400, which is the upper half of
  // the view. Nothing is left to draw in the lower half.
  Scene.Primitives[0].Transforms = {FRenderMatrix::FromTransform({200, 0, 0}, {}, {1, 1, 1})};
  FDrawCommand Band;
  Band.Kind = EDrawCommandKind::Box;
  Band.Rect = {0, 0, 64, 8};
  Band.Color = {0, 1, 0, 1};
  Overlay.Commands = {Band};
  RenderCentre();
  std::vector<uint8> Pixels;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  const FPixel TopBand = PixelAt(Pixels, Size, 32, 2);
  // Row 20 lies under the 8 row band and above the middle row 32, so it shows the scene alone,
  // while row 50 falls in the empty half. Flipping the scene would swap these two results;
  // flipping the overlay would take the band out of row 2.
  const FPixel UpperScene = PixelAt(Pixels, Size, 32, 20);
  const FPixel LowerScene = PixelAt(Pixels, Size, 32, 50);
  EXPECT_EQ(TopBand.G, 255);
  EXPECT_EQ(TopBand.R, 0);
  EXPECT_NEAR(UpperScene.G, SrgbByte(0.5f), 3);  // the lit plane
  EXPECT_LE(LowerScene.G, 2);                    // the black background
}

// Screen-tile light lists: every light of a dense grid reaches the pixels below it (more lights
// than one draw's list holds), and a spot lights inside its cone only.
TEST_F(SceneRendererTest, EveryLocalLightReachesItsTile) {
  Scene.Primitives[0].Materials = {UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr)};
  // The orthographic view spreads 400 cm evenly over 64 pixels, 6.25 cm each, so world positions
  // turn into pixels by simple scaling.
  Scene.View.bOrthographic = true;
  Scene.View.OrthoWidth = 400;
  const int32 Grid = 9;  // 81 lights, 44 cm apart
  for (int32 I = 0; I < Grid * Grid; ++I) {
    FRenderLight L;
    // Eight steps of 44 run from -176 to 176. At height 10 a radius of 20 reaches sqrt(400 - 100)
    // = 17 cm across the plane, less than half the spacing of 22, so the pools of light stay
    // apart.
    L.Location = {-176.0 + (I / Grid) * 44.0, -176.0 + (I % Grid) * 44.0, 10};
    // As the final entry, index 80, this light is missing from the image if a list is cut short.
    L.Intensity = (I == Grid * Grid - 1) ? 2.0f : 0.02f;  // the last one bright
    L.AttenuationRadius = 20;
    // Index 80 is even, so the bright light checked below is a spot and goes through the cone
    // culling as well.
    if (I % 2 == 0) {  // every other one a spot facing down: tiles cull by its cone
      L.Type = ERenderLightType::Spot;
      L.Rotation = {-90, 0, 0};
      L.OuterConeAngle = 60;
    }
    Scene.Lights.push_back(L);
  }
  std::vector<uint8> Pixels;
  RenderCentre();
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  // The last light sits at world (176, 176): image top right (x right is world +Y).
  const int32 Px = int32(std::lround((176.0 + 200.0) / 400.0 * Size)) - 1;
  // World +X is up and rows count downwards, hence the subtraction: 24 / 400 * 64 = 3.84, row 4.
  // The column is 376 / 400 * 64 = 60.16, rounded to 60, less 1 = 59.
  const int32 Py = int32(std::lround((200.0 - 176.0) / 400.0 * Size));
  EXPECT_GT(PixelAt(Pixels, Size, Px, Py).G, 100);
  // The centre of pixel 35 is 3.5 * 6.25 = 22 cm from the middle on both axes, halfway between the
  // light at the origin and its neighbours and beyond the 17 cm they reach.
  EXPECT_LE(PixelAt(Pixels, Size, Size / 2 + 3, Size / 2 + 3).G, 2);  // between lights: dark

  Scene.Lights.clear();
  FRenderLight Spot;
  Spot.Type = ERenderLightType::Spot;
  Spot.Location = {0, 0, 100};
  Spot.Rotation = {-90, 0, 0};
  Spot.Intensity = Pi;
  Spot.InnerConeAngle = 10;
  Spot.OuterConeAngle = 20;  // tan 20 deg * 100 cm = 36 cm: about 6 pixels
  Spot.AttenuationRadius = 100000;
  Scene.Lights.push_back(Spot);
  RenderCentre();
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  // Straight below, pi cd at 1 m gives pi lux, the same as the sun of pi lux, and the point is
  // inside the inner cone where no fade applies.
  EXPECT_NEAR(PixelAt(Pixels, Size, Size / 2, Size / 2).G, SrgbByte(0.5f), 3);
  // Twelve pixels are 75 cm off the axis. Seen from 100 cm up that is about 37 degrees, well
  // outside the 20 degree cone.
  EXPECT_LE(PixelAt(Pixels, Size, Size / 2 + 12, Size / 2).G, 2);
}

// Glyph runs name an atlas page instead of a texture: the overlay keeps the page's texture
// and uploads it again once new glyphs changed the page.
TEST_F(SceneRendererTest, GlyphRunsDrawFromTheFontAtlasPages) {
  const FSlateFontInfo Font("/Engine/EngineFonts/Roboto.Roboto", 20);
  // Builds a white overlay command from the first glyph run of Text, starting at column X. If no
  // run comes back, a default one takes its place, so the failure is reported without indexing an
  // empty vector.
  auto TextCommand = [&](const char* Text, float X) {
    std::vector<FGlyphRun> Runs = FFontCache::Get().BuildTextGlyphRuns(Text, Font, {X, 10});
    EXPECT_FALSE(Runs.empty());
    const FGlyphRun Run = Runs.empty() ? FGlyphRun() : Runs[0];
    FDrawCommand C = MakeGlyphRunCommand(Run, {1, 1, 1, 1}, nullptr);
    C.AtlasPage = Run.AtlasPage;  // as the text widgets paint it
    EXPECT_GE(C.AtlasPage, 0);
    return C;
  };
  // Counts pixels with green above 128 in columns X0 up to but not including X1. This test adds no
  // lights, so the plane stays dark and the bright pixels are the white text.
  auto CountBright = [&](int32 X0, int32 X1) {
    std::vector<uint8> Pixels;
    EXPECT_TRUE(Target->ReadPixelsBGRA(Pixels));
    int32 Count = 0;
    for (int32 Y = 0; Y < Size; ++Y) {
      for (int32 X = X0; X < X1; ++X) Count += PixelAt(Pixels, Size, X, Y).G > 128;
    }
    return Count;
  };
  Overlay.Commands = {TextCommand("Ốp", 2)};
  RenderCentre();
  EXPECT_GT(CountBright(0, 32), 10);
  // New glyphs on the same page: drawn with the page as it is now, the old ones unchanged.
  Overlay.Commands.push_back(TextCommand("ẫỹ", 34));
  RenderCentre();
  // The left command was built before the new glyphs were added, so its glyphs have to be found
  // where they were on the page uploaded again.
  EXPECT_GT(CountBright(0, 32), 10);
  EXPECT_GT(CountBright(34, 64), 10);
}

// A shadowed spot light: a floating cube darkens the plane where its shadow falls; without
// shadows, or when the cube casts none, the plane is lit there.
TEST_F(SceneRendererTest, SpotLightShadowsFollowTheCasters) {
  UMaterialInstanceDynamic* Matte = UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr);
  Scene.Primitives[0].Materials = {Matte};
  FRenderPrimitive Cube;
  Cube.Mesh = UStaticMesh::CreateCube(20.0f);
  // The cube's centre is halfway along the line from the light at (0, 100, 100) to the origin. Its
  // shadow there is about twice the cube's width of 20, so the tested pixel lies well inside it.
  Cube.Transforms.push_back(FRenderMatrix::FromTransform({0, 50, 50}, {}, {1, 1, 1}));
  Cube.Materials = {Matte};
  Scene.Primitives.push_back(Cube);
  FRenderLight Spot;
  Spot.Type = ERenderLightType::Spot;
  Spot.Location = {0, 100, 100};  // the cube's shadow falls on the origin, the view's centre
  Spot.Rotation = {-90, 0, 0};
  // Makes up for distance and slant at the origin: 4 pi cd over 2 square metres times cos 45 is
  // 4.44 lux, and 0.5 * 4.44 / pi = 0.71, about byte 219. That leaves ample room above the 150
  // asked for when unshadowed.
  Spot.Intensity = Pi * 4.0f;
  Spot.OuterConeAngle = 60;
  // The origin is 45 degrees off the axis, 100 across and 100 down, so an inner cone of 50 keeps
  // it in full light.
  Spot.InnerConeAngle = 50;
  Spot.AttenuationRadius = 100000;
  Scene.Lights.push_back(Spot);
  const int32 X = Size / 2, Y = Size / 2;
  struct FCase {
    const char* Name;
    bool bLightShadows, bCubeCasts, bDark;
  };
  const FCase Cases[] = {{"shadowed", true, true, true}, {"light without shadows", false, true, false},
                         {"cube casting none", true, false, false}};
  for (const FCase& C : Cases) {
    // A shadow needs both flags: turning off either the light's or the cube's has to light the
    // centre again.
    Scene.Lights[0].bCastShadows = C.bLightShadows;
    Scene.Primitives[1].bCastShadow = C.bCubeCasts;
    RenderCentre();
    std::vector<uint8> Pixels;
    ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
    const int G = PixelAt(Pixels, Size, X, Y).G;
    if (C.bDark) EXPECT_LE(G, 10) << C.Name;
    else EXPECT_GE(G, 150) << C.Name;
  }
}

TEST_F(SceneRendererTest, LastEyeAdaptationExposureIsTheOneTheFrameUsed) {
  float Exposure = -1;
  EXPECT_FALSE(Renderer->GetLastEyeAdaptationExposure(Exposure)) << "nothing drawn yet";
  AddSun(Pi);  // matte 0.5 grey everywhere: average luminance 0.5
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(MakeMatteMaterial(), nullptr);
  Scene.Primitives[0].Materials = {Mid};
  struct FCase {
    const char* Name;
    EAutoExposureMethod Method;
    float Bias;
    float Expected;
  };
  // Histogram and Basic bring the average luminance to 0.18, here 0.18 / 0.5 = 0.36. Bias counts
  // in powers of two, so 1 doubles that to 0.72. Manual ignores the scene and is the bias alone: 2
  // to the power of -1 = 0.5.
  const FCase Cases[] = {{"histogram", EAutoExposureMethod::Histogram, 0.0f, 0.18f / 0.5f},
                         {"basic with bias", EAutoExposureMethod::Basic, 1.0f, 2.0f * 0.18f / 0.5f},
                         {"manual", EAutoExposureMethod::Manual, -1.0f, 0.5f}};
  for (const FCase& C : Cases) {
    Scene.PostProcess.AutoExposureMethod = C.Method;
    Scene.PostProcess.AutoExposureBias = C.Bias;
    RenderCentre();
    ASSERT_TRUE(Renderer->GetLastEyeAdaptationExposure(Exposure)) << C.Name;
    EXPECT_NEAR(Exposure, C.Expected, C.Expected * 0.02f) << C.Name;
  }
  // Brighter light: the next frame's exposure falls with it.
  Scene.PostProcess.AutoExposureMethod = EAutoExposureMethod::Histogram;
  Scene.PostProcess.AutoExposureBias = 0.0f;
  Scene.Lights[0].Intensity = Pi * 4.0f;
  // Two frames are drawn before the value is read, so the first need not have settled on it.
  RenderCentre();
  RenderCentre();
  ASSERT_TRUE(Renderer->GetLastEyeAdaptationExposure(Exposure));
  // Four times the light raises the average luminance from 0.5 to 2, and 0.18 / 2 = 0.09.
  EXPECT_NEAR(Exposure, 0.18f / 2.0f, 0.002f);
  // An unlit frame keeps the last lit frame's value.
  Scene.View.ViewMode = EViewMode::Unlit;
  RenderCentre();
  ASSERT_TRUE(Renderer->GetLastEyeAdaptationExposure(Exposure));
  EXPECT_NEAR(Exposure, 0.18f / 2.0f, 0.002f);
}

TEST_F(SceneRendererTest, MaterialsWithOneSourceShareAProgramButKeepTheirValues) {
  // Two materials (not instances) on one source, side by side in one frame, differing in their defaults.
  const char* Source = "void EvaluateMaterial(inout FMaterialInputs M) { M.BaseColor = BaseTint.rgb; }\n";
  UMaterial* Red = MakeMaterial("M_TestSharedRed", Source);
  UMaterial* Green = MakeMaterial("M_TestSharedGreen", Source);
  UMaterial* Other = MakeMaterial("M_TestSharedOther", "void EvaluateMaterial(inout FMaterialInputs M) {}\n");
  // Declaring BaseTint again under the same name replaces the grey default that MakeMaterial gave
  // it, so the two materials differ in a value and not in their source.
  for (auto [Material, Colour] : {std::pair{Red, FLinearColor(1, 0, 0, 1)}, std::pair{Green, FLinearColor(0, 1, 0, 1)}}) {
    FMaterialParameterDecl Tint{"BaseTint", EMaterialParameterType::Vector};
    Tint.VectorDefault = Colour;
    Material->DeclareParameter(Tint);
  }
  FMaterialShaderCache Cache;
  FShaderProgram* RedProgram = Cache.GetProgram(Red, EMaterialPass::Surface);
  ASSERT_NE(RedProgram, nullptr);
  // The same pointer means that one program serves both materials; the third has another source
  // and must get a program of its own.
  EXPECT_EQ(Cache.GetProgram(Green, EMaterialPass::Surface), RedProgram);
  EXPECT_NE(Cache.GetProgram(Other, EMaterialPass::Surface), RedProgram);

  Scene.View.ViewMode = EViewMode::Unlit;
  // At scale 0.4 each plane is 160 wide. Centred at -100 and 100 along Y, they cover -180 to -20
  // and 20 to 180, leaving a gap in the middle.
  Scene.Primitives[0].Transforms = {FRenderMatrix::FromTransform({0, -100, 0}, {}, {0.4, 0.4, 1})};
  Scene.Primitives[0].Materials = {Red};
  FRenderPrimitive Right = Scene.Primitives[0];
  Right.Transforms = {FRenderMatrix::FromTransform({0, 100, 0}, {}, {0.4, 0.4, 1})};
  Right.Materials = {Green};
  Scene.Primitives.push_back(Right);
  // Both calls draw both planes, so one material's tint must not carry over to the other through
  // the shared program. An offset of 18 pixels is about 97 units, close to each plane's centre.
  const FPixel L = RenderCentre(Size / 2 - 18, Size / 2);
  const FPixel R = RenderCentre(Size / 2 + 18, Size / 2);
  EXPECT_GE(L.R, 250);
  EXPECT_LE(L.G, 2);
  EXPECT_LE(R.R, 2);
  EXPECT_GE(R.G, 250);
}
