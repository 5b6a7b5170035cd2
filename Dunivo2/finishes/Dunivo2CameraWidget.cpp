#include "Dunivo2/finishes/Dunivo2CameraWidget.h"

#include "Dunivo2/finishes/Dunivo2CameraWidgetNames.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelFrame.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

// BindHandlers refers to the handlers below by name as text, so a renamed handler needs its entry
// here and its string there changed too.
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, BuildDefaultUi);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandleSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandleSliderCommit);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandlePerspectiveClicked);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandleOrthoClicked);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandleResetClicked);
D2_REGISTER_FUNCTION(UDunivo2CameraWidget, HandleCloseClicked);

namespace {
using namespace Dunivo2Ui;
namespace N = Dunivo2CameraNames;
using Self = UDunivo2CameraWidget;

// One slider row: its widgets, the settings field it edits and how its value reads.
struct FCameraSliderRow {
  // Pointers to members rather than to widgets, so one constant table works for whichever panel
  // instance applies it with this->*.
  TObjectPtr<USlider> Self::*Slider;
  TObjectPtr<UTextBlock> Self::*Value;
  float FDunivo2CameraSettings::*Field;
  const char* SliderName;
  const char* ValueName;
  const char* Label;
  // All four are in the unit of the settings field, not in the unit shown. Initial is just what
  // the slider holds until RefreshFromController runs.
  float Min, Max, Step, Initial;
  // Turns the raw slider value into the text beside it.
  FString (*Format)(float);
};
FString Whole(float V) { return Printf("%.0f", double(V)); }
FString Degrees(float V) { return Printf("%.0f°", double(V)); }
FString Centimetres(float V) { return Printf("%.0f cm", double(V)); }
// Takes centimetres: a far clip of 100000 reads "1000 m", and one slider step of 1000 is 10 m.
FString Metres(float V) { return Printf("%.0f m", double(V) / 100.0); }

const FCameraSliderRow SliderRows[] = {
    {&Self::FovSlider, &Self::FovValue, &FDunivo2CameraSettings::FieldOfView, N::FovSlider, N::FovValue,
     "Góc nhìn (FOV)", 20, 120, 1, 90, Degrees},
    {&Self::MoveSpeedSlider, &Self::MoveSpeedValue, &FDunivo2CameraSettings::MoveSpeed, N::MoveSpeedSlider,
     N::MoveSpeedValue, "Tốc độ di chuyển", 50, 3000, 10, 450, Whole},
    {&Self::ZoomSlider, &Self::ZoomValue, &FDunivo2CameraSettings::ZoomStep, N::ZoomSlider, N::ZoomValue,
     "Tốc độ zoom", 10, 1000, 10, 120, Whole},
    {&Self::NearClipSlider, &Self::NearClipValue, &FDunivo2CameraSettings::NearClip, N::NearClipSlider,
     N::NearClipValue, "Cận cảnh (near)", 1, 200, 1, 10, Centimetres},
    {&Self::FarClipSlider, &Self::FarClipValue, &FDunivo2CameraSettings::FarClip, N::FarClipSlider, N::FarClipValue,
     "Viễn cảnh (far)", 1000, 1000000, 1000, 100000, Metres},
    {&Self::OrthoWidthSlider, &Self::OrthoWidthValue, &FDunivo2CameraSettings::OrthoWidth, N::OrthoWidthSlider,
     N::OrthoWidthValue, "Bề rộng Ortho", 256, 16384, 64, 2048, Whole},
    {&Self::PitchMinSlider, &Self::PitchMinValue, &FDunivo2CameraSettings::PitchMin, N::PitchMinSlider,
     N::PitchMinValue, "Góc cúi tối đa", -89, 0, 1, -85, Degrees},
    {&Self::PitchMaxSlider, &Self::PitchMaxValue, &FDunivo2CameraSettings::PitchMax, N::PitchMaxSlider,
     N::PitchMaxValue, "Góc ngẩng tối đa", 0, 89, 1, 85, Degrees},
};

// The fixed label width makes the sliders of all rows begin at the same place, whatever the length
// of the caption.
void RowLabel(UWidgetTree* Tree, UHorizontalBox* Row, const FString& Label) {
  auto* LabelBox = Tree->ConstructWidget<USizeBox>();
  LabelBox->SetWidthOverride(150);
  LabelBox->SetContent(MakeText(Tree, Label, BodyFontSize, "Regular", ButtonLabelColor));
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(LabelBox);
  Slot->SetPadding(FMargin(0, 0, 8, 0));
  Slot->SetVerticalAlignment(VAlign_Center);
}

// Wraps a row in a size box, which sets a minimum height and still lets taller content grow. The
// returned row is empty and ready for children.
UHorizontalBox* AddSizedRow(UWidgetTree* Tree, UVerticalBox* Column, float MinHeight, const FMargin& Padding) {
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetMinDesiredHeight(MinHeight);
  auto* Row = Tree->ConstructWidget<UHorizontalBox>();
  Box->SetContent(Row);
  Column->AddChildToVerticalBox(Box)->SetPadding(Padding);
  return Row;
}

// Lays out label, slider and value text from one table row. Slider and text carry the names from
// the table, which LookUpMembers searches for later.
void AddSliderRow(UWidgetTree* Tree, UVerticalBox* Column, const FCameraSliderRow& R) {
  UHorizontalBox* Row = AddSizedRow(Tree, Column, 40, FMargin(0, 3, 0, 3));
  RowLabel(Tree, Row, R.Label);
  auto* Slider = Tree->ConstructWidget<USlider>(USlider::StaticClass(), R.SliderName);
  // The range is set before the start value, so that the value already lies within it when it
  // arrives.
  Slider->SetMinValue(R.Min);
  Slider->SetMaxValue(R.Max);
  Slider->SetStepSize(R.Step);
  Slider->SetValue(R.Initial);
  Slider->SetSliderBarColor(FLinearColor(0.18f, 0.2f, 0.24f, 1.f));
  Slider->SetSliderHandleColor(FLinearColor(0.35f, 0.62f, 0.95f, 1.f));
  UHorizontalBoxSlot* SliderSlot = Row->AddChildToHorizontalBox(Slider);
  // The slider takes the width left over between the fixed label and value boxes.
  SliderSlot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  SliderSlot->SetVerticalAlignment(VAlign_Center);
  // The dash stands until RefreshValueTexts writes the first real value.
  UTextBlock* Value = MakeText(Tree, "-", BodyFontSize, "Regular", ButtonLabelColor, R.ValueName);
  Value->SetJustification(ETextJustify::Right);
  auto* ValueBox = Tree->ConstructWidget<USizeBox>();
  // A fixed width keeps the slider from changing length when the text goes from "10 m" to "1000
  // m".
  ValueBox->SetWidthOverride(76);
  ValueBox->SetContent(Value);
  UHorizontalBoxSlot* ValueSlot = Row->AddChildToHorizontalBox(ValueBox);
  ValueSlot->SetPadding(FMargin(8, 0, 0, 0));
  ValueSlot->SetVerticalAlignment(VAlign_Center);
}

// Adds a button with a fill weight of 1, so two of them in a row share the free width equally.
void AddFillButton(UWidgetTree* Tree, UHorizontalBox* Row, const FName& Name, const FString& Label, float MinHeight,
                   bool bActive) {
  auto* Button = Tree->ConstructWidget<UButton>(UButton::StaticClass(), Name);
  Button->SetContent(MakeButtonLabel(Tree, Label));
  ApplyToggleButtonStyle(Button, bActive);
  auto* Box = Tree->ConstructWidget<USizeBox>();
  Box->SetMinDesiredHeight(MinHeight);
  Box->SetContent(Button);
  UHorizontalBoxSlot* Slot = Row->AddChildToHorizontalBox(Box);
  Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill, 1.f));
  Slot->SetPadding(FMargin(3, 0, 3, 0));
}
}  // namespace

