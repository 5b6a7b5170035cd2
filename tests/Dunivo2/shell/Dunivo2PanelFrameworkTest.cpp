#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2TitleBarDrag.h"
#include "engine/ui/Widgets.h"

// A floating panel as the panels build it: a movable border in a canvas, a
// title bar on top and the content border below.
class UDunivo2TestFloatingPanel : public UUserWidget {
  D2_CLASS(UDunivo2TestFloatingPanel, UUserWidget)
 public:
  FDunivo2TitleBarDrag Drag;
  UBorder* Movable = nullptr;
  UBorder* TitleBar = nullptr;
  UBorder* Content = nullptr;
  USpacer* Body = nullptr;

  // Must run before the panel is shown or gets a mouse event, since the widget pointers are null
  // until then. The fit tests pass 3000 to exceed the 1080 viewport.
  void Build(float BodyHeight) {
    auto* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
    WidgetTree->RootWidget = Root;
    Movable = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), "MenuBorder");
    UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Movable);
    Slot->SetAutoSize(true);
    Slot->SetPosition(FVector2D(100, 100));
    auto* Column = WidgetTree->ConstructWidget<UVerticalBox>();
    Movable->SetContent(Column);
    TitleBar = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), "TitleDragBar");
    auto* TitleSpace = WidgetTree->ConstructWidget<USpacer>();
    TitleSpace->SetSize(FVector2D(300, 30));
    TitleBar->SetContent(TitleSpace);
    Column->AddChildToVerticalBox(TitleBar);
    // The fit depends on this name: when a test renames the border, no fit box is made.
    Content = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), "ContentBorder");
    Body = WidgetTree->ConstructWidget<USpacer>();
    Body->SetSize(FVector2D(300, BodyHeight));
    Content->SetContent(Body);
    Column->AddChildToVerticalBox(Content);
  }

  // The drag gets each event first, and the base class sees it just when the drag did not handle
  // it.
  FReply NativeOnMouseButtonDown(const FGeometry& G, const FPointerEvent& E) override {
    const FReply R = Drag.OnMouseButtonDown(*this, TitleBar, Movable, E);
    return R.IsEventHandled() ? R : Super::NativeOnMouseButtonDown(G, E);
  }
  // Takes no title bar: once a drag has started, the pointer may leave the bar and the panel still
  // follows.
  FReply NativeOnMouseMove(const FGeometry& G, const FPointerEvent& E) override {
    const FReply R = Drag.OnMouseMove(*this, Movable, E);
    return R.IsEventHandled() ? R : Super::NativeOnMouseMove(G, E);
  }
  FReply NativeOnMouseButtonUp(const FGeometry& G, const FPointerEvent& E) override {
    const FReply R = Drag.OnMouseButtonUp(E);
    return R.IsEventHandled() ? R : Super::NativeOnMouseButtonUp(G, E);
  }
};

namespace {
using namespace Dunivo2Ui;

// Fixes the screen at 1920 x 1080 with DPI scale 1, the numbers behind the expected values below.
class Dunivo2PanelFramework : public ::testing::Test {
 protected:
  void SetUp() override {
    FSlateApplication::Get().Reset();
    FSlateApplication::Get().SetViewportSize(FIntPoint(1920, 1080));
    FSlateApplication::Get().SetDPIScale(1.f);
  }
  void TearDown() override { FSlateApplication::Get().Reset(); }

