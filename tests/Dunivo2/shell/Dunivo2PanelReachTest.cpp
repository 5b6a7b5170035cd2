// Every panel the toolbar opens, at the viewport sizes people use: each visible, enabled
// control is live, is what a click at its centre hits, and is on screen or can be
// wheeled into view. DUNIVO2_TEST_SHOTS=<folder> also writes a frame of every case.
#include <cstdlib>

#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelFrameNames.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "engine/render/Texture.h"
#include "tests/Dunivo2/shell/Dunivo2ShellWorldFixture.h"
#include "tests/support/HeadlessShots.h"
#include "tests/support/UserDriver.h"

namespace {
struct FRect {
  double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  static FRect Of(const UWidget* W) {
    const FGeometry& G = W->GetCachedGeometry();
    const FVector2D P = G.GetAbsolutePosition(), S = G.GetAbsoluteSize();
    return {P.X, P.Y, P.X + S.X, P.Y + S.Y};
  }
  FRect Intersect(const FRect& O) const {
    return {std::max(X0, O.X0), std::max(Y0, O.Y0), std::min(X1, O.X1), std::min(Y1, O.Y1)};
  }
  bool Contains(const FRect& O) const {
    constexpr double Slack = 0.5;
    return O.X0 >= X0 - Slack && O.Y0 >= Y0 - Slack && O.X1 <= X1 + Slack && O.Y1 <= Y1 + Slack;
  }
};

bool IsControl(const UWidget* W) {
  return Cast<UButton>(W) || Cast<UCheckBox>(W) || Cast<UEditableTextBox>(W) || Cast<USlider>(W) ||
         Cast<UComboBoxString>(W);
}

// The part of the viewport where the widget can be seen: cut by every clipping ancestor.
FRect VisibleArea(const UWidget* W) {
  const FIntPoint V = FSlateApplication::Get().GetViewportSize();
  FRect Area{0, 0, double(V.X), double(V.Y)};
  for (const UWidget* Up = W->GetLayoutParent(); Up; Up = Up->GetLayoutParent()) {
    if (Up->ClipsChildren()) Area = Area.Intersect(FRect::Of(Up));
  }
  return Area;
}

UScrollBox* ScrollBoxAbove(const UWidget* W) {
  for (UWidget* Up = W->GetLayoutParent(); Up; Up = Up->GetLayoutParent()) {
    if (auto* Scroll = Cast<UScrollBox>(Up); Scroll && Scroll->GetScrollOffsetOfEnd() > 0) return Scroll;
  }
  return nullptr;
}

// The stand-alone tile-image panel with an image and a wall in scope for a 2x2 join, so its
// actions are enabled.
UUserWidget* OpenStandAloneTileImagePanel(ADunivo2PlayerController* Controller) {
  auto* Panel = CreateWidget<UDunivo2ChonMauThayTheWidget>(Controller, UDunivo2ChonMauThayTheWidget::StaticClass());
  Panel->BindController(Controller);
  Panel->AddToViewport(60);
  Controller->ChonMauThayTheWidget = Panel;
  Controller->ChonMauPreviewTexture = UTexture2D::CreateTransient(4, 4);
  Controller->ApplyScopeSurfaceNames.insert("Tuong_1");
  Panel->HandleGhep2x2ToggleClicked();
  Panel->RefreshFromController();
  return Panel;
}

struct FPanelCase {
  const char* Name;
  std::vector<const char*> Clicks;  // toolbar button, then e.g. a workspace tab
  std::vector<FIntPoint> MoreSizes = {};  // besides the common ones
  UUserWidget* (*Open)(ADunivo2PlayerController*) = nullptr;  // a panel no button opens
};

const FIntPoint CommonSizes[] = {{1600, 900}, {1280, 720}, {700, 1200}, {960, 540}};

const FPanelCase PanelCases[] = {
    {"toolbar", {}, {{1000, 700}}},
    {"lighting", {"Anh sang"}},
    {"workspace-vung", {"Gach"}},
    {"workspace-kichthuoc", {"Gach", "Kich thuoc"}},
    {"workspace-mau", {"Gach", "Mau"}},
    {"workspace-men", {"Gach", "Men"}},
    {"paint", {"Mau son"}},
    {"render", {"Render"}},
    {"video", {"Video"}},
    {"history", {"Lich su"}},
    {"quality", {"Setting"}},
    {"camera", {"Camera"}},
    {"tile-image", {}, {{1920, 1080}}, OpenStandAloneTileImagePanel},
};

class Dunivo2PanelReach : public FDunivo2ShellWorldTest {
 protected:
  void SetUp() override {
    if (const char* Dir = std::getenv("DUNIVO2_TEST_SHOTS")) ShotDir = Dir;
  }
  void TearDown() override {
    Shots.Stop();
    FDunivo2ShellWorldTest::TearDown();
  }
  void StartAt(const FIntPoint& Size) {
    StartOn("/Game/LevelMap/LV_TestBox");
    if (!ShotDir.empty()) {
      FString Error;
      ASSERT_TRUE(Shots.Start(Size.X, Size.Y, Error)) << Error;
    }
    FSlateApplication::Get().SetViewportSize(Size);
    Frames(2);
  }

