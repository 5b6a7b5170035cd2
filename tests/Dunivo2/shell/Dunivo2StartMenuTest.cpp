#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2ShellWorldFixture.h"
#include "engine/io/content/SoftObjectPath.h"
#include "engine/ui/Widgets.h"

namespace {
class Dunivo2StartMenu : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override { StartOn("/Game/LevelMap/LV_Menu"); }
  // Null without a controller, so tests assert on the result before they use it.
  static UDunivo2MenuLevelWidget* Menu() { return Controller() ? Controller()->MenuLevelWidget.Get() : nullptr; }
  // Children that are not text blocks are skipped: a panel that mixes headings with wrap boxes
  // yields just its headings.
  static std::vector<FString> Texts(UPanelWidget* Panel) {
    std::vector<FString> Out;
    for (UWidget* Child : Panel->GetAllChildren()) {
      if (auto* Text = Cast<UTextBlock>(Child)) Out.push_back(Text->GetText());
    }
    return Out;
  }
  // The card buttons of a wrap box, in order.
  static std::vector<UButton*> CardButtons(UPanelWidget* Cards) {
    std::vector<UButton*> Out;
    // Relies on the card layout: each child is a size box whose content is the button. The outer
    // cast is dereferenced unchecked, so a change of card layout has to be made here too.
    for (UWidget* Card : Cards->GetAllChildren()) Out.push_back(Cast<UButton>(Cast<USizeBox>(Card)->GetContent()));
    return Out;
  }
  static void ExpectMenuUsable(ADunivo2PlayerController* C, UDunivo2MenuLevelWidget* M) {
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_NE(M, nullptr);
    EXPECT_TRUE(M->IsInViewport());
    // Above the room toolbar, which sits at 40.
    EXPECT_EQ(M->GetViewportZOrder(), 100);
    EXPECT_TRUE(C->bShowMouseCursor);
    EXPECT_EQ(C->GetInputModeKind(), FInputModeDataBase::EKind::UIOnly);
  }
};