void UDunivo2CameraWidget::BuildDefaultTree(UWidgetTree* Tree) {
  UVerticalBox* Content =
      BuildFloatingPanelFrame(Tree, "CÀI ĐẶT CAMERA", FlushPanelStyle("CameraRootCanvas", 480, 50)).Content;

  for (const FCameraSliderRow& R : SliderRows) AddSliderRow(Tree, Content, R);
  UHorizontalBox* Projection = AddSizedRow(Tree, Content, 48, FMargin(0, 8, 0, 0));
  RowLabel(Tree, Projection, "Phép chiếu");
  AddFillButton(Tree, Projection, N::PerspectiveButton, "Phối cảnh", 44, false);
  AddFillButton(Tree, Projection, N::OrthoButton, "Trực giao", 44, false);
  auto* Bottom = Tree->ConstructWidget<UHorizontalBox>();
  Content->AddChildToVerticalBox(Bottom)->SetPadding(FMargin(0, 10, 0, 0));
  AddFillButton(Tree, Bottom, N::ResetButton, "Mặc định", 48, false);
  AddFillButton(Tree, Bottom, N::CloseButton, "Đóng", 48, true);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2CameraWidget::LookUpMembers() {
  for (const FCameraSliderRow& R : SliderRows) {
    Find(this->*R.Slider, R.SliderName);
    Find(this->*R.Value, R.ValueName);
  }
  Find(PerspectiveButton, N::PerspectiveButton);
  Find(OrthoButton, N::OrthoButton);
  Find(ResetButton, N::ResetButton);
  Find(CloseButton, N::CloseButton);
}

void UDunivo2CameraWidget::BindHandlers() {
  for (const FCameraSliderRow& R : SliderRows) {
    if (USlider* Slider = (this->*R.Slider).Get()) {
      Slider->OnValueChanged.AddUnique(this, "HandleSliderChanged");
      Slider->OnMouseCaptureEnd.AddUnique(this, "HandleSliderCommit");
    }
  }
  BindClicks(this, {{PerspectiveButton, "HandlePerspectiveClicked"},
                    {OrthoButton, "HandleOrthoClicked"},
                    {ResetButton, "HandleResetClicked"},
                    {CloseButton, "HandleCloseClicked"}});
}

// Collects a complete settings object from the widgets. A field whose slider is missing keeps the
// default of FDunivo2CameraSettings.
FDunivo2CameraSettings UDunivo2CameraWidget::ReadSettingsFromControls() const {
  FDunivo2CameraSettings Settings;
  for (const FCameraSliderRow& R : SliderRows) {
    if (const USlider* Slider = (this->*R.Slider).Get()) Settings.*R.Field = Slider->GetValue();
  }
  Settings.bOrthographic = bOrthographic;
  // Keeps the lower pitch limit at least 1 degree under the upper one. With both sliders at 0,
  // PitchMin becomes -1; with -85 and 85 nothing changes. The result goes to the controller and
  // the slider itself is not moved.
  if (!(Settings.PitchMin <= Settings.PitchMax - 1.f)) Settings.PitchMin = Settings.PitchMax - 1.f;
  return Settings;
}

// Loads the controller's settings into the panel; without a controller the widgets stay as they
// are.
void UDunivo2CameraWidget::RefreshFromController() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) return;
  const FDunivo2CameraSettings& Settings = Controller->CameraSettings;
  bOrthographic = Settings.bOrthographic;
  // Settings refers to the controller's own object. If setting one slider triggered a preview,
  // half-updated values could be sent back while the loop is still reading, so the handlers are
  // muted until it ends.
  bSyncingControls = true;
  for (const FCameraSliderRow& R : SliderRows) {
    if (USlider* Slider = (this->*R.Slider).Get()) Slider->SetValue(Settings.*R.Field);
  }
  bSyncingControls = false;
  // Needed explicitly, since the muted HandleSliderChanged did not update the texts.
  RefreshValueTexts();
  RefreshProjectionButtons();
}

