// The packaged levels: each loads, carries the surfaces, lights and player start
// the application relies on, and stays within its geometry budget.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/StringUtil.h"
#include "engine/core/object/Reflection.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StaticMesh.h"
#include "engine/render/Texture.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/components/LightComponents.h"
#include "engine/world/framework/LevelActors.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/level/LevelLoader.h"
#include "engine/render/RenderTestUtil.h"

namespace {
// Each name gets its own run of the RoomLevelTest cases and must appear in the catalogue, so
// adding a room here covers both. The menu level stays out because it has no walls or floors. The
// material test further down spells out its own list and has to be extended separately.
const char* const RoomLevels[] = {"LV_PhongKhach", "LV_PhongTam", "LV_NhaBep", "LV_PhongNgu"};
// Limit for one room, leaving out actors whose names start with Garden.
constexpr int32 MaxRoomTriangles = 6000;

// Searches the actor's own tags and then those of its components, and accepts a match inside a
// tag, so "Tuong" also finds "Tuong_1". This is looser than ActorHasTag, which is why the surface
// test asks for the exact tag as well.
bool AnyTagContains(const AActor& Actor, const char* Text) {
  for (const FName& Tag : Actor.Tags) {
    if (Str::Contains(Tag, Text, true)) return true;
  }
  for (const auto& Component : Actor.GetOwnedComponents()) {
    for (const FName& Tag : Component->ComponentTags) {
      if (Str::Contains(Tag, Text, true)) return true;
    }
  }
  return false;
}

// Returns the first match in tag order, or an empty string, which callers read as "belongs to no
// such group".
FString FirstTagWithPrefix(const std::vector<FName>& Tags, const char* Prefix) {
  for (const FName& Tag : Tags) {
    if (Str::StartsWith(Tag, Prefix, true)) return Tag;
  }
  return {};
}

std::vector<UStaticMeshComponent*> MeshComponents(const AActor& Actor) {
  std::vector<UStaticMeshComponent*> Out;
  Actor.GetComponents(Out);
  return Out;
}

nlohmann::json ReadContentJson(const FString& ObjectPath) {
  std::ifstream In(FContentLoader::Get().ResolveFile(ObjectPath));
  // With exceptions off, a missing or malformed file gives a discarded value instead of a throw,
  // so callers check is_object before they read fields.
  return nlohmann::json::parse(In, nullptr, /*allow_exceptions=*/false);
}

// Keeps one level loaded in a world of its own for the length of a scope. A failed load shows up
// as bLoaded being false, so that has to be checked before World is used, with Error for the
// message. The destructor tears the world down, so actors and components found in it should not be
// used after the scope ends.
class LoadedLevel {
 public:
  explicit LoadedLevel(const FString& Stem) : World(NewObject<UWorld>(nullptr, "ContentLevelsTest_" + Stem)) {
    const FString Package = "/Game/LevelMap/" + Stem;
    World->SetPackageName(Package);
    // The loader needs somewhere to put the game mode class, but these tests inspect the actors
    // without starting play.
    UClass* GameModeClass = nullptr;
    bLoaded = LevelLoader::LoadLevel(*World, Package, GameModeClass, Error);
  }
  ~LoadedLevel() { World->TearDown(); }

