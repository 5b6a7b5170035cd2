#include "UiTestFixture.h"
#include "engine/input/InputSystem.h"

namespace {
// The button comes back bound to the given recorder but without a parent, so the caller must place
// it before it can be hit.
UButton* MakeButton(UUiTestPanel* P, UUiEventRecorder* R, const FName& Name = NAME_None) {
  auto* B = P->Make<UButton>(Name);
  B->OnClicked.AddDynamic(R, &UUiEventRecorder::HandleClicked);
  return B;
}
}  // namespace

TEST_F(FUiTest, ClickOnAButtonOverACanvasNeverReachesWhatIsBeneath) {
  UCanvasPanel* LowCanvas = nullptr;
  UUiTestPanel* Low = MakePanel(40, &LowCanvas);
  // A recorder of its own for the lower layer, so that each click can be traced to the button that
  // got it.
  TObjectPtr<UUiEventRecorder> LowRecorder = NewObject<UUiEventRecorder>();
  UButton* Beneath = MakeButton(Low, LowRecorder);
  Place(LowCanvas, Beneath, {100, 100}, {200, 100});

  UCanvasPanel* HighCanvas = nullptr;
  UUiTestPanel* High = MakePanel(200, &HighCanvas);
  UButton* Above = MakeButton(High, Recorder);
  // The upper button spans x 150 to 210 and y 120 to 160, entirely inside the lower one, so a
  // click at its centre could hit either of them.
  Place(HighCanvas, Above, {150, 120}, {60, 40});

  EXPECT_TRUE(Click(Center(Above)));
  EXPECT_EQ(Recorder->Clicks, 1);
  EXPECT_EQ(LowRecorder->Clicks, 0);
  EXPECT_EQ(Low->PanelPresses, 0);  // not bubbled into another layer either

  // Beside the top button the lower one is hit; the empty canvas area is the world's.
  EXPECT_TRUE(Click({280, 180}));
  // The point (280, 180) is right of the upper button but still inside the lower one, which ends
  // at x = 300. The front canvas, though it lies over that point, does not block it.
  EXPECT_EQ(LowRecorder->Clicks, 1);
  EXPECT_FALSE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton, {600, 500}));
  // The UI did not take the press, so it must not claim the release either; the world needs to see
  // both.
  EXPECT_FALSE(App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {600, 500}));
  // A press inside and a release outside is no click, and the release still belongs to the UI.
  EXPECT_TRUE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton, Center(Above)));
  EXPECT_TRUE(App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {600, 500}));
  EXPECT_EQ(Recorder->Clicks, 1);
}

TEST_F(FUiTest, UnhandledPressBubblesToTheUserWidgetAndVisibilityRulesHitTesting) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Bar = P->Make<UBorder>("TitleDragBarBorder");
  Place(Canvas, Bar, {0, 0}, {300, 50});
  EXPECT_TRUE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton, {10, 10}));
  App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {10, 10});
  // The border does not handle the press, so the press climbs to the user widget that owns it, and
  // that still counts as consumed.
  EXPECT_EQ(P->PanelPresses, 1);

  struct FCase {
    ESlateVisibility Visibility;
    bool bHit;
  } const Cases[] = {{ESlateVisibility::Visible, true},
                     {ESlateVisibility::HitTestInvisible, false},
                     {ESlateVisibility::SelfHitTestInvisible, false},
                     {ESlateVisibility::Hidden, false},
                     {ESlateVisibility::Collapsed, false}};
  for (const FCase& C : Cases) {
    Bar->SetVisibility(C.Visibility);
    // Compared with Bar itself, so a hit on some other widget counts as a miss. Of the five
    // settings, only Visible lets the border be hit.
    EXPECT_EQ(App().HitTest({10, 10}) == Bar, C.bHit) << int(C.Visibility);
  }
}

