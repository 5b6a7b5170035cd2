// The test user driver against the start menu: found by text, clicked through the
// window-event path, the tab switches and a room card travels.
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidgetNames.h"
#include "tests/Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "tests/support/UserDriver.h"

namespace {
class Dunivo2UserDriver : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override { StartOn("/Game/LevelMap/LV_Menu"); }
  FUserDriver User;
};

TEST_F(Dunivo2UserDriver, FindsByTextAndNameAndClicksThroughTheWindowEvents) {
  UDunivo2MenuLevelWidget* Menu = Controller()->MenuLevelWidget.Get();
  ASSERT_NE(Menu, nullptr);
  // A button is found by its label's text, and by its name.
  EXPECT_EQ(FUserDriver::Find("Phong da luu"), Menu->RecentTabButton.Get());
  EXPECT_EQ(FUserDriver::Find(Dunivo2MenuLevelNames::RecentTabButton), Menu->RecentTabButton.Get());
  EXPECT_EQ(FUserDriver::Find("Khong co nut nay"), nullptr);

  User.Click("Phong da luu");
  EXPECT_TRUE(Menu->RecentContainer->IsVisible());
  EXPECT_FALSE(Menu->GroupsContainer->IsVisible());
  // What a collapsed branch holds is not found.
  EXPECT_EQ(FUserDriver::Find("Phòng khách"), nullptr);

  User.Click("Chon khong gian");
  ASSERT_TRUE(Menu->GroupsContainer->IsVisible());
  User.Click("Phòng khách");
  Frames(3);
  EXPECT_EQ(World()->GetMapName(), "LV_PhongKhach");
}

TEST_F(Dunivo2UserDriver, WheelScrollsWhatIsUnderTheCursor) {
  FSlateApplication::Get().SetViewportSize(FIntPoint(700, 500));
  Frame();
  UDunivo2MenuLevelWidget* Menu = Controller()->MenuLevelWidget.Get();
  ASSERT_NE(Menu, nullptr);
  UScrollBox* Scroll = Menu->LevelScrollBox.Get();
  ASSERT_GT(Scroll->GetScrollOffsetOfEnd(), 0.f);
  User.Wheel(FUserDriver::CentreOf(Scroll), -2);
  EXPECT_GT(Scroll->GetScrollOffset(), 0.f);
  User.Wheel(FUserDriver::CentreOf(Scroll), 5);
  EXPECT_EQ(Scroll->GetScrollOffset(), 0.f);
}
}  // namespace
