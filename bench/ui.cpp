// Widget layout and draw-list generation: a toolbar and three open panels
// (a few hundred widgets), fully laid out and painted each frame, and an
// unchanged frame, which must lay out nothing.
#include <benchmark/benchmark.h>

#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

namespace {
// A panel with no content of its own. The builder functions below fill its widget tree from
// outside through Make, then set the tree's root.
class UBenchPanel : public UUserWidget {
  D2_CLASS(UBenchPanel, UUserWidget)
 public:
  template <class T>
  T* Make() { return WidgetTree->ConstructWidget<T>(); }
};

// The text block comes back unattached; the caller has to place it in a parent before it takes
// part in layout.
UTextBlock* Label(UBenchPanel* P, const FString& Text, float Size = 12) {
  auto* T = P->Make<UTextBlock>();
  T->SetText(Text);
  T->SetFont(FSlateFontInfo("/Engine/EngineFonts/Roboto.Roboto", Size));
  return T;
}

// Nests a wrapped, centred label in a button in a size box, and adds the box to the row. The sizes
// are minimums, so a longer text can still enlarge the button.
UButton* SizedButton(UBenchPanel* P, UHorizontalBox* Row, const FString& Text, float W, float H) {
  auto* Box = P->Make<USizeBox>();
  Box->SetMinDesiredWidth(W);
  Box->SetMinDesiredHeight(H);
  auto* B = P->Make<UButton>();
  UTextBlock* T = Label(P, Text);
  T->SetAutoWrapText(true);
  T->SetJustification(ETextJustify::Center);
  B->SetContent(T);
  Box->SetContent(B);
  UHorizontalBoxSlot* S = Row->AddChildToHorizontalBox(Box);
  S->SetPadding(FMargin(0, 0, 6, 0));
  S->SetVerticalAlignment(VAlign_Center);
  return B;
}

UBenchPanel* MakeToolbar() {
  auto* P = CreateWidget<UBenchPanel>(static_cast<UObject*>(nullptr), UBenchPanel::StaticClass());
  auto* Canvas = P->Make<UCanvasPanel>();
  P->WidgetTree->RootWidget = Canvas;
  auto* Border = P->Make<UBorder>();
  Border->SetBrushColor({0.04f, 0.05f, 0.07f, 0.92f});
  Border->SetPadding(FMargin(12, 6, 12, 6));
  UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Border);
  // Anchor and alignment both use 0.5 horizontally, so the bar stays centred whatever its
  // automatic width, and it moves when the viewport width changes.
  S->SetAnchors(FAnchors(0.5f, 0));
  S->SetAlignment({0.5, 0});
  S->SetAutoSize(true);
  S->SetPosition({0, 48});
  auto* Height = P->Make<USizeBox>();
  Height->SetHeightOverride(48);
  Border->SetContent(Height);
  // The horizontal scroll box lets the row be wider than the space it gets: fourteen buttons of at
  // least 64 plus 6 padding already need 980 units.
  auto* Scroll = P->Make<UScrollBox>();
  Scroll->SetOrientation(Orient_Horizontal);
  Height->SetContent(Scroll);
  auto* Row = P->Make<UHorizontalBox>();
  Scroll->AddChild(Row);
  for (const char* Name : {"Home", "Anh sang", "Gach", "Mau son", "Render", "Video", "Luu", "Luu moi", "Mo file",
                           "Lich su", "Setting", "Camera", "Thiet ke", "View"}) {
    SizedButton(P, Row, Name, 64, 48);
  }
  return P;
}

// A floating panel: title bar, a column of slider rows and text inputs, a button row.
UBenchPanel* MakeFloatingPanel(FVector2D Position, int32 Rows) {
  auto* P = CreateWidget<UBenchPanel>(static_cast<UObject*>(nullptr), UBenchPanel::StaticClass());
  auto* Canvas = P->Make<UCanvasPanel>();
  P->WidgetTree->RootWidget = Canvas;
  auto* Menu = P->Make<UBorder>();
  Menu->SetPadding(FMargin(12, 10, 12, 10));
  UCanvasPanelSlot* S = Canvas->AddChildToCanvas(Menu);
  S->SetAutoSize(true);
  S->SetPosition(Position);
  auto* Size = P->Make<USizeBox>();
  // Only the width is fixed; the height follows from the number of rows. With the border's padding
  // of 12 on both sides the panel is 454 wide.
  Size->SetWidthOverride(430);
  Menu->SetContent(Size);
  auto* Root = P->Make<UVerticalBox>();
  Size->SetContent(Root);
  auto* Title = P->Make<UBorder>();
  auto* TitleRow = P->Make<UHorizontalBox>();
  Title->SetContent(TitleRow);
  // The filling title takes the spare width and so pushes the close button to the right edge.
  TitleRow->AddChildToHorizontalBox(Label(P, "ÁNH SÁNG", 18))->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
  SizedButton(P, TitleRow, "X", 40, 34);
  Root->AddChildToVerticalBox(Title);
  auto* Content = P->Make<UBorder>();
  auto* Column = P->Make<UVerticalBox>();
  Content->SetContent(Column);
  Root->AddChildToVerticalBox(Content)->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
  // Each pass makes five widgets: a label, a row, a slider, a size box and a text input. The 14
  // rows used by the scene therefore add 70 per panel.
  for (int32 I = 0; I < Rows; ++I) {
    Column->AddChildToVerticalBox(Label(P, Printf("Cường độ nắng (lux) %d", I)));
    auto* Row = P->Make<UHorizontalBox>();
    auto* Slider = P->Make<USlider>();
    Slider->SetValue(0.5f);
    UHorizontalBoxSlot* SS = Row->AddChildToHorizontalBox(Slider);
    // The slider takes what the 92-unit value box and its own 8 units of padding leave over, at
    // most 330 of the 430 units.
    SS->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
    SS->SetPadding(FMargin(0, 0, 8, 0));
    auto* ValueBox = P->Make<USizeBox>();
    ValueBox->SetWidthOverride(92);
    auto* Value = P->Make<UEditableTextBox>();
    Value->SetText(Printf("%.2f", 1.0 + I));
    ValueBox->SetContent(Value);
    Row->AddChildToHorizontalBox(ValueBox);
    Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 2, 0, 6));
  }
  UTextBlock* Status = Label(P, "Keo de chinh anh sang. Khoi phuc ve mac dinh bat ky luc nao.");
  Status->SetAutoWrapText(true);
  Column->AddChildToVerticalBox(Status);
  auto* Buttons = P->Make<UHorizontalBox>();
  for (const char* Name : {"Áp dụng", "Xóa gạch", "Đóng"}) SizedButton(P, Buttons, Name, 120, 48);
  Root->AddChildToVerticalBox(Buttons);
  return P;
}