  // Returns a panel that is built but not yet in the viewport, so it has no layout.
  UDunivo2TestFloatingPanel* MakePanel(float BodyHeight = 200) {
    auto* Panel = CreateWidget<UDunivo2TestFloatingPanel>(static_cast<UObject*>(nullptr));
    Panel->Build(BodyHeight);
    return Panel;
  }
  static UCanvasPanelSlot* MovableSlot(UDunivo2TestFloatingPanel* Panel) {
    return Cast<UCanvasPanelSlot>(Panel->Movable->Slot);
  }
  // Null means that no fit has taken place.
  static USizeBox* FitBox(UUserWidget* Panel) { return Panel->WidgetTree->FindWidget<USizeBox>("Dunivo2FitBox"); }
  static int32 CountOf(UUserWidget* Panel, UClass* Class) {
    int32 N = 0;
    Panel->WidgetTree->ForEachWidget([&](UWidget* W) { N += W->IsA(Class) ? 1 : 0; });
    return N;
  }
  static void Press(const FName& Button, const FVector2D& At) { FSlateApplication::Get().ProcessMouseButtonDown(Button, At); }
  static void MoveTo(const FVector2D& At) {
    FSlateApplication::Get().ProcessMouseMove(At);
    FSlateApplication::Get().LayoutIfNeeded();
  }
  static void Release(const FName& Button, const FVector2D& At) { FSlateApplication::Get().ProcessMouseButtonUp(Button, At); }
};

// Without a font path a text gets the Roboto path, a size of 0 or below becomes 12 while 20 stays,
// and the typeface is reduced to two: "SemiBold Italic" gives "Bold", "Light" gives "Regular". The
// last case has its own font object, so its path, size and "Italic" must survive.
TEST_F(Dunivo2PanelFramework, DefaultFontsFillOnlyTextsWithoutAFontObject) {
  struct FCase {
    FString Path;
    float Size;
    FString Typeface;
    FString ExpectPath;
    float ExpectSize;
    FString ExpectTypeface;
  };
  const FCase Cases[] = {
      {"", 0, "bold", RobotoFontPath, 12, "Bold"},
      {"", 20, "SemiBold Italic", RobotoFontPath, 20, "Bold"},
      {"", -3, "Light", RobotoFontPath, 12, "Regular"},
      {"/Game/Fonts/Custom.Custom", 30, "Italic", "/Game/Fonts/Custom.Custom", 30, "Italic"},
  };
  auto* Panel = MakePanel();
  auto* Column = Cast<UVerticalBox>(Panel->Movable->GetContent());
  std::vector<UTextBlock*> Texts;
  for (const FCase& C : Cases) {
    auto* Text = Panel->WidgetTree->ConstructWidget<UTextBlock>();
    Text->SetFont(FSlateFontInfo(C.Path, C.Size, C.Typeface));
    Column->AddChild(Text);
    Texts.push_back(Text);
  }
  auto* Input = Panel->WidgetTree->ConstructWidget<UEditableTextBox>();
  Input->SetForegroundColor(FLinearColor::White);
  Column->AddChild(Input);

  ApplyDefaultFontsToWidgetTree(Panel->WidgetTree.Get());
  for (size_t I = 0; I < Texts.size(); ++I) {
    const FSlateFontInfo& Font = Texts[I]->GetFont();
    EXPECT_EQ(Font.FontObjectPath, Cases[I].ExpectPath) << I;
    EXPECT_FLOAT_EQ(Font.Size, Cases[I].ExpectSize) << I;
    EXPECT_EQ(Font.TypefaceFontName, Cases[I].ExpectTypeface) << I;
  }
  EXPECT_TRUE(Input->SelectAllTextWhenFocused);
  EXPECT_EQ(Input->ForegroundColor, TypedTextColor);
  ApplyDefaultFontsToWidgetTree(nullptr);  // no tree: nothing happens
}

TEST_F(Dunivo2PanelFramework, ToggleStyleSetsTheThreeTintsAndKeepsTheRest) {
  auto* Panel = MakePanel();
  auto* Button = Panel->WidgetTree->ConstructWidget<UButton>();
  FButtonStyle Style = Button->GetStyle();
  // This tint and the padding below are not part of the toggle look. A helper that wrote a fresh
  // style instead of changing the current one would lose them.
  Style.Disabled.TintColor = FLinearColor(0.5f, 0.1f, 0.2f, 1);
  Style.NormalPadding = FMargin(3);
  Button->SetStyle(Style);

  ApplyToggleButtonStyle(Button, true);
  EXPECT_EQ(Button->GetStyle().Normal.TintColor, ActiveToggleTints.Normal);
  EXPECT_EQ(Button->GetStyle().Hovered.TintColor, ActiveToggleTints.Hovered);
  EXPECT_EQ(Button->GetStyle().Pressed.TintColor, ActiveToggleTints.Pressed);
  EXPECT_EQ(Button->GetStyle().Disabled.TintColor, FSlateColor(FLinearColor(0.5f, 0.1f, 0.2f, 1)));
  EXPECT_EQ(Button->GetStyle().NormalPadding, FMargin(3));
  ApplyToggleButtonStyle(Button, false);
  EXPECT_EQ(Button->GetStyle().Normal.TintColor, InactiveToggleTints.Normal);
  // Plain numbers instead of InactiveToggleTints, so changing that constant alone makes the test
  // fail.
  EXPECT_EQ(Button->GetStyle().Pressed.TintColor, FSlateColor(FLinearColor(0.06f, 0.18f, 0.30f, 1)));
  ApplyToggleButtonStyle(nullptr, true);
}

TEST_F(Dunivo2PanelFramework, BuildersMakeTheirControlsInRowsAndColumns) {
  auto* Panel = MakePanel();
  UWidgetTree* Tree = Panel->WidgetTree.Get();
  auto* Row = Tree->ConstructWidget<UHorizontalBox>();
  auto* Column = Tree->ConstructWidget<UVerticalBox>();

  // The result is the button, but what sits in the row is a size box around it. That is why size
  // and slot are checked on the parent: 52 and 48 are minimums of the box, and the gap of 6 is
  // padding of the box's slot.
  UButton* Sized = AddSizedButtonToRow(Tree, Row, "btn_sized", "Luu", 52, 48, true);
  ASSERT_NE(Sized, nullptr);
  EXPECT_EQ(Sized->GetName(), "btn_sized");
  auto* SizedBox = Cast<USizeBox>(Sized->GetParent());
  ASSERT_NE(SizedBox, nullptr);
  EXPECT_FLOAT_EQ(SizedBox->GetMinDesiredWidth(), 52);
  EXPECT_FLOAT_EQ(SizedBox->GetMinDesiredHeight(), 48);
  auto* SizedSlot = Cast<UHorizontalBoxSlot>(SizedBox->Slot);
  EXPECT_EQ(SizedSlot->GetSize().SizeRule, ESlateSizeRule::Automatic);
  EXPECT_EQ(SizedSlot->GetPadding(), FMargin(0, 0, 6, 0));
  EXPECT_EQ(Sized->GetStyle().Normal.TintColor, ActiveToggleTints.Normal);
  auto* Label = Cast<UTextBlock>(Sized->GetContent());
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->GetText(), "Luu");
  EXPECT_EQ(Label->Justification, ETextJustify::Center);
  EXPECT_TRUE(Label->AutoWrapText);
  EXPECT_FLOAT_EQ(Label->GetFont().Size, 12);
  // Without a row the builder returns null, so callers that may lack one have to check.
  EXPECT_EQ(AddSizedButtonToRow(Tree, nullptr, "", "x", 1, 1, false), nullptr);

