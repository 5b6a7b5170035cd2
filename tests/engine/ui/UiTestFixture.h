/*
 * Drives the shared FSlateApplication with made-up input and records the outcome in plain counters
 * and vectors that a test can compare. SetUp resets the application and sets an 800 by 600
 * viewport; a test then builds a panel with MakePanel, fills it through Make and Place, and binds
 * widget events to Recorder. Click, Type and Press send input through the application, not to a
 * widget directly, so hit testing and focus take part. The application outlives a single test,
 * which is why TearDown resets it again before collecting garbage.
 */
#pragma once
// A fresh viewport per test, a user widget whose tree the test builds, and
// helpers that click, type and read the arranged geometry.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"

class UUiTestPanel : public UUserWidget {
  D2_CLASS(UUiTestPanel, UUserWidget)
 public:
  int32 Constructs = 0;
  int32 Destructs = 0;
  int32 Ticks = 0;
  int32 PanelPresses = 0;

  // Creates the widget inside this panel's WidgetTree; it has no place in the layout until the
  // test makes it the root or adds it to a parent.
  template <class T>
  T* Make(const FName& Name = NAME_None) { return WidgetTree->ConstructWidget<T>(T::StaticClass(), Name); }

 protected:
  void NativeConstruct() override { ++Constructs; }
  void NativeDestruct() override { ++Destructs; }
  void NativeTick(const FGeometry&, float) override { ++Ticks; }
  FReply NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent&) override {
    ++PanelPresses;
    // Handled makes a press that gets as far as the panel count as consumed.
    return FReply::Handled();
  }
};

// Counts the events it is bound to.
class UUiEventRecorder : public UObject {
  D2_CLASS(UUiEventRecorder, UObject)
 public:
  int32 Clicks = 0;
  int32 CaptureEnds = 0;
  std::vector<float> Values;
  std::vector<FString> Texts;
  std::vector<ETextCommit::Type> Commits;
  std::vector<std::pair<FString, ESelectInfo::Type>> Selections;
  std::vector<bool> Checks;
  std::function<void()> OnClick;

  void HandleClicked() {
    ++Clicks;
    if (OnClick) OnClick();
  }
  void HandleValueChanged(float V) { Values.push_back(V); }
  void HandleCaptureEnd() { ++CaptureEnds; }
  void HandleTextChanged(const FText& T) { Texts.push_back(T); }
  void HandleTextCommitted(const FText& T, ETextCommit::Type Kind) {
    // Shares the list with HandleTextChanged, so with both bound, Texts mixes edits and commits in
    // call order.
    Texts.push_back(T);
    Commits.push_back(Kind);
  }
  void HandleSelection(FString Option, ESelectInfo::Type Info) { Selections.emplace_back(Option, Info); }
  void HandleCheck(bool b) { Checks.push_back(b); }
};

class FUiTest : public testing::Test {
 protected:
  void SetUp() override {
    App().Reset();
    App().SetViewportSize({800, 600});
    Recorder = NewObject<UUiEventRecorder>();
  }
  void TearDown() override {
    App().Reset();
    Recorder = nullptr;
    CollectGarbage();
  }
  static FSlateApplication& App() { return FSlateApplication::Get(); }

  // A panel in the viewport whose root is a canvas.
  UUiTestPanel* MakePanel(int32 ZOrder = 0, UCanvasPanel** OutCanvas = nullptr) {
    auto* Panel = CreateWidget<UUiTestPanel>(static_cast<UObject*>(nullptr), UUiTestPanel::StaticClass());
    auto* Canvas = Panel->Make<UCanvasPanel>("RootCanvas");
    Panel->WidgetTree->RootWidget = Canvas;
    Panel->AddToViewport(ZOrder);
    if (OutCanvas) *OutCanvas = Canvas;
    return Panel;
  }
  static UCanvasPanelSlot* Place(UCanvasPanel* Canvas, UWidget* W, FVector2D Pos, FVector2D Size) {
    UCanvasPanelSlot* S = Canvas->AddChildToCanvas(W);
    S->SetPosition(Pos);
    S->SetSize(Size);
    return S;
  }
  static FVector2D Center(const UWidget* W) {
    // Cached geometry is as old as the last layout, so pending layout runs first. An absolute
    // position of (10, 20) and size of (40, 20) then give (30, 30).
    App().LayoutIfNeeded();
    const FGeometry& G = W->GetCachedGeometry();
    return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
  }
  static bool Click(const FVector2D& P) {
    const bool bDown = App().ProcessMouseButtonDown(EKeys::LeftMouseButton, P);
    // The release is sent even when the press was not handled, so the button does not stay down
    // for the next click.
    const bool bUp = App().ProcessMouseButtonUp(EKeys::LeftMouseButton, P);
    return bDown && bUp;
  }
  static void Type(const FString& Text) { App().ProcessKeyChar(Text); }
  static bool Press(const FKey& Key) {
    const bool bDown = App().ProcessKeyDown(Key);
    App().ProcessKeyUp(Key);
    return bDown;
  }

  TObjectPtr<UUiEventRecorder> Recorder;
};
