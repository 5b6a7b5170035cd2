// The image editor's code-built widget tree and the lookup of its members.
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidgetNames.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2ChonMauImageEditNames;

// Dark fill behind the editor's number fields, set in MakeNumberInput under text in
// ButtonLabelColor.
const FLinearColor InputBackgroundColor{0.08f, 0.08f, 0.1f, 1.f};

// Gives every text of this tree one size and colour. Pass a name for a text that must be found
// again after the build; a plain label can stay unnamed because LookUpMembers never asks for it.
UTextBlock* BodyText(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  return MakeText(Tree, Text, BodyFontSize, "Regular", ButtonLabelColor, Name);
}

// The gap goes below the row only, so stacked rows are spaced by Below and not by twice that. The
// row comes back empty and already attached to the column.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, float Below = 6) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(FMargin(0, 0, 0, Below));
  return Row;
}

// The tab boxes are siblings in one column. No visibility is set here, so until a tab is chosen
// they would all stack under each other.
UVerticalBox* AddTabBox(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name) {
  auto* Box = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Box)->SetPadding(FMargin(0, 4, 0, 4));
  return Box;
}

UEditableTextBox* MakeNumberInput(UWidgetTree* Tree, const FName& Name, float Width, float Height, USizeBox*& OutBox) {
  auto* Input = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), Name);
  Input->SetText("0");
  Input->BackgroundColor = InputBackgroundColor;
  Input->SetForegroundColor(TypedTextColorOn(InputBackgroundColor));
  Input->SetSelectAllTextWhenFocused(true);
  OutBox = Tree->ConstructWidget<USizeBox>();
  OutBox->SetWidthOverride(Width);
  OutBox->SetHeightOverride(Height);
  OutBox->SetContent(Input);
  return Input;
}

// As with MakeNumberInput, the caller places OutBox and not the returned slider. The range is set
// before the value so that the start value meets the final limits.
USlider* MakeSlider(UWidgetTree* Tree, const FName& Name, float Min, float Max, float Value, USizeBox*& OutBox) {
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), Name);
  Slider->SetMinValue(Min);
  Slider->SetMaxValue(Max);
  // A step of 1 gives whole numbers; the mouse flag makes dragging follow that step too, so a drag
  // yields 12 or 13 and not 12.4.
  Slider->SetStepSize(1.f);
  Slider->SetMouseUsesStep(true);
  Slider->SetValue(Value);
  OutBox = Tree->ConstructWidget<USizeBox>();
  OutBox->SetHeightOverride(40);
  OutBox->SetContent(Slider);
  return Slider;
}

// Label, then a row with the slider (40 high) and its value text "0" right-aligned in 42 units.
USlider* AddLabeledSlider(UWidgetTree* Tree, UVerticalBox* Column, const FString& Label, const FName& SliderName,
                          const FName& ValueName, float Min, float Max, float Value) {
  Column->AddChildToVerticalBox(BodyText(Tree, Label))->SetPadding(FMargin(0, 4, 0, 2));
  UHorizontalBox* Row = AddRow(Tree, Column, NAME_None);
  USizeBox* SliderBox = nullptr;
  USlider* Slider = MakeSlider(Tree, SliderName, Min, Max, Value, SliderBox);
  UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(SliderBox);
  // The slider fills what the value box leaves: in a row 380 wide, 380 - 42 - 6 = 332 units.
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  // The text starts as "0" whatever Value is. That agrees with the calls below, which all pass 0;
  // a slider starting elsewhere would need its text set to match.
  UTextBlock* ValueText = BodyText(Tree, "0", ValueName);
  ValueText->SetJustification(ETextJustify::Right);
  auto* ValueBox = Tree->ConstructWidget<USizeBox>();
  // A fixed width keeps the slider's length steady while the text grows from "0" to "-100".
  ValueBox->SetWidthOverride(42);
  ValueBox->SetContent(ValueText);
  UHorizontalBoxSlot* ValueSlot = Row->AddChildToHorizontalBox(ValueBox);
  ValueSlot->SetVerticalAlignment(VAlign_Center);
  ValueSlot->SetPadding(FMargin(6, 0, 0, 0));
  return Slider;
}

