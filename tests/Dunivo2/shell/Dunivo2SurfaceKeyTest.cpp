/*
 * Checks how a surface gets its key from actor tags, component tags or its name, and how an actor
 * is found again by that key or name. The fixture spawns bare actors into a transient world. Spawn
 * order matters, since the first match in iteration wins.
 */
#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2SurfaceKey.h"
#include "engine/world/Actor.h"
#include "engine/world/SceneComponent.h"
#include "engine/world/World.h"

namespace {
class Dunivo2SurfaceKeyTest : public testing::Test {
 protected:
  void SetUp() override { World = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient); }

  AActor* Spawn(const FName& Name, std::vector<FName> Tags, std::vector<std::vector<FName>> ComponentTags = {}) {
    FActorSpawnParameters Params;
    Params.Name = Name;
    AActor* Actor = World->SpawnActor<AActor>(Params);
    Actor->Tags = std::move(Tags);
    // Components are made in list order, which the key search follows.
    for (size_t I = 0; I < ComponentTags.size(); ++I) {
      auto* Component = NewObject<USceneComponent>(Actor, Printf("Part%zu", I));
      Component->ComponentTags = ComponentTags[I];
    }
    return Actor;
  }

  UWorld* World = nullptr;
};
}  // namespace

TEST_F(Dunivo2SurfaceKeyTest, KeyComesFromTagsThenComponentsThenTheName) {
  EXPECT_EQ(GetSurfaceKey(Spawn("A", {"San_phong1"})), "San_phong1");
  EXPECT_EQ(GetSurfaceKey(Spawn("B", {"san_phong1"})), "san_phong1");  // as spelled
  EXPECT_EQ(GetSurfaceKey(Spawn("C", {"Cua", "Tuong_A", "San_X"})), "Tuong_A");
  // "Tuong" and "SanNha" lack the underscore after the prefix, so the actor tags give nothing.
  // Part1 comes before Part2, so "San_B" beats "Tuong_C".
  EXPECT_EQ(GetSurfaceKey(Spawn("D", {"Tuong", "SanNha"}, {{"Cua"}, {"Den", "San_B"}, {"Tuong_C"}})), "San_B");
  EXPECT_EQ(GetSurfaceKey(Spawn("E", {"TUONG_up"}, {{"San_B"}})), "TUONG_up");  // actor tags win
  // No tag qualifies on the actor or its component, which leaves the actor's name.
  EXPECT_EQ(GetSurfaceKey(Spawn("StaticMeshActor_12", {"Tuong"}, {{"Tuong"}})), "StaticMeshActor_12");
  EXPECT_EQ(GetSurfaceKey(nullptr), "");
}

TEST_F(Dunivo2SurfaceKeyTest, FindMatchesNameOrKeyIgnoringCase) {
  AActor* Wall = Spawn("Wall_01", {"Tuong", "Tuong_3"});
  AActor* Floor = Spawn("Floor", {}, {{"San_1"}});
  AActor* Twin = Spawn("Other", {"tuong_3"});  // later in the iteration: never found by "Tuong_3"
  EXPECT_EQ(FindSurfaceActor(World, "TUONG_3"), Wall);
  EXPECT_EQ(FindSurfaceActor(World, "wall_01"), Wall);
  EXPECT_EQ(FindSurfaceActor(World, "san_1"), Floor);
  EXPECT_EQ(FindSurfaceActor(World, "OTHER"), Twin);
  EXPECT_EQ(FindSurfaceActor(World, ""), nullptr);
  EXPECT_EQ(FindSurfaceActor(World, "Tuong_9"), nullptr);
  EXPECT_EQ(FindSurfaceActor(nullptr, "Tuong_3"), nullptr);
  // A destroyed actor no longer matches, so the search moves on to the twin.
  Wall->Destroy();
  EXPECT_EQ(FindSurfaceActor(World, "Tuong_3"), Twin);
}
