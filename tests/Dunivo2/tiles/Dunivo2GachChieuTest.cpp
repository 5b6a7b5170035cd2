#include <gtest/gtest.h>

#include <limits>

#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2GachChieuConsole.h"
#include "Dunivo2/tiles/Dunivo2GachChieuRegions.h"
#include "Dunivo2/tiles/Dunivo2KichThuocSettings.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/render/StaticMesh.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"

namespace {
class GachChieuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
    Cube = UStaticMesh::CreateCube(1.0f);
    Plaster = LoadObject<UMaterialInterface>(nullptr, "/Game/Dunivo2/Materials/M_Room_WallPlaster.M_Room_WallPlaster");
    ASSERT_TRUE(Plaster);
  }

  // A box actor of the given size (cm) with its minimum corner at Min and Slots material slots,
  // in the test's world unless another is given.
  AActor* SpawnBox(const FName& Name, const FVector& Size, const FVector& Min, std::vector<FName> Tags,
                   int32 Slots = 1, UWorld* In = nullptr) {
    FActorSpawnParameters Params;
    Params.Name = Name;
    AActor* Actor = (In ? In : World)->SpawnActor<AActor>(Params);
    auto* Mesh = NewObject<UStaticMeshComponent>(Actor, "Mesh");
    Mesh->SetStaticMesh(Cube);
    Actor->SetRootComponent(Mesh);
    Mesh->RegisterComponent();
    for (int32 I = 0; I < Slots; ++I) Mesh->SetMaterial(I, Plaster);
    Actor->SetActorScale3D(Size);
    Actor->SetActorLocation(Min + Size * 0.5);
    Actor->Tags = std::move(Tags);
    return Actor;
  }

  static UMaterialInterface* Slot(AActor* Actor, int32 Index = 0) {
    return Actor->FindComponentByClass<UPrimitiveComponent>()->GetMaterial(Index);
  }

  UWorld* World = nullptr;
  UStaticMesh* Cube = nullptr;
  UMaterialInterface* Plaster = nullptr;
};

// U runs along the longer horizontal side. V runs up on a wall and along Y on a floor, and the
// origin is the box's minimum corner.
TEST_F(GachChieuTest, ProjectionFrameFollowsTheBox) {
  struct FCase {
    FVector Size;
    FVector U, V;
  } Cases[] = {
      {{400, 300, 2}, {1, 0, 0}, {0, 1, 0}},    // floor
      {{400, 10, 270}, {1, 0, 0}, {0, 0, 1}},   // wall along X
      {{10, 400, 270}, {0, 1, 0}, {0, 0, 1}},   // wall along Y
      {{200, 200, 270}, {0, 1, 0}, {0, 0, 1}},  // dx = dy: U along Y
  };
  for (const FCase& C : Cases) {
    // A corner away from zero makes an origin left at the world's zero point fail.
    const FVector Min{-50, 20, 5};
    const FDunivo2ProjectionFrame F = ComputeProjectionFrame(FBox(Min, Min + C.Size));
    EXPECT_EQ(FVector(F.AxisU.X, F.AxisU.Y, F.AxisU.Z), C.U) << C.Size.ToString();
    EXPECT_EQ(FVector(F.AxisV.X, F.AxisV.Y, F.AxisV.Z), C.V) << C.Size.ToString();
    // W is 0 for a direction and 1 for a point, so moving the frame would shift the origin but not
    // the axes.
    EXPECT_EQ(F.AxisU.W, 0);
    EXPECT_EQ(FVector(F.Origin.X, F.Origin.Y, F.Origin.Z), Min);
    EXPECT_EQ(F.Origin.W, 1);
  }
}

