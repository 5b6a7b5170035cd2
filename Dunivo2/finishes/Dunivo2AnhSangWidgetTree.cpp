// The lighting panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2AnhSangWidgetNames.h"
#include "Dunivo2/finishes/Dunivo2FinishesPanelTree.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2AnhSangNames;

struct FSliderRow {
  const char* Label;
  const char* SliderName;
  const char* ValueName;
  float Min, Max, Step, Initial;
};
const FSliderRow SunRows[] = {
    {"Giờ trong ngày", N::SolarTimeSlider, N::SolarTimeValue, 0, 24, 0.25f, 13},
    {"North Offset", N::NorthOffsetSlider, N::NorthOffsetValue, 0, 360, 5, 0},
    {"Cường độ nắng (lux)", N::SunIntensitySlider, N::SunIntensityValue, 0, 3, 0.05f, 1},
    {"Nhiệt độ nắng (K)", N::SunTempSlider, N::SunTempValue, 3000, 10000, 100, 6500},
    {"Sky Light", N::SkyLightSlider, N::SkyLightValue, 0, 3, 0.05f, 1},
    {"Sương mù", N::FogSlider, N::FogValue, 0, 3, 0.05f, 1},
};
const FSliderRow GroupRows[] = {
    {"Cường độ", N::GroupIntensitySlider, N::GroupIntensityValue, 0, 3, 0.05f, 1},
    {"Nhiệt độ (K)", N::GroupTempSlider, N::GroupTempValue, 3000, 10000, 100, 6500},
    {"Bán kính chiếu", N::GroupRadiusSlider, N::GroupRadiusValue, 0, 2000, 25, 500},
};

// The name can be left out for fixed captions, which are never looked up; StatusText needs one for
// BindControls.
UTextBlock* MutedText(UWidgetTree* Tree, const FString& Text, const FName& Name = NAME_None) {
  auto* Block = Tree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Name);
  Block->SetText(Text);
  ApplyMutedTextStyle(Block);
  return Block;
}

// The helper creates the slider and its caption, while the callback supplies the editable box that
// stands with them.
void AddLightingSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FSliderRow& R) {
  USlider* Slider = Dunivo2FinishesUi::AddCaptionedSliderRow(Tree, Column, R.Label, R.SliderName, 92, [&] {
    auto* Value = Tree->ConstructWidget<UEditableTextBox>(UEditableTextBox::StaticClass(), R.ValueName);
    // Placeholder until the first sync writes a real value.
    Value->SetText("-");
    // Lets the user type over formatted text such as "6500K" without deleting it first.
    Value->SetSelectAllTextWhenFocused(true);
    Value->SetForegroundColor(TypedTextColor);
    return Value;
  });
  // Limits come before the initial value, so that 6500 K, say, is not set against a slider's own
  // default range.
  Slider->SetMinValue(R.Min);
  Slider->SetMaxValue(R.Max);
  Slider->SetStepSize(R.Step);
  Slider->SetValue(R.Initial);
  // Makes dragging follow the step, so the mouse moves the time by quarter hours.
  Slider->SetMouseUsesStep(true);
}

// The off style is only a starting state; RefreshGroupToggles sets style and label once a group
// has been loaded. The size box around the button keeps it at least 40 high.
void AddToggleButton(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FString& Label) {
  auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), Name);
  Button->SetContent(MakeButtonLabel(Tree, Label));
  ApplyToggleButtonStyle(Button, false);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetMinDesiredHeight(40);
  Box->SetContent(Button);
  Column->AddChildToVerticalBox(Box)->SetPadding(FMargin(0, 0, 0, 6));
}
}  // namespace

void UDunivo2AnhSangWidget::BuildDefaultTree(UWidgetTree* Tree) {
  const FFloatingPanelFrame Frame = BuildFloatingPanelFrame(
      Tree, "ÁNH SÁNG", {.Width = 430, .Height = 600, .bCloseButton = true, .ContentPadding = FMargin(10, 8, 10, 8)});
  UVerticalBox* RootBox = Frame.Column;
  UVerticalBox* Content = Frame.Content;
  auto* TabRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "TabRow");
  Content->AddChildToVerticalBox(TabRow)->SetPadding(FMargin(0, 0, 0, 8));
  AddSizedButtonToRow(Tree, TabRow, N::TabSunButton, "Mặt trời / Trời", 100, 40, true);
  AddSizedButtonToRow(Tree, TabRow, N::TabLightButton, "Đèn", 80, 40, false);

  auto* SunBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::TabSunBox);
  Content->AddChildToVerticalBox(SunBox);
  for (const FSliderRow& R : SunRows) AddLightingSliderRow(Tree, SunBox, R);

  auto* LightBox = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::TabLightBox);
  Content->AddChildToVerticalBox(LightBox);
  LightBox->AddChildToVerticalBox(MutedText(Tree, "Nhóm đèn (theo tag Den_*):"));
  auto* Combo = Tree->ConstructWidget<UComboBoxString>(UComboBoxString::StaticClass(), N::RoleCombo);
  LightBox->AddChildToVerticalBox(Combo)->SetPadding(FMargin(0, 0, 0, 8));
  for (const FSliderRow& R : GroupRows) AddLightingSliderRow(Tree, LightBox, R);
  AddToggleButton(Tree, LightBox, N::GroupShadowButton, "Do bong: BAT");
  AddToggleButton(Tree, LightBox, N::GroupEnabledButton, "Den: BAT");

  UTextBlock* Status = MutedText(Tree, "...", N::StatusText);
  Status->SetAutoWrapText(true);
  Content->AddChildToVerticalBox(Status)->SetPadding(FMargin(0, 6, 0, 4));

  auto* BottomRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "BottomRow");
  RootBox->AddChildToVerticalBox(BottomRow);
  AddSizedButtonToRow(Tree, BottomRow, N::RestoreButton, "Khôi phục mặc định", 160, 46, false);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2AnhSangWidget::LookUpMembers() {
  Find(TabSunButton, N::TabSunButton);
  Find(TabLightButton, N::TabLightButton);
  Find(TabSunBox, N::TabSunBox);
  Find(TabLightBox, N::TabLightBox);
  Find(SolarTimeSlider, N::SolarTimeSlider);
  Find(SolarTimeValue, N::SolarTimeValue);
  Find(NorthOffsetSlider, N::NorthOffsetSlider);
  Find(NorthOffsetValue, N::NorthOffsetValue);
  Find(SunIntensitySlider, N::SunIntensitySlider);
  Find(SunIntensityValue, N::SunIntensityValue);
  Find(SunTempSlider, N::SunTempSlider);
  Find(SunTempValue, N::SunTempValue);
  Find(SkyLightSlider, N::SkyLightSlider);
  Find(SkyLightValue, N::SkyLightValue);
  Find(FogSlider, N::FogSlider);
  Find(FogValue, N::FogValue);
  Find(RoleCombo, N::RoleCombo);
  Find(GroupIntensitySlider, N::GroupIntensitySlider);
  Find(GroupIntensityValue, N::GroupIntensityValue);
  Find(GroupTempSlider, N::GroupTempSlider);
  Find(GroupTempValue, N::GroupTempValue);
  Find(GroupRadiusSlider, N::GroupRadiusSlider);
  Find(GroupRadiusValue, N::GroupRadiusValue);
  Find(GroupShadowButton, N::GroupShadowButton);
  Find(GroupEnabledButton, N::GroupEnabledButton);
  Find(RestoreButton, N::RestoreButton);
  Find(CloseButton, N::CloseButton);
  Find(StatusText, N::StatusText);
}
