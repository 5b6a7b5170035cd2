// Design clicks on the test room: the apply scope, the selected regions and their outline,
// generated tile walls standing for their source surface, and the summary texts.
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2TileWorldFixture.h"
#include "engine/ui/Widgets.h"

namespace {
// Adds two probes to the shared room fixture. A click test has to check three separate results:
// the names in ApplyScopeSurfaceNames, the actors in SelectedRegionActors, and the custom-depth
// flag that stands for the outline. The probes read the last two.
class SurfaceSelectionTest : public FDunivo2TileWorldTest {
 protected:
  // Looks only at the first primitive component found on the actor, and an actor without one
  // counts as not outlined. The name must exist in the room, because Actor(Name) is dereferenced
  // directly.
  static bool Outlined(const FString& Name) {
    const auto* Mesh = Actor(Name)->FindComponentByClass<UPrimitiveComponent>();
    return Mesh && Mesh->bRenderCustomDepth;
  }
  // Compares actors by pointer, so a region counts only if it is the very actor that Actor(Name)
  // returns.
  static bool InRegions(const FString& Name) {
    for (const auto& R : Controller()->SelectedRegionActors) {
      if (R.Get() == Actor(Name)) return true;
    }
    return false;
  }
};

TEST_F(SurfaceSelectionTest, ClickingAWallTwiceAddsAndRemovesItWithTheOutline) {
  ADunivo2PlayerController* C = Controller();
  // One aim point serves both clicks, so the second can only undo the first.
  const FVector2D At = Aim(WallPoint("Tuong_1"));
  FString Status;
  ASSERT_TRUE(C->ToggleApplyScopeAtScreenPosition(At, 0, Status)) << Status;
  EXPECT_EQ(Status, "Đã chọn 1 vùng Tường — đã thêm vùng.");
  // The lower-case lookup works because the set orders its names with FCaseInsensitiveLess.
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.count("tuong_1"));
  EXPECT_TRUE(InRegions("Tuong_1"));
  EXPECT_TRUE(Outlined("Tuong_1"));
  EXPECT_TRUE(C->bSelectionOutlineInstalled);

  ASSERT_TRUE(C->ToggleApplyScopeAtScreenPosition(At, 0, Status));
  EXPECT_EQ(Status, "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng — đã bỏ vùng.");
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.empty());
  EXPECT_FALSE(InRegions("Tuong_1"));
  EXPECT_FALSE(Outlined("Tuong_1"));
}

TEST_F(SurfaceSelectionTest, AClickPressedAndReleasedInsideOneFrameSelectsTheWall) {
  ADunivo2PlayerController* C = Controller();
  C->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::KichThuoc);
  Frame();
  const FVector2D At = Aim(WallPoint("Tuong_1"));
  ASSERT_EQ(FSlateApplication::Get().HitTest(At), nullptr) << "a panel covers the wall";
  FInputSystem::Get().MoveMouse(At);
  FInputSystem::Get().PressMouseButton(EKeys::LeftMouseButton);
  FInputSystem::Get().ReleaseMouseButton(EKeys::LeftMouseButton);
  Frame();
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.count("tuong_1"));
  EXPECT_TRUE(InRegions("Tuong_1"));
  EXPECT_TRUE(Outlined("Tuong_1"));
}

TEST_F(SurfaceSelectionTest, FailedTogglesChangeNothingAndSayWhy) {
  ADunivo2PlayerController* C = Controller();
  const FVector2D Wall = Aim(WallPoint("Tuong_1"));
  // The second argument of the toggle is the filter: 0 takes walls and floors, 1 walls only, 2
  // floors only.
  FString Status;
  // A floor filter makes a click on a wall fail.
  EXPECT_FALSE(C->ToggleApplyScopeAtScreenPosition(Wall, 2, Status));
  EXPECT_EQ(Status, "Không trúng tường/sàn phù hợp bộ lọc — đổi Tường/Sàn hoặc click mặt scene.");
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.empty());
  EXPECT_TRUE(C->SelectedRegionActors.empty());
  // With the wall filter it works, and the floor toggles with the floor filter.
  EXPECT_TRUE(C->ToggleApplyScopeAtScreenPosition(Wall, 1, Status));
  EXPECT_TRUE(C->ToggleApplyScopeAtScreenPosition(Aim(FloorPoint()), 2, Status));
  EXPECT_EQ(Status, "Đã chọn 1 vùng Tường, 1 vùng Sàn — đã thêm vùng.");

  // Leaving design mode refuses clicks but keeps the selection: the wall and the floor are still
  // the two names in the set.
  C->SetViewMode();
  EXPECT_FALSE(C->ToggleApplyScopeAtScreenPosition(Wall, 0, Status));
  EXPECT_EQ(Status, "Bật chế độ Thiết kế trên toolbar để click chọn vùng.");
  EXPECT_EQ(C->ApplyScopeSurfaceNames.size(), 2u);
  // View mode shows no outline; design mode brings it back.
  EXPECT_FALSE(Outlined("Tuong_1"));
  C->SetDesignMode();
  EXPECT_TRUE(Outlined("Tuong_1"));
}

