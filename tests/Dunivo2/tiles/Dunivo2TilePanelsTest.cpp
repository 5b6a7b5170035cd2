// The tile size panel's reading of its inputs, the workspace's docking and its primary action.
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidgetNames.h"
#include "Dunivo2TileWorldFixture.h"
#include "Dunivo2/tiles/Dunivo2GachChieuRegions.h"
#include "Dunivo2/tiles/Dunivo2PanelNumbers.h"
#include "engine/render/Material.h"
#include "tests/support/UserDriver.h"

namespace {
using EDock = EDunivo2GachWorkspaceDockMode;

// The second argument of ParseBoxNumber is the fallback, returned for blank text, trailing
// letters, exponents, inner spaces and a second separator. A comma counts as a decimal point, and
// a lone minus reads as 0 and not as the fallback. None of the accepted texts equals 7, so the two
// outcomes cannot be mixed up.
TEST(Dunivo2PanelNumbers, BoxTextsParseAsTyped) {
  struct FCase {
    const char* Text;
    double Expected;
  } Cases[] = {
      {"2,5", 2.5}, {" 30 ", 30}, {"-", 0}, {"", 7}, {"   ", 7}, {"-4", -4}, {"+1.5", 1.5}, {".5", 0.5},
      {"30abc", 7}, {"1e3", 7}, {"1.2.3", 7}, {"3 0", 7}, {"1,5,0", 7},
  };
  for (const FCase& C : Cases) EXPECT_EQ(Dunivo2Numbers::ParseBoxNumber(C.Text, 7), C.Expected) << C.Text;
  EXPECT_EQ(Dunivo2Numbers::ParseBoxNumber(FString(400, '9'), 7), 7);  // overflows to infinity
  // Formatting keeps at most three decimals and drops trailing zeros. A tiny negative value rounds
  // to "0" with no minus sign.
  EXPECT_EQ(Dunivo2Numbers::FormatBoxNumber(2.5), "2.5");
  EXPECT_EQ(Dunivo2Numbers::FormatBoxNumber(1200), "1200");
  EXPECT_EQ(Dunivo2Numbers::FormatBoxNumber(1.0 / 3), "0.333");
  EXPECT_EQ(Dunivo2Numbers::FormatBoxNumber(-0.0001), "0");
}

TEST(Dunivo2GachWorkspaceDock, PlacementFollowsTheViewport) {
  // The panel keeps an 8 unit margin: x = 1600 - 540 - 8 = 1052 and height = 900 - 2 * 8 = 884.
  auto P = UDunivo2GachWorkspaceWidget::ComputeDockPlacement({1600, 900}, EDock::DockedRight, false);
  EXPECT_EQ(P.Mode, EDock::DockedRight);
  EXPECT_EQ(P.Position, FVector2D(1052, 8));
  EXPECT_EQ(P.Size, FVector2D(540, 884));
  // A narrow, tall viewport turns the right dock into a bottom dock. The width becomes 700 - 2 * 8
  // = 684, the height is 52% of 1200 = 624, and y = 1200 - 624 - 8 = 568.
  P = UDunivo2GachWorkspaceWidget::ComputeDockPlacement({700, 1200}, EDock::DockedRight, false);
  EXPECT_EQ(P.Mode, EDock::DockedBottom);
  EXPECT_EQ(P.Position, FVector2D(8, 568));
  EXPECT_EQ(P.Size, FVector2D(684, 624));
  // Collapsed survives the same narrow viewport that redirected the right dock. Its vertical
  // offset is minus its own height of 36.
  P = UDunivo2GachWorkspaceWidget::ComputeDockPlacement({700, 1200}, EDock::Collapsed, false);
  EXPECT_EQ(P.Mode, EDock::Collapsed);
  EXPECT_EQ(P.Position, FVector2D(0, -36));
  EXPECT_EQ(P.Size, FVector2D(120, 36));
  // A floating panel is checked by SizeOverride: 540 wide and 78% of the viewport height, 900 *
  // 0.78 = 702.
  P = UDunivo2GachWorkspaceWidget::ComputeDockPlacement({1600, 900}, EDock::Floating, true);
  EXPECT_EQ(P.Mode, EDock::Floating);
  EXPECT_EQ(P.SizeOverride, FVector2D(540, 702));
}

// Adds two helpers to the tile world: one opens the workspace with its hosted size panel, the
// other reads a laid surface's material. The tests drive the widgets through their handlers and
// then compare the controller's state, the status text and the materials.
class TilePanelsTest : public FDunivo2TileWorldTest {
 protected:
  // Opens the size tab and runs one frame before reading the widget. The checks are EXPECTs
  // because the function returns a value, so W is tested for null before its hosted panel is read.
  UDunivo2GachWorkspaceWidget* OpenWorkspace() {
    Controller()->OpenGachWorkspaceWidget(EDunivo2GachWorkspaceTab::KichThuoc);
    Frame();
    UDunivo2GachWorkspaceWidget* W = Controller()->GachWorkspaceWidget.Get();
    EXPECT_NE(W, nullptr);
    EXPECT_NE(W ? W->HostedKichThuoc.Get() : nullptr, nullptr);
    return W;
  }
  // Returns -1 when the surface has no tile material or the parameter is not found, a value that
  // no caller expects.
  static float Scalar(const FString& Name, const char* Parameter) {
    UMaterialInstanceDynamic* M = FindGachChieuMaterial(Actor(Name));
    float Value = -1.f;
    if (M) M->GetScalarParameterValue(Parameter, Value);
    return Value;
  }
};

// The title bar drags the docked workspace off its dock; dropped at the right edge it docks again.
TEST_F(TilePanelsTest, DraggingTheTitleFloatsTheWorkspaceAndARightEdgeDropDocksIt) {
  UDunivo2GachWorkspaceWidget* W = OpenWorkspace();
  ASSERT_NE(W, nullptr);
  ASSERT_EQ(W->DockMode, EDock::DockedRight);
  auto* Slot = Cast<UCanvasPanelSlot>(W->MenuBorder->Slot);
  ASSERT_NE(Slot, nullptr);
  const FVector2D Docked = Slot->GetPosition();
  FUserDriver User;
  const FVector2D Grip = FUserDriver::CentreOf(W->TitleDragBarBorder.Get());
  User.Drag(Grip, Grip - FVector2D(300, 0));
  EXPECT_EQ(W->DockMode, EDock::Floating);
  EXPECT_TRUE(W->bUserPositioned);
  EXPECT_LT(Slot->GetPosition().X, Docked.X - 100);

  const FVector2D Moved = FUserDriver::CentreOf(W->TitleDragBarBorder.Get());
  User.Drag(Moved, Moved + FVector2D(2000, 0));  // held at the viewport's right edge
  EXPECT_FALSE(W->bUserPositioned);
  EXPECT_EQ(W->DockMode, EDock::DockedRight);
  EXPECT_EQ(Slot->GetPosition(), Docked);
}

TEST_F(TilePanelsTest, SizePanelReadsItsInputsLeniently) {
  UDunivo2KichThuocWidget* Panel = OpenWorkspace()->HostedKichThuoc.Get();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2KichThuocNames::CodeBuilt),
            std::vector<std::string>{});
  Panel->SpacingTextBox->SetText("2,5");
  Panel->TileSizeXTextBox->SetText(" 30 ");
  Panel->TileSizeYTextBox->SetText("-");
  Panel->MaxSurfaceHeightTextBox->SetText("");
  Panel->StaggerFactorTextBox->SetText("1.5");
  Panel->CurrentPattern = EDunivo2TilePattern::HorizontalStagger;
  FDunivo2KichThuocSettings S = Panel->ReadSettingsFromInputs();
  EXPECT_FLOAT_EQ(S.Spacing, 2.5f);
  EXPECT_DOUBLE_EQ(S.TileSize.X, 30);
  EXPECT_DOUBLE_EQ(S.TileSize.Y, 0.1);  // a lone minus reads 0, raised to the minimum
  EXPECT_FLOAT_EQ(S.MaxSurfaceHeight, 0);
  EXPECT_FLOAT_EQ(S.HorizontalStagger, 0.99f);
  EXPECT_FLOAT_EQ(S.VerticalStagger, 1);

  Panel->SpacingTextBox->SetText("-3");
  Panel->TileSizeYTextBox->SetText("");
  Panel->CurrentPattern = EDunivo2TilePattern::Straight;
  S = Panel->ReadSettingsFromInputs();
  EXPECT_FLOAT_EQ(S.Spacing, 0);
  EXPECT_DOUBLE_EQ(S.TileSize.Y, 60);
  EXPECT_FLOAT_EQ(S.HorizontalStagger, 1);

  Panel->CurrentSettings.MaxSurfaceHeight = 1200;
  Panel->RefreshInputsFromSettings();
  EXPECT_EQ(Panel->MaxSurfaceHeightTextBox->GetText(), "1200");
  EXPECT_FLOAT_EQ(Panel->ReadSettingsFromInputs().MaxSurfaceHeight, 1200);
  // Hosted: no close, and calling it does nothing.
  EXPECT_EQ(Panel->CloseButton->GetVisibility(), ESlateVisibility::Collapsed);
  Panel->HandleCloseClicked();
  EXPECT_TRUE(Controller()->GachWorkspaceWidget->IsInViewport());
}

