#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"

#include <algorithm>
#include <cmath>

#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelFit.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"
#include "Dunivo2/tiles/Dunivo2PanelNumbers.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

// BindHandlers attaches these by their names as strings, so both lists must stay in step.
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleTabLightClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleTabColorClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleTabCropClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleEvenLightSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleEvenLightInputCommitted);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleContrastSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleTemperatureSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleTintSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleSaturationSliderChanged);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleAdjustSliderCaptureEnd);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleAutoWhiteBalanceClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleApplyCropClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleRotateClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleCropTileRatioClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleResetClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleConfirmClicked);
D2_REGISTER_FUNCTION(UDunivo2ChonMauImageEditWidget, HandleCancelClicked);

namespace {
constexpr float FitReservedHeight = 96.f;

// A slider value of -100..100 as a fraction of -1..1.
float SignedSliderFraction(float Value) {
  // 35 becomes 0.35 and -250 is held at -1. The finite check comes first because clamping does not
  // remove NaN; such a value counts as the neutral 0.
  return std::isfinite(Value) ? std::clamp(Value, -100.f, 100.f) * 0.01f : 0.f;
}

float BoxPercent(const UEditableTextBox* Box) {
  // A missing box or a text that is not a number counts as 0 percent, so that side is not cut.
  return Box ? float(Dunivo2Numbers::ParseBoxNumber(Box->GetText(), 0.0)) : 0.f;
}

void SetNumberText(UTextBlock* Text, double Value) {
  if (Text) Text->SetText(Dunivo2Numbers::FormatBoxNumber(Value));
}

void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

// A transient sRGB copy of the texture's top level, without further mips; null when unreadable.
UTexture2D* CopyTopLevel(const UTexture2D* Texture) {
  // Going through an image in memory gives a separate texture, so edits leave the caller's texture
  // untouched.
  FImage Pixels;
  if (!Dunivo2ImagePixels::ReadTexturePixels(Texture, Pixels)) return nullptr;
  return Dunivo2ImageAdjust::CreateTextureFromImage(Pixels, /*bColor=*/true);
}
}  // namespace

void UDunivo2ChonMauImageEditWidget::OnPanelConstructed() {
  RefreshValueTexts();
  ShowTab(0);
  ShowInPreview(WorkingTexture.Get());
  FitToViewport({.ReserveAtLeast = FitReservedHeight});
}

void UDunivo2ChonMauImageEditWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TabLightButton, "HandleTabLightClicked"},
      {TabColorButton, "HandleTabColorClicked"},
      {TabCropButton, "HandleTabCropClicked"},
      {AutoWhiteBalanceButton, "HandleAutoWhiteBalanceClicked"},
      {ApplyCropButton, "HandleApplyCropClicked"},
      {RotateButton, "HandleRotateClicked"},
      {CropTileRatioButton, "HandleCropTileRatioClicked"},
      {ResetButton, "HandleResetClicked"},
      {ConfirmButton, "HandleConfirmClicked"},
      {CancelButton, "HandleCancelClicked"},
  });
  const std::pair<USlider*, const char*> Sliders[] = {
      {EvenLightSlider.Get(), "HandleEvenLightSliderChanged"},
      {ContrastSlider.Get(), "HandleContrastSliderChanged"},
      {TemperatureSlider.Get(), "HandleTemperatureSliderChanged"},
      {TintSlider.Get(), "HandleTintSliderChanged"},
      {SaturationSlider.Get(), "HandleSaturationSliderChanged"},
  };
  for (const auto& [Slider, Handler] : Sliders) {
    if (!Slider) continue;
    Slider->OnValueChanged.AddUnique(this, Handler);
    Slider->OnMouseCaptureEnd.AddUnique(this, "HandleAdjustSliderCaptureEnd");
  }
  if (EvenLightInput) EvenLightInput->OnTextCommitted.AddUnique(this, "HandleEvenLightInputCommitted");
}