TEST_F(SurfaceSelectionTest, AGeneratedTileWallStandsForItsSourceAndIsNeverASurfaceItself) {
  ADunivo2PlayerController* C = Controller();
  AActor* Tiles = SpawnTileWallOnTuong1();
  // The tile actor matches neither filter, so the click below can succeed only by resolving the
  // tile to its source wall.
  EXPECT_FALSE(ActorMatchesSurfaceFilter(Tiles, 0));
  EXPECT_FALSE(ActorMatchesSurfaceFilter(Tiles, 1));
  const FVector2D At = Aim(TilePoint(Tiles, 1, 1));
  FString Status;
  ASSERT_TRUE(C->ToggleApplyScopeAtScreenPosition(At, 1, Status)) << Status;
  // Equality of two std::sets compares elements with ==, not with the case-insensitive order,
  // unlike the count() lookup used elsewhere.
  EXPECT_EQ(C->ApplyScopeSurfaceNames, (std::set<FString, FCaseInsensitiveLess>{"Tuong_1"}));
  ASSERT_EQ(C->SelectedRegionActors.size(), 1u);
  EXPECT_EQ(C->SelectedRegionActors[0].Get(), Actor("Tuong_1"));

  // The region toggle too: the tile's source wall, never the tile actor (which carries "Tuong").
  C->SelectedRegionActors.clear();
  ASSERT_TRUE(C->ToggleSelectedRegionAtScreenPosition(At));
  ASSERT_EQ(C->SelectedRegionActors.size(), 1u);
  EXPECT_EQ(C->SelectedRegionActors[0].Get(), Actor("Tuong_1"));
  EXPECT_TRUE(Outlined("Tuong_1"));
  // The outline belongs on the source wall; the tile mesh in front of it stays unmarked.
  EXPECT_FALSE(Tiles->FindComponentByClass<UPrimitiveComponent>()->bRenderCustomDepth);
}

TEST_F(SurfaceSelectionTest, SummaryCountsWallsBeforeFloorsAndFallsBackToNames) {
  ADunivo2PlayerController* C = Controller();
  EXPECT_EQ(C->GetApplyScopeSummaryText(), "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng");
  // Names are written straight into the set, without clicks. Tuong_2 and tuong_3 give 2 walls
  // whatever their case, San_1 gives 1 floor, and Gone_1 is left out of the counts.
  C->ApplyScopeSurfaceNames = {"San_1", "Tuong_2", "tuong_3", "Gone_1"};
  EXPECT_EQ(C->GetApplyScopeSummaryText(), "Đã chọn 2 vùng Tường, 1 vùng Sàn");
  // With no name recognised as a wall or floor, the text falls back to the plain number of names,
  // here 2.
  C->ApplyScopeSurfaceNames = {"Gone_1", "Gone_2"};
  EXPECT_EQ(C->GetApplyScopeSummaryText(), "Đã chọn 2 vùng");

  EXPECT_EQ(C->GetSelectedRegionsInfoText("Tuong"), "Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng");
  C->SelectedRegionActors = {Actor("Tuong_1"), Actor("San_1")};
  const FString Info = C->GetSelectedRegionsInfoText("Tuong");
  // rfind with position 0 tests for a prefix only, so the coordinates after the X stay free to
  // differ.
  EXPECT_EQ(Info.rfind("Đã chọn 1 vùng Tường:\nTuong_1  |  X ", 0), 0u) << Info;
  EXPECT_EQ(C->GetSelectedRegionsInfoText("San").rfind("Đã chọn 1 vùng Sàn:\nSan_1  |  ", 0), 0u);
}

TEST_F(SurfaceSelectionTest, WithTheWorkspaceOpenAClickTogglesTheApplyScopeWithItsFilter) {
  ADunivo2PlayerController* C = Controller();
  C->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::KichThuoc);
  UDunivo2GachWorkspaceWidget* Workspace = C->GachWorkspaceWidget.Get();
  ASSERT_NE(Workspace, nullptr);
  Workspace->VungFilter = 2;
  const FVector2D Wall = Aim(WallPoint("Tuong_2"));
  // The click is reported as handled even though the floor filter rejects the wall: an open
  // workspace consumes it.
  EXPECT_TRUE(C->HandleDesignClick(Wall));
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.empty());  // floors only
  Workspace->VungFilter = 0;
  EXPECT_TRUE(C->HandleDesignClick(Wall));
  EXPECT_TRUE(InRegions("Tuong_2"));
  EXPECT_TRUE(Outlined("Tuong_2"));
  EXPECT_NE(Workspace->VungSelectionText->GetText().find("Tuong_2"), FString::npos);

  // Closing the workspace clears both selections and the outline.
  C->CloseGachWorkspaceWidget();
  EXPECT_TRUE(C->ApplyScopeSurfaceNames.empty());
  EXPECT_TRUE(C->SelectedRegionActors.empty());
  EXPECT_FALSE(Outlined("Tuong_2"));
  // No panel takes clicks now.
  EXPECT_FALSE(C->HandleDesignClick(Wall));
}
}  // namespace
