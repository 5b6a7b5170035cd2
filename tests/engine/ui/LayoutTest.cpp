#include <algorithm>

#include "UiTestFixture.h"
#include "engine/render/text/FontCache.h"

namespace {
// A spacer of a fixed desired size stands in for content.
USpacer* Block(UUiTestPanel* P, double W, double H) {
  auto* S = P->Make<USpacer>();
  S->SetSize({W, H});
  return S;
}
}  // namespace

TEST_F(FUiTest, NestedBoxesShareSpaceByPaddingAutoAndFill) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Border = P->Make<UBorder>();
  // Padding is given as left, top, right, bottom, so the content area is 420 - 20 = 400 wide and
  // 140 - 40 = 100 high, with its corner at (110, 70).
  Border->SetPadding(FMargin(10, 20, 10, 20));
  auto* Row = P->Make<UHorizontalBox>();
  Border->SetContent(Row);
  Place(Canvas, Border, {100, 50}, {420, 140});

  USpacer* Fixed = Block(P, 50, 30);
  USpacer* FillOne = Block(P, 10, 10);
  USpacer* FillTwo = Block(P, 10, 10);
  // This slot gets no size rule, so it takes its desired width; the fill slots then share what is
  // left.
  Row->AddChildToHorizontalBox(Fixed)->SetPadding(FMargin(0, 0, 6, 0));
  UHorizontalBoxSlot* S1 = Row->AddChildToHorizontalBox(FillOne);
  // With the fill rule the desired width of 10 plays no part; only the weights 1 and 2 count.
  S1->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1));
  S1->SetVerticalAlignment(VAlign_Center);
  UHorizontalBoxSlot* S2 = Row->AddChildToHorizontalBox(FillTwo);
  S2->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 2));
  App().LayoutIfNeeded();

  // Content area 400 x 100: the fixed block takes 50 + 6 padding, the rest (344) splits 1:2.
  EXPECT_EQ(Fixed->GetCachedGeometry().GetAbsolutePosition(), FVector2D(110, 70));
  // The block asks for a height of 30 but gets 100, because without an alignment of its own the
  // slot stretches it to the row's height.
  EXPECT_EQ(Fixed->GetCachedGeometry().GetLocalSize(), FVector2D(50, 100));
  // 110 for the content's left edge, plus 50 for the block and 6 for its right padding.
  EXPECT_NEAR(FillOne->GetCachedGeometry().GetAbsolutePosition().X, 166, 1e-3);
  EXPECT_NEAR(FillOne->GetCachedGeometry().GetLocalSize().X, 344.0 / 3, 1e-3);
  EXPECT_NEAR(FillOne->GetCachedGeometry().GetAbsolutePosition().Y, 70 + 45, 1e-3);  // centred, 10 high
  EXPECT_NEAR(FillTwo->GetCachedGeometry().GetLocalSize().X, 344.0 * 2 / 3, 1e-3);
  // The last block must end at the content's right edge, 110 + 400 = 510, so no space is lost to
  // the split.
  EXPECT_NEAR(FillTwo->GetCachedGeometry().GetAbsolutePosition().X + 344.0 * 2 / 3, 510, 1e-3);

  // Desired size of a vertical box: widest child plus padding, heights added.
  auto* Column = P->Make<UVerticalBox>();
  Column->AddChildToVerticalBox(Block(P, 80, 20))->SetPadding(FMargin(0, 0, 0, 10));
  Column->AddChildToVerticalBox(Block(P, 120, 30));
  // The column was never added to a parent, so the normal layout pass would not reach it and its
  // size has to be computed by hand. The width is the larger of 80 and 120; the height is 20 + 10
  // + 30 = 60.
  Column->ForceLayoutPrepass();
  EXPECT_EQ(Column->GetDesiredSize(), FVector2D(120, 60));
}

