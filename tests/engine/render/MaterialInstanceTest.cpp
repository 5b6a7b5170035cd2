/*
 * Checks how a material instance finds a parameter value. A base material declares names, kinds
 * and defaults; an instance stores overrides for declared names and asks its parent for the rest,
 * so a chain of instances ends at the base. The tests write through the setters, read through the
 * getters and look at the override lists to see what was really kept. The last test loads
 * materials from the engine content instead of building one.
 */
#include <gtest/gtest.h>

#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {
// Gives one parameter of each kind, with defaults that differ from the zero values returned for
// unknown names.
UMaterial* MakeBase() {
  auto* Base = NewObject<UMaterial>(GetTransientPackage(), NAME_None, RF_Transient);
  FMaterialParameterDecl Rough{"Roughness", EMaterialParameterType::Scalar, 0.5f};
  FMaterialParameterDecl Color{"TintColor", EMaterialParameterType::Vector};
  Color.VectorDefault = {0.2f, 0.3f, 0.4f, 1.0f};
  FMaterialParameterDecl Map{"ColorMap", EMaterialParameterType::Texture};
  Map.TextureDefault = UTexture2D::CreateTransient(2, 2);
  // The order of declaration matters, because the texture test picks its parameter by index 2.
  Base->DeclareParameter(Rough);
  Base->DeclareParameter(Color);
  Base->DeclareParameter(Map);
  return Base;
}
}  // namespace

TEST(MaterialInstanceDynamic, UndeclaredParametersReadZeroAndIgnoreWrites) {
  UMaterial* Base = MakeBase();
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Base, nullptr);
  ASSERT_NE(Mid, nullptr);
  EXPECT_EQ(Mid->Parent.Get(), Base);
  EXPECT_EQ(Mid->GetMaterial(), Base);

  Mid->SetScalarParameterValue("NotThere", 7.0f);
  Mid->SetVectorParameterValue("NotThere", FLinearColor(1, 1, 1, 1));
  Mid->SetTextureParameterValue("NotThere", UTexture2D::CreateTransient(1, 1));
  // A declared name with the wrong kind is not declared for that kind.
  Mid->SetScalarParameterValue("TintColor", 3.0f);
  EXPECT_EQ(Mid->K2_GetScalarParameterValue("NotThere"), 0.0f);
  // TintColor exists as a vector, but a scalar read gives 0 and not its first component, 0.2.
  EXPECT_EQ(Mid->K2_GetScalarParameterValue("TintColor"), 0.0f);
  EXPECT_EQ(Mid->K2_GetVectorParameterValue("NotThere"), FLinearColor(0, 0, 0, 0));
  EXPECT_EQ(Mid->K2_GetTextureParameterValue("NotThere"), nullptr);
  // This getter reports failure by its return value and leaves the output alone, so -1 has to
  // survive. The K2 getters have no such signal and return zero or null.
  float Out = -1.0f;
  EXPECT_FALSE(Mid->GetScalarParameterValue("NotThere", Out));
  EXPECT_EQ(Out, -1.0f);
  // The ignored writes must not be stored either, or they would linger as overrides that nothing
  // declares.
  EXPECT_TRUE(Mid->ScalarParameterValues.empty());
  EXPECT_TRUE(Mid->TextureParameterValues.empty());
}