TEST_F(TilePanelsTest, PrimaryActionLaysEveryPatternAndLeavesSelectionAndOutlineAgreeing) {
  UDunivo2GachWorkspaceWidget* W = OpenWorkspace();
  UDunivo2KichThuocWidget* Panel = W->HostedKichThuoc.Get();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(W->PrimaryActionButton->GetVisibility(), ESlateVisibility::Visible);
  struct FCase {
    void (UDunivo2KichThuocWidget::*Click)();
    // Expected material values, kept as floats because Scalar returns floats. The box holds 0.3
    // for each pattern, yet only the two stagger patterns use it; straight and both herringbones
    // keep 0.5.
    float Mode, Stagger;
  } Cases[] = {
      {&UDunivo2KichThuocWidget::HandleStraightPatternClicked, 0, 0.5f},
      {&UDunivo2KichThuocWidget::HandleHorizontalStaggerClicked, 1, 0.3f},
      {&UDunivo2KichThuocWidget::HandleVerticalStaggerClicked, 2, 0.3f},
      {&UDunivo2KichThuocWidget::HandleHerringbonePatternClicked, 3, 0.5f},
      {&UDunivo2KichThuocWidget::HandleHerringbone45PatternClicked, 4, 0.5f},
  };
  const FVector2D Wall = Aim(WallPoint("Tuong_1"));
  for (const FCase& C : Cases) {
    W->VungFilter = 0;
    ASSERT_TRUE(Controller()->HandleDesignClick(Wall));
    // Exactly one selected actor shows that the previous pass left nothing behind; a leftover
    // selection would also change what this click does.
    ASSERT_EQ(Controller()->SelectedRegionActors.size(), 1u);
    (Panel->*C.Click)();
    Panel->StaggerFactorTextBox->SetText("0.3");
    W->HandlePrimaryActionClicked();
    EXPECT_EQ(W->StatusText->GetText(), "Da op gach chieu cho 1 actor Tuong") << C.Mode;
    EXPECT_EQ(Scalar("Tuong_1", "LayoutMode"), C.Mode);
    EXPECT_FLOAT_EQ(Scalar("Tuong_1", "Stagger"), C.Stagger);
    // Laying has to clear three things together: the selected actors, the overlay targets and the
    // wall's custom depth flag. If one stayed set, the outline and the selection would disagree.
    EXPECT_TRUE(Controller()->SelectedRegionActors.empty());
    EXPECT_TRUE(Controller()->SurfaceSelectionOverlayTargets.empty());
    EXPECT_FALSE(Actor("Tuong_1")->FindComponentByClass<UPrimitiveComponent>()->bRenderCustomDepth);
    // The scope names are emptied by hand so that the next pattern starts without names from this
    // one.
    Controller()->ApplyScopeSurfaceNames.clear();
  }
  EXPECT_TRUE(Controller()->bDesignDirty);
  // Build settings are keyed by actor name, so five layings of the same wall leave one entry.
  EXPECT_EQ(Controller()->GachChieuBuildSettingsByActor.count("Tuong_1"), 1u);

  // Floors only, with a wall selected: nothing laid, the wall stays selected and outlined.
  ASSERT_TRUE(Controller()->HandleDesignClick(Wall));
  W->VungFilter = 2;
  W->HandlePrimaryActionClicked();
  EXPECT_EQ(W->StatusText->GetText(), "Chua chon actor San");
  ASSERT_EQ(Controller()->SelectedRegionActors.size(), 1u);
  EXPECT_EQ(Controller()->SurfaceSelectionOverlayTargets.size(), 1u);
}

