#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSignature.h"
#include "engine/render/StaticMesh.h"

namespace {
struct FSignatures {
  uint64 View, Scene, Settings, Widgets;
  bool operator==(const FSignatures& O) const {
    return View == O.View && Scene == O.Scene && Settings == O.Settings && Widgets == O.Widgets;
  }
};
}  // namespace

// Every kind of change a frame can show moves its signature; the clock and equal copies do not.
TEST(RenderSignature, EveryChangeTheRendererSeesMovesTheSignature) {
  auto* Base = NewObject<UMaterial>(GetTransientPackage(), NAME_None, RF_Transient);
  FMaterialParameterDecl Rough{"Roughness", EMaterialParameterType::Scalar};
  FMaterialParameterDecl Map{"Map", EMaterialParameterType::Texture};
  Base->DeclareParameter(Rough);
  Base->DeclareParameter(Map);
  Base->SetShaderSource("void EvaluateMaterial(inout FMaterialInputs M) { M.Roughness = Roughness; }\n");
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Base, nullptr);
  UTexture2D* Texture = UTexture2D::CreateTransient(4, 4);
  Mid->SetTextureParameterValue("Map", Texture);
  UStaticMesh* Cube = UStaticMesh::CreateCube(100.f);

  FRenderScene Scene;
  FRenderPrimitive P;
  P.Mesh = Cube;
  P.Transforms.push_back(FRenderMatrix::FromTransform({0, 0, 0}, {}, {1, 1, 1}));
  P.Materials = {Mid};
  Scene.Primitives.push_back(P);
  Scene.Lights.emplace_back();
  FRenderSettings Settings;
  FDrawList Widgets;
  Widgets.Commands.emplace_back();
  const auto Now = [&] {
    return FSignatures{RenderSignature::OfView(Scene), RenderSignature::OfScene(Scene), RenderSignature::OfSettings(Settings),
                       RenderSignature::OfDrawList(Widgets)};
  };
  const FSignatures Start = Now();
  Scene.View.Time += 5.f;
  EXPECT_EQ(Now(), Start) << "the clock alone";
  const FRenderScene Copy = Scene;
  EXPECT_EQ(RenderSignature::OfScene(Copy), Start.Scene);

  const struct {
    const char* What;
    std::function<void()> Change;
  } Changes[] = {
      {"view moved", [&] { Scene.View.Location.X += 1; }},
      {"material value", [&] { Mid->SetScalarParameterValue("Roughness", 0.7f); }},
      {"texture pixels updated", [&] { Texture->UpdateResource(); }},
      {"texture swapped", [&] { Mid->SetTextureParameterValue("Map", UTexture2D::CreateTransient(4, 4)); }},
      {"shader source", [&] { Base->SetShaderSource("void EvaluateMaterial(inout FMaterialInputs M) {}\n"); }},
      {"actor moved", [&] { Scene.Primitives[0].Transforms[0].M[12] += 1; }},
      {"actor hidden", [&] { Scene.Primitives[0].bVisible = false; }},
      {"light intensity", [&] { Scene.Lights[0].Intensity *= 2; }},
      {"fog", [&] { Scene.Fog.bEnabled = !Scene.Fog.bEnabled; }},
      {"post-process", [&] { Scene.PostProcess.AutoExposureBias = 1.f; }},
      {"console setting", [&] { Settings.ScreenPercentage = 65.f; }},
      {"widget colour", [&] { Widgets.Commands[0].Color.A = 0.5f; }},
  };
  for (const auto& C : Changes) {
    const FSignatures Before = Now();
    C.Change();
    EXPECT_FALSE(Now() == Before) << C.What;
  }

  EXPECT_FALSE(RenderSignature::ChangesOverTime(Scene));
  Base->SetShaderSource("void EvaluateMaterial(inout FMaterialInputs M) { M.Roughness = fract(M.Time); }\n");
  EXPECT_TRUE(RenderSignature::ChangesOverTime(Scene));
}
