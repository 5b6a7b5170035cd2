#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/shell/Dunivo2SnapshotApply.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2SnapshotTestSupport.h"
#include "engine/render/Material.h"

namespace {
constexpr const char* CeramicKey = "asset:/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic";

struct FSnapshotCycleTest : FDunivo2SnapshotTest {
  // Without a map from the caller, collected images go into a local one and are dropped.
  // bWithBytes decides whether image bytes are collected; the keys are written to Data either way.
  FDunivo2ProjectSaveData Capture(FDunivo2AssetMap* Assets = nullptr, bool bWithBytes = false) const {
    FDunivo2ProjectSaveData Data;
    FDunivo2AssetMap Local;
    CaptureProjectState(PC(), Data, Assets ? *Assets : Local, bWithBytes);
    return Data;
  }
  // A 4 by 4 image of one colour: 16 pixels of four bytes in BGRA order. It has no package path,
  // so capture has to give it an image key instead of an "asset:" key.
  static UTexture2D* MakeImage(uint8 Shade, uint8 Alpha = 255) {
    FImage Image;
    Image.Width = Image.Height = 4;
    for (int32 I = 0; I < 16; ++I) Image.BGRA.insert(Image.BGRA.end(), {Shade, uint8(Shade / 2), 40, Alpha});
    return Dunivo2TextureMips::CreateTransientTextureWithMips(Image, true);
  }
  // Uses one name for both the tag and the actor; a test that needs them to differ overwrites one
  // afterwards. Keys is taken by value so that each key can be moved into its entry.
  static FDunivo2SaveGachChieuSurface SurfaceOn(const FString& Name, std::vector<FString> Keys) {
    FDunivo2SaveGachChieuSurface S;
    S.SurfaceTag = Name;
    S.SourceActorName = Name;
    for (FString& Key : Keys) {
      FDunivo2SaveGachChieuEntry Entry;
      Entry.TextureKey = std::move(Key);
      S.Entries.push_back(std::move(Entry));
    }
    return S;
  }
  UMaterialInstanceDynamic* Tiles(const FString& Name) const { return FindGachChieuMaterial(Actor(Name)); }
};

TEST_F(FSnapshotCycleTest, AnUntouchedRoomCapturesTheLevelDefaults) {
  StartRoom();
  // Three fields are set and the rest stay at their defaults, so the comparison fails if capture
  // writes anything more for a bare room.
  FDunivo2ProjectSaveData Expected;
  Expected.SchemaVersion = 3;
  Expected.BaseLevelPackagePath = "/Game/LevelMap/LV_TestBox";
  Expected.QualityTier = 1;  // Cao
  EXPECT_EQ(Dunivo2CondensedJson(Capture()), Dunivo2CondensedJson(Expected));
  // The first history entry is the state undo can return to, and it must equal a fresh capture.
  EXPECT_EQ(Dunivo2CondensedJson(Undo()->GetEntries().at(0).State), Dunivo2CondensedJson(Expected));
  EXPECT_EQ(GetBaseLevelPackagePath(World()), "/Game/LevelMap/LV_TestBox");
}

TEST_F(FSnapshotCycleTest, ProjectedTilesAreCapturedFromTheirLiveMaterial) {
  StartRoom();
  Lay("Tuong_1");
  Lay("Tuong_2");
  RestoreGachChieuOriginalMaterials(Actor("Tuong_2"));  // tiles gone, settings entry left behind
  UMaterialInstanceDynamic* Mi = Tiles("Tuong_1");
  ASSERT_NE(Mi, nullptr);
  // Written straight to the material, past the settings kept by the controller, so finding these
  // values in the capture proves they were read from the live material.
  Mi->SetVectorParameterValue("GroutColor", FLinearColor(0.1f, 0.2f, 0.3f, 1.f));
  Mi->SetScalarParameterValue("Rot2x2", 1.f);
  Mi->SetTextureParameterValue("PaintColorMap", MakeImage(90));
  Mi->SetScalarParameterValue("PaintUseTexture", 0.5f);  // not above 0.5: the image is not in use

  const FDunivo2ProjectSaveData Data = Capture();
  // Tuong_2 still has a settings entry but no tiles and is not captured: the material on the actor
  // decides.
  ASSERT_EQ(Data.GachChieuSurfaces.size(), 1u);
  const FDunivo2SaveGachChieuSurface& S = Data.GachChieuSurfaces[0];
  EXPECT_EQ(S.SourceActorName, "Tuong_1");
  EXPECT_EQ(S.SurfaceTag, "Tuong_1");
  ASSERT_EQ(S.Entries.size(), 1u);  // a single image, never given sets: from "GachColorMap"
  // The packaged default image, by its object path.
  EXPECT_EQ(S.Entries[0].TextureKey, "asset:" + Mi->K2_GetTextureParameterValue("GachColorMap")->GetPathName());
  EXPECT_TRUE(Str::StartsWith(S.Entries[0].TextureKey, "asset:/Game/Dunivo2/Tiles/3060_Ceramic.3060_Ceramic"));
  EXPECT_EQ(S.Entries[0].RowCount, 1);
  EXPECT_TRUE(S.bRot2x2);
  EXPECT_EQ(S.SetMode, 0);
  EXPECT_EQ(S.GroutColor, FLinearColor(0.1f, 0.2f, 0.3f, 1.f));
  EXPECT_FLOAT_EQ(S.TileRoughness, 0.35f);
  EXPECT_TRUE(S.PaintTextureKey.empty());

  // Above 0.5 the paint image gets a key, and its bytes travel only when asked for.
  Mi->SetScalarParameterValue("PaintUseTexture", 1.f);
  FDunivo2AssetMap Assets;
  EXPECT_TRUE(Dunivo2TextureKeys::IsImageKey(Capture(&Assets, false).GachChieuSurfaces[0].PaintTextureKey));
  EXPECT_TRUE(Assets.IsEmpty());
  const FString PaintKey = Capture(&Assets, true).GachChieuSurfaces[0].PaintTextureKey;
  // Just the paint image. The packaged tile image is named by its "asset:" path and adds no bytes.
  EXPECT_EQ(Assets.Num(), 1);
  EXPECT_TRUE(Assets.Contains(PaintKey));
}

TEST_F(FSnapshotCycleTest, ImageSetsKeepTheirKeysButAnUnregisteredRoughnessMapIsDropped) {
  StartRoom();
  Lay("Tuong_1");
  // With entries here, capture takes the images from this applied state instead of the material's
  // single "GachColorMap".
  FDunivo2GachChieuAppliedTexState& Applied = PC()->AppliedGachChieuTexByActor["Tuong_1"];
  Applied.SetMode = 1;
  Applied.SetSeed = 3.f;
  FDunivo2TileTextureSetEntry First;
  First.Texture = MakeImage(200);
  First.NormalTexture = MakeImage(128);
  First.RoughnessTexture = MakeImage(60);  // made on the fly, never registered
  First.RowCount = 0;
  FDunivo2TileTextureSetEntry Second;
  Second.Texture = MakeImage(10);
  Second.RoughnessTexture = Second.Texture;  // registered once the colour image got its key
  Second.RowCount = 3;
  FDunivo2TileTextureSetEntry NoImage;
  Applied.Entries = {First, Second, NoImage};

  const FDunivo2ProjectSaveData Data = Capture();
  ASSERT_EQ(Data.GachChieuSurfaces.size(), 1u);
  const auto& Entries = Data.GachChieuSurfaces[0].Entries;
  ASSERT_EQ(Entries.size(), 2u);  // the entry without a colour image is left out
  EXPECT_TRUE(Dunivo2TextureKeys::IsImageKey(Entries[0].TextureKey));
  EXPECT_TRUE(Dunivo2TextureKeys::IsImageKey(Entries[0].NormalKey));
  // Colour and normal images are given keys during capture, while a roughness image must already
  // have one. The first entry's has none and its key stays empty; the second entry's is its own
  // colour image, so both keys are equal.
  EXPECT_TRUE(Entries[0].RoughKey.empty());
  // A row count of 0 is saved as 1, while the 3 of the second entry is kept.
  EXPECT_EQ(Entries[0].RowCount, 1);
  EXPECT_EQ(Entries[1].RoughKey, Entries[1].TextureKey);
  EXPECT_EQ(Entries[1].RowCount, 3);
  EXPECT_EQ(Data.GachChieuSurfaces[0].SetMode, 1);
}

TEST_F(FSnapshotCycleTest, OpeningLaysOneSurfacePerFrameThenResetsTheHistoryOnce) {
  StartRoom();
  // Derived relief maps would enter the second capture as images of their own.
  Dunivo2SnapshotSeams().GenerateNormalMap = nullptr;
  Dunivo2SnapshotSeams().GenerateRoughnessMap = nullptr;
  Lay("Tuong_1");
  Lay("Tuong_2");
  FDunivo2KichThuocSettings Floor;
  Floor.WallTag = "San";
  Floor.TileSize = FVector2D(60, 60);
  Lay("San_1", Floor);
  Tiles("Tuong_2")->SetVectorParameterValue("PaintColor", FLinearColor(0.5f, 0.1f, 0.1f, 1.f));
  // Tiles without a normal map come back with no relief strength; start from that.
  for (const char* Name : {"Tuong_1", "Tuong_2", "San_1"}) Tiles(Name)->SetScalarParameterValue("NormalAmount", 0.f);
  ChangeSun(16.f);
  ChangeLightGroup("Tran", 0.4f);
  PC()->SavedTileOverrides.emplace_back();
  FDunivo2AssetMap Assets;
  // Bytes are collected here because the later apply looks up its images in this map.
  FDunivo2ProjectSaveData Saved = Capture(&Assets, true);
  // Taken before the name is set: capture leaves DisplayName empty, so a named text could not
  // match the capture at the end.
  const FString SavedText = Dunivo2CondensedJson(Saved);
  Saved.DisplayName = "Bep nha Lan";

  // Back to a bare room, then open the design.
  for (const char* Name : {"Tuong_1", "Tuong_2", "San_1"}) RestoreGachChieuOriginalMaterials(Actor(Name));
  // The material of the bare floor, kept to show later that the queue really laid tiles on it.
  UMaterialInterface* Plain = SlotMaterial(Actor("San_1"));
  ASSERT_TRUE(ApplyProjectState(PC(), Saved, Assets, nullptr));
  EXPECT_FALSE(PC()->bDesignDirty);
  // When apply returns, the light group and tile overrides are already in place, but the three
  // surfaces are only queued and the old tile settings are cleared. The history reset is noted
  // together with its label and comes later.
  EXPECT_EQ(PC()->PendingGachChieuSurfaces.size(), 3u);
  EXPECT_TRUE(PC()->GachChieuBuildSettingsByActor.empty());
  EXPECT_TRUE(PC()->bDeferredHistoryReset);
  EXPECT_EQ(PC()->DeferredHistoryLabel, "Bep nha Lan");
  EXPECT_EQ(PC()->ActiveLightGroups.at("Tran").IntensityScale, 0.4f);
  EXPECT_EQ(PC()->SavedTileOverrides.size(), 1u);

  // Three surfaces take three ticks, leaving 2, 1 and then 0. Even at 0 the old history stands;
  // the fourth tick restarts it, so a half-laid room never becomes its first entry.
  for (size_t Left : {2u, 1u, 0u}) {
    Tick(1);
    EXPECT_EQ(PC()->PendingGachChieuSurfaces.size(), Left);
    EXPECT_NE(Labels().back(), "Bep nha Lan");  // the reset waits for the drained list
  }
  EXPECT_NE(SlotMaterial(Actor("San_1")), Plain);
  Tick(1);
  // One label is left: the restart drops the earlier entries and does not add to them.
  EXPECT_EQ(Labels(), std::vector<FString>{"Bep nha Lan"});
  EXPECT_FALSE(PC()->bDeferredHistoryReset);
  EXPECT_FALSE(PC()->PendingGachChieuTicker.IsValid());
  EXPECT_EQ(Dunivo2CondensedJson(Capture()), SavedText);  // capture -> apply -> capture
  EXPECT_EQ(Tiles("Tuong_2")->K2_GetVectorParameterValue("PaintColor"), FLinearColor(0.5f, 0.1f, 0.1f, 1.f));

  // Without surfaces and without a name the history starts at once under "Mo du an".
  FDunivo2ProjectSaveData Bare;
  Bare.SchemaVersion = 3;
  ASSERT_TRUE(ApplyProjectState(PC(), Bare, FDunivo2AssetMap(), nullptr));
  EXPECT_EQ(Labels(), std::vector<FString>{"Mo du an"});
}

TEST_F(FSnapshotCycleTest, UndoFlushesWaitingSurfacesAndPutsBackTheMaterialsOfRemovedTiles) {
  StartRoom();
  UMaterialInterface* Plain = SlotMaterial(Actor("Tuong_3"));
  Lay("Tuong_3");
  // Turns the pending change into an entry of its own, giving two: the bare room and the tiled
  // wall. Undo then has a state to go back to.
  Undo()->FlushPendingChange();
  ASSERT_EQ(Labels().size(), 2u);
  PC()->UndoLastAction();  // the earlier state has no surface here
  EXPECT_EQ(SlotMaterial(Actor("Tuong_3")), Plain);
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_3")));
  // Redo lays the tiles again from the stored state, since undo had put the plain material back.
  PC()->RedoLastAction();
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_3")));

  // Surfaces still waiting from an open are laid before a difference apply compares.
  FDunivo2ProjectSaveData Opened = Capture();
  Opened.DisplayName = "Du an";
  RestoreGachChieuOriginalMaterials(Actor("Tuong_3"));
  ASSERT_TRUE(ApplyProjectState(PC(), Opened, FDunivo2AssetMap(), nullptr));
  ASSERT_EQ(PC()->PendingGachChieuSurfaces.size(), 1u);
  // Still the two old entries, because the reset waits for the queued surface.
  ASSERT_EQ(Labels().size(), 2u);
  // An undo lays them first; that restarts the history, so there is nothing left to undo to.
  EXPECT_FALSE(Undo()->Undo(PC()));
  // No tick has run since the open, so the undo call itself drained the queue and did the deferred
  // restart. The history then holds just "Du an", which is why Undo returned false.
  EXPECT_TRUE(PC()->PendingGachChieuSurfaces.empty());
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_3")));
  EXPECT_EQ(Labels(), std::vector<FString>{"Du an"});
  Tick(2);  // the ticker finds the list empty and stops
  EXPECT_FALSE(PC()->PendingGachChieuTicker.IsValid());
  EXPECT_EQ(Labels(), std::vector<FString>{"Du an"});
}

TEST_F(FSnapshotCycleTest, SurfacesSharingATagAreMatchedByTheirActorName) {
  StartRoom();
  Actor("Tuong_2")->Tags = {FName("Tuong_1")};  // two walls carry one tag
  UMaterialInterface* Plain = SlotMaterial(Actor("Tuong_2"));
  Lay("Tuong_1");
  Undo()->FlushPendingChange();
  Lay("Tuong_2");
  Undo()->FlushPendingChange();
  const FDunivo2ProjectSaveData Both = Capture();
  ASSERT_EQ(Both.GachChieuSurfaces.size(), 2u);
  EXPECT_EQ(Both.GachChieuSurfaces[1].SurfaceTag, "Tuong_1");
  EXPECT_EQ(Both.GachChieuSurfaces[1].SourceActorName, "Tuong_2");

  // Undo takes the tiles off the second wall only.
  PC()->UndoLastAction();
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_1")));
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_2")));
  EXPECT_EQ(SlotMaterial(Actor("Tuong_2")), Plain);
  PC()->RedoLastAction();
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_2")));

  // Opening lays each surface on its own wall.
  RestoreGachChieuOriginalMaterials(Actor("Tuong_1"));
  RestoreGachChieuOriginalMaterials(Actor("Tuong_2"));
  FDunivo2ProjectSaveData OnlySecond = Both;
  OnlySecond.GachChieuSurfaces.erase(OnlySecond.GachChieuSurfaces.begin());
  ASSERT_TRUE(ApplyProjectState(PC(), OnlySecond, FDunivo2AssetMap(), nullptr));
  Tick(3);
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_1")));
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_2")));
}

TEST_F(FSnapshotCycleTest, RestoringASurfaceFollowsItsSavedLayoutAndImages) {
  StartRoom();
  int32 AtlasCalls = 0;
  Dunivo2SnapshotSeams().BuildColorAtlas = [&](ADunivo2PlayerController&, const std::vector<UTexture2D*>& Images,
                                                int32 Size) {
    ++AtlasCalls;
    EXPECT_EQ(Size, 2048);
    return Images.front();
  };

  // Images missing from the asset map: nothing laid, no settings entry.
  FDunivo2SaveGachChieuSurface Missing = SurfaceOn("Tuong_1", {"0123456789ABCDEF0123456789ABCDEF"});
  EXPECT_FALSE(ApplyGachChieuSurfaceState(PC(), World(), Missing, FDunivo2AssetMap()));
  EXPECT_FALSE(PC()->GachChieuBuildSettingsByActor.contains("Tuong_1"));
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_1")));

  // Herringbone ignores its stagger values.
  FDunivo2SaveGachChieuSurface Herring = SurfaceOn("tuong_1", {CeramicKey});
  Herring.SurfaceTag = "gone";  // found by the actor name, ignoring case
  Herring.BuildSettings.Pattern = EDunivo2TilePattern::Herringbone;
  Herring.BuildSettings.HorizontalStagger = 0.3f;
  ASSERT_TRUE(ApplyGachChieuSurfaceState(PC(), World(), Herring, FDunivo2AssetMap()));
  EXPECT_EQ(Tiles("Tuong_1")->K2_GetScalarParameterValue("LayoutMode"), 3.f);
  EXPECT_EQ(Tiles("Tuong_1")->K2_GetScalarParameterValue("Stagger"), 0.5f);
  EXPECT_TRUE(PC()->GachChieuBuildSettingsByActor.contains("Tuong_1"));

  // Nine images in set mode: rows of the first eight go to the material, the ninth gets 1.
  FDunivo2SaveGachChieuSurface Nine = SurfaceOn("Tuong_2", std::vector<FString>(9, CeramicKey));
  Nine.SetMode = 1;
  for (int32 I = 0; I < 9; ++I) Nine.Entries[I].RowCount = I + 1;
  Nine.Entries[0].RowCount = 0;
  ASSERT_TRUE(ApplyGachChieuSurfaceState(PC(), World(), Nine, FDunivo2AssetMap()));
  EXPECT_EQ(AtlasCalls, 1);
  EXPECT_EQ(Tiles("Tuong_2")->K2_GetVectorParameterValue("SetRowsA"), FLinearColor(1, 2, 3, 4));
  EXPECT_EQ(Tiles("Tuong_2")->K2_GetVectorParameterValue("SetRowsB"), FLinearColor(5, 6, 7, 8));
  EXPECT_EQ(Tiles("Tuong_2")->K2_GetScalarParameterValue("SetMode"), 1.f);
  const auto& Applied = PC()->AppliedGachChieuTexByActor.at("Tuong_2");
  ASSERT_EQ(Applied.Entries.size(), 9u);
  EXPECT_EQ(Applied.Entries[0].RowCount, 1);
  EXPECT_EQ(Applied.Entries[7].RowCount, 8);
  EXPECT_EQ(Applied.Entries[8].RowCount, 1);

  // Missing relief maps of a surface that shows relief are derived once per image key and then
  // come from the cache; they are not the images' own, so they are not recorded (nor saved) as such.
  const FString NormalKey = FString(CeramicKey) + "|autonormal";
  UTexture* Derived = PC()->TextureCaches.FindTexture(NormalKey);
  ASSERT_NE(Derived, nullptr);
  EXPECT_NE(PC()->TextureCaches.FindTexture(FString(CeramicKey) + "|autorough"), nullptr);
  EXPECT_EQ(Applied.Entries[8].NormalTexture.Get(), nullptr);
  EXPECT_FALSE(Derived->SRGB);
  EXPECT_EQ(Tiles("Tuong_2")->K2_GetScalarParameterValue("NormalAmount"), 1.f);  // KhuonChayAmount
}

TEST_F(FSnapshotCycleTest, QualityTiersApplyClampedAndOnlyFromVersionTwo) {
  StartRoom();
  struct FCase {
    int32 Schema;
    int32 Tier;
    EDunivo2QualityTier Expected;
  };
  // The order counts. Tier 7 is cut to Cinematic and -2 raised to Thap. The schema 1 case then
  // asks for tier 2 but must leave Thap from the case before it, while the same tier under schema
  // 2 gives Epic.
  for (const FCase& C : {FCase{3, 7, EDunivo2QualityTier::Cinematic}, FCase{3, -2, EDunivo2QualityTier::Thap},
                         FCase{1, 2, EDunivo2QualityTier::Thap}, FCase{2, 2, EDunivo2QualityTier::Epic}}) {
    FDunivo2ProjectSaveData Data;
    Data.SchemaVersion = C.Schema;
    Data.QualityTier = C.Tier;
    ASSERT_TRUE(ApplyProjectState(PC(), Data, FDunivo2AssetMap(), nullptr));
    EXPECT_EQ(PC()->CurrentQualityTier, C.Expected) << C.Schema << " " << C.Tier;
  }
}

TEST_F(FSnapshotCycleTest, ApplyTimingOneLogsTheStageTimes) {
  StartRoom();
  FDunivo2ProjectSaveData Data = Capture();
  ASSERT_TRUE(ApplyProjectState(PC(), Data, FDunivo2AssetMap(), nullptr));
  // Logged searches all lines so far, so this shows that the first apply wrote no timing and that
  // the lines found below come from the second.
  EXPECT_FALSE(Logged("apply timing: stage1"));
  CVarDunivo2ApplyTiming->Set(1);
  ASSERT_TRUE(ApplyProjectState(PC(), Data, FDunivo2AssetMap(), nullptr));
  CVarDunivo2ApplyTiming->Set(0);
  EXPECT_TRUE(Logged("apply timing: stage1"));
  EXPECT_TRUE(Logged("stage5"));
  EXPECT_TRUE(Logged("ApplyGachChieuToActor"));
}
}  // namespace

