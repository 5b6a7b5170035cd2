// The quality panel: its tree, the tier buttons switching the controller's tier, the status text.
#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"
#include "Dunivo2/finishes/Dunivo2ChatLuongWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2ScenePanelsTestSupport.h"
#include "engine/core/console/ConsoleManager.h"

namespace {
using FChatLuongPanelTest = FDunivo2ScenePanelsTest;
using ETier = EDunivo2QualityTier;

// MakeStatusText is called without a level, a panel or a controller, so the cases can pair either
// machine kind with a tier. Cao on a low machine gets the tier line plus Warning, while Thap on
// the same machine gets the tier line alone. The line break belongs to Warning, so an unwarned
// text has one line.
TEST(Dunivo2ChatLuongStatus, NamesTheTierAndWarnsLowMachinesAboveThap) {
  const FString Warning = "\n(Máy của bạn cấu hình thấp — mức này có thể chậm hoặc treo)";
  struct FCase {
    ETier Tier;
    bool bLow;
    FString Expected;
  } Cases[] = {
      {ETier::Cao, true, "Mức hiện tại: Cao" + Warning},   {ETier::Thap, true, "Mức hiện tại: Thấp"},
      {ETier::Epic, false, "Mức hiện tại: Epic"},           {ETier::Cinematic, true, "Mức hiện tại: Cinematic" + Warning},
      {ETier::Thap, false, "Mức hiện tại: Thấp"},
  };
  for (const FCase& C : Cases) {
    EXPECT_EQ(UDunivo2ChatLuongWidget::MakeStatusText(C.Tier, C.bLow), C.Expected) << int(C.Tier) << C.bLow;
  }
}

TEST_F(FChatLuongPanelTest, BuildsItsTreeWithTheTierTexts) {
  Start("LV_TestBox");
  PC()->OpenChatLuongWidget();
  UDunivo2ChatLuongWidget* Panel = PC()->ChatLuongWidget.Get();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2ChatLuongNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_EQ(Panel->GetViewportZOrder(), 60);
  for (UWidget* Member : std::initializer_list<UWidget*>{
           Panel->StatusText.Get(), Panel->ThapButton.Get(), Panel->CaoButton.Get(), Panel->EpicButton.Get(),
           Panel->CinematicButton.Get(), Panel->CloseButton.Get(), Panel->TitleDragBar.Get(),
           Panel->TitleDragBarBorder.Get(), Panel->MenuBorder.Get()}) {
    EXPECT_NE(Member, nullptr);
  }
  const std::vector<FString> Texts = TextsOf(Panel);
  for (const char* Expected : {"CHẤT LƯỢNG HIỂN THỊ", "Thấp", "Nhẹ nhất - cho máy yếu / mobile", "Cao",
                               "Cân bằng - mặc định", "Epic", "Chi tiết cao - PC khá", "Cinematic", "Đóng"}) {
    EXPECT_NE(std::find(Texts.begin(), Texts.end(), Expected), Texts.end()) << Expected;
  }
  EXPECT_EQ(Panel->WidgetTree->FindWidget("ChatLuongRootCanvas"), Panel->GetRootWidget());
  EXPECT_TRUE(IsActive(Panel->CaoButton.Get()));
  EXPECT_FALSE(IsActive(Panel->ThapButton.Get()));
  EXPECT_EQ(Panel->StatusText->GetText(),
            UDunivo2ChatLuongWidget::MakeStatusText(ETier::Cao, IsLowVideoMemoryMachine()));
}

TEST_F(FChatLuongPanelTest, TierButtonsSwitchTheTierAndPressingTheCurrentOneAppliesItAgain) {
  Start("LV_TestBox");
  PC()->OpenChatLuongWidget();
  UDunivo2ChatLuongWidget* Panel = PC()->ChatLuongWidget.Get();
  ASSERT_NE(Panel, nullptr);
  const bool bLow = IsLowVideoMemoryMachine();
  // Cao stands last because the panel opens on it: after Thap, Epic and Cinematic, the click on
  // Cao is a real change of tier.
  struct FCase {
    UButton* Button;
    ETier Tier;
  } Cases[] = {{Panel->ThapButton.Get(), ETier::Thap},
               {Panel->EpicButton.Get(), ETier::Epic},
               {Panel->CinematicButton.Get(), ETier::Cinematic},
               {Panel->CaoButton.Get(), ETier::Cao}};
  for (const FCase& C : Cases) {
    Click(C.Button);
    EXPECT_EQ(PC()->CurrentQualityTier, C.Tier);
    EXPECT_EQ(Panel->StatusText->GetText(), UDunivo2ChatLuongWidget::MakeStatusText(C.Tier, bLow));
    // All four buttons are checked after each click, so a button that stays highlighted after
    // losing its tier fails here.
    for (const FCase& Other : Cases) EXPECT_EQ(IsActive(Other.Button), Other.Tier == C.Tier) << int(C.Tier);
  }
  EXPECT_FALSE(PC()->bDesignDirty);  // not an undo step

  // The first click brings Thap into force. The percentage is then overwritten with 100 by hand,
  // and only a second press that applies the tier again can bring it back to 65. A panel that
  // ignored the button of the current tier would leave 100.
  Click(Panel->ThapButton.Get());
  IConsoleVariable* Percent = IConsoleManager::Get().FindConsoleVariable("r.ScreenPercentage");
  ASSERT_NE(Percent, nullptr);
  Percent->Set("100");
  Click(Panel->ThapButton.Get());
  EXPECT_EQ(Percent->GetString(), "65");

  Click(Panel->CloseButton.Get());
  // Closing has two effects: the controller lets go of its panel, and the widget leaves the
  // viewport.
  EXPECT_FALSE(PC()->ChatLuongWidget.IsValid());
  EXPECT_FALSE(Panel->IsInViewport());
  // Reopened, it shows the tier in force.
  PC()->OpenChatLuongWidget();
  // The last tier pressed was Thap, so a new panel that always started on Cao would fail.
  ASSERT_TRUE(PC()->ChatLuongWidget.IsValid());
  EXPECT_TRUE(IsActive(PC()->ChatLuongWidget->ThapButton.Get()));
}

TEST_F(FChatLuongPanelTest, WithoutAControllerButtonsOnlyRestyleAndCloseRemovesThePanel) {
  Start("LV_TestBox");
  // Made directly instead of through OpenChatLuongWidget, so the click on Epic does not reach the
  // controller's tier. The highlight therefore stays on Cao, and Close still has to take the panel
  // off the screen by itself.
  auto* Panel = CreateWidget<UDunivo2ChatLuongWidget>(PC());
  Panel->AddToViewport(60);
  Click(Panel->EpicButton.Get());
  EXPECT_EQ(PC()->CurrentQualityTier, ETier::Cao);
  EXPECT_TRUE(IsActive(Panel->CaoButton.Get()));
  EXPECT_FALSE(IsActive(Panel->EpicButton.Get()));
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Panel->IsInViewport());
}
}  // namespace
