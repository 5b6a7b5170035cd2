#include <cstdlib>

#include "Dunivo2/finishes/Dunivo2MaterialTierMap.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2/finishes/Dunivo2QualityTierTables.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "Dunivo2FinishesTestSupport.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/RenderConsoleVariables.h"
#include "engine/world/StaticMeshComponent.h"

namespace {
// Adds read-only views of the world and the console to the finishes fixture, so a test can compare
// the state before and after a tier change.
struct FQualityTest : FDunivo2FinishesTest {
  using FSlots = std::vector<std::pair<UStaticMeshComponent*, UMaterialInterface*>>;
  // Walks actors, then their static mesh components, then the slots. Two snapshots compare equal
  // only if the same components hold the same material pointers in the same order, so a test must
  // not spawn or remove meshes between the snapshots it compares.
  FSlots Slots() const {
    FSlots Out;
    for (TActorIterator<AActor> It(World()); It; ++It) {
      std::vector<UStaticMeshComponent*> Meshes;
      It->GetComponents(Meshes);
      for (auto* M : Meshes) {
        for (int32 I = 0; I < M->GetNumMaterials(); ++I) Out.emplace_back(M, M->GetMaterial(I));
      }
    }
    return Out;
  }
  static UMaterialInterface* Load(const char* Path) { return LoadObject<UMaterialInterface>(nullptr, Path, true); }
  // A variable that isn't registered reads as "<missing>", which makes the comparison fail with a
  // readable text instead of dereferencing null.
  static FString Var(const char* Name) {
    IConsoleVariable* V = IConsoleManager::Get().FindConsoleVariable(Name);
    return V ? V->GetString() : "<missing>";
  }
};
}  // namespace

TEST_F(FQualityTest, TiersSetTheMaterialQualityAndTheirScalabilityCommands) {
  Start("LV_TestBox");
  PC()->ApplyQualityTier(EDunivo2QualityTier::Thap);
  EXPECT_EQ(Var("r.MaterialQualityLevel"), "0");
  for (const char* Line : Dunivo2QualityTiers::LowTierConsoleCommands()) {
    const FString Command(Line);
    // Splits a line at its first space: "r.Name 2" gives the variable r.Name and the expected text
    // 2. The values are compared as text, so a table entry must be written the way the console
    // variable prints its value.
    const size_t Space = Command.find(' ');
    EXPECT_EQ(Var(Command.substr(0, Space).c_str()), Command.substr(Space + 1)) << Command;
  }
  // Reads the settings the renderer derives from the console, which shows that the low tier's
  // commands get further than the variables themselves.
  const FRenderSettings Low = GetRenderSettingsFromConsole();
  EXPECT_FLOAT_EQ(Low.ScreenPercentage, 65.f);
  EXPECT_EQ(Low.ShadowQuality, 1);
  EXPECT_EQ(Low.MaxAnisotropy, 2);
  EXPECT_EQ(PC()->GetQualityTier(), EDunivo2QualityTier::Thap);

  struct FCase {
    EDunivo2QualityTier Tier;
    const char* MaterialQuality;
  };
  // These three tiers share one command list and differ here in material quality alone: 1 for Cao,
  // 3 for Epic and Cinematic. The low tier was applied just before, so the first case also shows
  // that the high list overwrites the low values.
  for (const FCase& C : {FCase{EDunivo2QualityTier::Cao, "1"}, FCase{EDunivo2QualityTier::Epic, "3"},
                         FCase{EDunivo2QualityTier::Cinematic, "3"}}) {
    PC()->ApplyQualityTier(C.Tier);
    EXPECT_EQ(Var("r.MaterialQualityLevel"), C.MaterialQuality);
    for (const char* Line : Dunivo2QualityTiers::HighTierConsoleCommands()) {
      const FString Command(Line);
      const size_t Space = Command.find(' ');
      EXPECT_EQ(Var(Command.substr(0, Space).c_str()), Command.substr(Space + 1)) << Command;
    }
  }
  // The loops above would pass on an empty list, so the sizes are pinned too. Adding or removing a
  // command means changing these numbers.
  EXPECT_EQ(Dunivo2QualityTiers::LowTierConsoleCommands().size(), 15u);
  EXPECT_EQ(Dunivo2QualityTiers::HighTierConsoleCommands().size(), 16u);
}

