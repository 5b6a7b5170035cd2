#include "Dunivo2FinishesTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/framework/GameModeBase.h"
#include "tests/support/AppFrame.h"

void FDunivo2FinishesTest::SetUp() {
  char Template[] = "/tmp/dunivo2-finishes-XXXXXX";
  ASSERT_NE(::mkdtemp(Template), nullptr);
  SavedDir = Template;
  ::setenv("DUNIVO2_SAVED_DIR", SavedDir.c_str(), 1);
  Clock = std::make_unique<FEngineClock::FScopedDriven>(0.0);
  AGameModeBase::SetGlobalDefaultGameModeClass(ADunivo2GameMode::StaticClass());
  ADunivo2GameMode::ResetWindowSetupForTesting();
}

void FDunivo2FinishesTest::TearDown() {
  KeptMaterials.clear();
  UEngine::Shutdown();
  CollectGarbage();
  // Tier changes write process-wide console variables; leave the high tier's values behind.
  for (const auto& [Name, Value] : {std::pair{"r.MaterialQualityLevel", "1"}, {"r.ScreenPercentage", "100"},
                                     {"t.MaxFPS", "0"}, {"sg.ShadowQuality", "3"}, {"sg.PostProcessQuality", "3"},
                                     {"r.MaxAnisotropy", "16"}}) {
    if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name)) Variable->Set(Value);
  }
  Clock.reset();
  std::error_code Ec;
  std::filesystem::remove_all(SavedDir, Ec);
  ::unsetenv("DUNIVO2_SAVED_DIR");
}

void FDunivo2FinishesTest::Start(const FString& Level) {
  UEngine::Init(Level);
  ASSERT_NE(GEngine, nullptr);
  GEngine->GameViewport()->SetViewportSize(FVector2D(1600, 900));
  ASSERT_NE(PC(), nullptr);
}

void FDunivo2FinishesTest::Frames(int32 Count) {
  for (int32 I = 0; I < Count; ++I) RunAppFrame(1.f / 60.f);
}

ADunivo2PlayerController* FDunivo2FinishesTest::PC() const {
  return World() ? Cast<ADunivo2PlayerController>(World()->GetFirstPlayerController()) : nullptr;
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
  if (!ActorTag.empty()) Actor->Tags.push_back(ActorTag);
  UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
  for (size_t I = 0; I < Materials.size(); ++I) Mesh->SetMaterial(int32(I), Materials[I]);
  return Mesh;
}

FLinearColor FDunivo2FinishesTest::GlowOf(UStaticMeshComponent* Mesh, int32 Slot) {
  FLinearColor Color(0, 0, 0, 0);
  if (const UMaterialInterface* Material = Mesh->GetMaterial(Slot)) ReadFixtureGlowColor(*Material, Color);
  return Color;
}
