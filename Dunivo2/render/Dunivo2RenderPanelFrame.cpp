#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2RenderPanel {
using namespace Dunivo2Ui;

UBorder* MakeBorder(UWidgetTree* Tree, const FName& Name, const FMargin& Padding, const FLinearColor& Color) {
  auto* Border = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), Name);
  Border->SetPadding(Padding);
  Border->SetBrushColor(Color);
  return Border;
}

UTextBlock* AddMutedLabel(UWidgetTree* Tree, UVerticalBox* Column, const FString& Text, const FMargin& Padding,
                          const FName& Name) {
  UTextBlock* Label = MakeText(Tree, Text, BodyFontSize, "Regular", MutedTextColor, Name);
  ApplyMutedTextStyle(Label);
  Column->AddChildToVerticalBox(Label)->SetPadding(Padding);
  return Label;
}

FPanelFrame BuildPanelFrame(UWidgetTree* Tree, const FString& Title, float Width) {
  if (!Tree) return {};
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "RootCanvas");
  Tree->RootWidget = Root;
  UBorder* Menu = MakeBorder(Tree, "MenuBorder", FMargin(12, 10, 12, 10), FLinearColor(0.04f, 0.05f, 0.07f, 0.92f));
  UCanvasPanelSlot* MenuSlot = Root->AddChildToCanvas(Menu);
  MenuSlot->SetAutoSize(true);
  MenuSlot->SetPosition(FVector2D(60, 60));
  auto* PanelSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "PanelSize");
  PanelSize->SetWidthOverride(Width);
  Menu->SetContent(PanelSize);
  FPanelFrame Frame;
  Frame.RootBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "RootBox");
  PanelSize->SetContent(Frame.RootBox);

  auto* TitleSize = Tree->ConstructWidget<USizeBox>();
  TitleSize->SetHeightOverride(50);
  Frame.RootBox->AddChildToVerticalBox(TitleSize);
  UBorder* TitleBorder =
      MakeBorder(Tree, "TitleDragBarBorder", FMargin(12, 8, 12, 8), FLinearColor(0.08f, 0.11f, 0.14f, 1.f));
  TitleSize->SetContent(TitleBorder);
  auto* TitleBar = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "TitleDragBar");
  TitleBorder->SetContent(TitleBar);
  UHorizontalBoxSlot* TitleSlot =
      TitleBar->AddChildToHorizontalBox(MakeText(Tree, Title, TitleFontSize, "Bold", TitleGoldColor, "TitleText"));
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  AddSizedButtonToRow(Tree, TitleBar, "CloseButton", "X", 40, 34, false);

  UBorder* ContentBorder =
      MakeBorder(Tree, "ContentBorder", FMargin(14, 12, 14, 12), FLinearColor(0.03f, 0.04f, 0.05f, 1.f));
  Frame.RootBox->AddChildToVerticalBox(ContentBorder);
  Frame.Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "ContentVBox");
  ContentBorder->SetContent(Frame.Content);
  return Frame;
}
}  // namespace Dunivo2RenderPanel