TEST_F(FQualityTest, TheControllerCommandReachesTheTierThroughTheConsoleClamped) {
  Start("LV_TestBox");
  struct FCase {
    const char* Line;
    EDunivo2QualityTier Tier;
  };
  // Values outside the range go to the nearest end: -4 acts like 0 and 9 gives Cinematic. The
  // lower-case line shows that the command name is matched without regard to case. After the
  // first, each case expects another tier than the one before it, so a command that does nothing
  // would be noticed.
  for (const FCase& C : {FCase{"Dunivo2SetQuality -4", EDunivo2QualityTier::Thap},
                         FCase{"Dunivo2SetQuality 9", EDunivo2QualityTier::Cinematic},
                         FCase{"dunivo2setquality 2", EDunivo2QualityTier::Epic},
                         FCase{"Dunivo2SetQuality 0", EDunivo2QualityTier::Thap},
                         FCase{"Dunivo2SetQuality 1", EDunivo2QualityTier::Cao}}) {
    EXPECT_TRUE(GEngine->Exec(World(), C.Line)) << C.Line;
    EXPECT_EQ(PC()->GetQualityTier(), C.Tier) << C.Line;
  }
  EXPECT_FALSE(PC()->bDesignDirty);  // tier changes record no undo step
}

TEST_F(FQualityTest, RoomMaterialsSwapToLiteAndBackAndTheTileMasterFollowsTheTier) {
  Start("LV_PhongKhach");
  ADunivo2PlayerController* C = PC();
  UMaterial* Masked = MakeMaterial("Masked");
  UMaterial* Ceramic = MakeMaterial("Ceramic");
  // Two fresh materials in the controller's members let a pointer comparison tell which master a
  // tier picked.
  C->TileMaterialSurfaceMasked = Masked;
  C->TileMaterialCeramicRuntime = Ceramic;
  // Taken before this test applies a tier, this is the state that Cinematic has to bring back.
  const FSlots Originals = Slots();
  C->LoadMaterialTierMap();
  ASSERT_FALSE(C->OriginalToLiteMap.empty());
  size_t SwappableSlots = 0;
  // A map count is 0 or 1, so the sum is the number of slots that a Lite tier can change. With a
  // sum of 0 the checks for leftover originals below would prove nothing.
  for (const auto& [Mesh, Material] : Originals) SwappableSlots += C->OriginalToLiteMap.count(Material);
  ASSERT_GT(SwappableSlots, 0u);  // the room uses originals that have Lite versions

  C->ApplyQualityTier(EDunivo2QualityTier::Epic);
  const FSlots LiteSlots = Slots();
  EXPECT_NE(LiteSlots, Originals);
  // No slot may still hold a material that is a key of the Lite map, so the swap has to reach
  // every mesh in the room.
  for (const auto& [Mesh, Material] : LiteSlots) {
    EXPECT_EQ(C->OriginalToLiteMap.count(Material), 0u) << Material->GetPathName();
  }
  EXPECT_EQ(C->DefaultTileMaterial.Get(), Masked);

  // Applying a Lite tier again changes nothing: Lite materials are no originals.
  C->ApplyQualityTier(EDunivo2QualityTier::Cao);
  C->ApplyQualityTier(EDunivo2QualityTier::Cao);
  EXPECT_EQ(Slots(), LiteSlots);

  C->ApplyQualityTier(EDunivo2QualityTier::Cinematic);
  // The round trip is exact only while each Lite material in the room leads back to the original
  // it replaced. Originals that share a Lite material come back as one, as the next test shows.
  EXPECT_EQ(Slots(), Originals);
  EXPECT_EQ(C->DefaultTileMaterial.Get(), Masked);

  C->ApplyQualityTier(EDunivo2QualityTier::Thap);
  EXPECT_EQ(Slots(), LiteSlots);
  // The tile master doesn't follow the Lite swap: Epic shows Lite materials but keeps the masked
  // master, and Thap is the tier that takes the ceramic one.
  EXPECT_EQ(C->DefaultTileMaterial.Get(), Ceramic);
  // An empty member falls back to its content path (quietly null while that asset is missing).
  C->TileMaterialCeramicRuntime = nullptr;
  // Both sides are null if the asset is absent, so the check holds with or without it.
  EXPECT_EQ(C->GetTileMasterMaterialForQualityTier(EDunivo2QualityTier::Thap),
            Load(ADunivo2PlayerController::TileMaterialCeramicRuntimePath));
}