TEST_F(GachChieuTest, LayingSetsClampedParametersOnEverySlotAndKeepsTheFirstBackup) {
  AActor* Wall = SpawnBox("Wall_A", {400, 10, 270}, {0, 0, 0}, {"Tuong", "Tuong_1"}, 2);
  // Every number here is out of range: size 0.5 x 0 becomes 1 x 1, grout -2 becomes 0, layout 7
  // becomes 4, stagger 1.5 becomes 1 and cut -1 becomes 0. The result is the number of slots
  // changed.
  EXPECT_EQ(ApplyGachChieuToActor(Wall, {0.5, 0}, -2, 7, 1.5f, -1, nullptr), 2);
  UMaterialInstanceDynamic* Mid = FindGachChieuMaterial(Wall);
  ASSERT_TRUE(Mid);
  // Both slots hold the same instance, so one parameter change reaches the whole surface.
  EXPECT_EQ(Slot(Wall, 0), Mid);
  EXPECT_EQ(Slot(Wall, 1), Mid);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeU"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeV"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("GroutWidth"), 0);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("LayoutMode"), 4);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("Stagger"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("CutHeight"), 0);

  // Values that are not finite or absurdly large never reach the shader as such.
  const float Inf = std::numeric_limits<float>::infinity();
  // Finite but huge values are capped: 1e300 to 10000 and 1e30 to 100000. Values that are not
  // finite get a fallback instead: size 1, grout 0 and stagger 0.5.
  EXPECT_EQ(ApplyGachChieuToActor(Wall, {1e300, std::nan("")}, Inf, 3, std::nanf(""), 1e30f, nullptr), 2);
  // Laying again creates a new instance, so the pointer has to be fetched anew after each lay.
  Mid = FindGachChieuMaterial(Wall);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeU"), 10000);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeV"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("GroutWidth"), 0);  // not finite: no grout
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("Stagger"), 0.5f);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("CutHeight"), 100000);

  // Laying twice and removing once gives back the materials from before the first lay.
  EXPECT_EQ(RestoreGachChieuOriginalMaterials(Wall), 2);
  // The second lay must not save the first lay's tile material as the original, or removing would
  // bring tiles back instead of plaster.
  EXPECT_EQ(Slot(Wall, 0), Plaster);
  EXPECT_EQ(Slot(Wall, 1), Plaster);
  EXPECT_FALSE(HasGachChieuMaterial(Wall));
  // The backup is used up by the first restore, so a second one finds nothing and changes 0 slots.
  EXPECT_EQ(RestoreGachChieuOriginalMaterials(Wall), 0);
}

TEST_F(GachChieuTest, RelayingKeepsPaintAndGlazeButResetsTheImageAndTellsTheImageRecord) {
  AActor* Wall = SpawnBox("Wall_B", {400, 10, 270}, {0, 0, 0}, {"Tuong"});
  std::vector<AActor*> Reset;
  World->GetSubsystem<UDunivo2GachChieuRegistry>()->OnTileImagesReset = [&](AActor* A) { Reset.push_back(A); };
  ASSERT_EQ(ApplyGachChieuToActor(Wall, {60, 30}, 1, 1, 0.5f, 0, nullptr), 1);
  UTexture2D* Image = UTexture2D::CreateTransient(4, 4);
  EXPECT_TRUE(SetGachChieuVectorParameter(Wall, "GroutColor", {0.1f, 0.2f, 0.3f, 1}));
  EXPECT_TRUE(SetGachChieuScalarParameter(Wall, "MenClearCoat", 0.7f));
  EXPECT_TRUE(SetGachChieuImageSetParameters(Wall, Image, 20, 9, 3.5f));
  UMaterialInstanceDynamic* First = FindGachChieuMaterial(Wall);
  EXPECT_FLOAT_EQ(First->K2_GetScalarParameterValue("SetMode"), 3);
  EXPECT_FLOAT_EQ(First->K2_GetScalarParameterValue("SetCount"), 8);

  ASSERT_EQ(ApplyGachChieuToActor(Wall, {60, 30}, 1, 1, 0.5f, 0, nullptr), 1);
  UMaterialInstanceDynamic* Second = FindGachChieuMaterial(Wall);
  EXPECT_NE(First, Second);
  EXPECT_TRUE(Second->K2_GetVectorParameterValue("GroutColor").Equals({0.1f, 0.2f, 0.3f, 1}));
  EXPECT_FLOAT_EQ(Second->K2_GetScalarParameterValue("MenClearCoat"), 0.7f);
  EXPECT_FLOAT_EQ(Second->K2_GetScalarParameterValue("SetMode"), 0);
  EXPECT_NE(Second->K2_GetTextureParameterValue("GachColorMap"), Image);
  EXPECT_EQ(RestoreGachChieuOriginalMaterials(Wall), 1);
  EXPECT_EQ(Reset, (std::vector<AActor*>{Wall, Wall, Wall}));
  // Setters refuse surfaces without projected tiles.
  EXPECT_FALSE(SetGachChieuScalarParameter(Wall, "MenClearCoat", 1));
  EXPECT_FALSE(SetGachChieuColorMap(Wall, Image));
}