void UDunivo2ChonMauImageEditWidget::BeginEditing(ADunivo2PlayerController* Controller,
                                                  EDunivo2ChonMauImageEditTarget Target, int32 Index,
                                                  UTexture2D* Texture) {
  BuildDefaultUi();
  OwnerController = Controller;
  EditTarget = Target;
  EditIndex = Index;
  OriginalTexture = Texture;
  WorkingTexture = CopyTopLevel(Texture);
  LivePreviewTexture = nullptr;
  bImageEdited = false;
  GeometryEdits.clear();
  ResetAdjustments();
  ShowInPreview(WorkingTexture.Get());
  if (Target == EDunivo2ChonMauImageEditTarget::MultiFace) {
    SetStatus(Printf("Sua anh %d trong danh sach Da face. Keo Can bang sang, xoay hoac cat roi Xong.", Index + 1),
              false);
  } else if (Target == EDunivo2ChonMauImageEditTarget::SetBased) {
    SetStatus(Printf("Sua bo %d. Keo Can bang sang, xoay hoac cat roi Xong.", Index + 1), false);
  } else {
    SetStatus("Keo slider Can bang sang, xoay 90 do hoac cat anh truoc khi Xong.", false);
  }
}

// --- Tabs -------------------------------------------------------------------------------------

void UDunivo2ChonMauImageEditWidget::ShowTab(int32 TabIndex) {
  // The three boxes and their buttons follow the same index, so 0, 1 or 2 shows one box with its
  // button lit; other values would hide all three.
  SetShown(TabLightBox.Get(), TabIndex == 0);
  SetShown(TabColorBox.Get(), TabIndex == 1);
  SetShown(TabCropBox.Get(), TabIndex == 2);
  Dunivo2Ui::ApplyToggleButtonStyle(TabLightButton.Get(), TabIndex == 0);
  Dunivo2Ui::ApplyToggleButtonStyle(TabColorButton.Get(), TabIndex == 1);
  Dunivo2Ui::ApplyToggleButtonStyle(TabCropButton.Get(), TabIndex == 2);
}

void UDunivo2ChonMauImageEditWidget::HandleTabLightClicked() { ShowTab(0); }
void UDunivo2ChonMauImageEditWidget::HandleTabColorClicked() { ShowTab(1); }
void UDunivo2ChonMauImageEditWidget::HandleTabCropClicked() { ShowTab(2); }

// --- Adjustments --------------------------------------------------------------------------------

void UDunivo2ChonMauImageEditWidget::HandleEvenLightSliderChanged(float Value) {
  // Even light works in one direction only, from 0 to 1: a slider at 40 gives 0.4, and negative or
  // non-finite values give 0.
  AdjustParams.EvenLightStrength = std::isfinite(Value) ? std::clamp(Value, 0.f, 100.f) * 0.01f : 0.f;
  RefreshValueTexts();
  RenderLivePreview();
}

void UDunivo2ChonMauImageEditWidget::HandleContrastSliderChanged(float Value) {
  // Contrast is a factor around 1: the slider at -100 gives 0, at 0 gives 1 and at 50 gives 1.5.
  AdjustParams.Contrast = 1.f + SignedSliderFraction(Value);
  RefreshValueTexts();
  RenderLivePreview();
}

void UDunivo2ChonMauImageEditWidget::HandleTemperatureSliderChanged(float Value) {
  // Temperature and tint are signed offsets with 0 as neutral, unlike contrast and saturation.
  AdjustParams.Temperature = SignedSliderFraction(Value);
  RefreshValueTexts();
  RenderLivePreview();
}

void UDunivo2ChonMauImageEditWidget::HandleTintSliderChanged(float Value) {
  AdjustParams.Tint = SignedSliderFraction(Value);
  RefreshValueTexts();
  RenderLivePreview();
}

void UDunivo2ChonMauImageEditWidget::HandleSaturationSliderChanged(float Value) {
  // Same scale as contrast: -100 gives 0, and 100 gives 2.
  AdjustParams.Saturation = 1.f + SignedSliderFraction(Value);
  RefreshValueTexts();
  RenderLivePreview();
}

