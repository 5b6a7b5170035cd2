// The shared floating-panel frame: its named pieces, the options and the title row.
#include <gtest/gtest.h>

#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;

UWidgetTree* NewTree() { return NewObject<UWidgetTree>(); }

TEST(Dunivo2PanelFrame, BuildsTheNamedPiecesWithTheStylesOptions) {
  // Without a widget tree the builders return empty results, so callers can test a member for
  // null.
  EXPECT_EQ(BuildFloatingPanelFrame(nullptr, "T", {}).Menu, nullptr);
  EXPECT_EQ(AddFloatingPanelColumn(nullptr, {}).Column, nullptr);
  // The styles differ in size, names, grip, close button and fill rules. Expected values are read
  // from the style itself, so defaults are checked without being repeated here.
  const FFloatingPanelStyle Styles[] = {
      {.Width = 460, .bCloseButton = true, .bContentFills = false},
      {.RootName = "XRootCanvas", .SizeBoxName = "PanelSizeBox", .Height = 500, .ColumnName = "VBox",
       .TitleSizeName = "TitleBarSize", .TitleHeight = 54, .Grip = ETitleGrip::SlimBars, .bTitleFills = false},
      {.Grip = ETitleGrip::BorderedBars},
  };
  for (const FFloatingPanelStyle& S : Styles) {
    // A fresh tree for each style, since the pieces are looked up by name and those of an earlier
    // panel could be found instead.
    UWidgetTree* Tree = NewTree();
    const FFloatingPanelFrame Frame = BuildFloatingPanelFrame(Tree, "TIÊU ĐỀ", S);
    ASSERT_NE(Frame.Content, nullptr) << S.RootName;
    EXPECT_EQ(Tree->RootWidget->GetName(), S.RootName);
    EXPECT_EQ(Frame.Menu, Tree->FindWidget("MenuBorder"));
    EXPECT_EQ(Cast<UCanvasPanelSlot>(Frame.Menu->Slot)->GetPosition(), S.Position);
    EXPECT_EQ(Frame.Menu->GetBrushColor(), S.MenuColor);
    EXPECT_EQ(Frame.PanelSize->GetName(), S.SizeBoxName);
    // A width or height of 0 means no fixed size: the override flag stays off.
    EXPECT_EQ(Frame.PanelSize->bOverride_WidthOverride, S.Width > 0);
    EXPECT_EQ(Frame.PanelSize->bOverride_HeightOverride, S.Height > 0);
    EXPECT_EQ(Frame.Column->GetName(), S.ColumnName);
    // This name is the same in every style, as are MenuBorder and ContentVBox, while the root,
    // size box and column take their names from the style.
    EXPECT_EQ(Frame.TitleBar, Tree->FindWidget("TitleDragBar"));
    auto* TitleBorder = Tree->FindWidget<UBorder>("TitleDragBarBorder");
    ASSERT_NE(TitleBorder, nullptr);
    // Reached through its child, because the name of this box can change with the style.
    auto* TitleSize = Cast<USizeBox>(TitleBorder->GetParent());
    ASSERT_NE(TitleSize, nullptr);
    EXPECT_EQ(TitleSize->HeightOverride, S.TitleHeight);
    auto* Title = Tree->FindWidget<UTextBlock>("TitleText");
    ASSERT_NE(Title, nullptr);
    EXPECT_EQ(Title->GetText(), "TIÊU ĐỀ");
    EXPECT_EQ(Cast<UHorizontalBoxSlot>(Title->Slot)->GetSize().SizeRule,
              S.bTitleFills ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic);
    // An option that is off creates no widget at all, so the lookup has to return null; a hidden
    // widget would fail here.
    EXPECT_EQ(Tree->FindWidget("TitleGripColumn") != nullptr, S.Grip != ETitleGrip::None);
    EXPECT_EQ(Tree->FindWidget("CloseButton") != nullptr, S.bCloseButton);
    EXPECT_EQ(Frame.Content, Tree->FindWidget("ContentVBox"));
    UWidget* ContentBorder = Tree->FindWidget("ContentBorder");
    ASSERT_NE(ContentBorder, nullptr);
    EXPECT_EQ(Cast<UVerticalBoxSlot>(ContentBorder->Slot)->GetSize().SizeRule,
              S.bContentFills ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic);
    // One child for the title and one for the content, whichever options are set.
    EXPECT_EQ(Frame.Column->GetChildrenCount(), 2);
  }
}

TEST(Dunivo2PanelFrame, TitleRowHoldsTheDragBarForTheCloseButtonToFollow) {
  UWidgetTree* Tree = NewTree();
  UVerticalBox* Column = AddFloatingPanelColumn(Tree, {.ColumnName = "PanelRoot"}).Column;
  ASSERT_NE(Column, nullptr);
  // The column builder adds no title, so a panel can put in a row of its own through AddTitleRow.
  EXPECT_EQ(Tree->FindWidget("TitleDragBar"), nullptr);
  UHorizontalBox* Row = AddTitleRow(Tree, Column, "TopToolbarRow", "SƠN", FMargin(10, 6, 10, 6));
  ASSERT_NE(Row, nullptr);
  EXPECT_EQ(Row->GetName(), "TopToolbarRow");
  // The drag bar is the row's only child, so a close button the caller appends lands behind it.
  ASSERT_EQ(Row->GetChildrenCount(), 1);
  EXPECT_EQ(Row->GetChildAt(0), Tree->FindWidget("TitleDragBarBorder"));
  EXPECT_EQ(Tree->FindWidget<UTextBlock>("TitleText")->GetText(), "SƠN");
  // Without a column to hold the row, null is returned.
  EXPECT_EQ(AddTitleRow(Tree, nullptr, "R", "T", FMargin(0)), nullptr);
}
}  // namespace