  UButton* Filled = AddLabeledButtonToRow(Tree, Row, "", "Áp dụng", false, 40);
  auto* FilledSlot = Cast<UHorizontalBoxSlot>(Filled->GetParent()->Slot);
  EXPECT_EQ(FilledSlot->GetSize().SizeRule, ESlateSizeRule::Fill);
  EXPECT_EQ(FilledSlot->GetVerticalAlignment(), VAlign_Center);
  EXPECT_FLOAT_EQ(Cast<USizeBox>(Filled->GetParent())->GetMinDesiredHeight(), 40);

  // With no height given the minimum is 44, and in a column the gap of 10 lies below the control.
  UButton* InColumn = AddLabeledButtonToColumn(Tree, Column, "", "Đóng", false);
  EXPECT_FLOAT_EQ(Cast<USizeBox>(InColumn->GetParent())->GetMinDesiredHeight(), 44);
  EXPECT_EQ(Cast<UVerticalBoxSlot>(InColumn->GetParent()->Slot)->GetPadding(), FMargin(0, 0, 0, 10));

  UEditableTextBox* RowInput = AddLabeledTextInputToRow(Tree, Row, "txt_row", "Rộng (cm)", "30,5");
  ASSERT_NE(RowInput, nullptr);
  EXPECT_EQ(RowInput->GetText(), "30,5");
  EXPECT_TRUE(RowInput->SelectAllTextWhenFocused);
  EXPECT_FLOAT_EQ(Cast<USizeBox>(RowInput->GetParent())->GetHeightOverride(), 36);
  // In a row the label and the input's size box share a vertical box, so they stay together as one
  // item of the row.
  auto* Pair = Cast<UVerticalBox>(RowInput->GetParent()->GetParent());
  ASSERT_NE(Pair, nullptr);
  EXPECT_EQ(Cast<UTextBlock>(Pair->GetChildAt(0))->GetText(), "Rộng (cm)");
  EXPECT_EQ(Cast<UTextBlock>(Pair->GetChildAt(0))->ColorAndOpacity, FSlateColor(MutedTextColor));
  EXPECT_EQ(Cast<UHorizontalBoxSlot>(Pair->Slot)->GetPadding(), FMargin(0, 0, 8, 0));