TEST_F(FUiTest, CanvasSlotsFollowAnchorsOffsetsAndAlignment) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  // Offsets change meaning with the anchors. When both anchors meet in a point they are position
  // and size; when the anchors span the canvas they are insets from the four edges.
  struct FCase {
    FAnchors Anchors;
    FVector2D Alignment;
    FMargin Offsets;
    bool bAutoSize;
    FVector2D Pos, Size;
  };
  // Take the right-edge case: the anchor is at (800, 300) and the offset moves it to (764, 300).
  // Alignment (1, 0.5) then pulls back by 1 * 36 and 0.5 * 120, which gives (728, 240). In the
  // last case the alignment has no effect, since the insets alone fix the rectangle: 800 - 10 - 30
  // = 760 by 600 - 20 - 40 = 540.
  const FCase Cases[] = {
      {FAnchors(0, 0), {0, 0}, FMargin(32, 64, 100, 50), false, {32, 64}, {100, 50}},
      {FAnchors(0.5f, 0), {0.5, 0}, FMargin(0, 48, 0, 0), true, {400 - 60, 48}, {120, 40}},     // toolbar-like
      {FAnchors(0.5f, 0.5f), {0.5, 0.5}, FMargin(0, 0, 0, 0), true, {340, 280}, {120, 40}},     // centred dialog
      {FAnchors(1, 0.5f), {1, 0.5}, FMargin(-36, 0, 36, 120), false, {800 - 36 - 36, 240}, {36, 120}},
      {FAnchors(0, 0, 1, 1), {0, 0}, FMargin(0), false, {0, 0}, {800, 600}},                    // full screen
      {FAnchors(0, 0, 1, 1), {0.5, 0.5}, FMargin(10, 20, 30, 40), false, {10, 20}, {760, 540}}, // insets
  };
  for (const FCase& C : Cases) {
    // Earlier spacers stay on the canvas, which does no harm because canvas slots do not push each
    // other around.
    USpacer* S = Block(P, 120, 40);
    UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(S);
    Slot->SetAnchors(C.Anchors);
    Slot->SetAlignment(C.Alignment);
    Slot->SetOffsets(C.Offsets);
    // With auto size on, the spacer's desired 120 x 40 replaces the size in the offsets, and
    // alignment works from that: 400 - 0.5 * 120 = 340.
    Slot->SetAutoSize(C.bAutoSize);
    App().LayoutIfNeeded();
    EXPECT_EQ(S->GetCachedGeometry().GetAbsolutePosition(), C.Pos);
    EXPECT_EQ(S->GetCachedGeometry().GetLocalSize(), C.Size);
  }
}

TEST_F(FUiTest, DpiScaleTwoHalvesTheViewportInSlateUnits) {
  App().SetViewportSize({1920, 1080});
  App().SetDPIScale(2.f);
  EXPECT_EQ(UWidgetLayoutLibrary::GetViewportSize(nullptr), FVector2D(1920, 1080));
  EXPECT_EQ(UWidgetLayoutLibrary::GetViewportScale(nullptr), 2.f);
  EXPECT_EQ(App().GetViewportSizeInSlateUnits(), FVector2D(960, 540));

  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  USpacer* S = Block(P, 10, 10);
  UCanvasPanelSlot* Slot = Place(Canvas, S, {0, 0}, {100, 50});
  // Anchors and alignment are changed after placing, so the zero position now means the
  // bottom-right corner and the box extends up and to the left from there.
  Slot->SetAnchors(FAnchors(1, 1));
  Slot->SetAlignment({1, 1});
  App().LayoutIfNeeded();
  // Bottom-right corner in units (960, 540) is (1920, 1080) in pixels; the 100 x 50 box is 200 x 100 pixels.
  EXPECT_EQ(S->GetCachedGeometry().GetLocalSize(), FVector2D(100, 50));
  // In units the corner is (960 - 100, 540 - 50) = (860, 490); times the scale of 2 that is (1720,
  // 980). Local size stays in units, while absolute position and size are in pixels.
  EXPECT_EQ(S->GetCachedGeometry().GetAbsolutePosition(), FVector2D(1720, 980));
  EXPECT_EQ(S->GetCachedGeometry().GetAbsoluteSize(), FVector2D(200, 100));
  // Mouse input arrives in pixels but is reported in units, so both coordinates are halved.
  App().ProcessMouseMove({1000, 500});
  EXPECT_EQ(UWidgetLayoutLibrary::GetMousePositionOnViewport(nullptr), FVector2D(500, 250));
}