TEST_F(GachChieuTest, ConsoleCommandsFindActorsLenientlyAndRefuseUnknownOnes) {
  AActor* Floor = SpawnBox("Floor_Living", {400, 300, 2}, {0, 0, -2}, {"San", "San_1"});
  AActor* Wall = SpawnBox("BP_WallNorth", {400, 10, 270}, {0, 300, 0}, {"Tuong", "Tuong_3"});
  // The search ignores letter case and accepts part of a name, so the BP_ prefix can be left out.
  // The next line finds the same wall through its tag.
  EXPECT_EQ(FindActorByConsoleName(World, "wallnorth"), Wall);
  EXPECT_EQ(FindActorByConsoleName(World, "tuong_3"), Wall);
  EXPECT_EQ(FindActorByConsoleName(World, Cube->GetName()), Floor);  // first in iteration order
  EXPECT_EQ(FindActorByConsoleName(World, ""), nullptr);
  EXPECT_EQ(FindActorByConsoleName(nullptr, "wall"), nullptr);

  namespace C = Dunivo2GachChieuConsole;
  // An unknown actor, no arguments and no world each end the command before a material changes.
  C::OpGachChieu({"NoSuchActor", "60"}, World);
  C::OpGachChieu({}, World);
  C::OpGachChieu({"WallNorth"}, nullptr);
  EXPECT_FALSE(HasGachChieuMaterial(Wall));
  EXPECT_FALSE(HasGachChieuMaterial(Floor));

  // Only the actor text: 60 x 30, grout 0.6, layout 1, stagger 0.5, no cut, default image.
  C::OpGachChieu({"WallNorth"}, World);
  UMaterialInstanceDynamic* Mid = FindGachChieuMaterial(Wall);
  ASSERT_TRUE(Mid);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeU"), 60);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeV"), 30);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("GroutWidth"), 0.6f);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("LayoutMode"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("Stagger"), 0.5f);
  // Lenient numbers: words read as 0 (then clamped), "-" as texture means none, a seventh argument cuts.
  C::OpGachChieu({"WallNorth", "abc", "1e999", "2,5", "99", "-", "120"}, World);
  Mid = FindGachChieuMaterial(Wall);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeU"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("TileSizeV"), 1);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("GroutWidth"), 2.5f);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("LayoutMode"), 4);
  EXPECT_FLOAT_EQ(Mid->K2_GetScalarParameterValue("CutHeight"), 120);

  // Removing by an unknown name must leave the tiles on other actors alone.
  C::GoGachChieu({"nothing-here"}, World);
  EXPECT_TRUE(HasGachChieuMaterial(Wall));
  C::GoGachChieu({"wallnorth"}, World);
  EXPECT_FALSE(HasGachChieuMaterial(Wall));
  EXPECT_EQ(Slot(Wall), Plaster);
}

