// Layout and draw-list generation of the main toolbar with three open panels:
// a frame after a change, and a frame when nothing changed (nothing is
// measured or arranged again then).
#include <benchmark/benchmark.h>

#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "engine/ui/Widgets.h"

// A floating panel as the panels build theirs: title, labelled inputs, buttons, fitted to the viewport.
class UDunivo2BenchPanel : public UUserWidget {
  D2_CLASS(UDunivo2BenchPanel, UUserWidget)
 public:
  FVector2D Position{40, 140};

 protected:
  void NativeOnInitialized() override {
    using namespace Dunivo2Ui;
    UWidgetTree* Tree = WidgetTree.Get();
    auto* Root = Tree->ConstructWidget<UCanvasPanel>();
    Tree->RootWidget = Root;
    auto* Movable = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "MenuBorder");
    Movable->SetBrushColor(FLinearColor(0.06f, 0.07f, 0.09f, 0.95f));
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Movable);
    Slot->SetAutoSize(true);
    Slot->SetPosition(Position);
    auto* Column = Tree->ConstructWidget<UVerticalBox>();
    Movable->SetContent(Column);
    Column->AddChild(MakeText(Tree, "ÁNH SÁNG VÀ BẦU TRỜI", TitleFontSize, "Bold", TitleGoldColor));
    auto* Content = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "ContentBorder");
    Column->AddChild(Content);
    auto* Body = Tree->ConstructWidget<UVerticalBox>();
    Content->SetContent(Body);
    for (int32 I = 0; I < 8; ++I) {
      auto* Row = Tree->ConstructWidget<UHorizontalBox>();
      Body->AddChild(Row);
      AddLabeledTextInputToRow(Tree, Row, NAME_None, Printf("Giá trị %d", I), "12,5");
      AddLabeledTextInputToRow(Tree, Row, NAME_None, "Độ mờ sương", "0,25");
    }
    auto* Buttons = Tree->ConstructWidget<UHorizontalBox>();
    Body->AddChild(Buttons);
    AddLabeledButtonToRow(Tree, Buttons, NAME_None, "Áp dụng", true, 44);
    AddLabeledButtonToRow(Tree, Buttons, NAME_None, "Khôi phục", false, 44);
    AddLabeledButtonToColumn(Tree, Body, NAME_None, "Đóng", false);
    FitPanelToViewportHeight(this, 120);
  }
};

namespace {
struct FPanelScene {
  std::vector<TObjectPtr<UUserWidget>> Widgets;

  FPanelScene() {
    FSlateApplication& App = FSlateApplication::Get();
    App.Reset();
    App.SetViewportSize(FIntPoint(1920, 1080));
    auto* Toolbar = CreateWidget<UDunivo2MainLevelWidget>(static_cast<UObject*>(nullptr));
    Toolbar->AddToViewport(40);
    Widgets.emplace_back(Toolbar);
    for (int32 I = 0; I < 3; ++I) {
      auto* Panel = CreateWidget<UDunivo2BenchPanel>(static_cast<UObject*>(nullptr));
      Panel->AddToViewport(60);
      Widgets.emplace_back(Panel);
    }
    App.LayoutIfNeeded();
    App.Paint();
  }
  ~FPanelScene() { FSlateApplication::Get().Reset(); }
  UDunivo2MainLevelWidget* Toolbar() const { return Cast<UDunivo2MainLevelWidget>(Widgets[0].Get()); }
};

void ReportLayoutCounters(benchmark::State& State, int64 Measured, int64 Arranged) {
  State.counters["measured/frame"] = benchmark::Counter(double(Measured), benchmark::Counter::kAvgIterations);
  State.counters["arranged/frame"] = benchmark::Counter(double(Arranged), benchmark::Counter::kAvgIterations);
}

// The layout counters are those of the frame's own layout pass (Paint lays out again only when needed).

// Nothing changed: layout is skipped and the last draw list is reused.
void BM_ToolbarAndPanels_Unchanged(benchmark::State& State) {
  FPanelScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  int64 Measured = 0, Arranged = 0;
  for (auto _ : State) {
    App.LayoutIfNeeded();
    Measured += FSlateLayoutStats::Get().NumMeasured;
    Arranged += FSlateLayoutStats::Get().NumArranged;
    benchmark::DoNotOptimize(App.Paint().Commands.size());
  }
  ReportLayoutCounters(State, Measured, Arranged);
}
BENCHMARK(BM_ToolbarAndPanels_Unchanged)->Unit(benchmark::kMicrosecond);

// The mode buttons restyled (as after a mode click): a paint-only change.
void BM_ToolbarAndPanels_ModeButtonsRestyled(benchmark::State& State) {
  FPanelScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  bool bDesign = false;
  int64 Measured = 0, Arranged = 0;
  for (auto _ : State) {
    bDesign = !bDesign;
    Dunivo2Ui::ApplyToggleButtonStyle(Scene.Toolbar()->DesignModeButton.Get(), bDesign);
    Dunivo2Ui::ApplyToggleButtonStyle(Scene.Toolbar()->ViewModeButton.Get(), !bDesign);
    App.LayoutIfNeeded();
    Measured += FSlateLayoutStats::Get().NumMeasured;
    Arranged += FSlateLayoutStats::Get().NumArranged;
    benchmark::DoNotOptimize(App.Paint().Commands.size());
  }
  ReportLayoutCounters(State, Measured, Arranged);
}
BENCHMARK(BM_ToolbarAndPanels_ModeButtonsRestyled)->Unit(benchmark::kMicrosecond);

// The viewport resized every frame: every widget is arranged and painted again.
void BM_ToolbarAndPanels_ViewportResized(benchmark::State& State) {
  FPanelScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  int32 Frame = 0;
  int64 Measured = 0, Arranged = 0;
  for (auto _ : State) {
    App.SetViewportSize(FIntPoint(1920 + (++Frame & 1), 1080));
    App.LayoutIfNeeded();
    Measured += FSlateLayoutStats::Get().NumMeasured;
    Arranged += FSlateLayoutStats::Get().NumArranged;
    benchmark::DoNotOptimize(App.Paint().Commands.size());
  }
  ReportLayoutCounters(State, Measured, Arranged);
}
BENCHMARK(BM_ToolbarAndPanels_ViewportResized)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
