// The tile workspace used as a person uses it: toolbar, tabs, filters, hosted panels and
// the primary action, all by clicks and typing through the window-event path.
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidgetNames.h"
#include "Dunivo2TileWorldFixture.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "engine/ui/Widgets.h"
#include "tests/support/UserDriver.h"

namespace {
class WorkspaceByEvents : public FDunivo2TileWorldTest {
 protected:
  UDunivo2GachWorkspaceWidget* OpenByToolbar() {
    User.Click("Gach");
    UDunivo2GachWorkspaceWidget* W = Controller()->GachWorkspaceWidget.Get();
    EXPECT_NE(W, nullptr);
    return W;
  }
  FUserDriver User;
};

TEST_F(WorkspaceByEvents, EveryWidgetOfTheWorkspaceAndItsHostedPanelsIsLive) {
  UDunivo2GachWorkspaceWidget* W = OpenByToolbar();
  ASSERT_NE(W, nullptr);
  ASSERT_TRUE(W->IsInViewport());
  EXPECT_EQ(Dunivo2Ui::MissingChildren(W->WidgetTree.Get(), Dunivo2GachWorkspaceNames::CodeBuilt),
            std::vector<std::string>{});
  int32 Count = 0;
  const std::function<void(UWidget*)> Check = [&](UWidget* Widget) {
    ++Count;
    EXPECT_TRUE(Widget->IsLive()) << Widget->GetName();
    Widget->ForEachLayoutChild(Check);
  };
  Check(W);
  EXPECT_GT(Count, 200);
}

TEST_F(WorkspaceByEvents, TabsFiltersAndCloseReactToClicks) {
  UDunivo2GachWorkspaceWidget* W = OpenByToolbar();
  ASSERT_NE(W, nullptr);
  const std::pair<const char*, EDunivo2GachWorkspaceTab> Tabs[] = {
      {"Kich thuoc", EDunivo2GachWorkspaceTab::KichThuoc}, {"Mau", EDunivo2GachWorkspaceTab::Mau},
      {"Men", EDunivo2GachWorkspaceTab::Men}, {"Vung", EDunivo2GachWorkspaceTab::Vung}};
  for (const auto& [Label, Tab] : Tabs) {
    User.Click(Label);
    EXPECT_EQ(W->CurrentTab, Tab) << Label;
    if (Tab != EDunivo2GachWorkspaceTab::Men) continue;
    // The hosted glaze panel starts at the top of its host: its hidden title row leaves no gap.
    UWidget* Help = W->HostedBeMat->GetWidgetFromName("HelpText");
    ASSERT_NE(Help, nullptr);
    const double Gap = Help->GetCachedGeometry().GetAbsolutePosition().Y -
                       W->MenHostBox->GetCachedGeometry().GetAbsolutePosition().Y;
    EXPECT_LT(Gap, 10.0);
  }
  const std::pair<const char*, uint8> Filters[] = {{"Tuong", 1}, {"San", 2}, {"Ca hai", 0}};
  for (const auto& [Label, Filter] : Filters) {
    User.Click(Label);
    EXPECT_EQ(W->VungFilter, Filter) << Label;
  }
  User.Click(Aim(WallPoint("Tuong_1")));
  ASSERT_EQ(Controller()->SelectedRegionActors.size(), 1u);
  User.Click("Bo chon het");
  EXPECT_TRUE(Controller()->SelectedRegionActors.empty());

  User.Click(W->CollapseButton.Get());
  EXPECT_EQ(W->DockMode, EDunivo2GachWorkspaceDockMode::Collapsed);
  User.Click(W->CollapseHandleButton.Get());
  EXPECT_NE(W->DockMode, EDunivo2GachWorkspaceDockMode::Collapsed);
  const TWeakObjectPtr<UDunivo2GachWorkspaceWidget> Closed(W);
  User.Click(W->CloseButton.Get());  // the click's frames may collect the closed panel
  EXPECT_FALSE(Closed.IsValid() && Closed->IsInViewport());
}

TEST_F(WorkspaceByEvents, SizePanelTypedValuesAndPatternLayTilesOnTheClickedWall) {
  UDunivo2GachWorkspaceWidget* W = OpenByToolbar();
  ASSERT_NE(W, nullptr);
  User.Click("Kich thuoc");
  UDunivo2KichThuocWidget* Size = W->HostedKichThuoc.Get();
  ASSERT_NE(Size, nullptr);
  User.Click(Size->TileSizeXTextBox.Get());
  User.Key("Backspace");
  User.Key("Backspace");
  User.Type("45");
  User.Key("Return");
  EXPECT_EQ(Size->TileSizeXTextBox->GetText(), "45");
  User.Click("So le ngang");
  EXPECT_EQ(Size->CurrentPattern, EDunivo2TilePattern::HorizontalStagger);

  User.Click(Aim(WallPoint("Tuong_1")));
  ASSERT_EQ(Controller()->SelectedRegionActors.size(), 1u);
  User.Click("SINH GACH");
  EXPECT_EQ(W->StatusText->GetText(), "Da op gach chieu cho 1 actor Tuong");
  ASSERT_EQ(Controller()->GachChieuBuildSettingsByActor.count("Tuong_1"), 1u);
  EXPECT_DOUBLE_EQ(Controller()->GachChieuBuildSettingsByActor["Tuong_1"].TileSize.X, 45);

  // The image tab's action answers (no image chosen yet), and the glaze tab glazes the wall.
  User.Click("Mau");
  User.Click("AP MAU");
  EXPECT_FALSE(W->StatusText->GetText().empty());
  EXPECT_EQ(Controller()->SurfaceBeMatAssignments.count("Tuong_1"), 0u);
  User.Click("Men");
  User.Click("Men Sugar");
  User.Click("AP MEN");
  EXPECT_EQ(W->StatusText->GetText(), "Da ap men.");
  EXPECT_EQ(Controller()->SurfaceBeMatAssignments.count("Tuong_1"), 1u) << W->HostedBeMat->ApplyStatusText->GetText();
}
}  // namespace