TEST(MaterialInstanceDynamic, DeclaredValuesOverrideDefaultsIgnoringCase) {
  UMaterial* Base = MakeBase();
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Base, nullptr);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("Roughness"), 0.5f);
  EXPECT_EQ(Mid->K2_GetVectorParameterValue("TintColor"), FLinearColor(0.2f, 0.3f, 0.4f, 1.0f));
  Mid->SetScalarParameterValue("roughness", 0.9f);
  Mid->SetVectorParameterValue("TintColor", FLinearColor(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("Roughness"), 0.9f);
  // Names match without regard to case on both sides: roughness was written in lower case above
  // and read back capitalized, and here the read is in capitals.
  EXPECT_EQ(Mid->K2_GetVectorParameterValue("TINTCOLOR"), FLinearColor(1, 0, 0, 1));
  // Just the scalar write is counted here; the vector override is kept in a list of its own.
  EXPECT_EQ(Mid->ScalarParameterValues.size(), 1u);

  // A second instance of the first reads through it.
  UMaterialInstanceDynamic* Child = UMaterialInstanceDynamic::Create(Mid, nullptr);
  EXPECT_FLOAT_EQ(Child->K2_GetScalarParameterValue("Roughness"), 0.9f);
  // Child's parent is Mid, yet GetMaterial goes on up the chain to the base material.
  EXPECT_EQ(Child->GetMaterial(), Base);
  // Clearing Mid changes what Child returns, from 0.9 back to 0.5, so a child looks values up when
  // asked and holds no copy from its creation.
  Mid->ClearParameterValues();
  EXPECT_FLOAT_EQ(Child->K2_GetScalarParameterValue("Roughness"), 0.5f);
  // With no parent there is nothing to resolve against, so creation returns null.
  EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);
}

TEST(MaterialInstanceDynamic, TextureFallsBackToTheParentsDefault) {
  UMaterial* Base = MakeBase();
  UTexture* Default = Base->GetParameters()[2].TextureDefault.Get();
  UMaterialInstanceDynamic* Mid = UMaterialInstanceDynamic::Create(Base, nullptr);
  EXPECT_EQ(Mid->K2_GetTextureParameterValue("ColorMap"), Default);
  UTexture2D* Replacement = UTexture2D::CreateTransient(4, 4);
  Mid->SetTextureParameterValue("ColorMap", Replacement);
  EXPECT_EQ(Mid->K2_GetTextureParameterValue("ColorMap"), Replacement);
  // Cleared, or the texture is gone: the parent's default again.
  Mid->SetTextureParameterValue("ColorMap", nullptr);
  EXPECT_EQ(Mid->K2_GetTextureParameterValue("ColorMap"), Default);
  Mid->SetTextureParameterValue("ColorMap", Replacement);
  // The override still points at this texture and no collection has run. The instance must notice
  // the garbage mark itself and fall back to the default.
  Replacement->MarkAsGarbage();
  EXPECT_EQ(Mid->K2_GetTextureParameterValue("ColorMap"), Default);
}

TEST(MaterialContent, EngineMaterialsLoadWithParametersAndShader) {
  auto* Lit = LoadObject<UMaterial>(nullptr, "/Engine/EngineMaterials/DefaultLitMaterial.DefaultLitMaterial");
  ASSERT_NE(Lit, nullptr);
  EXPECT_EQ(Lit->BlendMode, BLEND_Opaque);
  EXPECT_EQ(Lit->ShadingModel, MSM_DefaultLit);
  // Starting from 0 makes sure that the 0.5 comes from the loaded material.
  float Rough = 0;
  EXPECT_TRUE(Lit->GetScalarParameterValue("Roughness", Rough));
  EXPECT_FLOAT_EQ(Rough, 0.5f);
  // Finding this function name shows that the shader text was loaded along with the parameters.
  EXPECT_NE(Lit->GetShaderSource().find("EvaluateMaterial"), FString::npos);

  auto* Outline = LoadObject<UMaterial>(nullptr, "/Engine/EngineMaterials/PostProcessOutline.PostProcessOutline");
  ASSERT_NE(Outline, nullptr);
  EXPECT_EQ(Outline->MaterialDomain, MD_PostProcess);
  auto* Unlit = LoadObject<UMaterial>(nullptr, "/Engine/EngineMaterials/UnlitMaterial.UnlitMaterial");
  ASSERT_NE(Unlit, nullptr);
  EXPECT_EQ(Unlit->ShadingModel, MSM_Unlit);
}
