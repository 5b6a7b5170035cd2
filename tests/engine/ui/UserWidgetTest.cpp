#include "UiTestFixture.h"

namespace {
// A panel that builds its tree when it is initialised, and hosts another panel.
class UUiHostPanel : public UUiTestPanel {
  D2_CLASS(UUiHostPanel, UUiTestPanel)
 public:
  TObjectPtr<UUiTestPanel> Hosted;

 protected:
  // Runs as part of CreateWidget, so the tree can be searched before the panel is shown. The
  // hosted panel has a WidgetTree of its own, and its root repeats the name MenuBorder so that a
  // lookup straying into the wrong tree would be noticed.
  void NativeOnInitialized() override {
    auto* Canvas = Make<UCanvasPanel>("RootCanvas");
    WidgetTree->RootWidget = Canvas;
    auto* Border = Make<UBorder>("MenuBorder");
    Canvas->AddChildToCanvas(Border)->SetAutoSize(true);
    auto* Box = Make<UVerticalBox>("KichThuocHostBox");
    Border->SetContent(Box);
    Hosted = CreateWidget<UUiTestPanel>(this, UUiTestPanel::StaticClass());
    Hosted->WidgetTree->RootWidget = Hosted->Make<UBorder>("MenuBorder");
    Box->AddChildToVerticalBox(Hosted);
  }
};

// A panel that builds its tree only in its construction step, with a slider in it.
class UUiLateTreePanel : public UUiTestPanel {
  D2_CLASS(UUiLateTreePanel, UUiTestPanel)
 public:
  TObjectPtr<USlider> Slider;

 protected:
  void NativeConstruct() override {
    UUiTestPanel::NativeConstruct();
    if (GetRootWidget()) return;
    auto* Canvas = Make<UCanvasPanel>("RootCanvas");
    WidgetTree->RootWidget = Canvas;
    Slider = Make<USlider>("Slider");
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Slider);
    Slot->SetPosition({100, 100});
    Slot->SetSize({200, 20});
  }
};

// A panel that builds its tree, and the panel it hosts, only in its construct step.
class UUiLateHostPanel : public UUiTestPanel {
  D2_CLASS(UUiLateHostPanel, UUiTestPanel)
 public:
  TObjectPtr<UUiTestPanel> Hosted;
  TObjectPtr<UButton> HostedButton;

 protected:
  void NativeConstruct() override {
    Super::NativeConstruct();
    if (GetRootWidget()) return;
    auto* Canvas = Make<UCanvasPanel>("RootCanvas");
    WidgetTree->RootWidget = Canvas;
    auto* Box = Make<UVerticalBox>("HostBox");
    PlaceHostBox(Canvas, Box);
    Hosted = CreateWidget<UUiTestPanel>(this, UUiTestPanel::StaticClass());
    HostedButton = Hosted->Make<UButton>("HostedButton");
    Hosted->WidgetTree->RootWidget = HostedButton.Get();
    Box->AddChildToVerticalBox(Hosted);
  }
  static void PlaceHostBox(UCanvasPanel* Canvas, UWidget* W) {
    UCanvasPanelSlot* S = Canvas->AddChildToCanvas(W);
    S->SetPosition({20, 20});
    S->SetSize({100, 40});
  }
};
}  // namespace

// A tree built while the panel goes live takes input like any other.
TEST_F(FUiTest, ATreeBuiltInTheConstructionStepIsLive) {
  auto* Panel = CreateWidget<UUiLateTreePanel>(static_cast<UObject*>(nullptr), UUiLateTreePanel::StaticClass());
  Panel->AddToViewport(60);
  ASSERT_NE(Panel->Slider, nullptr);
  EXPECT_TRUE(Panel->Slider->IsLive());
  App().LayoutIfNeeded();
  const FVector2D At(100 + USlider::HandleLength * 0.5 + 0.75 * (200 - USlider::HandleLength), 110);
  App().ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), At);
  App().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), At);
  EXPECT_NEAR(Panel->Slider->GetValue(), 0.75f, 0.01f);
}

// What the construct step builds is shown and live like a tree built before: the hosted
// panel runs its own construct step and its button takes a click.
TEST_F(FUiTest, ATreeBuiltInTheConstructStepIsLiveAndTakesClicks) {
  auto* Host = CreateWidget<UUiLateHostPanel>(static_cast<UObject*>(nullptr), UUiLateHostPanel::StaticClass());
  Host->AddToViewport(55);
  ASSERT_NE(Host->GetRootWidget(), nullptr);
  Host->WidgetTree->ForEachWidget([](UWidget* W) { EXPECT_TRUE(W->IsLive()) << W->GetName(); });
  EXPECT_TRUE(Host->HostedButton->IsLive());
  EXPECT_EQ(Host->Hosted->Constructs, 1);
  Host->HostedButton->OnClicked.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleClicked);
  EXPECT_TRUE(Click(Center(Host->HostedButton.Get())));
  EXPECT_EQ(Recorder->Clicks, 1);

  Host->RemoveFromParent();
  EXPECT_FALSE(Host->HostedButton->IsLive());
  EXPECT_EQ(Host->Hosted->Destructs, 1);
  Host->AddToViewport(55);  // shown again: the same tree, constructed once more
  EXPECT_TRUE(Host->HostedButton->IsLive());
  EXPECT_EQ(Host->Hosted->Constructs, 2);
}