  TObjectPtr<UWorld> World;
  bool bLoaded = false;
  FString Error;
};

class RoomLevelTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoomLevelTest, LoadsWithSelectableWallsAndFloors) {
  LoadedLevel Level(GetParam());
  ASSERT_TRUE(Level.bLoaded) << Level.Error;
  std::set<FString> Keys;
  int32 Walls = 0, Floors = 0;
  for (TActorIterator<AActor> It(Level.World); It; ++It) {
    AActor* Actor = *It;
    const bool bWall = AnyTagContains(*Actor, "Tuong");
    // Wall takes precedence: an actor with both texts in its tags is counted once, as a wall.
    const bool bFloor = !bWall && AnyTagContains(*Actor, "San");
    if (!bWall && !bFloor) continue;
    SCOPED_TRACE(Actor->GetName());
    const FString Key = FirstTagWithPrefix(Actor->Tags, bWall ? "Tuong_" : "San_");
    EXPECT_FALSE(Key.empty()) << "surface without its key tag";
    // Walls and floors share one set, and keys are compared in lower case, so "Tuong_1" and
    // "tuong_1" in the same level would clash.
    EXPECT_TRUE(Keys.insert(Str::ToLower(Key)).second) << "key used twice: " << Key;
    EXPECT_TRUE(Actor->ActorHasTag(bWall ? "Tuong" : "San"));
    // The projected-tile frame comes from the bounds: walls stand, floors lie.
    const FBox Box = Actor->GetComponentsBoundingBox(true);
    const FVector Size = Box.Max - Box.Min;
    if (bWall) {
      // Being taller than one horizontal side is enough, since a long wall is often wider than it
      // is high: 440 by 20 by 270 passes because 270 is more than 20.
      EXPECT_TRUE(Size.Z > Size.X || Size.Z > Size.Y) << "wall box " << Size.X << " " << Size.Y << " " << Size.Z;
    } else {
      // A floor may not be thicker than either side. The comparisons include equality, so a cube
      // would pass as a floor but not as a wall.
      EXPECT_TRUE(Size.Z <= Size.X && Size.Z <= Size.Y) << "floor box " << Size.X << " " << Size.Y << " " << Size.Z;
    }
    // Tiles go onto every material slot; each slot must start with a real material.
    const auto Meshes = MeshComponents(*Actor);
    ASSERT_FALSE(Meshes.empty());
    for (UStaticMeshComponent* Mesh : Meshes) {
      ASSERT_GT(Mesh->GetNumMaterials(), 0);
      for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot) EXPECT_NE(Mesh->GetMaterial(Slot), nullptr);
    }
    (bWall ? Walls : Floors)++;
  }
  EXPECT_GE(Walls, 4);
  EXPECT_GE(Floors, 1);
}

TEST_P(RoomLevelTest, HasDaylightPlayerStartAndLightGroups) {
  LoadedLevel Level(GetParam());
  ASSERT_TRUE(Level.bLoaded) << Level.Error;
  int32 Starts = 0, Skies = 0, Fogs = 0;
  const UDirectionalLightComponent* Sun = nullptr;
  std::set<FString> LightRoles, GlowRoles;
  for (TActorIterator<AActor> It(Level.World); It; ++It) {
    AActor* Actor = *It;
    if (Actor->IsA<APlayerStart>()) ++Starts;
    if (Actor->FindComponentByClass<USkyLightComponent>()) ++Skies;
    if (Actor->FindComponentByClass<UExponentialHeightFogComponent>()) ++Fogs;
    // Keeps the first directional light in iteration order; its owner is examined after the loop.
    if (!Sun) Sun = Actor->FindComponentByClass<UDirectionalLightComponent>();
    std::vector<ULocalLightComponent*> Lights;
    Actor->GetComponents(Lights);
    for (ULocalLightComponent* Light : Lights) {
      // The role is read from the component, not the actor, so lights on one actor can belong to
      // different groups.
      const FString Role = FirstTagWithPrefix(Light->ComponentTags, "Den_");
      EXPECT_FALSE(Role.empty()) << Actor->GetName() << ": local light outside every light group";
      EXPECT_TRUE(Light->IsMovable()) << Actor->GetName();
      if (!Role.empty()) LightRoles.insert(Role);
    }
    for (UStaticMeshComponent* Mesh : MeshComponents(*Actor)) {
      const FString Role = FirstTagWithPrefix(Mesh->ComponentTags, "Den_");
      // The empty role is tested in the loop condition, so a mesh outside the light groups is
      // passed over even if it glows. One channel above 0.001 is enough to count as glowing.
      for (int32 Slot = 0; !Role.empty() && Slot < Mesh->GetNumMaterials(); ++Slot) {
        FLinearColor Glow;
        const UMaterialInterface* Material = Mesh->GetMaterial(Slot);
        if (Material && Material->GetVectorParameterValue("EmissiveColor", Glow) &&
            std::max({Glow.R, Glow.G, Glow.B}) > 0.001f) {
          GlowRoles.insert(Role);
        }
      }
    }
  }
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Skies, 1);
  EXPECT_EQ(Fogs, 1);
  ASSERT_NE(Sun, nullptr);
  // The sun is held by an actor of its own (the sun-position actor); when that
  // class describes its members, it keeps the place and date.
  const AActor* SunOwner = Sun->GetOwner();
  ASSERT_NE(SunOwner, nullptr);
  EXPECT_FALSE(SunOwner->IsA<ALight>());
  EXPECT_NE(SunOwner->GetRootComponent(), Sun);
  if (const FStructInfo* Props = SunOwner->GetClass()->GetProperties()) {
    for (const char* Field : {"Latitude", "Longitude", "Year", "Month", "Day"}) {
      EXPECT_NE(Props->FindField(Field), nullptr) << Field;
    }
  }
  // The direction is the way the light travels. For a unit vector, Z below -0.2 puts the sun more
  // than about 11.5 degrees above the horizon.
  EXPECT_LT(Sun->GetDirection().Z, -0.2) << "the sun shines downwards";
  EXPECT_TRUE(LightRoles.count("Den_Tran")) << "ceiling lights";
  EXPECT_GE(LightRoles.size(), 3u);
  EXPECT_FALSE(GlowRoles.empty()) << "no glowing lamp fixture";
  // Checked one way: a light group may do without a glowing mesh, but a lamp that glows needs a
  // light in the same group.
  for (const FString& Role : GlowRoles) EXPECT_TRUE(LightRoles.count(Role)) << Role << " glows without a light";
}