  // Everything a case started, gone before the next one starts.
  void EndCase() {
    Shots.Stop();
    UEngine::Shutdown();
    FSlateApplication::Get().Reset();
    FInputSystem::Get().Reset();
    CollectGarbage();
  }

  // What a window resize does to the viewport (FAppViewport::SyncViewportSize), then a frame.
  static void ResizeWindow(const FIntPoint& Size) {
    FSlateApplication::Get().SetViewportSize(Size);
    if (GEngine && GEngine->GameViewport()) GEngine->GameViewport()->SetViewportSize(FVector2D(Size.X, Size.Y));
    Frame();
  }

  // The layer a case shows: the front one after its clicks.
  static UUserWidget* FrontLayer() {
    std::vector<UUserWidget*> Layers = FSlateApplication::Get().GetViewportWidgets();
    return Layers.empty() ? nullptr : Layers.back();
  }

  // Wheels the scroll box that holds W until W is wholly in sight; false when it never gets there.
  bool WheelIntoView(UWidget* W) {
    for (int32 Direction : {-1, 1}) {
      for (int32 Step = 0; Step < 200 && !VisibleArea(W).Contains(FRect::Of(W)); ++Step) {
        UScrollBox* Scroll = ScrollBoxAbove(W);
        if (!Scroll) return false;
        const float Before = Scroll->GetScrollOffset();
        const FRect Seen = VisibleArea(Scroll).Intersect(FRect::Of(Scroll));
        User.Wheel(FVector2D((Seen.X0 + Seen.X1) / 2, (Seen.Y0 + Seen.Y1) / 2), float(Direction));
        if (Scroll->GetScrollOffset() == Before) break;
      }
    }
    return VisibleArea(W).Contains(FRect::Of(W));
  }

  void CheckReach(UUserWidget* Panel, const FString& Where) {
    std::vector<UWidget*> Controls;
    std::function<void(UWidget*)> Collect = [&](UWidget* W) {
      if (!W || !W->IsVisible()) return;
      if (IsControl(W) && W->IsEnabledInHierarchy()) Controls.push_back(W);
      W->ForEachLayoutChild(Collect);
    };
    Collect(Panel);
    EXPECT_FALSE(Controls.empty()) << Where;
    for (UWidget* W : Controls) {
      const FString Name = Where + " " + W->GetName() + " \"" + LabelOf(W) + "\"";
      EXPECT_TRUE(W->IsLive()) << Name;
      FSlateApplication::Get().LayoutIfNeeded();
      if (!VisibleArea(W).Contains(FRect::Of(W))) {
        EXPECT_TRUE(WheelIntoView(W)) << Name << " cannot be brought into view";
      }
      EXPECT_TRUE(FUserDriver::IsHitAtCentre(W)) << Name << " is not hit at its centre";
    }
  }
  static FString LabelOf(UWidget* W) {
    FString Text;
    std::function<void(UWidget*)> Find = [&](UWidget* C) {
      if (Text.empty()) Text = FUserDriver::ShownText(C);
      if (Text.empty()) C->ForEachLayoutChild(Find);
    };
    Find(W);
    return Text;
  }