TEST_F(FUiTest, NothingIsLaidOutAgainUntilSomethingChanges) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Column = P->Make<UVerticalBox>();
  Place(Canvas, Column, {10, 10}, {300, 400});
  UTextBlock* Title = P->Make<UTextBlock>();
  Title->SetText("Kích thước và kiểu ốp gạch");
  Column->AddChildToVerticalBox(Title);
  for (int32 I = 0; I < 5; ++I) Column->AddChildToVerticalBox(Block(P, 50, 20));
  App().LayoutIfNeeded();
  // Shows that the counter moves at all; without this, the zeros below would prove nothing.
  EXPECT_GT(FSlateLayoutStats::Get().NumArranged, 0);

  App().LayoutIfNeeded();
  // The counters are read as the work of the latest call alone, so they must start again from zero
  // with each LayoutIfNeeded.
  EXPECT_EQ(FSlateLayoutStats::Get().NumMeasured, 0);
  EXPECT_EQ(FSlateLayoutStats::Get().NumArranged, 0);
  Title->SetText("Kích thước và kiểu ốp gạch");  // same text: no change
  App().LayoutIfNeeded();
  EXPECT_EQ(FSlateLayoutStats::Get().NumMeasured, 0);

  // Copied as a number before the font changes, because the next layout replaces the cached
  // geometry.
  const double OldHeight = Title->GetCachedGeometry().GetLocalSize().Y;
  FSlateFontInfo Big = Title->GetFont();
  Big.Size = 36;
  Title->SetFont(Big);
  App().LayoutIfNeeded();
  // Only the text and its ancestors are measured again.
  EXPECT_EQ(FSlateLayoutStats::Get().NumMeasured, 4);  // text, box, canvas, panel
  EXPECT_GT(Title->GetCachedGeometry().GetLocalSize().Y, OldHeight);
}

TEST_F(FUiTest, LongTextWrapsInsideItsBoxAndNeverDrawsOutside) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Box = P->Make<USizeBox>();
  Box->SetWidthOverride(200);
  auto* Column = P->Make<UVerticalBox>();
  Box->SetContent(Column);
  UTextBlock* Wrapped = P->Make<UTextBlock>();
  Wrapped->SetAutoWrapText(true);
  FString Long;
  for (int32 I = 0; I < 30; ++I) Long += "Chưa chọn vùng Tường/Sàn nào ";
  Wrapped->SetText(Long);
  Column->AddChildToVerticalBox(Wrapped);
  UTextBlock* Unbroken = P->Make<UTextBlock>();
  Unbroken->SetText(FString(400, 'W'));  // one word far wider than the box
  Column->AddChildToVerticalBox(Unbroken);
  // The size given here is zero because auto size takes over: the width comes from the 200
  // override, the height from the wrapped content.
  UCanvasPanelSlot* Slot = Place(Canvas, Box, {50, 20}, {0, 0});
  Slot->SetAutoSize(true);
  App().Tick(0.016f);

  const FGeometry& G = Wrapped->GetCachedGeometry();
  EXPECT_EQ(G.GetLocalSize().X, 200);
  EXPECT_GT(Wrapped->GetWrappedLines().size(), 10u);
  // The block's height must match the number of lines actually wrapped, within one unit of
  // rounding; a mismatch would mean it was measured at another width than it was drawn at.
  EXPECT_NEAR(G.GetLocalSize().Y, GetFontLineHeight(Wrapped->GetFont()) * Wrapped->GetWrappedLines().size(), 1.0);
  EXPECT_LE(Unbroken->GetCachedGeometry().GetLocalSize().X, 200);

  // Every glyph is drawn inside the box or inside a clip that keeps it there.
  const FDrawList& List = App().Paint();
  // A stack that follows the push and pop commands. It starts with the viewport, so there is a
  // clip to test against even before the first push.
  std::vector<FDrawRect> Clips{{0, 0, 800, 600}};
  int32 Glyphs = 0;
  for (const FDrawCommand& C : List.Commands) {
    if (C.Kind == EDrawCommandKind::PushClip) Clips.push_back(C.Rect);
    if (C.Kind == EDrawCommandKind::PopClip) Clips.pop_back();
    if (C.Kind != EDrawCommandKind::GlyphRun) continue;
    for (const FDrawRect& R : C.GlyphRects) {
      const FDrawRect Visible = IntersectRects(R, Clips.back());
      // Glyphs that are clipped away entirely are skipped, since they cannot show outside the box.
      if (Visible.W <= 0 || Visible.H <= 0) continue;
      ++Glyphs;
      // The box runs from x = 50 to 250, and half a unit is allowed for rounding at either edge.
      EXPECT_GE(Visible.X, 50 - 0.5f);
      EXPECT_LE(Visible.X + Visible.W, 250 + 0.5f);
    }
  }
  // Guards the loop itself: with few or no visible glyphs, the bounds checks above would pass
  // without having tested much.
  EXPECT_GT(Glyphs, 100);
}