void UDunivo2ChonMauImageEditWidget::HandleAdjustSliderCaptureEnd() {
  // When nothing could be rendered, the earlier status text stays.
  if (ApplyPendingAdjustments()) SetStatus("Da ap dung chinh sua.", false);
}

void UDunivo2ChonMauImageEditWidget::HandleEvenLightInputCommitted(const FText& Text, ETextCommit::Type CommitMethod) {
  // Other ways of ending the input, such as a cleared focus, do not count as a commit.
  if (CommitMethod != ETextCommit::OnEnter && CommitMethod != ETextCommit::OnUserMovedFocus) return;
  // A text that does not read as a number keeps the current strength.
  const double Current = double(AdjustParams.EvenLightStrength) * 100.0;
  // An entry of 150 is held at 100, and the clamped value goes back to both the slider and the
  // box.
  const float Value = float(std::clamp(Dunivo2Numbers::ParseBoxNumber(Text, Current), 0.0, 100.0));
  if (EvenLightSlider) EvenLightSlider->SetValue(Value);
  AdjustParams.EvenLightStrength = Value * 0.01f;
  RefreshValueTexts();
  if (ApplyPendingAdjustments()) SetStatus(Printf("Da can bang sang %d%%.", int32(std::lround(Value))), false);
}

void UDunivo2ChonMauImageEditWidget::HandleAutoWhiteBalanceClicked() {
  AdjustParams.bAutoWhiteBalance = !AdjustParams.bAutoWhiteBalance;
  Dunivo2Ui::ApplyToggleButtonStyle(AutoWhiteBalanceButton.Get(), AdjustParams.bAutoWhiteBalance);
  // The quick preview comes first and the full result then replaces it; if the full render fails,
  // the preview stays on screen.
  RenderLivePreview();
  if (ApplyPendingAdjustments()) {
    SetStatus(AdjustParams.bAutoWhiteBalance ? "Da bat tu dong can bang trang." : "Da tat tu dong can bang trang.",
              false);
  }
}

// Reads WorkingTexture once per picture and then keeps the pixels. Later renders start from these
// unadjusted pixels even after WorkingTexture has been replaced by an adjusted result: setting
// contrast to 1.5 and then to 1.2 gives 1.2, not 1.8. On a failed read the flag stays false, so
// the next call tries again.
void UDunivo2ChonMauImageEditWidget::PrepareAdjustmentSource() {
  if (bAdjustmentSourcePrepared || !WorkingTexture) return;
  FImage Source;
  if (!Dunivo2ImagePixels::ReadTexturePixels(WorkingTexture.Get(), Source) || !Source.IsValid()) return;
  AdjustSourceImage = std::move(Source);
  // The light grid and white balance gains are measured on this small copy and used for both the
  // preview and the full render, so the two agree and measuring stays cheap.
  AdjustPreviewImage = Dunivo2ImagePixels::ShrinkImageToFit(AdjustSourceImage, PreviewMaxSide);
  // A black image has no usable grid; even light then leaves it as it is.
  if (!Dunivo2ImageAdjust::BuildEvenLightGrid(AdjustPreviewImage, AdjustLightGrid)) AdjustLightGrid = {};
  AdjustGains = {};
  // After a failure the gains return to their defaults, whatever the call left in them.
  if (!Dunivo2ImageAdjust::ComputeAutoWhiteBalanceGains(AdjustPreviewImage, AdjustGains)) AdjustGains = {};
  bAdjustmentSourcePrepared = true;
}