TEST_F(FQualityTest, TierMapEntriesLaterOriginalWinsFirstLiteWins) {
  Start("LV_TestBox");
  UMaterial* Wood = MakeMaterial("Wood");
  UMaterial* Stone = MakeMaterial("Stone");
  UMaterial* WoodLiteA = MakeMaterial("WoodA_Lite");
  UMaterial* WoodLiteB = MakeMaterial("WoodB_Lite");
  UMaterial* Shared = MakeMaterial("Shared_Lite");
  auto* Map = NewObject<UDunivo2MaterialTierMap>();
  // The second Wood entry overwrites the first in the Lite direction, while both Lite materials
  // lead back to Wood. The two entries with a null side add nothing, which leaves 1 key in one map
  // and 2 in the other.
  Map->Entries = {{Wood, WoodLiteA}, {Wood, WoodLiteB}, {Stone, nullptr}, {nullptr, Shared}};
  FDunivo2MaterialSwapMap ToLite, ToOriginal;
  FillMaterialTierMaps(*Map, ToLite, ToOriginal);
  ASSERT_EQ(ToLite.size(), 1u);
  EXPECT_EQ(ToLite[Wood].Get(), WoodLiteB);
  EXPECT_EQ(ToOriginal.size(), 2u);

  UMaterial* Tile = MakeMaterial("Tile");
  // Two originals share one Lite material, so the way back is ambiguous. The reverse map keeps the
  // first, Wood, and the Tile slot therefore returns as Wood after a round trip.
  Map->Entries = {{Wood, Shared}, {Tile, Shared}};
  ADunivo2PlayerController* C = PC();
  // Marks the maps as loaded, so that the tier change works with the entries filled in here.
  C->bMaterialTierMapLoaded = true;
  C->OriginalToLiteMap.clear();
  C->LiteToOriginalMap.clear();
  FillMaterialTierMaps(*Map, C->OriginalToLiteMap, C->LiteToOriginalMap);
  UStaticMeshComponent* Mesh = SpawnFixture("", {Wood, Tile, Stone});
  C->ApplyQualityTier(EDunivo2QualityTier::Epic);
  EXPECT_EQ(Mesh->GetMaterial(0), Shared);
  EXPECT_EQ(Mesh->GetMaterial(1), Shared);
  EXPECT_EQ(Mesh->GetMaterial(2), Stone);  // no entry: unchanged
  C->ApplyQualityTier(EDunivo2QualityTier::Cinematic);
  EXPECT_EQ(Mesh->GetMaterial(0), Wood);
  EXPECT_EQ(Mesh->GetMaterial(1), Wood);  // the first original of the shared Lite material
}

