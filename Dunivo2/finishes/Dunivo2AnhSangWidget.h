#pragma once
// The lighting panel "ÁNH SÁNG": a sun/sky tab (time of day, north offset, sun
// intensity and temperature, sky light, fog) and a light-group tab (choose a group,
// then its intensity, temperature, reach, shadows and on/off). Every change reaches
// the world at once and is stored on the owner controller.
#include "Dunivo2/finishes/Dunivo2LightGroupState.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "Dunivo2/shell/Dunivo2PanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;

class UDunivo2AnhSangWidget : public UDunivo2PanelWidget {
  D2_PANEL_CLASS(UDunivo2AnhSangWidget)
 public:
  UDunivo2AnhSangWidget();

  TWeakObjectPtr<ADunivo2PlayerController> OwnerController;
  TObjectPtr<UButton> TabSunButton;
  TObjectPtr<UButton> TabLightButton;
  TObjectPtr<UVerticalBox> TabSunBox;
  TObjectPtr<UVerticalBox> TabLightBox;
  TObjectPtr<USlider> SolarTimeSlider;
  TObjectPtr<UEditableTextBox> SolarTimeValue;
  TObjectPtr<USlider> NorthOffsetSlider;
  TObjectPtr<UEditableTextBox> NorthOffsetValue;
  TObjectPtr<USlider> SunIntensitySlider;
  TObjectPtr<UEditableTextBox> SunIntensityValue;
  TObjectPtr<USlider> SunTempSlider;
  TObjectPtr<UEditableTextBox> SunTempValue;
  TObjectPtr<USlider> SkyLightSlider;
  TObjectPtr<UEditableTextBox> SkyLightValue;
  TObjectPtr<USlider> FogSlider;
  TObjectPtr<UEditableTextBox> FogValue;
  TObjectPtr<UComboBoxString> RoleCombo;
  TObjectPtr<USlider> GroupIntensitySlider;
  TObjectPtr<UEditableTextBox> GroupIntensityValue;
  TObjectPtr<USlider> GroupTempSlider;
  TObjectPtr<UEditableTextBox> GroupTempValue;
  TObjectPtr<USlider> GroupRadiusSlider;
  TObjectPtr<UEditableTextBox> GroupRadiusValue;
  TObjectPtr<UButton> GroupShadowButton;
  TObjectPtr<UButton> GroupEnabledButton;
  TObjectPtr<UButton> RestoreButton;
  TObjectPtr<UButton> CloseButton;
  TObjectPtr<UTextBlock> StatusText;

  FDunivo2SaveSunSky EditSunSky;
  FDunivo2LightGroupState EditGroup;
  FString CurrentRole;
  bool bSyncingControls = false;
  // References of the relative sliders (slider value = factor x reference).
  float DefaultSunIntensity = 0.f;
  float DefaultSkyIntensity = 0.f;
  float DefaultFogDensity = 0.f;
  float GroupDefaultIntensity = 0.f;

  // The slider and value-box pairs, in the order of the two tabs.
  enum class EControl : uint8 {
    SolarTime, NorthOffset, SunIntensity, SunTemp, SkyLight, Fog, GroupIntensity, GroupTemp, GroupRadius
  };

  void SyncSunControls();
  void SyncGroupControls();
  void RefreshGroupToggles();
  void ApplySunSkyFromPanel();
  void ApplyLightGroupFromPanel();
  // Range 0 to 3 x reference (255 without one), its step, and the value reference x factor.
  static void ConfigureRelativeSlider(USlider* Slider, float Reference, float Factor);

  void HandleTabSunClicked();
  void HandleTabLightClicked();
  void HandleSolarTimeChanged(float Value);
  void HandleNorthOffsetChanged(float Value);
  void HandleSunIntensityChanged(float Value);
  void HandleSunTempChanged(float Value);
  void HandleSkyLightChanged(float Value);
  void HandleFogChanged(float Value);
  void HandleRoleSelected(FString Option, ESelectInfo::Type SelectionType);
  void HandleGroupIntensityChanged(float Value);
  void HandleGroupTempChanged(float Value);
  void HandleGroupRadiusChanged(float Value);
  void HandleGroupShadowClicked();
  void HandleGroupEnabledClicked();
  void HandleRestoreClicked();
  void HandleCloseClicked();
  void HandleSolarTimeCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleNorthOffsetCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleSunIntensityCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleSunTempCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleSkyLightCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleFogCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleGroupIntensityCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleGroupTempCommitted(const FText& Text, ETextCommit::Type CommitMethod);
  void HandleGroupRadiusCommitted(const FText& Text, ETextCommit::Type CommitMethod);

 private:
  void SyncRoles();
  // EditGroup for CurrentRole: the state the design stored for it, else what the world shows.
  void ReadCurrentGroup();
  void ShowTab(bool bSunTab);
  void SetStatus(const FString& Text);
  // A slider's Changed behaviour (the guard checked by the caller).
  void ApplyControlValue(EControl Control, float Value);
  void OnSliderChanged(EControl Control, float Value);
  void OnValueCommitted(EControl Control, const FText& Text, ETextCommit::Type CommitMethod);
};