void UDunivo2ChonMauImageEditWidget::RenderLivePreview() {
  PrepareAdjustmentSource();
  if (!bAdjustmentSourcePrepared) return;
  FImage Adjusted;
  // A failed render leaves the last picture on screen.
  if (!Dunivo2ImageAdjust::RenderAdjustedImage(AdjustPreviewImage, AdjustLightGrid, AdjustParams, AdjustGains,
                                               Adjusted)) {
    return;
  }
  UTexture2D* Preview = Dunivo2ImageAdjust::CreateTextureFromImage(Adjusted, /*bColor=*/true);
  if (!Preview) return;
  // WorkingTexture is not touched here, so the shrunken picture never becomes the one that is
  // committed.
  LivePreviewTexture = Preview;
  ShowInPreview(Preview);
}

bool UDunivo2ChonMauImageEditWidget::ApplyPendingAdjustments() {
  PrepareAdjustmentSource();
  if (!bAdjustmentSourcePrepared) return false;
  FImage Adjusted;
  if (!Dunivo2ImageAdjust::RenderAdjustedImage(AdjustSourceImage, AdjustLightGrid, AdjustParams, AdjustGains,
                                               Adjusted)) {
    return false;
  }
  UTexture2D* Applied = Dunivo2ImageAdjust::CreateWorkingTexture(Adjusted);
  if (!Applied) return false;
  WorkingTexture = Applied;
  bImageEdited = true;
  ShowInPreview(Applied);
  return true;
}

void UDunivo2ChonMauImageEditWidget::ResetAdjustments() {
  // The next render reads WorkingTexture again, so callers store the new picture there before
  // calling this.
  bAdjustmentSourcePrepared = false;
  AdjustSourceImage = {};
  AdjustPreviewImage = {};
  AdjustLightGrid = {};
  AdjustGains = {};
  AdjustParams = {};
  for (USlider* Slider : {EvenLightSlider.Get(), ContrastSlider.Get(), TemperatureSlider.Get(), TintSlider.Get(),
                          SaturationSlider.Get()}) {
    // Slider 0 is the neutral position for all five, including contrast and saturation, whose
    // neutral factor is 1.
    if (Slider) Slider->SetValue(0.f);
  }
  Dunivo2Ui::ApplyToggleButtonStyle(AutoWhiteBalanceButton.Get(), false);
  RefreshValueTexts();
}

// Tells whether a parameter differs from neutral, not whether it still has to be applied. It
// therefore stays true after a slider release; rendering again is harmless because it starts from
// the same source.
bool UDunivo2ChonMauImageEditWidget::HasPendingAdjustments() const {
  const FDunivo2ImageAdjustParams& P = AdjustParams;
  return P.EvenLightStrength > 1e-4f || P.bAutoWhiteBalance || P.Temperature != 0.f || P.Tint != 0.f ||
         P.Saturation != 1.f || P.Contrast != 1.f;
}

void UDunivo2ChonMauImageEditWidget::RefreshValueTexts() {
  if (EvenLightInput) {
    // The box shows whole percent, so 0.347 reads as 35.
    EvenLightInput->SetText(Printf("%d", int32(std::lround(AdjustParams.EvenLightStrength * 100.f))));
  }
  // Contrast and saturation are shown as their distance from 1: a factor of 1.25 reads as 0.25,
  // and neutral as 0.
  SetNumberText(ContrastValue.Get(), AdjustParams.Contrast - 1.f);
  SetNumberText(TemperatureValue.Get(), AdjustParams.Temperature);
  SetNumberText(TintValue.Get(), AdjustParams.Tint);
  SetNumberText(SaturationValue.Get(), AdjustParams.Saturation - 1.f);
}

// --- Crop, rotate, reset ----------------------------------------------------------------------------

void UDunivo2ChonMauImageEditWidget::ApplyImageEdit(UTexture2D* Edited, const FDunivo2ImageGeometryEdit& Edit,
                                                    const char* DoneText, const char* FailedText) {
  if (!Edited) {
    SetStatus(FailedText, true);
    return;
  }
  WorkingTexture = Edited;
  bImageEdited = true;
  GeometryEdits.push_back(Edit);
  ResetAdjustments();
  ShowInPreview(Edited);
  SetStatus(DoneText, false);
}

