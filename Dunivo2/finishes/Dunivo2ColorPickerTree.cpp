// The colour picker's code-built tree: presets, the pick square and bar, the swatch and hex box.
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2ColorPickerWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
namespace N = Dunivo2ColorPickerNames;

// Sets both overrides, so the box asks for this exact size whatever its content would like. That
// matters for the images and borders here, which are empty when they are built.
USizeBox* MakeSizedBox(UWidgetTree* Tree, float Width, float Height, UWidget* Content) {
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetWidthOverride(Width);
  Box->SetHeightOverride(Height);
  Box->SetContent(Content);
  return Box;
}
}  // namespace

void UDunivo2ColorPickerWidget::BuildDefaultTree() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  auto* Root = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::Root);
  Tree->RootWidget = Root;

  auto* PresetRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "PickerPresetRow");
  Root->AddChildToVerticalBox(PresetRow)->SetPadding(FMargin(0, 0, 0, 6));
  PresetBorders.clear();
  for (size_t Index = 0; Index < PresetColors.size(); ++Index) {
    auto* Swatch = Tree->ConstructWidget<UBorder>();
    Swatch->SetBrushColor(PresetColors[Index]);
    auto* Slot = PresetRow->AddChildToHorizontalBox(MakeSizedBox(Tree, 30, 24, Swatch));
    if (Index > 0) Slot->SetPadding(FMargin(4, 0, 0, 0));
    PresetBorders.emplace_back(Swatch);
  }

  auto* PickRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "PickerPickRow");
  Root->AddChildToVerticalBox(PickRow)->SetPadding(FMargin(0, 0, 0, 6));
  SvImage = Tree->ConstructWidget<UImage>(UImage::StaticClass(), N::SvImage);
  PickRow->AddChildToHorizontalBox(MakeSizedBox(Tree, 220, 150, SvImage.Get()));
  HueImage = Tree->ConstructWidget<UImage>(UImage::StaticClass(), N::HueImage);
  PickRow->AddChildToHorizontalBox(MakeSizedBox(Tree, 26, 150, HueImage.Get()))->SetPadding(FMargin(8, 0, 0, 0));

  auto* InfoRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "PickerInfoRow");
  Root->AddChildToVerticalBox(InfoRow);
  SwatchBorder = Tree->ConstructWidget<UBorder>(UBorder::StaticClass(), N::SwatchBorder);
  InfoRow->AddChildToHorizontalBox(MakeSizedBox(Tree, 46, 24, SwatchBorder.Get()))
      ->SetVerticalAlignment(VAlign_Center);
  HexInput = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), N::HexInput);
  HexInput->SetSelectAllTextWhenFocused(true);
  HexInput->SetForegroundColor(Dunivo2Ui::TypedTextColor);
  HexInput->SetFont(Dunivo2Ui::MakeRobotoFont(10.f, "Regular"));
  auto* HexSlot = InfoRow->AddChildToHorizontalBox(MakeSizedBox(Tree, 96, 28, HexInput.Get()));
  HexSlot->SetPadding(FMargin(8, 0, 0, 0));
  HexSlot->SetVerticalAlignment(VAlign_Center);
  Dunivo2Ui::CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}
