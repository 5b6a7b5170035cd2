/*
 * Starts a level with a controller, builds materials and tagged mesh fixtures for the finishes
 * tests, and reads back the glow a fixture shows. Start has to run before SpawnFixture, which
 * spawns into its world. Materials go from MakeMaterial into SpawnFixture's slots and are listed
 * in KeptMaterials until TearDown empties it. TearDown also resets console variables, because they
 * outlive a single test.
 */
#include "Dunivo2FinishesTestSupport.h"

#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/world/StaticMeshComponent.h"

void FDunivo2FinishesTest::TearDown() {
  KeptMaterials.clear();
  FDunivo2ShellTest::TearDown();
  // Tier changes write process-wide console variables; leave the high tier's values behind.
  for (const auto& [Name, Value] : {std::pair{"r.MaterialQualityLevel", "1"}, {"r.ScreenPercentage", "100"},
                                     {"t.MaxFPS", "0"}, {"sg.ShadowQuality", "3"}, {"sg.PostProcessQuality", "3"},
                                     {"r.MaxAnisotropy", "16"}}) {
    // A variable that is not registered is passed over.
    if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name)) Variable->Set(Value);
  }
}

void FDunivo2FinishesTest::Start(const FString& Level) {
  FDunivo2ShellTest::Start(Level);
  ASSERT_NE(PC(), nullptr);
}

UMaterial* FDunivo2FinishesTest::MakeMaterial(const FString& Name, const std::vector<FString>& VectorParameters,
                                              const FLinearColor& Default) {
  UMaterial* Material = NewObject<UMaterial>(nullptr, Name);
  for (const FString& Parameter : VectorParameters) {
    FMaterialParameterDecl Decl;
    Decl.Name = Parameter;
    Decl.Type = EMaterialParameterType::Vector;
    Decl.VectorDefault = Default;
    Material->DeclareParameter(Decl);
  }
  KeptMaterials.push_back(Material);
  return Material;
}

UStaticMeshComponent* FDunivo2FinishesTest::SpawnFixture(const FString& ActorTag,
                                                          const std::vector<UMaterialInterface*>& Materials) {
  auto* Actor = World()->SpawnActor<AStaticMeshActor>();
  // An empty tag leaves the actor untagged instead of adding an empty entry.
  if (!ActorTag.empty()) Actor->Tags.push_back(ActorTag);
  UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
  // The position in the list is the slot number.
  for (size_t I = 0; I < Materials.size(); ++I) Mesh->SetMaterial(int32(I), Materials[I]);
  return Mesh;
}

FLinearColor FDunivo2FinishesTest::GlowOf(UStaticMeshComponent* Mesh, int32 Slot) {
  // Starts at zero in all four channels, so an empty slot or a material without a glow reads the
  // same as a lamp that is switched off.
  FLinearColor Color(0, 0, 0, 0);
  if (const UMaterialInterface* Material = Mesh->GetMaterial(Slot)) ReadFixtureGlowColor(*Material, Color);
  return Color;
}