TEST_F(GachChieuTest, TileTextureNamesAndLayoutChoice) {
  // An empty name, the "-" marker, a missing asset and a path that climbs out of the content tree
  // all give null, with no default texture in their place.
  EXPECT_EQ(LoadTileTextureByName(""), nullptr);
  EXPECT_EQ(LoadTileTextureByName("-"), nullptr);
  EXPECT_EQ(LoadTileTextureByName("/Game/Nothing/There"), nullptr);
  EXPECT_EQ(LoadTileTextureByName("../../etc/passwd"), nullptr);

  FDunivo2KichThuocSettings S;
  S.HorizontalStagger = 0.5f;
  S.VerticalStagger = 0.5f;
  // With both staggers at 0.5 the horizontal one is taken, as mode 1.
  EXPECT_EQ(ChooseTileLayout(S).Mode, 1);
  EXPECT_FLOAT_EQ(ChooseTileLayout(S).Stagger, 0.5f);
  // A stagger of 1 is a whole tile and so no visible shift. The vertical 0.25 then decides, giving
  // mode 2.
  S.HorizontalStagger = 1;
  S.VerticalStagger = 0.25f;
  EXPECT_EQ(ChooseTileLayout(S).Mode, 2);
  EXPECT_FLOAT_EQ(ChooseTileLayout(S).Stagger, 0.25f);
  S.Pattern = EDunivo2TilePattern::Herringbone;
  EXPECT_EQ(ChooseTileLayout(S).Mode, 3);
  // Herringbone ignores both sliders: the stagger is 0.5 although the vertical setting is still
  // 0.25.
  EXPECT_FLOAT_EQ(ChooseTileLayout(S).Stagger, 0.5f);
  S.Pattern = EDunivo2TilePattern::Straight;
  S.VerticalStagger = 1;
  // Both staggers are 1 now, so neither direction shifts and the plain grid, mode 0, remains.
  EXPECT_EQ(ChooseTileLayout(S).Mode, 0);
}

