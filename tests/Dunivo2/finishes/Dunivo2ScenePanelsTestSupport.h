#pragma once
// The finishes fixture with a fresh widget layer and helpers that click, drag and
// type into the scene-settings panels through the widget layer's input.
#include "Dunivo2FinishesTestSupport.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/input/InputCoreTypes.h"
#include "engine/ui/Widgets.h"

struct FDunivo2ScenePanelsTest : FDunivo2FinishesTest {
  void SetUp() override {
    FDunivo2FinishesTest::SetUp();
    FSlateApplication::Get().Reset();
  }
  void TearDown() override {
    FSlateApplication::Get().Reset();
    FDunivo2FinishesTest::TearDown();
  }
  static FSlateApplication& Slate() { return FSlateApplication::Get(); }
  static FVector2D CentreOf(const UWidget* Widget) {
    Slate().LayoutIfNeeded();
    const FGeometry& G = Widget->GetCachedGeometry();
    return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
  }
  static void Click(const UWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    const FVector2D At = CentreOf(Widget);
    Slate().ProcessMouseMove(At);
    Slate().ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), At);
    Slate().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), At);
  }
  // The screen point of a horizontal slider's handle at Value.
  static FVector2D SliderPoint(const USlider* Slider, float Value) {
    Slate().LayoutIfNeeded();
    const FGeometry& G = Slider->GetCachedGeometry();
    const double T = (Value - Slider->GetMinValue()) / (Slider->GetMaxValue() - Slider->GetMinValue());
    const double Track = G.GetAbsoluteSize().X - USlider::HandleLength;
    return G.GetAbsolutePosition() + FVector2D(USlider::HandleLength * 0.5 + T * Track, G.GetAbsoluteSize().Y * 0.5);
  }
  static void PressSlider(const USlider* Slider, float Value) {
    const FVector2D At = SliderPoint(Slider, Value);
    Slate().ProcessMouseMove(At);
    Slate().ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), At);
  }
  static void MoveSlider(const USlider* Slider, float Value) { Slate().ProcessMouseMove(SliderPoint(Slider, Value)); }
  static void ReleaseSlider(const USlider* Slider, float Value) {
    Slate().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), SliderPoint(Slider, Value));
  }
  // Focuses the box (its text selected), types Text and ends with the key (Enter or Escape).
  static void Type(const UWidget* Box, const FString& Text, const FKey& EndKey = EKeys::Enter) {
    Click(Box);
    for (const char C : Text) Slate().ProcessKeyChar(FString(1, C));
    Slate().ProcessKeyDown(EndKey);
    Slate().ProcessKeyUp(EndKey);
  }
  // Drags the panel's title bar by Delta with the left mouse button.
  static void DragTitle(const UWidget* TitleBar, const FVector2D& Delta) {
    const FVector2D From = CentreOf(TitleBar);
    Slate().ProcessMouseMove(From);
    Slate().ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), From);
    Slate().ProcessMouseMove(From + Delta);
    Slate().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), From + Delta);
  }
  static FLinearColor TintOf(const UButton* Button) { return Button->GetStyle().Normal.TintColor.GetSpecifiedColor(); }
  static bool IsActive(const UButton* Button) { return TintOf(Button) == Dunivo2Ui::ActiveToggleTints.Normal; }
  static FString TextOf(const UWidget* Widget) {
    if (const auto* Text = Cast<UTextBlock>(Widget)) return Text->GetText();
    if (const auto* Box = Cast<UEditableTextBox>(Widget)) return Box->GetText();
    return "<none>";
  }
  // Every text block's text in the tree, in tree order.
  static std::vector<FString> TextsOf(const UUserWidget* Panel) {
    std::vector<FString> Texts;
    Panel->WidgetTree->ForEachWidget([&Texts](UWidget* W) {
      if (const auto* Text = Cast<UTextBlock>(W)) Texts.push_back(Text->GetText());
    });
    return Texts;
  }
};