TEST_P(RoomLevelTest, PlayerStartLooksIntoTheRoomWithinBudget) {
  LoadedLevel Level(GetParam());
  ASSERT_TRUE(Level.bLoaded) << Level.Error;
  AActor* Floor = Level.World->FindActorByName("San_1");
  AActor* Start = nullptr;
  // With several starts the last one would win; that there is exactly one is checked in the test
  // above.
  for (TActorIterator<APlayerStart> It(Level.World); It; ++It) Start = *It;
  ASSERT_NE(Floor, nullptr);
  ASSERT_NE(Start, nullptr);
  const FBox Room = Floor->GetComponentsBoundingBox(true);
  const FVector Eye = Start->GetActorLocation();
  // Compared in X and Y alone, because the eye stands above the floor's box; its height is checked
  // on the next line.
  EXPECT_TRUE(Eye.X > Room.Min.X && Eye.X < Room.Max.X && Eye.Y > Room.Min.Y && Eye.Y < Room.Max.Y);
  EXPECT_GT(Eye.Z, 100.0);
  // Looking ahead hits the room itself within a few metres.
  FHitResult Hit;
  // The trace reaches 1500 units although a hit must lie within 900, so an obstacle that is too
  // far away is still found and can be named in the failure message.
  const FVector Ahead = Eye + Start->GetActorForwardVector() * 1500.0;
  ASSERT_TRUE(Level.World->LineTraceSingleByChannel(Hit, Eye, Ahead, ECC_Visibility));
  EXPECT_LT(Hit.Distance, 900.0) << Hit.GetActor()->GetName();

  int32 Triangles = 0;
  for (TActorIterator<AActor> It(Level.World); It; ++It) {
    if (Str::StartsWith(It->GetName(), "Garden")) continue;
    for (UStaticMeshComponent* Mesh : MeshComponents(**It)) {
      // Counted per component, not per mesh: a mesh of 12 triangles used by ten components adds
      // 120.
      if (Mesh->GetStaticMesh()) Triangles += Mesh->GetStaticMesh()->GetNumTriangles();
    }
  }
  EXPECT_LE(Triangles, MaxRoomTriangles);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomLevelTest, ::testing::ValuesIn(RoomLevels));

TEST(ContentLevelsTest, MenuLevelIsABackdropWithoutSurfaces) {
  LoadedLevel Level("LV_Menu");
  ASSERT_TRUE(Level.bLoaded) << Level.Error;
  int32 Starts = 0;
  for (TActorIterator<AActor> It(Level.World); It; ++It) {
    EXPECT_FALSE(AnyTagContains(**It, "Tuong") || AnyTagContains(**It, "San")) << It->GetName();
    if (It->IsA<APlayerStart>()) ++Starts;
  }
  EXPECT_EQ(Starts, 1);
}