TEST_F(FQualityTest, WithoutATierMapMaterialsSwapByName) {
  Start("LV_TestBox");
  ADunivo2PlayerController* C = PC();
  C->bMaterialTierMapLoaded = true;  // as after a missing tier map
  C->OriginalToLiteMap.clear();
  C->LiteToOriginalMap.clear();
  // These materials share just their names with the content assets, so a match must come from the
  // name and not from the pointer or path. The upper-case suffix shows that case doesn't matter.
  UMaterial* PlasterLiteCopy = MakeMaterial("M_Plaster_LITE");
  UMaterial* PlasterCopy = MakeMaterial("M_Plaster");
  UMaterial* Wood = MakeMaterial("Wood");
  UMaterial* WoodLite = MakeMaterial("Wood_Lite");

  // The second argument is the direction: true asks for the original of a Lite material, false for
  // the Lite version of an original. Null means there is nothing to swap to.
  EXPECT_EQ(C->ResolveTierMaterial(PlasterLiteCopy, true), Load("/Game/Rooms/Materials/M_Plaster.M_Plaster"));
  EXPECT_EQ(C->ResolveTierMaterial(PlasterCopy, false),
            Load("/Game/Dunivo2/Materials_Lite/M_Plaster_Lite.M_Plaster_Lite"));
  EXPECT_EQ(C->ResolveTierMaterial(PlasterCopy, true), nullptr);      // not a Lite name
  EXPECT_EQ(C->ResolveTierMaterial(PlasterLiteCopy, false), nullptr);  // already Lite
  EXPECT_EQ(C->ResolveTierMaterial(Wood, false), nullptr);            // no Wood_Lite in the content
  EXPECT_EQ(C->ResolveTierMaterial(WoodLite, true), nullptr);
  EXPECT_EQ(C->ResolveTierMaterial(nullptr, true), nullptr);

  // A dynamic instance stands for its parent; one without a parent resolves to nothing.
  UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(PlasterCopy, nullptr);
  EXPECT_EQ(C->ResolveTierMaterial(Instance, false), C->ResolveTierMaterial(PlasterCopy, false));
  auto* Orphan = NewObject<UMaterialInstanceDynamic>();
  EXPECT_EQ(C->ResolveTierMaterial(Orphan, false), nullptr);
}

TEST_F(FQualityTest, FixtureGlowOfChangedGroupsSurvivesATierChange) {
  Start("LV_TestBox");
  const FLinearColor Warm(2, 1, 1, 1);
  UMaterial* Lamp = MakeMaterial("Lamp", {"EmissiveColor"}, Warm);
  UMaterial* LampLite = MakeMaterial("Lamp_Lite", {"EmissiveColor"}, Warm);
  ADunivo2PlayerController* C = PC();
  C->bMaterialTierMapLoaded = true;
  C->OriginalToLiteMap = {{Lamp, LampLite}};
  C->LiteToOriginalMap = {{LampLite, Lamp}};
  UStaticMeshComponent* Off = SpawnFixture("Den_Tat", {Lamp});
  UStaticMeshComponent* Dim = SpawnFixture("Den_Mo", {Lamp});
  // The capture has to come before the scaling below, while the lamps still glow at their full (2,
  // 1, 1, 1).
  CaptureDefaultLighting(C);
  ApplyLightGroupEmissiveScale(C, "Tat", 0.f);
  // The off group keeps a brightness of 0.8, yet its glow must stay 0, so the switch outranks the
  // brightness. The Mo group was never scaled by hand, so its dimmed glow after the tier change
  // can come only from this record.
  C->ActiveLightGroups["Tat"] = {false, 0.8f};
  C->ActiveLightGroups["Mo"] = {true, 0.5f};

  C->ApplyQualityTier(EDunivo2QualityTier::Epic);
  // The swap must put the glow on a new instance of the Lite material; keeping the old instance
  // would keep the original as its parent.
  auto* OffInstance = Cast<UMaterialInstanceDynamic>(Off->GetMaterial(0));
  ASSERT_NE(OffInstance, nullptr);
  EXPECT_EQ(OffInstance->Parent.Get(), LampLite);
  EXPECT_EQ(GlowOf(Off, 0), FLinearColor(0, 0, 0, 0));
  // Half of the captured glow (2, 1, 1, 1) in all four channels, alpha included.
  EXPECT_EQ(GlowOf(Dim, 0), FLinearColor(1, 0.5f, 0.5f, 0.5f));

  C->ApplyQualityTier(EDunivo2QualityTier::Cinematic);
  EXPECT_EQ(Cast<UMaterialInstanceDynamic>(Off->GetMaterial(0))->Parent.Get(), Lamp);
  EXPECT_EQ(GlowOf(Off, 0), FLinearColor(0, 0, 0, 0));
}