TEST_F(FUiTest, WheelOverAScrollBoxScrollsAndIsConsumed) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Scroll = P->Make<UScrollBox>();
  Place(Canvas, Scroll, {0, 0}, {200, 100});
  std::vector<UButton*> Rows;
  for (int32 I = 0; I < 10; ++I) {
    auto* Row = P->Make<USizeBox>();
    Row->SetHeightOverride(40);
    Rows.push_back(MakeButton(P, Recorder));
    Row->SetContent(Rows.back());
    Scroll->AddChild(Row);
  }
  App().LayoutIfNeeded();
  // Ten rows of 40 make 400 units of content; the view shows 100, which leaves 300 to scroll.
  EXPECT_EQ(Scroll->GetScrollOffsetOfEnd(), 300);

  EXPECT_TRUE(App().ProcessMouseWheel(-1.f, {50, 50}));
  // One wheel notch moves the content by 32 units, and a negative delta scrolls towards the end.
  EXPECT_EQ(Scroll->GetScrollOffset(), 32);
  // Twenty more notches ask for 21 * 32 = 672 in total, far beyond the limit.
  for (int32 I = 0; I < 20; ++I) App().ProcessMouseWheel(-1.f, {50, 50});
  EXPECT_EQ(Scroll->GetScrollOffset(), 300);  // clamped at the end
  // The rows must be arranged at the new offset before hit testing. At y = 10 the content position
  // is 310, and 310 / 40 falls in row 7, which spans 280 to 320.
  App().LayoutIfNeeded();
  // The first row is scrolled out: a click at the top hits the row now shown there, not a hidden one.
  EXPECT_EQ(App().HitTest({50, 10}), Rows[7]);
  EXPECT_FALSE(App().ProcessMouseWheel(-1.f, {500, 500}));  // the world's wheel
}

// The bar: dragging the thumb scrolls in proportion; a press on the track first moves the
// thumb there; a press beside the bar is the rows' own.
TEST_F(FUiTest, DraggingTheScrollBarScrollsAndAPressOnTheTrackJumpsThere) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Scroll = P->Make<UScrollBox>();
  Place(Canvas, Scroll, {0, 0}, {200, 100});
  for (int32 I = 0; I < 10; ++I) {
    auto* Row = P->Make<USizeBox>();
    Row->SetHeightOverride(40);
    Row->SetContent(MakeButton(P, Recorder));
    Scroll->AddChild(Row);
  }
  App().LayoutIfNeeded();
  ASSERT_EQ(Scroll->GetScrollOffsetOfEnd(), 300);  // thumb 25 long, 75 of travel
  const float BarX = 196;
  EXPECT_TRUE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton, {BarX, 10}));  // on the thumb
  EXPECT_EQ(Scroll->GetScrollOffset(), 0);
  App().ProcessMouseMove({BarX, 40});
  EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 120);  // 30 of 75 travel
  App().ProcessMouseMove({150, 500});               // far off: clamped at the end
  EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300);
  EXPECT_TRUE(App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {150, 500}));
  EXPECT_FALSE(Scroll->IsDraggingBar());
  App().ProcessMouseMove({BarX, 10});
  EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 300);

  App().LayoutIfNeeded();
  App().ProcessMouseButtonDown(EKeys::LeftMouseButton, {BarX, 50});  // the track: thumb centred at 50
  EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 150);
  App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {BarX, 50});
  EXPECT_EQ(Recorder->Clicks, 0);
  EXPECT_TRUE(Click({100, 50}));
  EXPECT_EQ(Recorder->Clicks, 1);
  EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 150);
}

TEST_F(FUiTest, AButtonRemovedDuringItsOwnClickHandlerIsSafe) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  UButton* Close = MakeButton(P, Recorder);
  Place(Canvas, Close, {10, 10}, {80, 40});
  TObjectPtr<UUiEventRecorder> Second = NewObject<UUiEventRecorder>();
  Close->OnClicked.AddDynamic(Second.Get(), &UUiEventRecorder::HandleClicked);
  // The first handler takes the panel down while the click is still being dispatched and a second
  // binding is waiting. P is captured as a raw pointer, which is fine because the handler runs
  // before the collection below.
  Recorder->OnClick = [P] { P->RemoveFromParent(); };

  EXPECT_TRUE(Click(Center(Close)));
  EXPECT_EQ(Recorder->Clicks, 1);
  EXPECT_EQ(Second->Clicks, 1);  // later bindings still run
  EXPECT_FALSE(P->IsInViewport());
  // The panel must be torn down once, neither skipped nor repeated when the dispatch finishes.
  EXPECT_EQ(P->Destructs, 1);
  // From here on P and Close must not be used; the remaining checks go through App() alone.
  CollectGarbage();
  // The panel is gone; further input finds nothing and nothing crashes.
  EXPECT_FALSE(Click({20, 20}));
  EXPECT_FALSE(App().ProcessMouseMove({30, 30}));
  App().Tick(0.016f);
  EXPECT_TRUE(App().Paint().Commands.empty());
}