// Filter 0 takes walls and floors, 1 takes walls and 2 takes floors. Tile walls built by the tool
// fail all three, but can be matched through the surface they were made for.
TEST_F(GachChieuTest, GeneratedTileWallsAreNeverSurfacesThemselves) {
  AActor* Wall = SpawnBox("Tuong_North", {400, 10, 270}, {0, 0, 0}, {"Tuong"});
  AActor* Floor = SpawnBox("Floor_1", {400, 300, 2}, {0, 0, -2}, {"San"});
  // With both tags on one actor, the wall tag wins over the floor tag.
  AActor* Both = SpawnBox("Odd", {10, 10, 10}, {0, 0, 0}, {"San", "Tuong"});
  AActor* Generated = SpawnBox("TileWall_1", {400, 2, 270}, {0, 0, 0}, {"TileWallToolGenerated", "TileWallSource_Tuong_North"});
  EXPECT_TRUE(ActorMatchesSurfaceFilter(Wall, 1));
  EXPECT_FALSE(ActorMatchesSurfaceFilter(Wall, 2));
  EXPECT_TRUE(ActorMatchesSurfaceFilter(Floor, 2));
  EXPECT_TRUE(ActorMatchesSurfaceFilter(Floor, 0));
  EXPECT_FALSE(IsFloorSurfaceActor(Both));
  EXPECT_TRUE(IsWallSurfaceActor(Both));
  // Its source tag contains "Tuong", yet it is not a surface for any filter.
  EXPECT_TRUE(HasTagContaining(Generated, "Tuong"));
  for (uint8 Filter : {0, 1, 2}) EXPECT_FALSE(ActorMatchesSurfaceFilter(Generated, Filter));
  // The source name is what follows "TileWallSource_" in the tag, with its letter case kept.
  EXPECT_EQ(GetTileWallSourceName(Generated), "Tuong_North");
  // A tile wall is judged by its source: Tuong_North is a wall, so filter 1 accepts the generated
  // actor and filter 2 does not.
  EXPECT_TRUE(TileActorMatchesSurfaceFilter(World, Generated, 1));
  EXPECT_FALSE(TileActorMatchesSurfaceFilter(World, Generated, 2));
  EXPECT_EQ(FindWorldActorByName(World, "tuong_north"), Wall);
}
TEST_F(GachChieuTest, LayingOnRegionsRecordsSettingsClearsTheSelectionAndMarksDirty) {
  AActor* Wall = SpawnBox("Wall_1", {400, 10, 270}, {0, 0, 0}, {"Tuong"});
  AActor* Floor = SpawnBox("Floor_1", {400, 300, 2}, {0, 0, -2}, {"San"});
  AActor* Gone = SpawnBox("Wall_Gone", {400, 10, 270}, {0, 300, 0}, {"Tuong"});
  std::vector<TWeakObjectPtr<AActor>> Regions{Wall, Floor, Gone};
  // Destroyed after it was put into the list, so its weak pointer is stale when the lay function
  // walks the selection.
  Gone->Destroy();
  FDunivo2GachChieuBuildSettings Built;
  std::vector<FString> Labels;
  // Collects the undo labels. An empty or unchanged list shows that an operation did not mark the
  // scene as changed.
  const FDunivo2MarkDirty MarkDirty = [&](const FString& Label) { Labels.push_back(Label); };
  FString Status;

  FDunivo2KichThuocSettings S;
  // A tag that no actor carries: the lay fails with a message that names the tag, and the live
  // selection is kept.
  S.WallTag = "Nothing";
  EXPECT_FALSE(LayGachChieuOnRegions(Regions, S, nullptr, Built, MarkDirty, Status).bLaid);
  EXPECT_EQ(Status, "Chua chon actor Nothing");
  EXPECT_EQ(Regions.size(), 2u);  // only the vanished actor was dropped
  EXPECT_TRUE(Labels.empty());

  S.WallTag = "Tuong";
  S.Pattern = EDunivo2TilePattern::Herringbone;
  // Set to show that herringbone overrides it; the material ends up with 0.5.
  S.HorizontalStagger = 0.3f;
  const FDunivo2LayResult R = LayGachChieuOnRegions(Regions, S, nullptr, Built, MarkDirty, Status);
  EXPECT_TRUE(R.bLaid);
  EXPECT_EQ(Status, "Da op gach chieu cho 1 actor Tuong");
  // A successful lay empties the whole selection, including the floor that did not match the wall
  // tag and got no tiles.
  EXPECT_TRUE(Regions.empty());
  EXPECT_EQ(Labels, std::vector<FString>{"Ốp gạch"});
  // The actor is called Wall_1, so finding it as "wall_1" shows that the keys compare without
  // letter case.
  ASSERT_TRUE(Built.count("wall_1"));
  EXPECT_FLOAT_EQ(FindGachChieuMaterial(Wall)->K2_GetScalarParameterValue("LayoutMode"), 3);
  EXPECT_FLOAT_EQ(FindGachChieuMaterial(Wall)->K2_GetScalarParameterValue("Stagger"), 0.5f);
  EXPECT_FALSE(HasGachChieuMaterial(Floor));

  // A selected surface without material slots takes nothing: the selection stays, nothing is dirty.
  FActorSpawnParameters Params;
  Params.Name = "Wall_Bare";
  // Has no mesh component, so it matches the tag but offers no slot to fill.
  AActor* Bare = World->SpawnActor<AActor>(Params);
  Bare->Tags = {"Tuong"};
  Regions = {Bare};
  EXPECT_FALSE(LayGachChieuOnRegions(Regions, S, nullptr, Built, MarkDirty, Status).bLaid);
  EXPECT_EQ(Status, "Da op gach chieu cho 0 actor Tuong");
  EXPECT_EQ(Regions.size(), 1u);
  EXPECT_EQ(Labels.size(), 1u);

  // Removal keeps the regions; a never-tiled wall restores 0 slots and records no undo step.
  Regions = {Bare};
  EXPECT_EQ(RemoveGachChieuFromRegions(Regions, "Tuong", Built, MarkDirty, Status), 0);
  EXPECT_EQ(Status, "Da xoa 0 nhom gach");
  EXPECT_EQ(Labels.size(), 1u);
  Regions = {Wall, Floor};
  // Of the two regions just the tiled wall counts. The floor fails the tag, and unlike laying,
  // removal leaves the selection as it was.
  EXPECT_EQ(RemoveGachChieuFromRegions(Regions, "Tuong", Built, MarkDirty, Status), 1);
  EXPECT_EQ(Status, "Da xoa 1 nhom gach");
  EXPECT_EQ(Labels.back(), "Gỡ gạch");
  EXPECT_EQ(Regions.size(), 2u);
  // The build settings go together with the tiles, so no record is left for a bare wall.
  EXPECT_FALSE(Built.count("Wall_1"));
  EXPECT_EQ(Slot(Wall), Plaster);
}
}  // namespace