TEST_F(TilePanelsTest, BothFiltersLayWallsAndFloorsFromOneSelection) {
  UDunivo2GachWorkspaceWidget* W = OpenWorkspace();
  // With filter 0 the wall click and the floor click add up to one selection of two actors.
  W->VungFilter = 0;
  ASSERT_TRUE(Controller()->HandleDesignClick(Aim(WallPoint("Tuong_2"))));
  ASSERT_TRUE(Controller()->HandleDesignClick(Aim(FloorPoint())));
  ASSERT_EQ(Controller()->SelectedRegionActors.size(), 2u);
  EXPECT_EQ(W->VungSelectionText->GetText(), "Da chon ca tuong va san.");
  W->HandlePrimaryActionClicked();
  EXPECT_TRUE(HasGachChieuMaterial(Actor("Tuong_2")));
  EXPECT_TRUE(HasGachChieuMaterial(Actor("San_1")));
  // The status line reports only the floor although the wall was laid too, which is why both
  // materials are checked directly.
  EXPECT_EQ(W->StatusText->GetText(), "Da op gach chieu cho 1 actor San");
  EXPECT_TRUE(Controller()->SelectedRegionActors.empty());
  EXPECT_TRUE(Controller()->SurfaceSelectionOverlayTargets.empty());

  // Removing through the size panel restores the wall (the selection stays).
  Controller()->SelectedRegionActors = {Actor("Tuong_2")};
  // The selection was put back by hand above, since laying had emptied it. Deleting, unlike
  // laying, leaves it in place.
  W->HostedKichThuoc->HandleDeleteClicked();
  EXPECT_FALSE(HasGachChieuMaterial(Actor("Tuong_2")));
  EXPECT_EQ(Controller()->SelectedRegionActors.size(), 1u);
}

TEST_F(TilePanelsTest, RelayingDropsTheSurfacesTileImageRecord) {
  ADunivo2PlayerController* C = Controller();
  C->AppliedGachChieuTexByActor["Tuong_3"].SetMode = 2;
  ASSERT_GT(ApplyGachChieuToActor(Actor("Tuong_3"), {60, 30}, 0.3f, 1, 0.5f, 0, nullptr), 0);
  EXPECT_EQ(C->AppliedGachChieuTexByActor.count("Tuong_3"), 0u);
  C->AppliedGachChieuTexByActor["Tuong_3"].SetMode = 2;
  RestoreGachChieuOriginalMaterials(Actor("Tuong_3"));
  EXPECT_EQ(C->AppliedGachChieuTexByActor.count("Tuong_3"), 0u);
}
}  // namespace