void UDunivo2CameraWidget::OnPanelConstructed() {
  RefreshFromController();
  FitToViewport({.ReserveAtLeast = 96.f});
}

// Reads the sliders, not the settings, so the text matches the handle also during a drag.
void UDunivo2CameraWidget::RefreshValueTexts() {
  for (const FCameraSliderRow& R : SliderRows) {
    const USlider* Slider = (this->*R.Slider).Get();
    UTextBlock* Value = (this->*R.Value).Get();
    if (Slider && Value) Value->SetText(R.Format(Slider->GetValue()));
  }
}

void UDunivo2CameraWidget::RefreshProjectionButtons() {
  ApplyToggleButtonStyle(PerspectiveButton.Get(), !bOrthographic);
  ApplyToggleButtonStyle(OrthoButton.Get(), bOrthographic);
}

// Sends the values as final. The projection flag must be set before this call, as
// ReadSettingsFromControls copies it.
void UDunivo2CameraWidget::CommitToController() {
  if (bSyncingControls) return;
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CommitCameraSettings(ReadSettingsFromControls());
  }
}

// The value passed in is ignored: one handler serves all sliders and is not told which moved, so
// it rereads them all.
void UDunivo2CameraWidget::HandleSliderChanged(float /*Value*/) {
  if (bSyncingControls) return;
  RefreshValueTexts();
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->PreviewCameraSettings(ReadSettingsFromControls());
  }
}

void UDunivo2CameraWidget::HandleSliderCommit() { CommitToController(); }

void UDunivo2CameraWidget::HandlePerspectiveClicked() {
  bOrthographic = false;
  RefreshProjectionButtons();
  CommitToController();
}

void UDunivo2CameraWidget::HandleOrthoClicked() {
  bOrthographic = true;
  RefreshProjectionButtons();
  CommitToController();
}

// Commits default settings directly and then loads the sliders from the controller.
// CommitToController would not do here, because the sliders still hold the old values at this
// point.
void UDunivo2CameraWidget::HandleResetClicked() {
  bOrthographic = false;
  RefreshProjectionButtons();
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CommitCameraSettings(FDunivo2CameraSettings());
  }
  RefreshFromController();
}

void UDunivo2CameraWidget::HandleCloseClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  // With no controller to close the panel, it removes itself and has nowhere to commit to.
  if (!Controller) {
    RemoveFromParent();
    return;
  }
  // Catches slider changes that did not end with a mouse release, before the panel is closed.
  CommitToController();
  Controller->CloseCameraWidget();
}
