#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"

#include "Dunivo2/finishes/Dunivo2BeMatWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2FinishesUi {
UVerticalBox* AddFinishPanelHead(UWidgetTree* Tree, const Dunivo2Ui::FFloatingPanelStyle& Style, const FName& RowName,
                                 const FString& Title, const FName& HelpName, const FString& HelpText) {
  UVerticalBox* Root = Dunivo2Ui::AddFloatingPanelColumn(Tree, Style).Column;
  if (!Root) return nullptr;
  UHorizontalBox* TitleRow = Dunivo2Ui::AddTitleRow(Tree, Root, RowName, Title, FMargin(10, 6, 10, 6));
  Dunivo2Ui::AddSizedButtonToRow(Tree, TitleRow, Dunivo2FinishNames::CloseButton, "Đóng", 64, 40, false);
  AddMutedText(Tree, Root, HelpName, HelpText);
  return Root;
}

UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  // Padding belongs to the slot that attaching returns, not to the row itself, so it can be set
  // only after the row is in the column.
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, 8));
  return Row;
}

// The prefix keeps button names distinct between panels: "X_" gives "X_CaHai", "X_Tuong" and
// "X_San".
void AddSurfaceFilterRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& RowName, const FString& Prefix) {
  UHorizontalBox* Filters = AddRow(Tree, Column, RowName);
  Dunivo2Ui::AddLabeledButtonToRow(Tree, Filters, Prefix + "CaHai", "Tường+Sàn", true, 40);
  Dunivo2Ui::AddLabeledButtonToRow(Tree, Filters, Prefix + "Tuong", "Tường", false, 40);
  Dunivo2Ui::AddLabeledButtonToRow(Tree, Filters, Prefix + "San", "Sàn", false, 40);
}

void AddPresetRows(UWidgetTree* Tree, UVerticalBox* Column,
                   std::span<const std::pair<const char*, const char*>> Presets) {
  for (const auto& [Name, Label] : Presets) {
    Dunivo2Ui::AddLabeledButtonToRow(Tree, AddRow(Tree, Column, NAME_None), Name, Label,
                                     FString(Name) == Dunivo2BeMatNames::MenBongButton, 44);
  }
}

UTextBlock* AddMutedText(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Text) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  Block->SetAutoWrapText(true);
  Dunivo2Ui::ApplyMutedTextStyle(Block);
  Column->AddChildToVerticalBox(Block)->SetPadding(FMargin(0, 2, 0, 6));
  return Block;
}

// MakeValue is called once, after the slider is in its row, which puts the value to the right. It
// returns a widget that has no parent yet, because the value box here takes it as content.
USlider* AddCaptionedSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Caption,
                               const FName& SliderName, float ValueWidth, const std::function<UWidget*()>& MakeValue) {
  auto* CaptionText = Tree->ConstructWidget<UTextBlock>();
  CaptionText->SetText(Caption);
  Dunivo2Ui::ApplyMutedTextStyle(CaptionText);
  Column->AddChildToVerticalBox(CaptionText);
  auto* Row = Tree->ConstructWidget<UHorizontalBox>();
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 2, 0, 6));
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), SliderName);
  auto* SliderBox = Tree->ConstructWidget<USizeBox>();
  SliderBox->SetMinDesiredHeight(28);
  SliderBox->SetContent(Slider);
  UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(SliderBox);
  // The slider takes the width the value box leaves over, so sliders in rows with the same
  // ValueWidth end at the same place.
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetPadding(FMargin(0, 0, 8, 0));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  UWidget* Value = MakeValue();
  auto* ValueBox = Tree->ConstructWidget<USizeBox>();
  ValueBox->SetWidthOverride(ValueWidth);
  ValueBox->SetContent(Value);
  Row->AddChildToHorizontalBox(ValueBox)->SetVerticalAlignment(VAlign_Center);
  return Slider;
}

USlider* AddUnitSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName) {
  // Capturing by reference is fine because the builder runs before AddCaptionedSliderRow returns.
  // The dash is shown until a value text is written.
  return AddCaptionedSliderRow(Tree, Column, Label, SliderName, 64, [&] {
    return Dunivo2Ui::MakeText(Tree, "-", Dunivo2Ui::BodyFontSize, "Regular", Dunivo2Ui::ButtonLabelColor, ValueName);
  });
}

UImage* AddPreviewImage(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, float Size) {
  auto* Image = Tree->ConstructWidget<UImage>(UImage::StaticClass(), Name);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  // Fixing both sides keeps the preview square whatever the size of the texture shown in it.
  Box->SetWidthOverride(Size);
  Box->SetHeightOverride(Size);
  Box->SetContent(Image);
  Row->AddChildToHorizontalBox(Box)->SetVerticalAlignment(VAlign_Center);
  return Image;
}
}  // namespace Dunivo2FinishesUi