  UEditableTextBox* ColumnInput = AddLabeledTextInputToColumn(Tree, Column, "txt_col", "Ron", "2");
  // In a column no such pair is made: the label and the size box are direct children, so this call
  // adds two where the button added one.
  EXPECT_EQ(ColumnInput->GetParent()->GetParent(), Column);
  EXPECT_EQ(Cast<UVerticalBoxSlot>(ColumnInput->GetParent()->Slot)->GetPadding(), FMargin(0, 0, 0, 10));
  EXPECT_EQ(Column->GetChildrenCount(), 3);  // the button, the label, the input's size box
}

// The limit is 92 percent of the viewport height less the reserved part, with a floor of 180. For
// 1080 that is 993.6 with nothing reserved and 893.6 with 100. With 900 reserved just 93.6 would
// remain, so 180 applies.
TEST_F(Dunivo2PanelFramework, FitLimitsTheContentToTheViewportAndKeepsAMinimum) {
  struct FCase {
    float Reserved;
    float ExpectAvailable;
  };
  for (const FCase C : {FCase{0, 993.6f}, FCase{900, 180}, FCase{100, 893.6f}}) {
    auto* Panel = MakePanel(3000);
    FitPanelToViewportHeight(Panel, C.Reserved);
    USizeBox* Box = FitBox(Panel);
    ASSERT_NE(Box, nullptr);
    EXPECT_NEAR(Box->GetMaxDesiredHeight(), C.ExpectAvailable, 1e-3) << C.Reserved;
    // The fit puts two wrappers between the border and its content: border, size box, scroll box,
    // body. The body is the same widget as before, moved and not copied.
    EXPECT_EQ(Panel->Content->GetContent(), Box);
    auto* Scroll = Cast<UScrollBox>(Box->GetContent());
    ASSERT_NE(Scroll, nullptr);
    EXPECT_EQ(Scroll->GetChildAt(0), Panel->Body);
  }
  // The tall content scrolls inside the limit.
  auto* Panel = MakePanel(3000);
  FitPanelToViewportHeight(Panel, 0);
  Panel->AddToViewport(60);
  FSlateApplication::Get().LayoutIfNeeded();
  auto* Scroll = Cast<UScrollBox>(FitBox(Panel)->GetContent());
  EXPECT_NEAR(Scroll->GetCachedGeometry().GetLocalSize().Y, 993.6, 0.01);
  // The end offset is the hidden part of the body, 3000 - 993.6 = 2006.4.
  EXPECT_NEAR(Scroll->GetScrollOffsetOfEnd(), 3000 - 993.6, 0.5);
}

// The second call must give the existing box a new limit; wrapping again would put one scroll box
// inside another. Here the limit goes from 993.6 to 720 * 0.92 - 100 = 562.4.
TEST_F(Dunivo2PanelFramework, FitAgainUpdatesTheHeightsWithoutNesting) {
  auto* Panel = MakePanel(3000);
  const int32 ScrollsBefore = CountOf(Panel, UScrollBox::StaticClass());
  FitPanelToViewportHeight(Panel, 0);
  FSlateApplication::Get().SetViewportSize(FIntPoint(1280, 720));
  FitPanelToViewportHeight(Panel, 100);
  EXPECT_EQ(CountOf(Panel, UScrollBox::StaticClass()), ScrollsBefore + 1);
  EXPECT_EQ(CountOf(Panel, USizeBox::StaticClass()), 1);
  EXPECT_NEAR(FitBox(Panel)->GetMaxDesiredHeight(), 720 * 0.92 - 100, 1e-3);
}

