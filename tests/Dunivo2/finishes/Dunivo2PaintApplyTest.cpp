// Paint with a colour or an image, grout colour on projected tiles, the paint
// backups and their restore, and the runtime paint material.
#include <gtest/gtest.h>

#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"
#include "Dunivo2/finishes/Dunivo2PaintMaterial.h"
#include "Dunivo2SurfaceFinishFixture.h"
#include "Dunivo2/shell/Dunivo2SnapshotSeams.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/SceneRenderer.h"

namespace {
using PaintApply = FDunivo2SurfaceFinishTest;

// A default active recipe with its solid colour replaced. The other fields keep their defaults,
// which lead to the roughness of 0.18 that several tests expect.
FDunivo2PaintRecipe ColourRecipe(const FLinearColor& Colour) {
  FDunivo2PaintRecipe R = FDunivo2PaintRecipe::DefaultActive();
  R.ColorInput.SolidColor = Colour;
  return R;
}

// Gives the instance only when its parent is the runtime paint material, and null for anything
// else. The tests therefore also use it to ask whether a surface has been painted.
UMaterialInstanceDynamic* PaintInstance(UMaterialInterface* Material) {
  auto* Instance = Cast<UMaterialInstanceDynamic>(Material);
  return Instance && Instance->Parent && Instance->Parent->GetPathName() == SonRuntimeMaterialPath ? Instance : nullptr;
}

TEST_F(PaintApply, ColourPaintsOrdinarySurfacesAndRestoreGivesTheFirstMaterialsBack) {
  UMaterialInterface* Original = Slot("Tuong_1");
  ASSERT_NE(Original, nullptr);
  // Written in lower case on purpose: scope names match the actor Tuong_1 whatever their case.
  Scope({"tuong_1"});
  PC()->bDesignDirty = false;
  FString Status;
  FDunivo2PaintRecipe Red = ColourRecipe(FLinearColor(0.8f, 0.1f, 0.1f, 1.f));
  Red.PaintTextureRepeatCm = 0.5f;
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(Red, EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Đã sơn 1 bề mặt");
  EXPECT_TRUE(PC()->bDesignDirty);
  UMaterialInstanceDynamic* First = PaintInstance(Slot("Tuong_1"));
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->K2_GetVectorParameterValue("TileBaseColor"), Red.ColorInput.SolidColor);
  EXPECT_FLOAT_EQ(First->K2_GetScalarParameterValue("TilePaintWorldUvScale"), 1.f);
  EXPECT_FLOAT_EQ(First->K2_GetScalarParameterValue("TileRoughness"), 0.18f);
  // A plain colour still fills the texture parameter, with a white square, so that no image shows
  // in the paint.
  UTexture* White = First->K2_GetTextureParameterValue("TileBaseColorTexture");
  ASSERT_NE(White, nullptr);
  EXPECT_EQ(White->GetPathName(), WhiteSquareTexturePath);
  ASSERT_EQ(PC()->SurfacePaintAssignments.count("Tuong_1"), 1u);
  EXPECT_EQ(PC()->CountPaintedSurfacesInScope(0), 1);
  // Filter 0 takes walls and floors, 1 walls and 2 floors. The painted surface is a wall, so it
  // counts under 0 and not under 2.
  EXPECT_EQ(PC()->CountPaintedSurfacesInScope(2), 0);

  // A second coat replaces the paint, but the backup keeps the materials from before the first.
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(ColourRecipe(FLinearColor(0, 0, 1, 1)), EDunivo2BeMatPanelTab::Custom, 1,
                                            Status));
  // The second coat is a new instance; the first one is not recoloured in place.
  EXPECT_NE(Slot("Tuong_1"), First);
  // Applying also records the filter it was given on the controller.
  EXPECT_EQ(PC()->PaintSurfaceFilter, 1);
  PC()->bDesignDirty = false;
  EXPECT_TRUE(PC()->RestoreSurfacePaint(1, Status));
  EXPECT_EQ(Status, "Đã khôi phục 1 bề mặt về texture gốc");
  // Original was read before the first coat. A backup taken again at the second coat would bring
  // the red paint back here.
  EXPECT_EQ(Slot("Tuong_1"), Original);
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_TRUE(PC()->SurfacePaintAssignments.empty());
  // Restoring removes the assignment but keeps the backup entry, so the two maps do not shrink
  // together. The lookup also shows that the keys ignore case.
  EXPECT_EQ(PC()->SurfacePaintBackups.count("TUONG_1"), 1u);
  EXPECT_EQ(PC()->CountPaintedSurfacesInScope(0), 0);
}