void UDunivo2ChonMauImageEditWidget::HandleApplyCropClicked() {
  FDunivo2ImageGeometryEdit Edit;
  UTexture2D* Cropped =
      WorkingTexture ? Dunivo2ImageAdjust::CropImageByPercent(WorkingTexture.Get(), BoxPercent(CropLeftInput.Get()),
                                                              BoxPercent(CropRightInput.Get()),
                                                              BoxPercent(CropTopInput.Get()),
                                                              BoxPercent(CropBottomInput.Get()), &Edit)
                     : nullptr;
  ApplyImageEdit(Cropped, Edit, "Da cat theo le %.", "Cat khong hop le (kiem tra % 0-49)");
}

void UDunivo2ChonMauImageEditWidget::HandleRotateClicked() {
  FDunivo2ImageGeometryEdit Edit;
  UTexture2D* Rotated = WorkingTexture ? Dunivo2ImageAdjust::RotateImage90(WorkingTexture.Get(), &Edit) : nullptr;
  ApplyImageEdit(Rotated, Edit, "Da xoay 90 do.", "Khong xoay duoc anh");
}

void UDunivo2ChonMauImageEditWidget::HandleCropTileRatioClicked() {
  FDunivo2ImageGeometryEdit Edit;
  UTexture2D* Cropped =
      WorkingTexture ? Dunivo2ImageAdjust::CropImageToTileRatio(WorkingTexture.Get(), &Edit) : nullptr;
  ApplyImageEdit(Cropped, Edit, "Da cat ty le gach 2:1 (giua anh).", "Khong cat duoc ty le gach 2:1");
}

void UDunivo2ChonMauImageEditWidget::HandleResetClicked() {
  UTexture2D* Copy = OriginalTexture ? CopyTopLevel(OriginalTexture.Get()) : nullptr;
  if (!Copy) {
    SetStatus("Khong phuc hoi duoc anh goc", true);
    return;
  }
  WorkingTexture = Copy;
  bImageEdited = false;
  GeometryEdits.clear();
  for (UEditableTextBox* Input : {CropLeftInput.Get(), CropRightInput.Get(), CropTopInput.Get(), CropBottomInput.Get()}) {
    if (Input) Input->SetText("0");
  }
  ResetAdjustments();
  ShowInPreview(Copy);
  SetStatus("Da phuc hoi anh goc.", false);
}

// --- Confirm and cancel -------------------------------------------------------------------------------

void UDunivo2ChonMauImageEditWidget::HandleConfirmClicked() {
  ADunivo2PlayerController* Controller = OwnerController.Get();
  if (!Controller) {
    RemoveFromParent();
    return;
  }
  if (WorkingTexture) {
    if (HasPendingAdjustments()) ApplyPendingAdjustments();
    // Nothing changed: the image as handed in, with its mips and its project key.
    UTexture2D* Result = bImageEdited || !OriginalTexture ? WorkingTexture.Get() : OriginalTexture.Get();
    Controller->CommitEditedTileImage(Result, EditTarget, EditIndex, GeometryEdits);
  }
  Controller->CloseChonMauImageEditWidget();
}

void UDunivo2ChonMauImageEditWidget::HandleCancelClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseChonMauImageEditWidget();
    return;
  }
  RemoveFromParent();
}

// --- Status and preview ---------------------------------------------------------------------------------

void UDunivo2ChonMauImageEditWidget::SetStatus(const FString& Text, bool bError) {
  if (!EditStatusText) return;
  EditStatusText->SetText(Text);
  // The colour is set every time, so a normal message after an error loses the failure colour.
  EditStatusText->SetColorAndOpacity(bError ? Dunivo2Ui::FailureTextColor : StatusNormalColor);
}

void UDunivo2ChonMauImageEditWidget::ShowInPreview(UTexture2D* Texture) {
  // The brush takes the size of the texture, so a cropped or rotated picture is shown in its own
  // proportions.
  if (EditPreviewImage) EditPreviewImage->SetBrushFromTexture(Texture, /*bMatchSize=*/true);
}