  FUserDriver User;
  FHeadlessShots Shots;
  FString ShotDir;
};

TEST_F(Dunivo2PanelReach, EveryControlOfEveryPanelIsLiveHitAndReachableAtEverySize) {
  for (const FPanelCase& Case : PanelCases) {
    std::vector<FIntPoint> Sizes(std::begin(CommonSizes), std::end(CommonSizes));
    Sizes.insert(Sizes.end(), Case.MoreSizes.begin(), Case.MoreSizes.end());
    for (const FIntPoint& Size : Sizes) {
      const FString Where = Printf("%dx%d %s:", Size.X, Size.Y, Case.Name);
      StartAt(Size);
      UDunivo2MainLevelWidget* Toolbar = Controller() ? Controller()->MainLevelWidget.Get() : nullptr;
      ASSERT_NE(Toolbar, nullptr) << Where;
      bool bOpened = true;
      for (const char* Label : Case.Clicks) {
        UWidget* Button = FUserDriver::Find(Label);
        if (!Button) {
          ADD_FAILURE() << Where << " nothing shown says \"" << Label << "\"";
          bOpened = false;
          break;
        }
        if (!VisibleArea(Button).Contains(FRect::Of(Button))) WheelIntoView(Button);
        User.Click(Button);
        Frames(2);
      }
      if (Case.Open) Case.Open(Controller());
      Frames(2);
      if (bOpened) {
        UUserWidget* Panel = Case.Clicks.empty() && !Case.Open ? Toolbar : FrontLayer();
        ASSERT_NE(Panel, nullptr) << Where;
        if (!Case.Clicks.empty() || Case.Open) {
          EXPECT_NE(Panel, Toolbar) << Where << " opened nothing";
        }
        if (!ShotDir.empty()) Shots.Shot(Printf("%s/%dx%d-%s.png", ShotDir.c_str(), Size.X, Size.Y, Case.Name));
        CheckReach(Panel, Where);
      }
      EndCase();
    }
  }
}

// A panel left open while the window shrinks fits the smaller window at once: it lies inside it
// and its controls can be reached; it grows back with the window.
TEST_F(Dunivo2PanelReach, AnOpenPanelFitsTheWindowWhenItShrinksAndGrowsBackWithIt) {
  const struct {
    const char* Name;
    const char* Button;
  } Cases[] = {{"paint", "Mau son"}, {"render", "Render"}, {"lighting", "Anh sang"}};
  const FIntPoint Large{1600, 900}, Small{1000, 560};
  for (const auto& Case : Cases) {
    StartAt(Large);
    User.Click(Case.Button);
    Frames(2);
    UUserWidget* Panel = FrontLayer();
    ASSERT_NE(Panel, Controller()->MainLevelWidget.Get()) << Case.Name << " opened nothing";
    UWidget* Menu = Panel->WidgetTree->FindWidget(Dunivo2FrameNames::MenuBorder);
    UWidget* TitleBar = Panel->WidgetTree->FindWidget(Dunivo2FrameNames::TitleDragBarBorder);
    ASSERT_TRUE(Menu && TitleBar) << Case.Name;
    // Dragged as low as it goes, so the smaller window has to move it up as well.
    const FVector2D Grip = FUserDriver::CentreOf(TitleBar);
    User.Drag(Grip, Grip + FVector2D(0, 400));
    const FRect Before = FRect::Of(Menu);
    ASSERT_GT(Before.Y1, Small.Y) << Case.Name;

    ResizeWindow(Small);
    FSlateApplication::Get().LayoutIfNeeded();
    EXPECT_TRUE((FRect{0, 0, double(Small.X), double(Small.Y)}.Contains(FRect::Of(Menu))))
        << Case.Name << " reaches past the smaller window";
    if (!ShotDir.empty()) Shots.Shot(Printf("%s/refit-%s.png", ShotDir.c_str(), Case.Name));
    CheckReach(Panel, Printf("%dx%d %s after the shrink:", Small.X, Small.Y, Case.Name));

    ResizeWindow(Large);
    FSlateApplication::Get().LayoutIfNeeded();
    const FRect After = FRect::Of(Menu);
    EXPECT_NEAR(After.Y1 - After.Y0, Before.Y1 - Before.Y0, 0.5) << Case.Name << " did not grow back";
    EXPECT_NEAR(After.X1 - After.X0, Before.X1 - Before.X0, 0.5) << Case.Name;
    EXPECT_TRUE((FRect{0, 0, double(Large.X), double(Large.Y)}.Contains(After))) << Case.Name;

    EndCase();
  }
}

// A narrow window: the toolbar keeps inside it and scrolls by wheel and by dragging its bar.
TEST_F(Dunivo2PanelReach, ANarrowToolbarScrollsByWheelAndByDraggingItsBar) {
  StartAt({700, 1200});
  UDunivo2MainLevelWidget* Toolbar = Controller()->MainLevelWidget.Get();
  ASSERT_NE(Toolbar, nullptr);
  auto* Scroll = Toolbar->WidgetTree->FindWidget<UScrollBox>(Dunivo2MainLevelNames::MainMenuScroll);
  ASSERT_NE(Scroll, nullptr);
  const FRect Bar = FRect::Of(Scroll);
  EXPECT_GE(Bar.X0, 0);
  EXPECT_LE(Bar.X1, 700);
  ASSERT_GT(Scroll->GetScrollOffsetOfEnd(), 0);
  UButton* View = Toolbar->ViewModeButton.Get();
  EXPECT_FALSE(VisibleArea(View).Contains(FRect::Of(View)));

  // Dragging the thumb (at the bar's bottom strip) all the way right shows the last button.
  const double Y = Bar.Y1 - 3;
  User.Drag(FVector2D(Bar.X0 + 10, Y), FVector2D(Bar.X1 + 50, Y));
  EXPECT_EQ(Scroll->GetScrollOffset(), Scroll->GetScrollOffsetOfEnd());
  EXPECT_TRUE(VisibleArea(View).Contains(FRect::Of(View)));
  User.Click(View);
  EXPECT_EQ(Controller()->InteractionMode, EDunivo2InteractionMode::View);

  // The wheel brings the first one back.
  for (int32 I = 0; I < 40 && Scroll->GetScrollOffset() > 0; ++I) User.Wheel(FUserDriver::CentreOf(Scroll), 1);
  EXPECT_EQ(Scroll->GetScrollOffset(), 0);
  EXPECT_TRUE(FUserDriver::IsHitAtCentre(Toolbar->HomeButton.Get()));
}
}  // namespace