// Even with a tier map listing their parents, projected tiles and paint keep their own
// instances; another dynamic instance is made again on the new parent with its values.
TEST_F(FQualityTest, ProgramInstancesKeepTheirValuesThroughATierChange) {
  Start("LV_TestBox");
  ADunivo2PlayerController* C = PC();
  UMaterialInterface* Tiles = Load(GachChieuMaterialPath);
  UMaterialInterface* Paint = C->GetSonPaintMaterial();
  ASSERT_NE(Tiles, nullptr);
  ASSERT_NE(Paint, nullptr);
  const FLinearColor Warm(2, 1, 1, 1);
  UMaterial* Lamp = MakeMaterial("Lamp", {"EmissiveColor"}, Warm);
  UMaterial* LampLite = MakeMaterial("Lamp_Lite", {"EmissiveColor"}, Warm);
  UMaterial* TilesLite = MakeMaterial("M_Gach_Projected_Lite");
  UMaterial* PaintLite = MakeMaterial("M_Son_Runtime_Lite");
  C->bMaterialTierMapLoaded = true;
  C->OriginalToLiteMap = {{Tiles, TilesLite}, {Paint, PaintLite}, {Lamp, LampLite}};
  C->LiteToOriginalMap = {{TilesLite, Tiles}, {PaintLite, Paint}, {LampLite, Lamp}};

  AActor* Tiled = FindWorldActorByName(World(), "Tuong_1");
  AActor* Painted = FindWorldActorByName(World(), "Tuong_2");
  ASSERT_GT(ApplyGachChieuToActor(Tiled, {30, 60}, 1, 0, 0.5f, 0, nullptr), 0);
  ASSERT_TRUE(SetGachChieuScalarParameter(Tiled, "TileRoughness", 0.3f));
  UMaterialInstanceDynamic* TileInstance = FindGachChieuMaterial(Tiled);
  C->ApplyScopeSurfaceNames = {"Tuong_2"};
  FDunivo2PaintRecipe Red = FDunivo2PaintRecipe::DefaultActive();
  Red.ColorInput.SolidColor = FLinearColor(0.8f, 0.1f, 0.1f, 1.f);
  FString Status;
  ASSERT_TRUE(C->ApplyPaintRecipeToScope(Red, EDunivo2BeMatPanelTab::DefaultFinish, 0, Status)) << Status;
  auto* PaintMesh = Painted->FindComponentByClass<UStaticMeshComponent>();
  UMaterialInterface* PaintInstance = PaintMesh->GetMaterial(0);
  UStaticMeshComponent* Fixture = SpawnFixture("Den_Ban", {Lamp});
  CaptureDefaultLighting(C);
  ApplyLightGroupEmissiveScale(C, "Ban", 0.5f);  // a glow the design did not store

  C->ApplyQualityTier(EDunivo2QualityTier::Epic);
  EXPECT_EQ(FindGachChieuMaterial(Tiled), TileInstance);
  EXPECT_EQ(Tiled->FindComponentByClass<UStaticMeshComponent>()->GetMaterial(0), TileInstance);
  EXPECT_FLOAT_EQ(TileInstance->K2_GetScalarParameterValue("TileRoughness"), 0.3f);
  EXPECT_EQ(PaintMesh->GetMaterial(0), PaintInstance);
  EXPECT_EQ(Cast<UMaterialInstanceDynamic>(PaintInstance)->K2_GetVectorParameterValue("TileBaseColor"),
            Red.ColorInput.SolidColor);
  auto* Glow = Cast<UMaterialInstanceDynamic>(Fixture->GetMaterial(0));
  ASSERT_NE(Glow, nullptr);
  EXPECT_EQ(Glow->Parent.Get(), LampLite);
  EXPECT_EQ(GlowOf(Fixture, 0), FLinearColor(1, 0.5f, 0.5f, 0.5f));
}