TEST_F(GachChieuTest, TheRecordsLiveAndEndWithTheSurfacesWorld) {
  AActor* Wall = SpawnBox("Tuong_1", {400, 10, 270}, {0, 0, 0}, {"Tuong"});
  ASSERT_GT(ApplyGachChieuToActor(Wall, {30, 60}, 0.2f, 0, 0.5f, 0, nullptr), 0);
  UDunivo2GachChieuRegistry* Registry = GachChieuRegistryOf(Wall);
  ASSERT_NE(Registry, nullptr);
  EXPECT_EQ(Registry, World->GetSubsystem<UDunivo2GachChieuRegistry>());
  EXPECT_EQ(Registry->SavedMaterials.size(), 1u);
  EXPECT_EQ(Registry->MaterialByActor.size(), 1u);

  UWorld* Other = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  EXPECT_TRUE(Other->GetSubsystem<UDunivo2GachChieuRegistry>()->MaterialByActor.empty());

  World->TearDown();
  EXPECT_FALSE(IsValid(Registry));
  EXPECT_EQ(World->GetSubsystem<UDunivo2GachChieuRegistry>(), nullptr);
  EXPECT_EQ(FindGachChieuMaterial(Wall), nullptr);
  EXPECT_EQ(RestoreGachChieuOriginalMaterials(Wall), 0);
}

TEST_F(GachChieuTest, TheTileImagesResetLivesAndEndsWithTheSurfacesWorld) {
  AActor* Wall = SpawnBox("Tuong_1", {400, 10, 270}, {0, 0, 0}, {"Tuong"});
  int32 Calls = 0;
  UDunivo2GachChieuRegistry* Registry = World->GetSubsystem<UDunivo2GachChieuRegistry>();
  Registry->OnTileImagesReset = [&Calls](AActor*) { ++Calls; };

  // A surface of another world does not reach this world's reset.
  UWorld* Other = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  AActor* OtherWall = SpawnBox("Tuong_2", {400, 10, 270}, {0, 0, 0}, {"Tuong"}, 1, Other);
  EXPECT_FALSE(Other->GetSubsystem<UDunivo2GachChieuRegistry>()->OnTileImagesReset);
  ASSERT_GT(ApplyGachChieuToActor(OtherWall, {30, 60}, 0.2f, 0, 0.5f, 0, nullptr), 0);
  EXPECT_EQ(Calls, 0);

  ASSERT_GT(ApplyGachChieuToActor(Wall, {30, 60}, 0.2f, 0, 0.5f, 0, nullptr), 0);
  EXPECT_EQ(Calls, 1);
  World->TearDown();
  EXPECT_FALSE(IsValid(Registry));
  EXPECT_EQ(RestoreGachChieuOriginalMaterials(Wall), 0);
  EXPECT_EQ(Calls, 1);
}
