#pragma once
// The camera settings panel "CÀI ĐẶT CAMERA": field of view, speeds, clip planes,
// orthographic width, pitch limits and projection. Slider moves preview on the
// controller; releases and the buttons commit (applied and kept in the save slot).
#include "Dunivo2/shell/Dunivo2CameraSettings.h"
#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"
#include "engine/ui/UserWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UBorder;
class UButton;
class UHorizontalBox;
class USlider;
class UTextBlock;

class UDunivo2CameraWidget : public UDunivo2DraggablePanelWidget {
  D2_CLASS(UDunivo2CameraWidget, UDunivo2DraggablePanelWidget)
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
  TObjectPtr<UHorizontalBox> TitleDragBar;
  TObjectPtr<UBorder> TitleDragBarBorder;
  TObjectPtr<UBorder> MenuBorder;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  bool bOrthographic = false;
  bool bSyncingControls = false;

  // Builds the tree when there is none, then looks the members up by name.
  void BuildDefaultUi();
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

 protected:
  UWidget* GetDragTitleBar() const override;
  UWidget* GetDragTarget() const override;
  // The default tree is built at creation, so that it can be searched before the panel is shown.
  void NativeOnInitialized() override;
  void NativeConstruct() override;

 private:
  void BuildDefaultTree();
  void LookUpMembers();
  void BindHandlers();
  void RefreshProjectionButtons();
  void CommitToController();
};