// The reserved part counts against the content, not against PanelSize: 1200 is lowered to the full
// 993.6, while the content gets 893.6.
TEST_F(Dunivo2PanelFramework, FitWithPanelSizeLowersAnOverrideOrLimitsTheBox) {
  auto* Panel = MakePanel(3000);
  auto* PanelSize = Panel->WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "PanelSize");
  Cast<UCanvasPanel>(Panel->GetRootWidget())->AddChildToCanvas(PanelSize);
  PanelSize->SetHeightOverride(1200);
  FitPanelToViewportHeight(Panel, 100);
  EXPECT_NEAR(PanelSize->GetHeightOverride(), 993.6, 1e-3);
  EXPECT_NEAR(FitBox(Panel)->GetMaxDesiredHeight(), 893.6, 1e-3);

  // 500 is below the limit and stays. The content then follows the smaller panel instead of the
  // viewport: 500 - 100 = 400.
  PanelSize->SetHeightOverride(500);
  FitPanelToViewportHeight(Panel, 100);
  EXPECT_FLOAT_EQ(PanelSize->GetHeightOverride(), 500);
  EXPECT_NEAR(FitBox(Panel)->GetMaxDesiredHeight(), 400, 1e-3);

  // Without an override there is no height to lower, so the box gets a maximum instead.
  PanelSize->ClearHeightOverride();
  FitPanelToViewportHeight(Panel, 0);
  EXPECT_NEAR(PanelSize->GetMaxDesiredHeight(), 993.6, 1e-3);
}

// A panel placed 100 down with a title row: the reserve counts its place, frame and title, so
// the whole panel ends inside the viewport; a fixed-height frame around the content is lowered
// by its place and frame.
TEST_F(Dunivo2PanelFramework, AReserveAroundTheContentKeepsThePanelOnScreen) {
  EXPECT_FLOAT_EQ(ReservedHeightAroundContent(MakePanel(3000), 0), 100 + 4 + 34 + 4);
  EXPECT_FLOAT_EQ(ReservedHeightAroundContent(MakePanel(3000), 500), 500);
  for (const int32 Height : {1080, 720, 540}) {
    FSlateApplication::Get().SetViewportSize(FIntPoint(1600, Height));
    for (const bool bFixedFrame : {false, true}) {
      auto* Panel = MakePanel(3000);
      if (bFixedFrame) {
        auto* Frame = Panel->WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "PanelSize");
        auto* Column = Panel->Movable->GetContent();
        Panel->Movable->SetContent(Frame);
        Frame->SetContent(Column);
        Frame->SetHeightOverride(3000);
      }
      FitPanelToViewportHeight(Panel, ReservedHeightAroundContent(Panel, 0));
      Panel->AddToViewport(60);
      FSlateApplication::Get().LayoutIfNeeded();
      const FGeometry& G = Panel->Movable->GetCachedGeometry();
      const double Bottom = G.GetAbsolutePosition().Y + G.GetAbsoluteSize().Y;
      EXPECT_LE(Bottom, Height * 0.92 + 0.01) << Height << " " << bFixedFrame;
      EXPECT_GE(Bottom, Height * 0.92 - 1) << Height << " " << bFixedFrame;  // and uses the room it has
      Panel->RemoveFromParent();
    }
  }
}

TEST_F(Dunivo2PanelFramework, FitWithoutContentBorderOrViewportDoesNothing) {
  auto* Panel = MakePanel();
  Panel->Content->Rename("OtherBorder");
  FitPanelToViewportHeight(Panel, 0);
  EXPECT_EQ(FitBox(Panel), nullptr);
  // The name is put back so that the empty viewport is the one remaining reason for the missing
  // box.
  Panel->Content->Rename("ContentBorder");
  FSlateApplication::Get().SetViewportSize(FIntPoint(0, 0));
  FitPanelToViewportHeight(Panel, 0);
  EXPECT_EQ(FitBox(Panel), nullptr);
}

