// Typing a Vietnamese file name through an input method, as the window hands its events
// over: the composition shows in the focused box, the window learns where the caret is,
// and text input is on only while a text box has the focus.
#include "Dunivo2RenderPanelTestSupport.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2RenderWidgetNames.h"
#include "engine/app/Viewport.h"
#include "engine/render/RenderContext.h"
#include "tests/support/UserDriver.h"
#include "tests/support/ViewportShot.h"

namespace {
class FDunivo2TextInputMethodTest : public FDunivo2RenderPanelTest {
 protected:
  void SetUp() override {
    FDunivo2RenderPanelTest::SetUp();
    FString Error;
    if (!GetSharedHeadlessContext(&Error)) GTEST_SKIP() << "No headless OpenGL context: " << Error;
    ASSERT_TRUE(Viewport.Init(true, 1920, 1080, Error)) << Error;
  }
  void TearDown() override {
    Viewport.Shutdown();
    FDunivo2RenderPanelTest::TearDown();
  }
  void Shot(const FString& Name) { TakeViewportShot(Viewport, Name, SavedDir()); }
  FAppViewport Viewport;
  FUserDriver User;
};

TEST_F(FDunivo2TextInputMethodTest, TelexCompositionShowsInTheFileNameBoxAndCommitsThere) {
  Controller()->OpenRenderWidget();
  Frame();
  ASSERT_NE(Controller()->RenderWidget.Get(), nullptr);
  auto* Box = Cast<UEditableTextBox>(User.Find(Dunivo2RenderNames::FileNameInput));
  ASSERT_NE(Box, nullptr);
  EXPECT_FALSE(Viewport.IsTextInputActive()) << "keys go to navigation, not to an input method";

  User.Click(Box);
  ASSERT_TRUE(Box->HasKeyboardFocus());
  EXPECT_TRUE(Viewport.IsTextInputActive());
  const FDrawRect BoxRect = Box->GetCachedGeometry().ToPixelRect();
  const FDrawRect Start = Viewport.GetTextInputCaret();
  EXPECT_GE(Start.X, BoxRect.X);
  EXPECT_LE(Start.X, BoxRect.X + BoxRect.W);
  EXPECT_GE(Start.Y, BoxRect.Y);
  EXPECT_LE(Start.Y + Start.H, BoxRect.Y + BoxRect.H);

  // "Phong" then "f" (Telex for the grave accent): the box shows each step, the text waits.
  FDrawRect AfterP;
  for (const auto& [Composed, Cursor] : {std::pair<FString, int32>{"P", 1}, {"Ph", 2}, {"Pho", 3}, {"Phon", 4},
                                         {"Phong", 5}, {"Phòng", 5}}) {
    User.Compose(Composed, Cursor);
    User.Frame();
    EXPECT_EQ(Box->GetComposition(), Composed);
    if (Composed == "P") AfterP = Viewport.GetTextInputCaret();
  }
  EXPECT_EQ(Box->GetText(), "Dunivo2_Render");
  EXPECT_LT(AfterP.X, Start.X) << "the composition stands in place of the selected name";
  EXPECT_GT(Viewport.GetTextInputCaret().X, AfterP.X + 20) << "the candidates follow the caret";
  Shot("ime-composing.png");

  User.Commit("Phòng");
  User.Compose("", 0);
  User.Type(" ");
  EXPECT_EQ(Box->GetText(), "Phòng ");
  EXPECT_EQ(Box->GetComposition(), "");

  // Text and keys of one frame apply in the order they came.
  User.Commit("khx");
  User.KeyDown("Backspace");
  User.KeyUp("Backspace");
  User.Commit("ách");
  User.Frame();
  EXPECT_EQ(Box->GetText(), "Phòng khách");
  Shot("ime-committed.png");

  // Enter commits and leaves the box: text input is off again.
  User.Key("Return");
  EXPECT_FALSE(Box->HasKeyboardFocus());
  EXPECT_FALSE(Viewport.IsTextInputActive());
  EXPECT_EQ(Box->GetText(), "Phòng khách");
}
}  // namespace