TEST_F(FUiTest, MouseCaptureSendsMovesAndTheReleaseToTheCaptor) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Slider = P->Make<USlider>();
  Slider->SetMinValue(0);
  Slider->SetMaxValue(24);
  // A step of 0.25 over the range 0 to 24, applied to mouse drags as well, so every reported value
  // must be a multiple of it.
  Slider->SetStepSize(0.25f);
  Slider->SetMouseUsesStep(true);
  Slider->OnValueChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleValueChanged);
  Slider->OnMouseCaptureEnd.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleCaptureEnd);
  Place(Canvas, Slider, {100, 100}, {250, 20});
  UButton* Other = MakeButton(P, Recorder);
  Place(Canvas, Other, {400, 100}, {100, 40});
  App().LayoutIfNeeded();

  EXPECT_TRUE(App().ProcessMouseButtonDown(EKeys::LeftMouseButton, {105, 110}));  // left end
  // The value was already 0, so this press changes nothing and fires no event; that is why the
  // recorded list below starts at 12.
  EXPECT_EQ(Slider->GetValue(), 0);
  // The slider spans x 100 to 350, so 225 is its middle and gives half of 24.
  EXPECT_TRUE(App().ProcessMouseMove({225, 110}));  // halfway along the track: 12
  EXPECT_FLOAT_EQ(Slider->GetValue(), 12);
  // At x = 450 the pointer is 100 units past the slider. The captor still gets the move, and the
  // value is held at the maximum instead of growing.
  EXPECT_TRUE(App().ProcessMouseMove({450, 120}));  // far past the end, over the other button
  EXPECT_FLOAT_EQ(Slider->GetValue(), 24);
  EXPECT_TRUE(App().ProcessMouseButtonUp(EKeys::LeftMouseButton, {450, 120}));
  EXPECT_EQ(Recorder->CaptureEnds, 1);
  EXPECT_EQ(Recorder->Clicks, 0);  // the release went to the slider
  EXPECT_EQ(Recorder->Values, (std::vector<float>{12, 24}));
  for (float V : Recorder->Values) EXPECT_FLOAT_EQ(std::fmod(V, 0.25f), 0.f);
  // The capture must end with the release, or later moves would keep going to the slider.
  EXPECT_EQ(App().GetMouseCaptor(), nullptr);
}

TEST_F(FUiTest, TouchActsAsALeftClickOnWidgetsThatOnlyKnowTheMouse) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  UButton* B = MakeButton(P, Recorder);
  Place(Canvas, B, {10, 10}, {80, 40});
  App().LayoutIfNeeded();
  // The button binds nothing but OnClicked, so a recorded click shows that the start and end of
  // the touch were turned into a press and a release.
  EXPECT_TRUE(App().ProcessTouchStarted(0, Center(B)));
  EXPECT_TRUE(App().ProcessTouchEnded(0, Center(B)));
  EXPECT_EQ(Recorder->Clicks, 1);
  // A touch on empty space is left to the world, and so is its end.
  EXPECT_FALSE(App().ProcessTouchStarted(1, {500, 500}));
  EXPECT_FALSE(App().ProcessTouchEnded(1, {500, 500}));
}

TEST_F(FUiTest, EventsTheUiConsumesNeverReachThePlayersPolledInput) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* B = P->Make<UButton>();
  B->OnClicked.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleClicked);
  Place(Canvas, B, {10, 10}, {80, 40});
  App().LayoutIfNeeded();
  FInputSystem& Input = FInputSystem::Get();
  // The input system is shared by the whole process, so it is cleared here and again at the end;
  // otherwise a held button or an old position could leak between tests.
  Input.Reset();

  Input.MoveMouse({50, 30});
  Input.PressMouseButton(EKeys::LeftMouseButton);
  // BeginFrame must run before the state is read, so each press or release is followed by a frame
  // of its own.
  Input.BeginFrame();
  EXPECT_FALSE(Input.GetState().IsKeyDown(EKeys::LeftMouseButton));
  Input.ReleaseMouseButton(EKeys::LeftMouseButton);
  Input.BeginFrame();
  // The release is hidden as well, even though the button did get its click.
  EXPECT_FALSE(Input.GetState().WasJustReleased(EKeys::LeftMouseButton));
  EXPECT_EQ(Recorder->Clicks, 1);

  Input.MoveMouse({500, 400});  // over the world
  Input.PressMouseButton(EKeys::LeftMouseButton);
  Input.BeginFrame();
  // The counterpart to the checks above: off the button, the same press does reach the polled
  // state, so the earlier false was not just a lost event.
  EXPECT_TRUE(Input.GetState().IsKeyDown(EKeys::LeftMouseButton));
  Input.ReleaseMouseButton(EKeys::LeftMouseButton);
  Input.BeginFrame();
  Input.Reset();
}
