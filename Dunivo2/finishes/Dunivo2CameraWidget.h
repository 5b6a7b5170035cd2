#pragma once
// The camera settings panel "CÀI ĐẶT CAMERA": field of view, speeds, clip planes,
// orthographic width, pitch limits and projection. Slider moves preview on the
// controller; releases and the buttons commit (applied and kept in the save slot).
#include "Dunivo2/shell/Dunivo2CameraSettings.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2CameraWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2CameraWidget)
 public:
  TObjectPtr<USlider> FovSlider;
  TObjectPtr<UTextBlock> FovValue;
  TObjectPtr<USlider> MoveSpeedSlider;
  TObjectPtr<UTextBlock> MoveSpeedValue;
  TObjectPtr<USlider> ZoomSlider;
  TObjectPtr<UTextBlock> ZoomValue;
  TObjectPtr<USlider> NearClipSlider;
  TObjectPtr<UTextBlock> NearClipValue;
  TObjectPtr<USlider> FarClipSlider;
  TObjectPtr<UTextBlock> FarClipValue;
  TObjectPtr<USlider> OrthoWidthSlider;
  TObjectPtr<UTextBlock> OrthoWidthValue;
  TObjectPtr<USlider> PitchMinSlider;
  TObjectPtr<UTextBlock> PitchMinValue;
  TObjectPtr<USlider> PitchMaxSlider;
  TObjectPtr<UTextBlock> PitchMaxValue;
  TObjectPtr<UButton> PerspectiveButton;
  TObjectPtr<UButton> OrthoButton;
  TObjectPtr<UButton> ResetButton;
  TObjectPtr<UButton> CloseButton;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  bool bOrthographic = false;
  bool bSyncingControls = false;

  // The defaults with each existing slider's value, the panel's projection and PitchMin below PitchMax.
  FDunivo2CameraSettings ReadSettingsFromControls() const;
  // Sliders, value texts and projection buttons from the controller's settings (needs a controller).
  void RefreshFromController();
  void RefreshValueTexts();

  void HandleSliderChanged(float Value);
  void HandleSliderCommit();
  void HandlePerspectiveClicked();
  void HandleOrthoClicked();
  void HandleResetClicked();
  void HandleCloseClicked();

 private:
  void RefreshProjectionButtons();
  void CommitToController();
};
