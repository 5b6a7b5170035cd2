#pragma once
// The floating paint panel "SƠN TƯỜNG / SÀN": paint or grout, a colour from the
// embedded picker or an image with its repeat length, a finish (three presets or
// free sliders with an effect normal map) and the surface scope. Every edit is
// applied at once to the surfaces of the apply scope; the apply button confirms
// and clears the scope, the restore button puts the earlier materials back.
#include "Dunivo2/finishes/Dunivo2PaintTypes.h"
#include "Dunivo2/finishes/Dunivo2FinishPanelControls.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UDunivo2ColorPickerWidget;

class UDunivo2SonWidget : public UDunivo2PanelWidget, public Dunivo2FinishesUi::FFinishSliders {
  D2_PANEL_CLASS(UDunivo2SonWidget)
 public:
  UDunivo2SonWidget();

  TObjectPtr<UTextBlock> ApplyStatusText;
  TObjectPtr<UButton> DefaultTabButton;
  TObjectPtr<UButton> CustomTabButton;
  TObjectPtr<UVerticalBox> DefaultFinishPanel;
  TObjectPtr<UVerticalBox> CustomSettingsPanel;
  TObjectPtr<UButton> MenBongButton;
  TObjectPtr<UButton> MenMattButton;
  TObjectPtr<UButton> MenSugarButton;
  TObjectPtr<UButton> PickNormalButton;
  TObjectPtr<UImage> NormalPreviewImage;
  TObjectPtr<UVerticalBox> SolidColorPanel;
  TObjectPtr<UDunivo2ColorPickerWidget> MauPicker;
  TObjectPtr<UButton> TargetPaintButton;
  TObjectPtr<UButton> TargetRonButton;
  TObjectPtr<UButton> UseColorButton;
  TObjectPtr<UButton> UseImageButton;
  TObjectPtr<UHorizontalBox> ColorSourceRow;
  TObjectPtr<UHorizontalBox> NormalEffectRow;
  TObjectPtr<UVerticalBox> SpecMetalPanel;
  TObjectPtr<UVerticalBox> ImageColorPanel;
  TObjectPtr<UBorder> ColorSwatchBorder;
  TObjectPtr<USlider> RedSlider;
  TObjectPtr<USlider> GreenSlider;
  TObjectPtr<USlider> BlueSlider;
  TObjectPtr<UTextBlock> RedValueText;
  TObjectPtr<UTextBlock> GreenValueText;
  TObjectPtr<UTextBlock> BlueValueText;
  TObjectPtr<UButton> PickPaintImageButton;
  TObjectPtr<UButton> ClearPaintImageButton;
  TObjectPtr<UImage> PaintImagePreview;
  TObjectPtr<USlider> TextureRepeatSlider;
  TObjectPtr<UTextBlock> TextureRepeatValueText;
  TObjectPtr<UButton> ApplyBothSurfacesButton;
  TObjectPtr<UButton> ApplyWallOnlyButton;
  TObjectPtr<UButton> ApplyFloorOnlyButton;
  TObjectPtr<UButton> ApplyButton;
  TObjectPtr<UButton> ResetButton;
  TObjectPtr<UButton> CloseButton;
  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;

  FDunivo2PaintRecipe EditRecipe;
  EDunivo2BeMatPanelTab PanelTab = EDunivo2BeMatPanelTab::DefaultFinish;
  EDunivo2BeMatFinishPreset SelectedPreset = EDunivo2BeMatFinishPreset::MenBong;
  uint8 SurfaceFilter = 0;  // EDunivo2SurfaceFilter
  bool bSyncingControls = false;
  // Edits not yet handed to the controller (the scope was empty); a refresh keeps them.
  bool bHasPendingEdits = false;

  // Repeat slider (0..1) and repeat length (15..300 cm).
  static float RepeatLengthFromSlider(float Value);
  static float SliderFromRepeatLength(float LengthCm);

  void BindController(ADunivo2PlayerController* Controller, uint8 InSurfaceFilter);
  void RefreshFromController();
  void RefreshControls();
  void SetApplyStatusText(const FString& Text);
  // The end of every application: status line and the apply and restore buttons.
  void ShowApplyResult(const FString& Status, bool bSuccess);
  void ReapplyLive();
  // Preset 1 MenBong, 2 MenMatt, 3 MenSugar, 4 BongKieng: a ceramic finish without normal map.
  void SelectPreset(EDunivo2BeMatFinishPreset Preset);
  // A picked paint image or effect normal map (what the image buttons do once a file is chosen).
  void UsePaintImage(UTexture2D* Texture);
  void UseEffectNormal(UTexture2D* Texture);

  void HandleTargetPaintClicked();
  void HandleTargetRonClicked();
  void HandleUseColorClicked();
  void HandleUseImageClicked();
  void HandlePickerColorChanged(FLinearColor NewColor);
  void HandleRedChanged(float Value);
  void HandleGreenChanged(float Value);
  void HandleBlueChanged(float Value);
  void HandlePickPaintImageClicked();
  void HandleClearPaintImageClicked();
  void HandleTextureRepeatChanged(float Value);
  void HandleDefaultTabClicked();
  void HandleCustomTabClicked();
  void HandleMenBongClicked();
  void HandleMenMattClicked();
  void HandleMenSugarClicked();
  void HandleRoughnessChanged(float Value);
  void HandleGlossinessChanged(float Value);
  void HandleSpecularChanged(float Value);
  void HandleMetallicChanged(float Value);
  void HandlePickNormalClicked();
  void HandleApplyBothSurfacesClicked();
  void HandleApplyWallOnlyClicked();
  void HandleApplyFloorOnlyClicked();
  void HandleApplyClicked();
  void HandleResetClicked();
  void HandleCloseClicked();

 private:
  bool IsGroutTarget() const;
  void SetPaintTarget(uint8 Target);
  void SetSurfaceFilter(uint8 Filter);
  void SetColorChannel(int32 Channel, float Value);
  void SetFinishValue(float FDunivo2BeMatSettings::*Field, float Value);
  void ShowFinishTab(EDunivo2BeMatPanelTab Tab);
  void StyleTabAndScopeButtons();
  void StyleTargetAndSource();
  void RefreshActionButtons();
  void RefreshNormalPreview();
  void RefreshImagePreview();
  void UpdateSwatch();
  void UpdateValueTexts();
  // Marks the edit and applies it live when the scope allows.
  void EditChanged();
};