// A short label and a margin input "0" of 44 x 36.
void AddLabeledNumberInput(UWidgetTree* Tree, UHorizontalBox* Row, const FString& Label, const FName& InputName) {
  UHorizontalBoxSlot* LabelSlot = Row->AddChildToHorizontalBox(BodyText(Tree, Label));
  LabelSlot->SetVerticalAlignment(VAlign_Center);
  LabelSlot->SetPadding(FMargin(0, 0, 6, 0));
  // Only the size box is needed here. The returned input is dropped because LookUpMembers finds it
  // later by InputName.
  USizeBox* Box = nullptr;
  MakeNumberInput(Tree, InputName, 44, 36, Box);
  UHorizontalBoxSlot* InputSlot = Row->AddChildToHorizontalBox(Box);
  InputSlot->SetVerticalAlignment(VAlign_Center);
  InputSlot->SetPadding(FMargin(0, 0, 14, 0));
}
}  // namespace

void UDunivo2ChonMauImageEditWidget::BuildDefaultTree(UWidgetTree* Tree) {
  const FFloatingPanelFrame Frame = BuildFloatingPanelFrame(Tree, "SỬA ẢNH",
                                                           {.Position = FVector2D(80, 80),
                                                            .Width = 400,
                                                            .Height = 624,
                                                            .TitleSizeName = "TitleBarSize",
                                                            .TitleHeight = 54,
                                                            .TitlePadding = FMargin(14, 8, 14, 8),
                                                            .bTitleFills = false,
                                                            .ContentPadding = FMargin(10, 8, 10, 8)});
  UVerticalBox* RootBox = Frame.Column;
  UVerticalBox* Content = Frame.Content;

  auto* PreviewSize = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "EditPreviewSize");
  PreviewSize->SetWidthOverride(180);
  PreviewSize->SetHeightOverride(180);
  PreviewSize->SetContent(Tree->ConstructWidget<UImage>(UImage::StaticClass(), N::EditPreviewImage));
  UVerticalBoxSlot* PreviewSlot = Content->AddChildToVerticalBox(PreviewSize);
  PreviewSlot->SetHorizontalAlignment(HAlign_Center);
  PreviewSlot->SetPadding(FMargin(0, 0, 0, 6));

  UTextBlock* Status = BodyText(Tree, "Chinh anh truoc khi ap dung.", N::EditStatusText);
  Status->SetAutoWrapText(true);
  Status->SetColorAndOpacity(StatusNormalColor);
  Content->AddChildToVerticalBox(Status)->SetPadding(FMargin(0, 0, 0, 6));

  UHorizontalBox* TabRow = AddRow(Tree, Content, "TabRow");
  AddLabeledButtonToRow(Tree, TabRow, N::TabLightButton, "Sáng", true, 40);
  AddLabeledButtonToRow(Tree, TabRow, N::TabColorButton, "Màu", false, 40);
  AddLabeledButtonToRow(Tree, TabRow, N::TabCropButton, "Cắt-Xoay", false, 40);

  UVerticalBox* Light = AddTabBox(Tree, Content, N::TabLightBox);
  Light->AddChildToVerticalBox(BodyText(Tree, "Cân bằng sáng (0-100):", "EvenLightHint"))
      ->SetPadding(FMargin(0, 0, 0, 2));
  UHorizontalBox* EvenRow = AddRow(Tree, Light, "EvenLightRow");
  USizeBox* EvenSliderBox = nullptr;
  MakeSlider(Tree, N::EvenLightSlider, 0, 100, 0, EvenSliderBox);
  UHorizontalBoxSlot* EvenSliderSlot = EvenRow->AddChildToHorizontalBox(EvenSliderBox);
  EvenSliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  EvenSliderSlot->SetVerticalAlignment(VAlign_Center);
  USizeBox* EvenInputBox = nullptr;
  MakeNumberInput(Tree, N::EvenLightInput, 54, 40, EvenInputBox);
  UHorizontalBoxSlot* EvenInputSlot = EvenRow->AddChildToHorizontalBox(EvenInputBox);
  EvenInputSlot->SetVerticalAlignment(VAlign_Center);
  EvenInputSlot->SetPadding(FMargin(6, 0, 0, 0));
  AddLabeledSlider(Tree, Light, "Tương phản (-100..100):", N::ContrastSlider, N::ContrastValue, -100, 100, 0);

  UVerticalBox* Color = AddTabBox(Tree, Content, N::TabColorBox);
  UHorizontalBox* WbRow = AddRow(Tree, Color, "AutoWbRow");
  AddLabeledButtonToRow(Tree, WbRow, N::AutoWhiteBalanceButton, "Tự động cân bằng trắng", false, 40);
  AddLabeledSlider(Tree, Color, "Nhiệt độ (lạnh - ấm):", N::TemperatureSlider, N::TemperatureValue, -100, 100, 0);
  AddLabeledSlider(Tree, Color, "Tint (lục - hồng):", N::TintSlider, N::TintValue, -100, 100, 0);
  AddLabeledSlider(Tree, Color, "Bão hòa (-100..100):", N::SaturationSlider, N::SaturationValue, -100, 100, 0);

  UVerticalBox* Crop = AddTabBox(Tree, Content, N::TabCropBox);
  Crop->AddChildToVerticalBox(BodyText(Tree, "Le cat % (0-49) tung canh:", "CropHintText"))
      ->SetPadding(FMargin(0, 0, 0, 4));
  UHorizontalBox* Margins1 = AddRow(Tree, Crop, "MarginRow1");
  AddLabeledNumberInput(Tree, Margins1, "L", N::CropLeftInput);
  AddLabeledNumberInput(Tree, Margins1, "P", N::CropRightInput);
  UHorizontalBox* Margins2 = AddRow(Tree, Crop, "MarginRow2");
  AddLabeledNumberInput(Tree, Margins2, "T", N::CropTopInput);
  AddLabeledNumberInput(Tree, Margins2, "D", N::CropBottomInput);
  UHorizontalBox* Actions1 = AddRow(Tree, Crop, "ActionRow1");
  AddLabeledButtonToRow(Tree, Actions1, N::RotateButton, "Xoay 90°", false, 40);
  AddLabeledButtonToRow(Tree, Actions1, N::ApplyCropButton, "Cắt %", false, 40);
  UHorizontalBox* Actions2 = AddRow(Tree, Crop, "ActionRow2");
  AddLabeledButtonToRow(Tree, Actions2, N::CropTileRatioButton, "Cắt 2:1 gạch", false, 40);
  AddLabeledButtonToRow(Tree, Actions2, N::ResetButton, "Phục hồi", false, 40);

  auto* Bottom = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "BottomRow");
  RootBox->AddChildToVerticalBox(Bottom)->SetPadding(FMargin(0, 8, 0, 0));
  AddLabeledButtonToRow(Tree, Bottom, N::ConfirmButton, "Xong", true, 44);
  AddLabeledButtonToRow(Tree, Bottom, N::CancelButton, "Hủy", false, 44);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2ChonMauImageEditWidget::LookUpMembers() {
  Find(EditPreviewImage, N::EditPreviewImage);
  Find(EditStatusText, N::EditStatusText);
  Find(CropLeftInput, N::CropLeftInput);
  Find(CropRightInput, N::CropRightInput);
  Find(CropTopInput, N::CropTopInput);
  Find(CropBottomInput, N::CropBottomInput);
  Find(TabLightButton, N::TabLightButton);
  Find(TabColorButton, N::TabColorButton);
  Find(TabCropButton, N::TabCropButton);
  Find(TabLightBox, N::TabLightBox);
  Find(TabColorBox, N::TabColorBox);
  Find(TabCropBox, N::TabCropBox);
  Find(EvenLightSlider, N::EvenLightSlider);
  Find(EvenLightInput, N::EvenLightInput);
  Find(ContrastSlider, N::ContrastSlider);
  Find(ContrastValue, N::ContrastValue);
  Find(AutoWhiteBalanceButton, N::AutoWhiteBalanceButton);
  Find(TemperatureSlider, N::TemperatureSlider);
  Find(TemperatureValue, N::TemperatureValue);
  Find(TintSlider, N::TintSlider);
  Find(TintValue, N::TintValue);
  Find(SaturationSlider, N::SaturationSlider);
  Find(SaturationValue, N::SaturationValue);
  Find(RotateButton, N::RotateButton);
  Find(ApplyCropButton, N::ApplyCropButton);
  Find(CropTileRatioButton, N::CropTileRatioButton);
  Find(ResetButton, N::ResetButton);
  Find(ConfirmButton, N::ConfirmButton);
  Find(CancelButton, N::CancelButton);
}