TEST_F(Dunivo2StartMenu, ListsEveryRoomOfTheCatalogueGroupedByCategory) {
  ADunivo2PlayerController* C = Controller();
  ASSERT_NE(C, nullptr);
  UDunivo2MenuLevelWidget* M = Menu();
  ExpectMenuUsable(C, M);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(M->WidgetTree.Get(), Dunivo2MenuLevelNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_EQ(M->TitleText->GetText(), "CHON KHONG GIAN");
  EXPECT_EQ(M->ActiveMenuTab, 0);
  EXPECT_EQ(M->LevelsTabButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);

  UPanelWidget* Groups = M->GroupsContainer.Get();
  ASSERT_EQ(Groups->GetChildrenCount(), 4);
  EXPECT_EQ(Texts(Groups), (std::vector<FString>{"Nhà ở  (2)", "Phòng tắm & bếp  (2)"}));
  std::vector<FString> Paths;
  for (const auto& F : M->LevelCardForwarders) Paths.push_back(F->LevelPath.GetLongPackageName());
  EXPECT_EQ(Paths, (std::vector<FString>{"/Game/LevelMap/LV_PhongKhach", "/Game/LevelMap/LV_PhongNgu",
                                         "/Game/LevelMap/LV_NhaBep", "/Game/LevelMap/LV_PhongTam"}));
  auto* FirstCards = Cast<UWrapBox>(Groups->GetChildAt(1));
  ASSERT_NE(FirstCards, nullptr);
  ASSERT_EQ(FirstCards->GetChildrenCount(), 2);
  auto* Column = Cast<UVerticalBox>(CardButtons(FirstCards)[0]->GetContent());
  EXPECT_EQ(Cast<UTextBlock>(Column->GetChildAt(1))->GetText(), "Phòng khách");
}

TEST_F(Dunivo2StartMenu, RecentTabWithoutSavedProjectsSaysSo) {
  UDunivo2MenuLevelWidget* M = Menu();
  ASSERT_NE(M, nullptr);
  Click(M->RecentTabButton.Get());
  EXPECT_EQ(M->ActiveMenuTab, 1);
  EXPECT_FALSE(M->GroupsContainer->IsVisible());
  EXPECT_TRUE(M->RecentContainer->IsVisible());
  EXPECT_EQ(Texts(M->RecentContainer.Get()),
            (std::vector<FString>{"Chua co phong da luu. Hay luu thiet ke tu man hinh chinh."}));
  EXPECT_EQ(M->RecentTabButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);
  EXPECT_EQ(M->LevelsTabButton->GetStyle().Normal.TintColor, Dunivo2Ui::InactiveToggleTints.Normal);

  // Hands the list over directly, so no project file has to exist. The new content replaces the
  // "nothing saved" text, which is why the heading is the only text found below.
  M->ShowRecentCards({{"/tmp/Nha Mau.dunivo2", "", "2025-01-02 03:04:05"}});
  auto* Cards = Cast<UWrapBox>(M->RecentContainer->GetChildAt(1));
  ASSERT_NE(Cards, nullptr);
  auto* Column = Cast<UVerticalBox>(CardButtons(Cards)[0]->GetContent());
  // The title is the file name without folder and extension, the time is shown as given, and the
  // last line keeps the extension.
  EXPECT_EQ(Texts(Column), (std::vector<FString>{"Nha Mau", "2025-01-02 03:04:05", "Nha Mau.dunivo2"}));
  EXPECT_EQ(Texts(M->RecentContainer.Get()), (std::vector<FString>{"Phong da luu  (1)"}));
  EXPECT_FALSE(M->UpdateButton->GetParent()->IsVisible());  // no update service: collapsed
}

TEST_F(Dunivo2StartMenu, LevelCardTravelsToItsRoomWhereTheToolbarSwitchesModes) {
  UDunivo2MenuLevelWidget* M = Menu();
  ASSERT_NE(M, nullptr);
  // Index 1 is the first category's card box, and its first card is LV_PhongKhach.
  Click(CardButtons(Cast<UPanelWidget>(M->GroupsContainer->GetChildAt(1)))[0]);
  // Checked before any frame runs: the click itself removes the menu and hides the cursor, and the
  // level change follows.
  EXPECT_FALSE(M->IsInViewport());
  EXPECT_FALSE(Controller()->bShowMouseCursor);
  Frames(3);
  ASSERT_EQ(World()->GetMapName(), "LV_PhongKhach");

  ADunivo2PlayerController* C = Controller();
  ASSERT_NE(C, nullptr);
  UDunivo2MainLevelWidget* Toolbar = C->MainLevelWidget.Get();
  ASSERT_NE(Toolbar, nullptr);
  EXPECT_TRUE(Toolbar->IsInViewport());
  EXPECT_EQ(Toolbar->GetViewportZOrder(), 40);
  EXPECT_EQ(C->InteractionMode, EDunivo2InteractionMode::View);
  EXPECT_EQ(Toolbar->ViewModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);

  Click(Toolbar->DesignModeButton.Get());
  EXPECT_EQ(C->InteractionMode, EDunivo2InteractionMode::Design);
  EXPECT_EQ(Toolbar->DesignModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);
  EXPECT_EQ(Toolbar->ViewModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::InactiveToggleTints.Normal);
  // Switching back shows that the tint follows the mode both ways and is not just set once.
  Click(Toolbar->ViewModeButton.Get());
  EXPECT_EQ(C->InteractionMode, EDunivo2InteractionMode::View);
  EXPECT_EQ(Toolbar->ViewModeButton->GetStyle().Normal.TintColor, Dunivo2Ui::ActiveToggleTints.Normal);
}

// A card or a recent project that does not lead to a level change keeps the menu usable.
TEST_F(Dunivo2StartMenu, AnOpenThatDoesNotTravelKeepsTheMenuUsable) {
  ADunivo2PlayerController* C = Controller();
  UDunivo2MenuLevelWidget* M = Menu();
  ASSERT_NE(M, nullptr);

  M->OpenRecentProject("/tmp/khong-co-file.dunivo2");  // fails: nothing travels
  ExpectMenuUsable(C, M);

  // Called on the handler because no card carries such a path. The name has a space and a question
  // mark, so no travel may start from it.
  M->HandleLevelCardClicked(FSoftObjectPath("/Game/LevelMap/LV Sai?.x"));  // not a level name
  Frames(2);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");
  ExpectMenuUsable(Controller(), Controller()->MenuLevelWidget.Get());

  // A well-formed name of a level that does not load lands on the start menu again.
  M->HandleLevelCardClicked(FSoftObjectPath("/Game/LevelMap/LV_KhongCo.LV_KhongCo"));
  // As many frames as the successful travel above gets, so the attempt has time to end back on the
  // menu.
  Frames(3);
  EXPECT_EQ(World()->GetMapName(), "LV_Menu");
  ExpectMenuUsable(Controller(), Controller()->MenuLevelWidget.Get());
}
}  // namespace