TEST(Dunivo2QualityMachine, LowVideoMemoryIsOneToTwoThousandNineHundredNinetyNineMegabytes) {
  constexpr int64 MB = 1048576;
  struct FCase {
    ERHIFeatureLevel Level;
    int64 Bytes;
    bool bLow;
  };
  // On SM6 the low range runs from one whole megabyte up to one byte below 3000 MB. Sizes of -1, 0
  // or less than a megabyte don't count as low. On SM5 the answer is low whatever the size, even
  // with 8000 MB.
  for (const FCase& C : {FCase{ERHIFeatureLevel::SM6, 2999 * MB, true}, FCase{ERHIFeatureLevel::SM6, 3000 * MB, false},
                         FCase{ERHIFeatureLevel::SM6, 3000 * MB - 1, true}, FCase{ERHIFeatureLevel::SM6, -1, false},
                         FCase{ERHIFeatureLevel::SM6, 0, false}, FCase{ERHIFeatureLevel::SM6, MB - 1, false},
                         FCase{ERHIFeatureLevel::SM6, MB, true}, FCase{ERHIFeatureLevel::SM5, -1, true},
                         FCase{ERHIFeatureLevel::SM5, 8000 * MB, true}}) {
    EXPECT_EQ(Dunivo2QualityTiers::IsLowVideoMemory(C.Level, C.Bytes), C.bLow) << C.Bytes;
  }

  // The overrides are shared by the whole process and are put back at the end. Use EXPECT rather
  // than ASSERT in between, since an ASSERT returns early and would leave them set for later
  // tests.
  const FRenderCapabilityOverrides Saved = RenderCapabilities::GetOverrides();
  FRenderCapabilityOverrides O;
  O.MaxFeatureLevel = ERHIFeatureLevel::SM6;
  O.bRayTracing = true;
  RenderCapabilities::SetOverrides(O);
  // Path tracing needs both SM6 and ray tracing; each of the next two steps takes away one of
  // them.
  EXPECT_TRUE(IsPathTracingSupported());
  O.MaxFeatureLevel = ERHIFeatureLevel::SM5;
  RenderCapabilities::SetOverrides(O);
  EXPECT_FALSE(IsPathTracingSupported());
  O.MaxFeatureLevel = ERHIFeatureLevel::SM6;
  O.bRayTracing = false;
  RenderCapabilities::SetOverrides(O);
  EXPECT_FALSE(IsPathTracingSupported());
  RenderCapabilities::SetOverrides(Saved);
}

// The answer is worked out once per process, so each machine starts in a fresh process.
TEST_F(FQualityTest, RoomStartOnALowMemoryMachineUsesTheLowestTier) {
  // The threadsafe style runs the test program anew for each EXPECT_EXIT, while the fast style
  // would fork this process with whatever it has already worked out.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The overrides must be set before Start, because the start of the room picks the tier. The exit
  // code is what carries the tier back to the parent process.
  const auto StartsInTier = [this](int64 Megabytes) {
    FRenderCapabilityOverrides O;
    O.MaxFeatureLevel = ERHIFeatureLevel::SM6;
    O.DedicatedVideoMemoryBytes = Megabytes * 1048576;
    RenderCapabilities::SetOverrides(O);
    Start("LV_TestBox");
    std::exit(int(PC()->GetQualityTier()));
  };
  EXPECT_EXIT(StartsInTier(2999), ::testing::ExitedWithCode(int(EDunivo2QualityTier::Thap)), "");
  EXPECT_EXIT(StartsInTier(3000), ::testing::ExitedWithCode(int(EDunivo2QualityTier::Cao)), "");
  // A negative size means no usable reading and starts in Cao, just like a machine with enough
  // memory.
  EXPECT_EXIT(StartsInTier(-1), ::testing::ExitedWithCode(int(EDunivo2QualityTier::Cao)), "");
}