namespace {
TEST(FSnapshotWithoutWorldTest, CaptureKeepsControllerStateOnlyAndApplyRefuses) {
  // An object made in the transient package belongs to no level, so there are no actors whose
  // surfaces could be read.
  auto* Controller = NewObject<ADunivo2PlayerController>(GetTransientPackage());
  ASSERT_EQ(Controller->GetWorld(), nullptr);
  Controller->bHasActiveSunSky = true;
  Controller->ActiveSunSky.SolarTime = 9.f;
  Controller->ActiveLightGroups["Bep"].bEnabled = false;
  Controller->SavedTileOverrides.emplace_back();
  Controller->CurrentQualityTier = EDunivo2QualityTier::Epic;
  // Entries for three kinds of surface are planted so that the empty lists below mean something:
  // with no world to find the actors in, capture leaves them all out.
  Controller->GachChieuBuildSettingsByActor["Tuong_1"] = FDunivo2KichThuocSettings();
  Controller->SurfacePaintAssignments["Tuong_2"] = FDunivo2PaintRecipe();
  Controller->SurfaceBeMatAssignments["Tuong_3"] = FDunivo2BeMatAssignment();

  FDunivo2ProjectSaveData Data;
  // Old content in Data, and in the asset map below, shows that capture clears what it is given
  // before it fills it.
  Data.DisplayName = "stale";
  FDunivo2AssetMap Assets;
  Assets.Add("K", std::vector<uint8>{1, 2, 3});
  CaptureProjectState(Controller, Data, Assets, true);
  EXPECT_EQ(Data.SchemaVersion, 3);
  EXPECT_TRUE(Data.DisplayName.empty());
  EXPECT_TRUE(Data.BaseLevelPackagePath.empty());
  EXPECT_TRUE(Data.bHasSunSky);
  EXPECT_EQ(Data.SunSky.SolarTime, 9.f);
  ASSERT_EQ(Data.LightGroups.size(), 1u);
  EXPECT_EQ(Data.LightGroups[0].RoleTag, "Bep");
  EXPECT_FALSE(Data.LightGroups[0].bEnabled);
  // Epic is stored as the number 2.
  EXPECT_EQ(Data.QualityTier, 2);
  EXPECT_EQ(Data.BeMatTileOverrides.size(), 1u);
  EXPECT_TRUE(Data.GachChieuSurfaces.empty());
  EXPECT_TRUE(Data.PaintSurfaces.empty());
  EXPECT_TRUE(Data.BeMatSurfaces.empty());
  EXPECT_TRUE(Assets.IsEmpty());

  Controller->bDesignDirty = true;
  // Without a world apply returns false before it touches the controller, so the dirty flag and
  // the quality tier keep their values.
  EXPECT_FALSE(ApplyProjectState(Controller, FDunivo2ProjectSaveData(), Assets, nullptr));
  EXPECT_TRUE(Controller->bDesignDirty);  // nothing changed
  EXPECT_EQ(Controller->CurrentQualityTier, EDunivo2QualityTier::Epic);
}
}  // namespace