TEST(ContentLevelsTest, CatalogueListsEveryRoomWithItsCard) {
  const nlohmann::json Catalogue = ReadContentJson("/Game/LevelMap/DA_LevelCatalog.DA_LevelCatalog");
  ASSERT_TRUE(Catalogue.is_object());
  EXPECT_EQ(Catalogue.value("Class", ""), "Dunivo2LevelCatalogDataAsset");
  std::set<FString> Listed;
  // The defaults turn missing fields into empty values, so an incomplete entry fails the checks
  // below instead of throwing. If the whole list is missing, the loop does nothing and the search
  // for each room at the end fails.
  for (const auto& Entry : Catalogue.value("Levels", nlohmann::json::array())) {
    const FString Path = Entry.value("LevelPath", "");
    const FString Stem = ContentAssetName(Path);
    SCOPED_TRACE(Path);
    EXPECT_TRUE(IsValidContentPath(Path));
    EXPECT_FALSE(FContentLoader::Get().ResolveFile(Path).empty());
    EXPECT_FALSE(Entry.value("DisplayName", "").empty());
    EXPECT_FALSE(Entry.value("Category", "").empty());
    // An object path repeats the asset name after the dot, so LV_NhaBep leads to
    // /Game/LevelMap/Previews/LV_NhaBep_Preview.LV_NhaBep_Preview.
    const FString Preview = "/Game/LevelMap/Previews/" + Stem + "_Preview." + Stem + "_Preview";
    EXPECT_NE(LoadObject<UTexture2D>(nullptr, Preview), nullptr) << Preview;
    Listed.insert(Stem);
  }
  for (const char* Room : RoomLevels) EXPECT_TRUE(Listed.count(Room)) << Room;
  EXPECT_FALSE(Listed.count("LV_Menu"));
}

TEST(ContentLevelsTest, TileMeshIsThirtyBySixtyByOne) {
  UStaticMesh* Tile = LoadObject<UStaticMesh>(nullptr, "/Game/Dunivo2/Tiles/SM_Gach_30x60.SM_Gach_30x60");
  ASSERT_NE(Tile, nullptr);
  const FMeshBounds& B = Tile->GetBounds();
  // Side lengths are compared, not corners, so the check does not depend on where the mesh has its
  // origin.
  EXPECT_FLOAT_EQ(B.Max[0] - B.Min[0], 30.0f);
  EXPECT_FLOAT_EQ(B.Max[1] - B.Min[1], 60.0f);
  EXPECT_FLOAT_EQ(B.Max[2] - B.Min[2], 1.0f);
  EXPECT_EQ(Tile->GetNumMaterials(), 1);
}

// Every material a level shows, and every Lite version of the tier map, compiles.
TEST(ContentLevelsTest, RoomAndLiteMaterialsCompile) {
  // Compiling needs a GL context, so this comes before any level is loaded.
  D2_REQUIRE_GL_CONTEXT();
  // Slots are resolved to their underlying UMaterial, and the set keeps one entry for each, so a
  // material shared by several slots or levels is compiled once.
  std::set<const UMaterial*> Materials;
  for (const char* Stem : {"LV_Menu", "LV_PhongKhach", "LV_PhongTam", "LV_NhaBep", "LV_PhongNgu"}) {
    LoadedLevel Level(Stem);
    ASSERT_TRUE(Level.bLoaded) << Stem << ": " << Level.Error;
    for (TActorIterator<AActor> It(Level.World); It; ++It) {
      for (UStaticMeshComponent* Mesh : MeshComponents(**It)) {
        for (int32 Slot = 0; Slot < Mesh->GetNumMaterials(); ++Slot) {
          if (UMaterialInterface* M = Mesh->GetMaterial(Slot)) Materials.insert(M->GetMaterial());
        }
      }
    }
  }
  const nlohmann::json TierMap = ReadContentJson("/Game/Dunivo2/Materials_Lite/DA_MaterialTierMap.DA_MaterialTierMap");
  ASSERT_TRUE(TierMap.is_object());
  for (const auto& Entry : TierMap.value("Entries", nlohmann::json::array())) {
    const FString Original = Entry.value("Original", ""), Lite = Entry.value("Lite", "");
    // Asset names are compared without their folders: an original called M_A needs a partner
    // called M_A_Lite, wherever it is stored.
    EXPECT_EQ(ContentAssetName(Lite), ContentAssetName(Original) + "_Lite");
    for (const FString& Path : {Original, Lite}) {
      UMaterialInterface* M = LoadObject<UMaterialInterface>(nullptr, Path);
      ASSERT_NE(M, nullptr) << Path;
      Materials.insert(M->GetMaterial());
    }
  }
  FSceneRenderer Renderer;
  for (const UMaterial* Material : Materials) {
    ASSERT_NE(Material, nullptr);
    FString Error;
    // A failed compile does not end the loop, so one run can report several broken materials, each
    // with its path and error text.
    EXPECT_TRUE(Renderer.CompileMaterial(Material, Error)) << Material->GetPathName() << ": " << Error;
  }
}
}  // namespace
