#pragma once
// The image editor "SỬA ẢNH": evens light and contrast, corrects colour, crops by
// margins, rotates and centre-crops one tile image to 2:1 before it is used. The
// controller hands the image in (BeginEditing) and takes the result back on "Xong".
// Slider moves show a live preview of a small copy; a release applies the
// adjustments to the full image, always from the image taken when they began.
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2TileImageTypes.h"
#include "engine/ui/SlateTypes.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2ChonMauImageEditWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2ChonMauImageEditWidget)
 public:
  // Larger side of the live-preview copy.
  static constexpr int32 PreviewMaxSide = 320;
  static inline const FLinearColor StatusNormalColor{0.75f, 0.85f, 0.95f, 1.f};

  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<UTexture2D> OriginalTexture;
  TObjectPtr<UTexture2D> WorkingTexture;
  TObjectPtr<UTexture2D> LivePreviewTexture;

  TObjectPtr<UImage> EditPreviewImage;
  TObjectPtr<UTextBlock> EditStatusText;
  TObjectPtr<UEditableTextBox> CropLeftInput;
  TObjectPtr<UEditableTextBox> CropRightInput;
  TObjectPtr<UEditableTextBox> CropTopInput;
  TObjectPtr<UEditableTextBox> CropBottomInput;
  TObjectPtr<UButton> TabLightButton;
  TObjectPtr<UButton> TabColorButton;
  TObjectPtr<UButton> TabCropButton;
  TObjectPtr<UVerticalBox> TabLightBox;
  TObjectPtr<UVerticalBox> TabColorBox;
  TObjectPtr<UVerticalBox> TabCropBox;
  TObjectPtr<USlider> EvenLightSlider;
  TObjectPtr<UEditableTextBox> EvenLightInput;
  TObjectPtr<USlider> ContrastSlider;
  TObjectPtr<UTextBlock> ContrastValue;
  TObjectPtr<UButton> AutoWhiteBalanceButton;
  TObjectPtr<USlider> TemperatureSlider;
  TObjectPtr<UTextBlock> TemperatureValue;
  TObjectPtr<USlider> TintSlider;
  TObjectPtr<UTextBlock> TintValue;
  TObjectPtr<USlider> SaturationSlider;
  TObjectPtr<UTextBlock> SaturationValue;
  TObjectPtr<UButton> RotateButton;
  TObjectPtr<UButton> ApplyCropButton;
  TObjectPtr<UButton> CropTileRatioButton;
  TObjectPtr<UButton> ResetButton;
  TObjectPtr<UButton> ConfirmButton;
  TObjectPtr<UButton> CancelButton;

  // Adjustment caches, valid while bAdjustmentSourcePrepared.
  FImage AdjustSourceImage;
  FImage AdjustPreviewImage;
  FDunivo2LightGrid AdjustLightGrid;
  FDunivo2WhiteBalanceGains AdjustGains;
  bool bAdjustmentSourcePrepared = false;
  FDunivo2ImageAdjustParams AdjustParams;

  EDunivo2ChonMauImageEditTarget EditTarget = EDunivo2ChonMauImageEditTarget::SingleFace;
  int32 EditIndex = 0;
  // Since the image was handed in (or reset): whether the working texture differs from it,
  // and the rotations and crops made, in order, for the image's own maps to follow.
  bool bImageEdited = false;
  FDunivo2ImageGeometry GeometryEdits;

  // Re-targets the editor: owner, target and index, the image as handed in and a working copy.
  void BeginEditing(ADunivo2PlayerController* Controller, EDunivo2ChonMauImageEditTarget Target, int32 Index,
                    UTexture2D* Texture);

  void HandleTabLightClicked();
  void HandleTabColorClicked();
  void HandleTabCropClicked();
  void HandleEvenLightSliderChanged(float Value);
  void HandleEvenLightInputCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleContrastSliderChanged(float Value);
  void HandleTemperatureSliderChanged(float Value);
  void HandleTintSliderChanged(float Value);
  void HandleSaturationSliderChanged(float Value);
  void HandleAdjustSliderCaptureEnd();
  void HandleAutoWhiteBalanceClicked();
  void HandleApplyCropClicked();
  void HandleRotateClicked();
  void HandleCropTileRatioClicked();
  void HandleResetClicked();
  void HandleConfirmClicked();
  void HandleCancelClicked();

  // Fills the caches once from WorkingTexture; nothing when prepared or without a working texture.
  void PrepareAdjustmentSource();
  // The pending adjustments over the small copy, shown in the preview; the working texture stays.
  void RenderLivePreview();
  // The pending adjustments over the full source image as the new working texture.
  bool ApplyPendingAdjustments();
  // Caches dropped, parameters and sliders neutral, value texts refreshed.
  void ResetAdjustments();
  void RefreshValueTexts();
  bool HasPendingAdjustments() const;
  void SetStatus(const FString& Text, bool bError);
  void ShowInPreview(UTexture2D* Texture);

 private:
  void ShowTab(int32 TabIndex);
  // A crop or rotation of the working texture; adjustments start again from the result.
  void ApplyImageEdit(UTexture2D* Edited, const FDunivo2ImageGeometryEdit& Edit, const char* DoneText,
                      const char* FailedText);
};