TEST_F(FUiTest, CreateWidgetBuildsTheTreeAtOnceAndConstructRunsOnEveryShow) {
  TObjectPtr<UUiHostPanel> Host = CreateWidget<UUiHostPanel>(static_cast<UObject*>(nullptr), UUiHostPanel::StaticClass());
  ASSERT_TRUE(Host);
  // Searchable before it is shown; lookups stay inside the panel's own tree.
  UWidget* Border = Host->GetWidgetFromName("MenuBorder");
  ASSERT_NE(Border, nullptr);
  EXPECT_EQ(Border->GetParent(), Host->GetRootWidget());
  EXPECT_NE(Border, Host->Hosted->GetWidgetFromName("menuborder"));
  int32 Count = 0;
  Host->WidgetTree->ForEachWidget([&](UWidget*) { ++Count; });
  EXPECT_EQ(Count, 4);  // canvas, border, box, hosted panel (not its inside)
  EXPECT_EQ(Host->Constructs, 0);

  Host->AddToViewport(55);
  Host->AddToViewport(55);  // already shown: nothing
  EXPECT_EQ(Host->Constructs, 1);
  EXPECT_EQ(Host->Hosted->Constructs, 1);
  EXPECT_TRUE(Host->IsInViewport());
  EXPECT_EQ(Host->GetViewportZOrder(), 55);
  Host->RemoveFromParent();
  EXPECT_EQ(Host->Destructs, 1);
  EXPECT_EQ(Host->Hosted->Destructs, 1);
  Host->AddToViewport(55);
  // The same tree is shown again and construct runs a second time, so work done there has to bear
  // repeating.
  EXPECT_EQ(Host->Constructs, 2);
  App().Tick(0.016f);
  EXPECT_EQ(Host->Ticks, 1);
  EXPECT_EQ(Host->Hosted->Ticks, 1);
}

TEST_F(FUiTest, LayersPaintInZOrderAndAnUnchangedFrameReusesTheDrawList) {
  UCanvasPanel* FrontCanvas = nullptr;
  // The front layer is created first, so creation order and z-order disagree: 200 still has to
  // paint after 40. Raised and Lowered below play the same trick with slot z-order.
  UUiTestPanel* Front = MakePanel(200, &FrontCanvas);
  auto* FrontBorder = Front->Make<UBorder>();
  FrontBorder->SetBrushColor({1, 0, 0, 1});
  Place(FrontCanvas, FrontBorder, {0, 0}, {10, 10});
  UCanvasPanel* BackCanvas = nullptr;
  UUiTestPanel* Back = MakePanel(40, &BackCanvas);
  auto* BackBorder = Back->Make<UBorder>();
  BackBorder->SetBrushColor({0, 0, 1, 1});
  Place(BackCanvas, BackBorder, {0, 0}, {10, 10});
  // Within a canvas, a higher slot z-order draws later.
  auto* Raised = Back->Make<UBorder>();
  Raised->SetBrushColor({0, 1, 0, 1});
  Place(BackCanvas, Raised, {0, 0}, {10, 10})->SetZOrder(5);
  auto* Lowered = Back->Make<UBorder>();
  Lowered->SetBrushColor({1, 1, 0, 1});
  Place(BackCanvas, Lowered, {0, 0}, {10, 10});

  const FDrawList& List = App().Paint();
  std::vector<FDrawColor> Boxes;
  for (const FDrawCommand& C : List.Commands) {
    if (C.Kind == EDrawCommandKind::Box) Boxes.push_back(C.Color);
  }
  ASSERT_EQ(Boxes.size(), 4u);
  EXPECT_EQ(Boxes[0].B, 1);  // back layer first
  EXPECT_EQ(Boxes[1].R, 1);  // then its z 0 sibling
  EXPECT_EQ(Boxes[1].G, 1);
  EXPECT_EQ(Boxes[2].G, 1);  // z 5
  EXPECT_EQ(Boxes[3].R, 1);  // front layer last
  EXPECT_EQ(Boxes[3].G, 0);

  // A list rebuilt in place could keep its address, so the paint generation is compared as well.
  const FDrawCommand* Before = List.Commands.data();
  const uint64 Generation = GetSlatePaintGeneration();
  App().Tick(0.016f);
  EXPECT_EQ(GetSlatePaintGeneration(), Generation);
  EXPECT_EQ(App().Paint().Commands.data(), Before);
  // A changed widget must end the reuse: brush alpha 1 times opacity 0.5 gives 0.5, read from the
  // last command because the front layer paints last.
  FrontBorder->SetRenderOpacity(0.5f);
  const FDrawList& Again = App().Paint();
  EXPECT_FLOAT_EQ(Again.Commands.back().Color.A, 0.5f);
}

TEST_F(FUiTest, WidgetsOfAnOwnerThatIsGoneLeaveTheViewport) {
  TObjectPtr<UUiEventRecorder> Owner = NewObject<UUiEventRecorder>();
  // Held by a pointer here so that the panel can still be asked about its state after the viewport
  // has let go of it.
  TObjectPtr<UUiTestPanel> Panel = CreateWidget<UUiTestPanel>(Owner.Get(), UUiTestPanel::StaticClass());
  Panel->SetOwningPlayer(Owner.Get());
  Panel->WidgetTree->RootWidget = Panel->Make<UCanvasPanel>();
  Panel->AddToViewport(10);
  Owner->MarkAsGarbage();
  App().Tick(0.016f);
  EXPECT_FALSE(Panel->IsInViewport());
}
