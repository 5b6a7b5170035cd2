#pragma once
// A room level with the application's controller, ticked with a fixed step, plus
// builders for lights and glowing fixtures spawned into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "tests/Dunivo2/shell/Dunivo2ShellTestSupport.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/components/LightComponents.h"
#include "engine/world/framework/LevelActors.h"

struct FDunivo2FinishesTest : FDunivo2ShellTest {
  std::vector<TObjectPtr<UMaterialInterface>> KeptMaterials;

  void TearDown() override;
  void Start(const FString& Level);

  // A light actor of class A whose component carries ComponentTag (when not empty) and the actor ActorTag.
  template <class A>
  ULocalLightComponent* SpawnLight(const FString& ComponentTag, const FString& ActorTag, float Intensity,
                                   EComponentMobility::Type Mobility = EComponentMobility::Movable) {
    A* Actor = World()->SpawnActor<A>();
    if (!ActorTag.empty()) Actor->Tags.push_back(ActorTag);
    auto* Light = Cast<ULocalLightComponent>(Actor->GetLightComponent());
    if (!ComponentTag.empty()) Light->ComponentTags.push_back(ComponentTag);
    Light->Intensity = Intensity;
    Light->Mobility = Mobility;
    return Light;
  }
  // A base material declaring the named vector parameters with Default.
  UMaterial* MakeMaterial(const FString& Name, const std::vector<FString>& VectorParameters = {},
                          const FLinearColor& Default = FLinearColor(0, 0, 0, 0));
  // A mesh actor tagged ActorTag whose slots hold Materials.
  UStaticMeshComponent* SpawnFixture(const FString& ActorTag, const std::vector<UMaterialInterface*>& Materials);
  // The glow colour a fixture slot shows now (black when it has neither parameter).
  static FLinearColor GlowOf(UStaticMeshComponent* Mesh, int32 Slot);
};