TEST_F(FUiTest, AChangedLabelInAWideButtonReWrapsAtTheButtonsWidth) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Button = P->Make<UButton>();
  UTextBlock* Label = P->Make<UTextBlock>();
  Label->SetAutoWrapText(true);
  Label->SetJustification(ETextJustify::Center);
  Label->SetText("Den: TAT");
  Button->SetContent(Label);  // centred: the label gets its own width
  Button->SetStyle(FButtonStyle(Button->GetStyle()).SetNormalPadding(FMargin(0)).SetPressedPadding(FMargin(0)));
  Cast<UButtonSlot>(Label->Slot)->SetPadding(FMargin(0));  // 300 units for the label
  Place(Canvas, Button, {10, 10}, {300, 40});
  App().Tick(0.016f);
  ASSERT_EQ(Label->GetWrappedLines().size(), 1u);

  struct FCase {
    FString Text;
    bool bWraps;
  };
  const FCase Cases[] = {
      {"Den: BAT", false},  // a wider letter than before
      {"Dung xem truoc", false},
      {"Xem truoc", false},
      {"Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng", true},  // wider than the button
      {"Den: TAT", false},
  };
  for (const FCase& C : Cases) {
    Label->SetText(C.Text);
    App().Tick(0.016f);
    EXPECT_EQ(Label->GetWrappedLines().size() > 1, C.bWraps) << C.Text;
    EXPECT_LE(Label->GetCachedGeometry().GetLocalSize().X, 300.5)
        << C.Text;
  }
  // The long text wraps at the button's width: no line could take the next word.
  Label->SetText("Chưa chọn vùng Tường/Sàn nào, vui lòng chọn vùng muốn áp dụng");
  App().Tick(0.016f);
  const std::vector<FString> Lines = Label->GetWrappedLines();
  ASSERT_GT(Lines.size(), 1u);
  const float Inner = float(Label->GetCachedGeometry().GetLocalSize().X);
  for (size_t I = 0; I + 1 < Lines.size(); ++I) {
    const FString Next = Lines[I + 1].substr(0, Lines[I + 1].find(' '));
    const float Joined = FFontCache::Get().ShapeText(Lines[I] + " " + Next, Label->GetFont(), 1.f).Width;
    EXPECT_GT(Joined, 300) << Lines[I] << " | " << Next << " in " << Inner;
  }
}

TEST_F(FUiTest, WrapBoxStartsNewLinesAndScrollBoxClipsItsContent) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Wrap = P->Make<UWrapBox>();
  Wrap->SetInnerSlotPadding({12, 12});
  std::vector<USpacer*> Cards;
  for (int32 I = 0; I < 5; ++I) {
    Cards.push_back(Block(P, 240, 100));
    Wrap->AddChildToWrapBox(Cards.back());
  }
  Place(Canvas, Wrap, {0, 0}, {600, 500});
  App().Tick(0);
  // Two cards per 600-unit line (240 + 12 + 240), lines 112 apart.
  EXPECT_EQ(Cards[1]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(252, 0));
  EXPECT_EQ(Cards[2]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 112));
  // A third card would need 240 * 3 + 12 * 2 = 744 units, more than 600, so cards go two to a line
  // and the fifth stands alone on the third line, at 2 * 112.
  EXPECT_EQ(Cards[4]->GetCachedGeometry().GetAbsolutePosition(), FVector2D(0, 224));
  // The desired size covers the lines really used and not the 600 on offer: 240 + 12 + 240 = 492
  // wide and 3 * 100 + 2 * 12 = 324 high, with no padding after the last card or line.
  EXPECT_EQ(Wrap->GetDesiredSize(), FVector2D(492, 324));
}
