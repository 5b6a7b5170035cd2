// Picking single tiles, rows and columns of a generated tile wall, and their highlight.
#include "Dunivo2TileWorldFixture.h"

namespace {
// Puts a wall of 3 rows and 4 columns on Tuong_1 and sets the controller so that clicks pick
// single tiles. The base SetUp runs first because the later steps need its world. Instances are
// numbered row by row, so a tile's index is Row * 4 + Column. The tests compare the selection list
// with the separate highlight instances.
class TilePickTest : public FDunivo2TileWorldTest {
 protected:
  void SetUp() override {
    FDunivo2TileWorldTest::SetUp();
    Tiles = SpawnTileWallOnTuong1(3, 4);
    Component = Tiles->FindComponentByClass<UInstancedStaticMeshComponent>();
    // Glaze on selected tiles: the workspace on its glaze tab.
    Controller()->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::Men);
    Controller()->BeMatTargetMode = EDunivo2BeMatApplyScope::SelectedTiles;
  }
  // Adds up the instances of the live highlight components, so the total can be compared with the
  // number of selected tiles.
  static int32 HighlightInstances() {
    int32 N = 0;
    for (const auto& C : Controller()->TileHighlightComponents) N += C.IsValid() ? C->GetInstanceCount() : 0;
    return N;
  }
  // Returns the signed change in the number of selected tiles: positive when tiles join, negative
  // when they leave, 0 when the tile selection stays as it was.
  int32 Click(int32 Row, int32 Column) { return Controller()->PickTileAtScreenPosition(Aim(TilePoint(Tiles, Row, Column))); }

  AActor* Tiles = nullptr;
  UInstancedStaticMeshComponent* Component = nullptr;
};

TEST_F(TilePickTest, ATileClickTogglesThatTileAndItsHighlight) {
  EXPECT_EQ(Click(1, 2), 1);
  ASSERT_EQ(Controller()->GetSelectedTileCount(), 1);
  EXPECT_EQ(Controller()->SelectedTileInstances[0].InstanceIndex, 1 * 4 + 2);
  EXPECT_TRUE(Controller()->TileHighlightActor.IsValid());
  EXPECT_EQ(HighlightInstances(), 1);
  FTransform Tile, Mark;
  // Instance 6 is row 1, column 2: 1 * 4 + 2. Its mark sits 0.6 away and is 4% larger, 20 * 1.04 =
  // 20.8 along X.
  Component->GetInstanceTransform(6, Tile, true);
  Controller()->TileHighlightComponents[0]->GetInstanceTransform(0, Mark, true);
  EXPECT_NEAR(FVector::Dist(Mark.GetLocation(), Tile.GetLocation()), 0.6, 1e-4);
  EXPECT_NEAR(Mark.GetScale3D().X, 20 * 1.04, 1e-4);

  EXPECT_EQ(Click(1, 2), -1);
  EXPECT_EQ(Controller()->GetSelectedTileCount(), 0);
  EXPECT_FALSE(Controller()->TileHighlightActor.IsValid());
}

TEST_F(TilePickTest, ShiftPicksARowAndTakesItAwayAgain) {
  Click(0, 0);
  FInputSystem::Get().PressKey(EKeys::LeftShift);
  // A frame has to pass before the held key shows in the effective mode.
  Frame();
  EXPECT_EQ(Controller()->GetEffectiveTileSelectionMode(), EDunivo2ChonMauSelectionMode::Row);
  EXPECT_EQ(Click(2, 1), 4);  // the row joins the tile already picked
  EXPECT_EQ(Controller()->GetSelectedTileCount(), 5);
  EXPECT_EQ(HighlightInstances(), 5);
  // Another tile of the same row takes the whole row away, leaving only tile (0, 0).
  EXPECT_EQ(Click(2, 3), -4);
  EXPECT_EQ(Controller()->GetSelectedTileCount(), 1);
  // The input system is shared, so a key left down would carry over into later tests.
  FInputSystem::Get().ReleaseKey(EKeys::LeftShift);
  Frame();
}

TEST_F(TilePickTest, ColumnModeReplacesTheSelectionWithTheColumn) {
  Click(0, 0);
  Controller()->SetChonMauSelectionMode(2);
  EXPECT_EQ(Click(1, 3), 2);  // 1 tile replaced by a column of 3
  ASSERT_EQ(Controller()->GetSelectedTileCount(), 3);
  // The index modulo the 4 columns gives the column.
  for (const auto& T : Controller()->SelectedTileInstances) EXPECT_EQ(T.InstanceIndex % 4, 3);
  // A mode number out of range falls back to single tiles.
  Controller()->SetChonMauSelectionMode(7);
  EXPECT_EQ(Controller()->ChonMauSelectionMode, EDunivo2ChonMauSelectionMode::Tile);
}

TEST_F(TilePickTest, RowsStayInTheirFamilyAndPlane) {
  // The same source continues on a second actor; a perpendicular wall of that family never joins.
  SpawnTileWall("Tuong_1", 3, 2, FVector(234, TileWallY, 60), FRotator(0, 0, 90), "TileWall_More");
  SpawnTileWall("Tuong_1", 3, 2, FVector(10, 20, 60), FRotator(0, 90, 90), "TileWall_Side");
  // Index 4 is row 1, column 0. Its row has 4 tiles here and 2 on the second actor, 6 in all; the
  // perpendicular wall adds none.
  const auto Row = Controller()->ExpandTileSelection(Component, 4, EDunivo2ChonMauSelectionMode::Row);
  EXPECT_EQ(Row.size(), 6u);
  const auto Column = Controller()->ExpandTileSelection(Component, 4, EDunivo2ChonMauSelectionMode::Column);
  EXPECT_EQ(Column.size(), 3u);
  // Valid indices are 0 to 11, so 12 is one past the end and expands to nothing.
  EXPECT_EQ(Controller()->ExpandTileSelection(Component, 12, EDunivo2ChonMauSelectionMode::Row).size(), 0u);
  EXPECT_EQ(Controller()->ExpandTileSelection(Component, 2, EDunivo2ChonMauSelectionMode::Tile).size(), 1u);
}

TEST_F(TilePickTest, OnWholeSurfacesATileClickTogglesItsSource) {
  Controller()->BeMatTargetMode = EDunivo2BeMatApplyScope::EntireSurface;
  // The click returns 0 because no tile is selected; its effect is the source name added to the
  // scope.
  EXPECT_EQ(Click(0, 1), 0);
  EXPECT_EQ(Controller()->GetSelectedTileCount(), 0);
  EXPECT_EQ(Controller()->ApplyScopeSurfaceNames.count("Tuong_1"), 1u);
  // Not in design mode: nothing.
  Controller()->SetViewMode();
  // The scope is set back to single tiles, so the 0 below comes from view mode and not from the
  // whole-surface scope.
  Controller()->BeMatTargetMode = EDunivo2BeMatApplyScope::SelectedTiles;
  EXPECT_EQ(Click(0, 1), 0);
  EXPECT_EQ(Controller()->GetSelectedTileCount(), 0);
}
}  // namespace
