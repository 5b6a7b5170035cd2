#include "Dunivo2/shell/Dunivo2PanelFrame.h"

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2Ui {
namespace {
const FLinearColor TitleBarColor{0.08f, 0.11f, 0.14f, 1.f};
const FLinearColor GripColor{0.72f, 0.78f, 0.84f, 1.f};
const FLinearColor ContentColor{0.03f, 0.04f, 0.05f, 1.f};

UBorder* MakeBorder(UWidgetTree* Tree, const FName& Name, const FMargin& Padding, const FLinearColor& Color) {
  auto* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), Name);
  Border->SetPadding(Padding);
  Border->SetBrushColor(Color);
  return Border;
}

void AddGrip(UWidgetTree* Tree, UHorizontalBox* TitleBar, ETitleGrip Grip) {
  const bool bBordered = Grip == ETitleGrip::BorderedBars;
  auto* Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TitleGripColumn");
  for (int32 I = 0; I < 3; ++I) {
    auto* Bar = Tree->ConstructWidget<UBorder>();
    Bar->SetBrushColor(GripColor);
    auto* BarSize = Tree->ConstructWidget<USizeBox>();
    BarSize->SetWidthOverride(16);
    BarSize->SetHeightOverride(2);
    // Nesting decides the size of a bar. With the border outside, its own padding is added around
    // the 16 x 2 box; with the size box outside, the bar is held to 16 x 2, so three of them with
    // 1 above and below take 3 x 4 = 12 in height.
    if (bBordered) {
      Bar->SetContent(BarSize);
      Column->AddChildToVerticalBox(Bar)->SetPadding(FMargin(0, 1.5f, 0, 1.5f));
    } else {
      BarSize->SetContent(Bar);
      Column->AddChildToVerticalBox(BarSize)->SetPadding(FMargin(0, 1, 0, 1));
    }
  }
  UHorizontalBoxSlot* Slot = TitleBar->AddChildToHorizontalBox(Column);
  Slot->SetPadding(bBordered ? FMargin(0, 2, 10, 2) : FMargin(0, 0, 10, 0));
  Slot->SetVerticalAlignment(VAlign_Center);
}

// "TitleDragBarBorder" holding "TitleDragBar"; the title text is added by the caller.
UHorizontalBox* MakeTitleDragBar(UWidgetTree* Tree, const FMargin& Padding, UBorder*& OutBorder) {
  OutBorder = MakeBorder(Tree, Dunivo2FrameNames::TitleDragBarBorder, Padding, TitleBarColor);
  auto* TitleBar = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Dunivo2FrameNames::TitleDragBar);
  OutBorder->SetContent(TitleBar);
  return TitleBar;
}

void AddTitleText(UWidgetTree* Tree, UHorizontalBox* TitleBar, const FString& Title, bool bFill) {
  UHorizontalBoxSlot* Slot =
      TitleBar->AddChildToHorizontalBox(MakeText(Tree, Title, TitleFontSize, "Bold", TitleGoldColor, "TitleText"));
  if (bFill) Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Slot->SetVerticalAlignment(VAlign_Center);
}
}  // namespace

// The size box is named "PanelSizeBox", not "PanelSize", so FitPanelToViewportHeight finds no
// outer box here and caps the content alone. Fields not listed keep their defaults: no fixed
// height, no close button, and a title and content that fill.
FFloatingPanelStyle FlushPanelStyle(const FName& RootName, float Width, float TitleHeight) {
  return {.RootName = RootName,
          .MenuPadding = FMargin(0),
          .MenuColor = FLinearColor(0.03f, 0.04f, 0.05f, 0.94f),
          .Position = FVector2D(48, 96),
          .SizeBoxName = "PanelSizeBox",
          .Width = Width,
          .ColumnName = "VBox",
          .TitleSizeName = "TitleBarSize",
          .TitleHeight = TitleHeight,
          .TitlePadding = FMargin(14, 8, 14, 8),
          .Grip = ETitleGrip::BorderedBars};
}

FFloatingPanelFrame AddFloatingPanelColumn(UWidgetTree* Tree, const FFloatingPanelStyle& Style) {
  if (!Tree) return {};
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), Style.RootName);
  Tree->RootWidget = Root;
  FFloatingPanelFrame Frame;
  Frame.Menu = MakeBorder(Tree, Dunivo2FrameNames::MenuBorder, Style.MenuPadding, Style.MenuColor);
  UCanvasPanelSlot* MenuSlot = Root->AddChildToCanvas(Frame.Menu);
  MenuSlot->SetAnchors(FAnchors(0, 0));
  MenuSlot->SetAlignment(FVector2D(0, 0));
  MenuSlot->SetAutoSize(true);
  MenuSlot->SetPosition(Style.Position);
  Frame.PanelSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Style.SizeBoxName);
  if (Style.Width > 0) Frame.PanelSize->SetWidthOverride(Style.Width);
  if (Style.Height > 0) Frame.PanelSize->SetHeightOverride(Style.Height);
  Frame.Menu->SetContent(Frame.PanelSize);
  Frame.Column = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Style.ColumnName);
  Frame.PanelSize->SetContent(Frame.Column);
  return Frame;
}

FFloatingPanelFrame BuildFloatingPanelFrame(UWidgetTree* Tree, const FString& Title, const FFloatingPanelStyle& Style) {
  FFloatingPanelFrame Frame = AddFloatingPanelColumn(Tree, Style);
  // An empty column means there was no tree, so nothing below may touch Tree.
  if (!Frame.Column) return Frame;
  auto* TitleSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), Style.TitleSizeName);
  TitleSize->SetHeightOverride(Style.TitleHeight);
  Frame.Column->AddChildToVerticalBox(TitleSize);
  UBorder* TitleBorder = nullptr;
  Frame.TitleBar = MakeTitleDragBar(Tree, Style.TitlePadding, TitleBorder);
  TitleSize->SetContent(TitleBorder);
  // The grip has to be added before the title text, since the row places its children in the order
  // they are added.
  if (Style.Grip != ETitleGrip::None) AddGrip(Tree, Frame.TitleBar, Style.Grip);
  AddTitleText(Tree, Frame.TitleBar, Title, Style.bTitleFills);
  // Added last so that a filling title pushes it to the right end. Its height of 34 plus the
  // default title padding of 8 above and below makes exactly the default bar height of 50.
  if (Style.bCloseButton) AddSizedButtonToRow(Tree, Frame.TitleBar, "CloseButton", "X", 40, 34, false);

  UBorder* ContentBorder = MakeBorder(Tree, "ContentBorder", Style.ContentPadding, ContentColor);
  UVerticalBoxSlot* ContentSlot = Frame.Column->AddChildToVerticalBox(ContentBorder);
  if (Style.bContentFills) ContentSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Frame.Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "ContentVBox");
  ContentBorder->SetContent(Frame.Content);
  return Frame;
}

UHorizontalBox* AddTitleRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Title,
                            const FMargin& Padding) {
  if (!Tree || !Column) return nullptr;
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), RowName);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, 8));
  UBorder* TitleBorder = nullptr;
  UHorizontalBox* TitleBar = MakeTitleDragBar(Tree, Padding, TitleBorder);
  UHorizontalBoxSlot* BorderSlot = Row->AddChildToHorizontalBox(TitleBorder);
  // The border takes the width left over in the row, so a button the caller appends sits at the
  // right end, 6 away from the title.
  BorderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  BorderSlot->SetPadding(FMargin(0, 0, 6, 0));
  AddTitleText(Tree, TitleBar, Title, true);
  return Row;
}
}  // namespace Dunivo2Ui
