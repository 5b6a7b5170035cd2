#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"

#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2FinishesUi {
namespace {
const FLinearColor TitleBarColor{0.08f, 0.11f, 0.14f, 1.f};
const FLinearColor GripColor{0.72f, 0.78f, 0.84f, 1.f};
const FLinearColor ContentColor{0.03f, 0.04f, 0.05f, 1.f};

UVerticalBox* MakeGripColumn(UWidgetTree* Tree) {
  auto* Grip = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TitleGripColumn");
  for (int32 I = 0; I < 3; ++I) {
    auto* Bar = Tree->ConstructWidget<UBorder>();
    Bar->SetBrushColor(GripColor);
    auto* BarSize = Tree->ConstructWidget<USizeBox>();
    BarSize->SetWidthOverride(16);
    BarSize->SetHeightOverride(2);
    Bar->SetContent(BarSize);
    Grip->AddChildToVerticalBox(Bar)->SetPadding(FMargin(0, 1.5f, 0, 1.5f));
  }
  return Grip;
}
}  // namespace

UBorder* AddFloatingFrame(UWidgetTree* Tree, const FName& RootName, const FMargin& Padding, const FLinearColor& Color,
                          const FVector2D& Position) {
  auto* Root = Tree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), RootName);
  Tree->RootWidget = Root;
  auto* Menu = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "MenuBorder");
  Menu->SetPadding(Padding);
  Menu->SetBrushColor(Color);
  UCanvasPanelSlot* Slot = Root->AddChildToCanvas(Menu);
  Slot->SetAnchors(FAnchors(0, 0));
  Slot->SetAlignment(FVector2D(0, 0));
  Slot->SetAutoSize(true);
  Slot->SetPosition(Position);
  return Menu;
}

UHorizontalBox* AddTitleBar(UWidgetTree* Tree, UVerticalBox* Column, const FName& SizeBoxName, const FMargin& Padding,
                            float BarHeight, const FString& Title, bool bWithGrip) {
  auto* TitleSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), SizeBoxName);
  TitleSize->SetHeightOverride(BarHeight);
  Column->AddChildToVerticalBox(TitleSize);
  auto* TitleBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "TitleDragBarBorder");
  TitleBorder->SetPadding(Padding);
  TitleBorder->SetBrushColor(TitleBarColor);
  TitleSize->SetContent(TitleBorder);
  auto* TitleBar = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "TitleDragBar");
  TitleBorder->SetContent(TitleBar);
  if (bWithGrip) {
    UHorizontalBoxSlot* GripSlot = TitleBar->AddChildToHorizontalBox(MakeGripColumn(Tree));
    GripSlot->SetPadding(FMargin(0, 2, 10, 2));
    GripSlot->SetVerticalAlignment(VAlign_Center);
  }
  UHorizontalBoxSlot* TitleSlot = TitleBar->AddChildToHorizontalBox(Dunivo2Ui::MakeText(
      Tree, Title, Dunivo2Ui::TitleFontSize, "Bold", Dunivo2Ui::TitleGoldColor, "TitleText"));
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  return TitleBar;
}

UVerticalBox* AddContentBorder(UWidgetTree* Tree, UVerticalBox* Column, const FMargin& Padding) {
  auto* ContentBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "ContentBorder");
  ContentBorder->SetPadding(Padding);
  ContentBorder->SetBrushColor(ContentColor);
  Column->AddChildToVerticalBox(ContentBorder)->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  auto* Content = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "ContentVBox");
  ContentBorder->SetContent(Content);
  return Content;
}
}  // namespace Dunivo2FinishesUi

namespace Dunivo2FinishesUi {
UHorizontalBox* AddTitleRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Title,
                            const FMargin& Padding) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), RowName);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, 8));
  auto* TitleBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), "TitleDragBarBorder");
  TitleBorder->SetPadding(Padding);
  TitleBorder->SetBrushColor(TitleBarColor);
  UHorizontalBoxSlot* BorderSlot = Row->AddChildToHorizontalBox(TitleBorder);
  BorderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  BorderSlot->SetPadding(FMargin(0, 0, 6, 0));
  auto* TitleBar = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "TitleDragBar");
  TitleBorder->SetContent(TitleBar);
  UHorizontalBoxSlot* TitleSlot = TitleBar->AddChildToHorizontalBox(Dunivo2Ui::MakeText(
      Tree, Title, Dunivo2Ui::TitleFontSize, "Bold", Dunivo2Ui::TitleGoldColor, "TitleText"));
  TitleSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  TitleSlot->SetVerticalAlignment(VAlign_Center);
  return Row;
}

UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  Block->SetAutoWrapText(true);
  Dunivo2Ui::ApplyMutedTextStyle(Block);
  Column->AddChildToVerticalBox(Block)->SetPadding(FMargin(0, 2, 0, 6));
  return Block;
}

USlider* AddUnitSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName) {
  auto* Caption = Tree->ConstructWidget<UTextBlock>();
  Caption->SetText(Label);
  Dunivo2Ui::ApplyMutedTextStyle(Caption);
  Column->AddChildToVerticalBox(Caption);
  auto* Row = Tree->ConstructWidget<UHorizontalBox>();
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 2, 0, 6));
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), SliderName);
  auto* SliderBox = Tree->ConstructWidget<USizeBox>();
  SliderBox->SetMinDesiredHeight(28);
  SliderBox->SetContent(Slider);
  UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(SliderBox);
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetPadding(FMargin(0, 0, 8, 0));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  auto* Value = Dunivo2Ui::MakeText(Tree, "-", Dunivo2Ui::BodyFontSize, "Regular", Dunivo2Ui::ButtonLabelColor,
                                    ValueName);
  auto* ValueBox = Tree->ConstructWidget<USizeBox>();
  ValueBox->SetWidthOverride(64);
  ValueBox->SetContent(Value);
  Row->AddChildToHorizontalBox(ValueBox)->SetVerticalAlignment(VAlign_Center);
  return Slider;
}

UImage* AddPreviewImage(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, float Size) {
  auto* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass(), Name);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetWidthOverride(Size);
  Box->SetHeightOverride(Size);
  Box->SetContent(Image);
  Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
  return Image;
}
}  // namespace Dunivo2FinishesUi
