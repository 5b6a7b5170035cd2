#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"
#include "Dunivo2/shell/Dunivo2GachChieuRestore.h"
#include "Dunivo2SnapshotTestSupport.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/Material.h"
#include "engine/world/components/LightComponents.h"

namespace {
// Paint operations stand-ins: a surface keeps its first materials as a backup and
// takes a paint instance on every slot; projected tiles count the calls.
struct FSnapshotPaintTest : FDunivo2SnapshotTest {
  int32 TilePaintCalls = 0;
  int32 PaintInstances = 0;

  void InstallPaintSeams() {
    FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
    Seams.ApplyPaintRecipeToGachChieu = [this](AActor* Surface, const FDunivo2PaintRecipe& Recipe, bool, bool) {
      ++TilePaintCalls;
      return SetGachChieuVectorParameter(Surface, "PaintColor", Recipe.ColorInput.SolidColor);
    };
    Seams.GetSonPaintMaterial = [](ADunivo2PlayerController&) {
      return LoadObject<UMaterialInterface>(nullptr, "/Game/Dunivo2/Materials/M_Room_FloorConcrete.M_Room_FloorConcrete");
    };
    Seams.CreateSonPaintMaterial = [this](ADunivo2PlayerController& C, const FDunivo2PaintRecipe&, bool) {
      ++PaintInstances;
      return UMaterialInstanceDynamic::Create(Dunivo2SnapshotSeams().GetSonPaintMaterial(C), &C);
    };
    Seams.AssignMaterialToActor = [](ADunivo2PlayerController& C, AActor* Surface, UMaterialInterface* Material) {
      auto* Mesh = Surface->FindComponentByClass<UPrimitiveComponent>();
      if (!C.SurfacePaintBackups.contains(Surface->GetName())) {
        FDunivo2SurfacePaintMeshBackup Backup{Mesh, {Mesh->GetMaterial(0)}};
        C.SurfacePaintBackups[Surface->GetName()].MeshBackups.push_back(Backup);
      }
      Mesh->SetMaterial(0, Material);
      return 1;
    };
  }
  // Paints an ordinary surface as the paint panel does.
  void Paint(const FString& Name, const FLinearColor& Color) {
    FDunivo2PaintRecipe Recipe;
    Recipe.ColorInput.SolidColor = Color;
    auto& Seams = Dunivo2SnapshotSeams();
    Seams.AssignMaterialToActor(*PC(), Actor(Name), Seams.CreateSonPaintMaterial(*PC(), Recipe, true));
    PC()->SurfacePaintAssignments[Name] = Recipe;
    PC()->MarkDesignDirty("Sơn bề mặt");
    Undo()->FlushPendingChange();
  }
};

TEST_F(FSnapshotPaintTest, UndoingPaintRestoresMaterialsAndRelaysOnlyTheActorsItNames) {
  StartRoom();
  InstallPaintSeams();
  UMaterialInterface* Plaster = SlotMaterial(Actor("Tuong_4"));
  ChangeSun(15.f);
  Lay("Tuong_1");
  Undo()->FlushPendingChange();
  Paint("Tuong_4", FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
  Lay("Tuong_4");  // tiles over a painted surface
  Undo()->FlushPendingChange();
  Paint("Tuong_3", FLinearColor(0.9f, 0.9f, 0.1f, 1.f));
  ASSERT_EQ(Labels().size(), 5u);

  USkyLightComponent* Sky = FindSkyLightComponent(PC());
  Sky->SetIntensity(42.f);
  UMaterialInstanceDynamic* Wall1 = FindGachChieuMaterial(Actor("Tuong_1"));
  UMaterialInstanceDynamic* Wall4 = FindGachChieuMaterial(Actor("Tuong_4"));
  const int32 InstancesBefore = PaintInstances;
  PC()->UndoLastAction();  // Tuong_3's paint goes

  EXPECT_EQ(SlotMaterial(Actor("Tuong_3")), LoadObject<UMaterialInterface>(nullptr, Plaster->GetPathName()));
  EXPECT_FALSE(PC()->SurfacePaintAssignments.contains("Tuong_3"));
  EXPECT_EQ(Sky->Intensity, 42.f);                             // sun and sky untouched
  EXPECT_EQ(FindGachChieuMaterial(Actor("Tuong_1")), Wall1);  // named by no paint surface: left alone
  EXPECT_NE(FindGachChieuMaterial(Actor("Tuong_4")), Wall4);  // named by one: laid again
  EXPECT_EQ(TilePaintCalls, 1);                                // its paint goes onto the tiles
  EXPECT_EQ(PaintInstances, InstancesBefore);
  EXPECT_TRUE(PC()->SurfacePaintAssignments.contains("Tuong_4"));  // still listed for the next capture

  PC()->UndoLastAction();  // before the tiles on Tuong_4: its paint comes back from the tile backup
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_4")));
  EXPECT_NE(SlotMaterial(Actor("Tuong_4")), Plaster);
  EXPECT_EQ(PaintInstances, InstancesBefore);  // paint unchanged: not painted again
  EXPECT_TRUE(PC()->SurfacePaintAssignments.contains("Tuong_4"));
  EXPECT_EQ(CaptureText(), Dunivo2CondensedJson(Undo()->GetEntries()[2].State));
  PC()->UndoLastAction();  // before the first paint: the plaster is back
  EXPECT_EQ(SlotMaterial(Actor("Tuong_4")), Plaster);
  EXPECT_TRUE(PC()->SurfacePaintAssignments.empty());
}

TEST_F(FSnapshotPaintTest, OpeningAProjectOfThisRoomGivesWhatOpeningItFromTheMenuGives) {
  InstallPaintSeams();
  Start("LV_PhongNgu");
  Tick(1);
  Lay("Tuong_1");
  Undo()->FlushPendingChange();
  const FString Path = SavedDir + "/Phong.dunivo2";
  ASSERT_TRUE(FindProjectSaveSubsystem(PC())->SaveProjectToFile(PC(), Path));

  struct FRoomFacts {
    FString Design, Wall2, Wall3;
    FRotator Sun;
    float Sky = 0, Fog = 0, Ceiling = 0;
    bool bCeilingOn = false, bWall1Tiled = false, bWall3Tiled = false;
  };
  auto Facts = [this] {
    FRoomFacts F;
    F.Design = CaptureText();
    F.Wall2 = SlotMaterial(Actor("Tuong_2"))->GetPathName();
    F.Wall3 = SlotMaterial(Actor("Tuong_3"))->GetPathName();
    F.Sun = FindSunLightComponent(PC())->GetComponentRotation();
    F.Sky = FindSkyLightComponent(PC())->Intensity;
    F.Fog = FindHeightFogComponent(PC())->FogDensity;
    std::vector<ULocalLightComponent*> Lights;
    CollectLocalLights(PC(), Lights);
    for (ULocalLightComponent* Light : Lights) {
      if (!Str::EqualsIgnoreCase(GetLightGroupName(Light), "Tran")) continue;
      F.Ceiling = Light->Intensity;
      F.bCeilingOn = Light->IsVisible();
    }
    F.bWall1Tiled = HasGachChieuMaterial(Actor("Tuong_1"));
    F.bWall3Tiled = HasGachChieuMaterial(Actor("Tuong_3"));
    return F;
  };

  // The file opened from the menu.
  UEngine::Shutdown();
  CollectGarbage();
  Start("LV_Menu");
  Tick(1);
  PC()->RequestOpenProjectPath(Path);
  Tick(4);
  ASSERT_EQ(World()->GetMapName(), "LV_PhongNgu");
  const FRoomFacts FromMenu = Facts();
  ASSERT_TRUE(FromMenu.bWall1Tiled);

  // Another design in the same room: paint, more tiles, a morning sun, the ceiling lights off.
  Paint("Tuong_2", FLinearColor(1, 0, 0, 1));
  Lay("Tuong_3");
  FDunivo2SaveSunSky Morning = PC()->ActiveSunSky;
  Morning.SolarTime = 7.f;
  Morning.SkyLightIntensityScale = 3.f;
  Morning.FogIntensityScale = 2.f;
  ApplySunSkySettings(PC(), Morning);
  PC()->StoreSunSkySettings(Morning);
  FDunivo2LightGroupState Off;
  Off.bEnabled = false;
  Off.IntensityScale = 0.2f;
  ApplyLightGroupSettings(PC(), "Tran", Off);
  PC()->StoreLightGroupSettings("Tran", Off);
  Undo()->FlushPendingChange();
  PC()->bDesignDirty = false;
  ASSERT_NE(Facts().Design, FromMenu.Design);

  // The same file opened over it.
  PC()->RequestOpenProjectPath(Path);
  Tick(4);
  const FRoomFacts Reopened = Facts();
  EXPECT_EQ(Reopened.Design, FromMenu.Design);
  EXPECT_EQ(Reopened.Wall2, FromMenu.Wall2);
  EXPECT_EQ(Reopened.Wall3, FromMenu.Wall3);
  EXPECT_TRUE(Reopened.bWall1Tiled);
  EXPECT_FALSE(Reopened.bWall3Tiled);
  EXPECT_TRUE(Reopened.Sun.Equals(FromMenu.Sun, 1e-6));
  EXPECT_EQ(Reopened.Sky, FromMenu.Sky);
  EXPECT_EQ(Reopened.Fog, FromMenu.Fog);
  EXPECT_EQ(Reopened.Ceiling, FromMenu.Ceiling);
  EXPECT_TRUE(Reopened.bCeilingOn);
}

// A jump back past a paint that tiles were laid over: the paint goes from under the
// tiles too, so taking the tiles off shows the first material, not the undone paint.
TEST_F(FSnapshotPaintTest, AJumpBeforeThePaintTakesItFromUnderTheTiles) {
  StartRoom();
  InstallPaintSeams();
  UMaterialInterface* Plaster = SlotMaterial(Actor("Tuong_4"));
  Paint("Tuong_4", FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
  Lay("Tuong_4");
  Undo()->FlushPendingChange();
  ASSERT_EQ(Labels().size(), 3u);
  ASSERT_TRUE(Undo()->JumpTo(PC(), 0));
  FlushPendingGachChieuSurfaces(PC());
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_4")));
  EXPECT_EQ(SlotMaterial(Actor("Tuong_4")), Plaster);
  EXPECT_TRUE(PC()->SurfacePaintAssignments.empty());
}
}  // namespace