// Counts the widget itself plus its whole subtree of layout children, so a size box around a
// button around a label gives 3. The argument must not be null.
int32 CountWidgets(UWidget* W) {
  int32 N = 1;
  W->ForEachLayoutChild([&](UWidget* C) { N += CountWidgets(C); });
  return N;
}

// Sets up and tears down the screen for one benchmark. It resets the application singleton at both
// ends, so two scenes must not be alive at the same time.
struct FScene {
  std::vector<TObjectPtr<UBenchPanel>> Panels;
  int32 NumWidgets = 0;
  FScene() {
    FSlateApplication& App = FSlateApplication::Get();
    App.Reset();
    App.SetViewportSize({1920, 1080});
    Panels.push_back(MakeToolbar());
    Panels.back()->AddToViewport(40);
    for (int32 I = 0; I < 3; ++I) {
      // The panels start at x = 60, 540 and 1020. At 454 units wide they leave gaps of 26 and end
      // at 1474, inside the 1920-wide viewport.
      Panels.push_back(MakeFloatingPanel({60.0 + 480 * I, 120}, 14));
      Panels.back()->AddToViewport(60);
    }
    for (auto& P : Panels) NumWidgets += CountWidgets(P.Get());
    // One frame is run here so that the first layout and paint are not timed. The unchanged-frame
    // benchmark depends on this, because it accepts no layout work even in its first iteration.
    App.Tick(0.016f);
    App.Paint();
  }
  ~FScene() {
    // The pointers are dropped before the collection, so nothing here still refers to widgets it
    // may destroy.
    Panels.clear();
    FSlateApplication::Get().Reset();
    CollectGarbage();
  }
};

// Every widget laid out and the whole draw list rebuilt: the cost of a frame after a resize.
void BM_FullLayoutAndPaint(benchmark::State& State) {
  FScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  bool bWide = false;
  size_t Commands = 0;
  for (auto _ : State) {
    // The width flips between 1921 and 1920, starting with the one the scene did not use, so each
    // iteration brings a real size change.
    bWide = !bWide;
    App.SetViewportSize({bWide ? 1921 : 1920, 1080});
    App.LayoutIfNeeded();
    Commands = App.Paint().Commands.size();
    benchmark::DoNotOptimize(Commands);
  }
  State.counters["widgets"] = double(Scene.NumWidgets);
  State.counters["commands"] = double(Commands);
  State.SetLabel("target: < 1 ms per frame");
}
BENCHMARK(BM_FullLayoutAndPaint)->Unit(benchmark::kMicrosecond);

// One status text changes: its ancestors are measured again, the list repainted.
void BM_OneTextChangedFrame(benchmark::State& State) {
  FScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  auto* Status = Cast<UTextBlock>(Scene.Panels[1]->GetRootWidget());
  // The root is a canvas, so the cast above yields null and the walk supplies the text block. Each
  // match replaces the one before, leaving the last one visited.
  Scene.Panels[1]->WidgetTree->ForEachWidget([&](UWidget* W) {
    if (auto* T = Cast<UTextBlock>(W)) Status = T;
  });
  int64 Frame = 0;
  for (auto _ : State) {
    // The number runs 1 to 7, then 0, so consecutive texts always differ while their length stays
    // the same.
    Status->SetText(Printf("Dang render anh %lld...", static_cast<long long>(++Frame % 8)));
    App.Tick(0.016f);
    benchmark::DoNotOptimize(App.Paint().Commands.size());
  }
}
BENCHMARK(BM_OneTextChangedFrame)->Unit(benchmark::kMicrosecond);

// Nothing changed: no widget is measured or arranged and the draw list is reused.
void BM_UnchangedFrame(benchmark::State& State) {
  FScene Scene;
  FSlateApplication& App = FSlateApplication::Get();
  for (auto _ : State) {
    App.Tick(0.016f);
    benchmark::DoNotOptimize(App.Paint().Commands.size());
    const FSlateLayoutStats& Stats = FSlateLayoutStats::Get();
    if (Stats.NumMeasured != 0 || Stats.NumArranged != 0) {
      // Reporting an error does not leave the loop by itself, hence the break.
      State.SkipWithError("an unchanged frame laid widgets out again");
      break;
    }
  }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