TEST_F(PaintApply, ImageWithoutRecipeImage) {
  Lay("San_1");
  Scope({"Tuong_1", "San_1"});
  UTexture2D* Picked = UTexture2D::CreateTransient(4, 4);
  // Two places can hold an image: this one on the controller and the one inside the recipe. The
  // recipe's is still empty here, so the wall and the tiled floor answer differently.
  PC()->SonPaintImageTexture = Picked;
  FDunivo2PaintRecipe R = ColourRecipe(FLinearColor(0.2f, 0.3f, 0.4f, 1.f));
  R.ColorInput.Source = EDunivo2PaintColorSource::ImageTexture;
  FString Status;
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(R, EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Đã sơn 2 bề mặt");
  // The ordinary wall takes the controller's last picked image, white-tinted.
  UMaterialInstanceDynamic* Wall = PaintInstance(Slot("Tuong_1"));
  ASSERT_NE(Wall, nullptr);
  EXPECT_EQ(Wall->K2_GetTextureParameterValue("TileBaseColorTexture"), Picked);
  EXPECT_EQ(Wall->K2_GetVectorParameterValue("TileBaseColor"), FLinearColor(1, 1, 1, 1));
  // The tiled floor counts only the recipe's own image: solid colour, no texture.
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintUseTexture"), 0.f);
  EXPECT_EQ(Vector("San_1", "PaintColor"), R.ColorInput.SolidColor);
  // Paint on laid tiles goes into the parameters of their own material and leaves no assignment,
  // unlike paint on an ordinary wall.
  EXPECT_EQ(PC()->SurfacePaintAssignments.count("San_1"), 0u);

  // With the recipe's own image the tiles take it and the repeat length.
  UTexture2D* Own = UTexture2D::CreateTransient(4, 4);
  R.ColorInput.ImageTexture = Own;
  R.PaintTextureRepeatCm = 0.5f;
  R.FinishSettings.TileGlossiness = 1.f;
  R.FinishSettings.TileMetallic = 0.3f;
  // Filter 2 narrows the scope to the floor, so one surface is reported although two are in scope.
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(R, EDunivo2BeMatPanelTab::DefaultFinish, 2, Status));
  EXPECT_EQ(Status, "Đã sơn 1 bề mặt");
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintUseTexture"), 1.f);
  EXPECT_EQ(Texture("San_1", "PaintColorMap"), Own);
  // The 0.5 asked for is raised to a smallest repeat of 1.
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintRepeatCm"), 1.f);
  // Full glossiness brings the tile roughness down to 0.4 of its base: 0.18 × 0.4 = 0.072.
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintRoughness"), 0.18f * 0.4f);
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintMetallic"), 0.3f);
}

TEST_F(PaintApply, CustomFinishNormalReachesBothKindsOfSurface) {
  Lay("San_1");
  Scope({"Tuong_1", "San_1"});
  UTexture2D* Normal = UTexture2D::CreateTransient(4, 4);
  FDunivo2PaintRecipe R = ColourRecipe(FLinearColor(1, 1, 1, 1));
  R.FinishSettings.NormalTexture = Normal;
  R.FinishSettings.TileGlossiness = 0.5f;
  FString Status;
  ASSERT_TRUE(PC()->ApplyPaintRecipeToScope(R, EDunivo2BeMatPanelTab::Custom, 0, Status));
  UMaterialInstanceDynamic* Wall = PaintInstance(Slot("Tuong_1"));
  ASSERT_NE(Wall, nullptr);
  EXPECT_EQ(Wall->K2_GetTextureParameterValue("TileNormalTexture"), Normal);
  EXPECT_FLOAT_EQ(Wall->K2_GetScalarParameterValue("TileRoughness"), 0.18f);  // glossiness kept apart
  EXPECT_FLOAT_EQ(Wall->K2_GetScalarParameterValue("TileGlossiness"), 0.5f);
  EXPECT_EQ(Texture("San_1", "PaintNormalMap"), Normal);
  EXPECT_FLOAT_EQ(Scalar("San_1", "PaintNormalAmount"), 1.f);

  // From the preset tab the preset picks the content's flat or ceramic normal map.
  ASSERT_NE(LoadFlatNormalTexture(), nullptr);
  ASSERT_NE(LoadCeramicNormalTexture(), nullptr);
  R.FinishSettings.ActivePreset = EDunivo2BeMatFinishPreset::MenBong;
  EXPECT_EQ(ResolvePaintFinish(R.FinishSettings, true).NormalMap, LoadFlatNormalTexture());
  R.FinishSettings.ActivePreset = EDunivo2BeMatFinishPreset::MenMatt;
  EXPECT_EQ(ResolvePaintFinish(R.FinishSettings, true).NormalMap, LoadCeramicNormalTexture());
  R.FinishSettings.ActivePreset = EDunivo2BeMatFinishPreset::None;
  EXPECT_EQ(ResolvePaintFinish(R.FinishSettings, true).NormalMap, Normal);
  EXPECT_EQ(ResolvePaintFinish(R.FinishSettings, false).NormalMap, Normal);
}