// Positions are worked out from the start of the drag, not from the last clamped position, so a
// panel pushed against an edge follows the pointer again when it comes back.
TEST_F(Dunivo2PanelFramework, TitleBarDragStaysInsideTheViewport) {
  auto* Panel = MakePanel();
  Panel->AddToViewport(60);
  FSlateApplication::Get().LayoutIfNeeded();
  const FVector2D Size = Panel->Movable->GetCachedGeometry().GetLocalSize();
  ASSERT_GT(Size.X, 0);

  Press(EKeys::LeftMouseButton.GetFName(), {150, 110});
  EXPECT_TRUE(Panel->Drag.bTitleBarDragging);
  EXPECT_EQ(Panel->Drag.TitleDragStartPosition, FVector2D(100, 100));
  MoveTo({5000, 110});
  EXPECT_DOUBLE_EQ(MovableSlot(Panel)->GetPosition().X, 1920 - Size.X);
  // Travel from the press is (0, -510): X is back at 100 although the move before was clamped, and
  // Y stops at 0 instead of -410.
  MoveTo({150, -400});
  EXPECT_EQ(MovableSlot(Panel)->GetPosition(), FVector2D(100, 0));
  MoveTo({170, 140});
  EXPECT_EQ(MovableSlot(Panel)->GetPosition(), FVector2D(120, 130));
  Release(EKeys::LeftMouseButton.GetFName(), {170, 140});
  EXPECT_FALSE(Panel->Drag.bTitleBarDragging);
  MoveTo({400, 400});
  EXPECT_EQ(MovableSlot(Panel)->GetPosition(), FVector2D(120, 130));
}

// Breaks the two conditions for a drag one at a time: the wrong button on the title bar, then the
// right place missed with the left button.
TEST_F(Dunivo2PanelFramework, OnlyALeftPressOnTheTitleBarStartsADrag) {
  auto* Panel = MakePanel();
  Panel->AddToViewport(60);
  FSlateApplication::Get().LayoutIfNeeded();
  Press(EKeys::RightMouseButton.GetFName(), {150, 110});
  EXPECT_FALSE(Panel->Drag.bTitleBarDragging);
  MoveTo({400, 400});
  Release(EKeys::RightMouseButton.GetFName(), {400, 400});
  EXPECT_EQ(MovableSlot(Panel)->GetPosition(), FVector2D(100, 100));

  Press(EKeys::LeftMouseButton.GetFName(), {150, 200});  // on the content, below the title bar
  EXPECT_FALSE(Panel->Drag.bTitleBarDragging);
  Release(EKeys::LeftMouseButton.GetFName(), {150, 200});
}

TEST_F(Dunivo2PanelFramework, DpiScaleTwoHalvesThePointerTravel) {
  FSlateApplication::Get().SetDPIScale(2.f);
  auto* Panel = MakePanel();
  Panel->AddToViewport(60);
  FSlateApplication::Get().LayoutIfNeeded();
  // Taken from the geometry, since at scale 2 layout units and pixels differ and the fixed (150,
  // 110) of the other tests would miss the bar.
  const FVector2D Title = Panel->TitleBar->GetCachedGeometry().GetAbsolutePosition() + FVector2D(10, 10);
  Press(EKeys::LeftMouseButton.GetFName(), Title);
  ASSERT_TRUE(Panel->Drag.bTitleBarDragging);
  // Pointer events are in pixels, slot positions in layout units: (100, 60) pixels make (50, 30)
  // units, from (100, 100) to (150, 130).
  MoveTo(Title + FVector2D(100, 60));
  EXPECT_EQ(MovableSlot(Panel)->GetPosition(), FVector2D(150, 130));
  Release(EKeys::LeftMouseButton.GetFName(), Title + FVector2D(100, 60));
}

// The scale applies to the size and not to the position, so the area runs from 100 to 180 and from
// 50 to 90. The near corner belongs to it.
TEST_F(Dunivo2PanelFramework, ScreenPointInsideGeometryUsesTheLayoutTransform) {
  const FGeometry G(FVector2D(100, 50), FVector2D(40, 20), 2.f);  // 80 x 40 pixels
  EXPECT_TRUE(IsScreenPointInsideGeometry(G, {100, 50}));
  EXPECT_TRUE(IsScreenPointInsideGeometry(G, {179, 89}));
  EXPECT_FALSE(IsScreenPointInsideGeometry(G, {181, 60}));
  EXPECT_FALSE(IsScreenPointInsideGeometry(G, {99, 60}));
}
}  // namespace