// Grout exists only where tiles are laid, so untiled walls in the scope are passed over. A scope
// without tiles is refused with its own message and changes nothing.
TEST_F(PaintApply, GroutColoursOnlyTiledSurfaces) {
  UMaterialInterface* Plain = Slot("Tuong_1");
  Scope({"Tuong_1", "Tuong_3"});
  // Switches the controller from painting surfaces to colouring grout; the call that applies the
  // recipe stays the same.
  PC()->PaintTarget = 1;
  PC()->bDesignDirty = false;
  FString Status;
  FDunivo2PaintRecipe Grout = ColourRecipe(FLinearColor(0.1f, 0.1f, 0.1f, 1.f));
  Grout.ColorInput.Source = EDunivo2PaintColorSource::ImageTexture;  // grout still takes the solid colour
  Grout.ColorInput.ImageTexture = UTexture2D::CreateTransient(2, 2);
  EXPECT_FALSE(PC()->ApplyPaintRecipeToScope(Grout, EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Màu ron: chưa có tường/sàn ốp gạch trong phạm vi");
  EXPECT_FALSE(PC()->bDesignDirty);
  EXPECT_EQ(Slot("Tuong_1"), Plain);

  // Laid only now, so the same recipe and scope that were just refused succeed for one of the two
  // walls.
  Lay("Tuong_3");
  // Read after the tiles are laid and before the grout is coloured, to show that the tile paint
  // itself is not touched.
  const FLinearColor Paint = Vector("Tuong_3", "PaintColor");
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(Grout, EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Đã đổi màu ron cho 1 bề mặt");
  EXPECT_EQ(Vector("Tuong_3", "GroutColor"), Grout.ColorInput.SolidColor);
  EXPECT_FLOAT_EQ(Scalar("Tuong_3", "GroutRoughness"), 0.18f);
  EXPECT_EQ(Vector("Tuong_3", "PaintColor"), Paint);
  EXPECT_EQ(Slot("Tuong_1"), Plain);
  EXPECT_TRUE(PC()->bDesignDirty);
  // Grout leaves no assignment, so it does not count as surface paint.
  EXPECT_TRUE(PC()->SurfacePaintAssignments.empty());
}

TEST_F(PaintApply, FilterAndGeneratedTileWallsNarrowTheScope) {
  AActor* Both = Actor("Tuong_2");
  // Now tagged as wall and floor at once; the wall tag decides, so filter 1 takes it and filter 2
  // does not.
  Both->Tags.push_back("San");
  EXPECT_TRUE(SurfaceActorMatchesFilter(Both, 1));
  EXPECT_FALSE(SurfaceActorMatchesFilter(Both, 2));
  EXPECT_TRUE(SurfaceActorMatchesFilter(Actor("San_1"), 2));
  EXPECT_FALSE(SurfaceActorMatchesFilter(Actor("San_1"), 1));
  // A filter number other than 1 or 2 does not narrow anything: 7 still accepts the floor.
  EXPECT_TRUE(SurfaceActorMatchesFilter(Actor("San_1"), 7));
  // A ceiling is neither wall nor floor and fails even under the widest filter.
  EXPECT_FALSE(SurfaceActorMatchesFilter(Actor("Tran_1"), 0));
  EXPECT_FALSE(SurfaceActorMatchesFilter(nullptr, 0));

  // This tag takes a wall out of painting, although its name and place in the scope would let it
  // in.
  Actor("Tuong_4")->Tags.push_back("TileWallToolGenerated");
  Scope({"Tuong_2", "Tuong_4", "Tran_1"});
  FString Status;
  PC()->bDesignDirty = false;
  // No actor in the scope passes filter 2: Tuong_2 counts as a wall, Tuong_4 is generated and
  // Tran_1 is a ceiling. The refusal leaves no backups and no change mark.
  EXPECT_FALSE(PC()->ApplyPaintRecipeToScope(ColourRecipe(FLinearColor(1, 0, 0, 1)),
                                             EDunivo2BeMatPanelTab::DefaultFinish, 2, Status));
  EXPECT_EQ(Status, "Không có tường/sàn scene trong phạm vi");
  EXPECT_FALSE(PC()->bDesignDirty);
  EXPECT_TRUE(PC()->SurfacePaintBackups.empty());
  EXPECT_TRUE(PC()->ApplyPaintRecipeToScope(ColourRecipe(FLinearColor(1, 0, 0, 1)),
                                            EDunivo2BeMatPanelTab::DefaultFinish, 1, Status));
  EXPECT_EQ(Status, "Đã sơn 1 bề mặt");
  // The generated wall was in scope under the wall filter too, and still must not receive paint.
  EXPECT_EQ(PaintInstance(Slot("Tuong_4")), nullptr);
  // A restore under a filter the surface fails leaves its paint.
  EXPECT_FALSE(PC()->RestoreSurfacePaint(2, Status));
  EXPECT_EQ(Status, "Không có sơn để khôi phục trong vùng này");
  EXPECT_NE(PaintInstance(Slot("Tuong_2")), nullptr);
}

// Restoring works on surfaces with a recorded paint assignment. A painted tile floor has none, so
// the call reports nothing to restore and the green stays in the tile material.
TEST_F(PaintApply, RestoreLeavesProjectedTilePaintAlone) {
  Lay("San_1");
  Scope({"San_1"});
  FString Status;
  ASSERT_TRUE(PC()->ApplyPaintRecipeToScope(ColourRecipe(FLinearColor(0, 1, 0, 1)),
                                            EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  PC()->bDesignDirty = false;
  EXPECT_FALSE(PC()->RestoreSurfacePaint(0, Status));
  EXPECT_EQ(Status, "Không có sơn để khôi phục trong vùng này");
  EXPECT_EQ(Vector("San_1", "PaintColor"), FLinearColor(0, 1, 0, 1));
  EXPECT_FALSE(PC()->bDesignDirty);
}

// Tiles laid over a painted wall: a restore leaves the tiles; once they are taken off
// the paint shows again and the restore puts the first materials back.
TEST_F(PaintApply, RestoreKeepsTilesLaidOverThePaint) {
  UMaterialInterface* Original = Slot("Tuong_1");
  Scope({"Tuong_1"});
  FString Status;
  ASSERT_TRUE(PC()->ApplyPaintRecipeToScope(ColourRecipe(FLinearColor(0.8f, 0.1f, 0.1f, 1.f)),
                                            EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  Lay("Tuong_1");
  UMaterialInstanceDynamic* Tiles = FindGachChieuMaterial(Actor("Tuong_1"));
  ASSERT_NE(Tiles, nullptr);
  PC()->bDesignDirty = false;
  EXPECT_FALSE(PC()->RestoreSurfacePaint(0, Status));
  EXPECT_EQ(Status, "Không có sơn để khôi phục trong vùng này");
  EXPECT_EQ(Slot("Tuong_1"), Tiles);
  EXPECT_EQ(FindGachChieuMaterial(Actor("Tuong_1")), Tiles);
  EXPECT_FALSE(PC()->bDesignDirty);
  EXPECT_EQ(PC()->SurfacePaintAssignments.count("Tuong_1"), 1u);  // still under the tiles

  ASSERT_GT(RestoreGachChieuOriginalMaterials(Actor("Tuong_1")), 0);
  ASSERT_NE(PaintInstance(Slot("Tuong_1")), nullptr);
  EXPECT_TRUE(PC()->RestoreSurfacePaint(0, Status));
  EXPECT_EQ(Status, "Đã khôi phục 1 bề mặt về texture gốc");
  EXPECT_EQ(Slot("Tuong_1"), Original);
  EXPECT_TRUE(PC()->SurfacePaintAssignments.empty());
}

TEST_F(PaintApply, MissingScopeAndAssignToNothing) {
  // An empty scope stops both operations, each with its own message, before a surface is looked
  // at.
  Scope({});
  FString Status;
  EXPECT_FALSE(PC()->ApplyPaintRecipeToScope(FDunivo2PaintRecipe(), EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Chọn vùng: click tường/sàn hoặc chọn trong WB_KichThuoc trước khi áp dụng");
  EXPECT_FALSE(PC()->RestoreSurfacePaint(0, Status));
  EXPECT_EQ(Status, "Chọn vùng cần khôi phục trước");
  // A missing actor or material changes 0 slots and must not leave a backup behind.
  EXPECT_EQ(PC()->AssignMaterialToActor(nullptr, PC()->GetSonPaintMaterial()), 0);
  EXPECT_EQ(PC()->AssignMaterialToActor(Actor("Tuong_1"), nullptr), 0);
  EXPECT_TRUE(PC()->SurfacePaintBackups.empty());
}

TEST_F(PaintApply, SnapshotSeamsReachTheseOperations) {
  const FDunivo2SnapshotSeams& Seams = Dunivo2SnapshotSeams();
  // All the entries are required before the first call, because an entry that was never filled in
  // could not be called.
  ASSERT_TRUE(Seams.GetSonPaintMaterial && Seams.CreateSonPaintMaterial && Seams.AssignMaterialToActor &&
              Seams.ApplyPaintRecipeToGachChieu && Seams.LoadCeramicNormalTexture);
  // The table and the controller must hand out the same base material, not two loaded copies.
  EXPECT_EQ(Seams.GetSonPaintMaterial(*PC()), PC()->GetSonPaintMaterial());
  UMaterialInstanceDynamic* Paint = Seams.CreateSonPaintMaterial(*PC(), FDunivo2PaintRecipe(), true);
  ASSERT_NE(PaintInstance(Paint), nullptr);
  // The result is the number of slots changed; this wall has one.
  EXPECT_EQ(Seams.AssignMaterialToActor(*PC(), Actor("Tuong_1"), Paint), 1);
  EXPECT_EQ(Slot("Tuong_1"), Paint);
  // The backup is taken by the assignment itself, so materials put on through this table can be
  // undone as well.
  EXPECT_EQ(PC()->SurfacePaintBackups.count("Tuong_1"), 1u);
  // The wall carries no laid tiles, so the tile route declines and reports false.
  EXPECT_FALSE(Seams.ApplyPaintRecipeToGachChieu(Actor("Tuong_1"), FDunivo2PaintRecipe(), true, true));
}

// The controller is created on its own, outside a level. Applying and restoring must fail with a
// message, and counting must give 0, without touching a world that is not there.
TEST(PaintApplyWithoutWorld, ReportsTheMissingWorld) {
  ADunivo2PlayerController* C = NewObject<ADunivo2PlayerController>();
  // Filled so that the empty scope message cannot be the reason for the refusal.
  C->ApplyScopeSurfaceNames = {"Tuong_1"};
  FString Status;
  EXPECT_FALSE(C->ApplyPaintRecipeToScope(FDunivo2PaintRecipe(), EDunivo2BeMatPanelTab::DefaultFinish, 0, Status));
  EXPECT_EQ(Status, "Không có world");
  EXPECT_FALSE(C->RestoreSurfacePaint(0, Status));
  EXPECT_EQ(Status, "Không có world");
  EXPECT_EQ(C->CountPaintedSurfacesInScope(0), 0);
  EXPECT_FALSE(C->bDesignDirty);
}

TEST(SonRuntimeMaterial, LoadsWithItsParametersAndCompiles) {
  UMaterial* Material = LoadObject<UMaterial>(nullptr, SonRuntimeMaterialPath);
  ASSERT_NE(Material, nullptr);
  float Scalar = 0;
  FLinearColor Colour;
  UTexture* Texture = nullptr;
  // Checked name by name, so a failure tells which parameter the material lacks.
  for (const char* Name : {"TilePaintWorldUvScale", "TileRoughness", "TileGlossiness", "TileSpecular", "TileMetallic"}) {
    EXPECT_TRUE(Material->GetScalarParameterValue(Name, Scalar)) << Name;
  }
  EXPECT_TRUE(Material->GetVectorParameterValue("TileBaseColor", Colour));
  EXPECT_TRUE(Material->GetTextureParameterValue("TileBaseColorTexture", Texture));
  EXPECT_TRUE(Material->GetTextureParameterValue("TileNormalTexture", Texture));
  FString Error;
  // Comes after the parameter checks, so those still run on a machine without OpenGL and only the
  // compile is skipped.
  if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
  FSceneRenderer Renderer;
  EXPECT_TRUE(Renderer.CompileMaterial(Material, Error)) << Error;
}
}  // namespace
