#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"

#include <algorithm>

#include "Dunivo2/finishes/Dunivo2LightGroups.h"
#include "Dunivo2/finishes/Dunivo2LightingPanelValues.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2ClickBinding.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/ui/Widgets.h"

// BindHandlers refers to these methods by strings, some of them put together at run time, such as
// "Handle" + "Fog" + "Changed". The compiler cannot check those strings, so a renamed handler has
// to be changed here and there alike.
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleTabSunClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleTabLightClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSolarTimeChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleNorthOffsetChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSunIntensityChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSunTempChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSkyLightChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleFogChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleRoleSelected);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupIntensityChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupTempChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupRadiusChanged);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupShadowClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupEnabledClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleRestoreClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleCloseClicked);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSolarTimeCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleNorthOffsetCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSunIntensityCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSunTempCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleSkyLightCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleFogCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupIntensityCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupTempCommitted);
D2_REGISTER_FUNCTION(UDunivo2AnhSangWidget, HandleGroupRadiusCommitted);

namespace {
using namespace Dunivo2LightingValues;
using Self = UDunivo2AnhSangWidget;
using EControl = UDunivo2AnhSangWidget::EControl;

// Holds pointers to members rather than widgets, so one constant table serves any panel instance;
// the widget is reached with this->*. bSunTab decides which working copy is applied or shown again
// after an edit.
struct FControlWidgets {
  TObjectPtr<USlider> Self::*Slider;
  TObjectPtr<UEditableTextBox> Self::*Value;
  bool bSunTab;
};
// Indexed by EControl.
const FControlWidgets Controls[] = {
    {&Self::SolarTimeSlider, &Self::SolarTimeValue, true},
    {&Self::NorthOffsetSlider, &Self::NorthOffsetValue, true},
    {&Self::SunIntensitySlider, &Self::SunIntensityValue, true},
    {&Self::SunTempSlider, &Self::SunTempValue, true},
    {&Self::SkyLightSlider, &Self::SkyLightValue, true},
    {&Self::FogSlider, &Self::FogValue, true},
    {&Self::GroupIntensitySlider, &Self::GroupIntensityValue, false},
    {&Self::GroupTempSlider, &Self::GroupTempValue, false},
    {&Self::GroupRadiusSlider, &Self::GroupRadiusValue, false},
};

// A null box is accepted, so the Sync methods can run on a tree that lacks some of the controls.
void SetBoxText(UEditableTextBox* Box, const FString& Text) {
  if (Box) Box->SetText(Text);
}

void SetSliderValue(USlider* Slider, float Value) {
  if (Slider) Slider->SetValue(Value);
}

// Rounds to whole degrees: 6500 becomes "6500K".
FString Kelvin(float Value) { return Printf("%.0fK", double(Value)); }

using Dunivo2Ui::SetButtonLabel;

// Sets a flag for the lifetime of the scope and puts the previous value back.
struct FSyncScope {
  // Restoring the old value instead of false keeps an outer guard in force when scopes nest. Being
  // a destructor, it also covers the early return in SyncRoles.
  explicit FSyncScope(bool& InFlag) : Flag(InFlag), bWas(InFlag) { Flag = true; }
  ~FSyncScope() { Flag = bWas; }
  bool& Flag;
  bool bWas;
};
}  // namespace

// Gives the working copy usable values until NativeConstruct loads the current ones.
UDunivo2AnhSangWidget::UDunivo2AnhSangWidget() : EditSunSky(MakeBuiltInSunSky()) {}

void UDunivo2AnhSangWidget::OnPanelConstructed() {
  const ADunivo2PlayerController* Controller = OwnerController.Get();
  if (Controller && Controller->bHasActiveSunSky) {
    EditSunSky = Controller->ActiveSunSky;
  } else {
    GetDefaultSunSkySettings(this, EditSunSky);
  }
  SyncSunControls();
  SyncRoles();
  HandleTabSunClicked();
  const int32 StaticLights = CountStaticLocalLights(this);
  SetStatus(StaticLights < 1 ? FString("Keo de chinh anh sang. Khoi phuc ve mac dinh bat ky luc nao.")
                             : Printf("Co %d den Static — doi Movable trong editor de chinh.", StaticLights));
  FitToViewport({.ReserveAtLeast = 96.f});
}

void UDunivo2AnhSangWidget::BindHandlers() {
  Dunivo2Ui::BindClicks(this, {
      {TabSunButton, "HandleTabSunClicked"}, {TabLightButton, "HandleTabLightClicked"},
      {GroupShadowButton, "HandleGroupShadowClicked"}, {GroupEnabledButton, "HandleGroupEnabledClicked"},
      {RestoreButton, "HandleRestoreClicked"}, {CloseButton, "HandleCloseClicked"},
  });
  static const char* const Names[] = {"SolarTime", "NorthOffset", "SunIntensity", "SunTemp",  "SkyLight",
                                      "Fog",       "GroupIntensity", "GroupTemp", "GroupRadius"};
  for (size_t I = 0; I < std::size(Controls); ++I) {
    const FString Name = Names[I];
    if (USlider* Slider = (this->*Controls[I].Slider).Get()) {
      Slider->OnValueChanged.AddUnique(this, "Handle" + Name + "Changed");
    }
    if (UEditableTextBox* Box = (this->*Controls[I].Value).Get()) {
      Box->OnTextCommitted.AddUnique(this, "Handle" + Name + "Committed");
    }
  }
  if (RoleCombo) RoleCombo->OnSelectionChanged.AddUnique(this, "HandleRoleSelected");
}

// The limits are set before the value, so the value meets the new range and not the one left from
// an earlier reference.
void UDunivo2AnhSangWidget::ConfigureRelativeSlider(USlider* Slider, float Reference, float Factor) {
  if (!Slider) return;
  const FRelativeRange Range = RelativeSliderRange(Reference);
  Slider->SetMinValue(0.f);
  Slider->SetMaxValue(Range.Max);
  Slider->SetStepSize(Range.Step);
  // The exact inverse of the division in ApplyControlValue. Both sides have to go through
  // EffectiveReference, or a factor would drift each time it is shown and edited.
  Slider->SetValue(EffectiveReference(Reference) * Factor);
}

void UDunivo2AnhSangWidget::SyncSunControls() {
  FSyncScope Sync(bSyncingControls);
  DefaultSunIntensity = DefaultSkyIntensity = DefaultFogDensity = 0.f;
  GetCapturedSkyDefaults(this, DefaultSunIntensity, DefaultSkyIntensity, DefaultFogDensity);
  SetSliderValue(SolarTimeSlider.Get(), EditSunSky.SolarTime);
  SetBoxText(SolarTimeValue.Get(), FormatClock(EditSunSky.SolarTime));
  SetSliderValue(NorthOffsetSlider.Get(), EditSunSky.NorthOffset);
  SetBoxText(NorthOffsetValue.Get(), Printf("%.0f°", double(EditSunSky.NorthOffset)));
  const std::tuple<USlider*, UEditableTextBox*, float, float> Relative[] = {
      {SunIntensitySlider.Get(), SunIntensityValue.Get(), DefaultSunIntensity, EditSunSky.SunIntensityScale},
      {SkyLightSlider.Get(), SkyLightValue.Get(), DefaultSkyIntensity, EditSunSky.SkyLightIntensityScale},
      {FogSlider.Get(), FogValue.Get(), DefaultFogDensity, EditSunSky.FogIntensityScale},
  };
  for (const auto& [Slider, Box, Reference, Factor] : Relative) {
    ConfigureRelativeSlider(Slider, Reference, Factor);
    SetBoxText(Box, FormatAdaptive(Slider ? Slider->GetValue() : EffectiveReference(Reference) * Factor));
  }
  SetSliderValue(SunTempSlider.Get(), EditSunSky.SunTemperature);
  SetBoxText(SunTempValue.Get(), Kelvin(EditSunSky.SunTemperature));
}

void UDunivo2AnhSangWidget::SyncRoles() {
  if (!RoleCombo) return;
  std::vector<FString> Roles;
  {
    FSyncScope Sync(bSyncingControls);
    RoleCombo->ClearOptions();
    ListLightGroupRoles(this, Roles);
    for (const FString& Role : Roles) RoleCombo->AddOption(Role);
    if (Roles.empty()) {
      CurrentRole.clear();
      SetStatus("Chua co den nao gan tag Den_* trong editor.");
      return;
    }
    CurrentRole = Roles.front();
    RoleCombo->SetSelectedOption(CurrentRole);
  }
  ReadCurrentGroup();
  SyncGroupControls();
}

void UDunivo2AnhSangWidget::ReadCurrentGroup() {
  // A group the design changed is what was stored: the world cannot tell the strength
  // of fixtures that are switched off.
  if (const ADunivo2PlayerController* Controller = OwnerController.Get()) {
    const auto Stored = Controller->ActiveLightGroups.find(CurrentRole);
    if (Stored != Controller->ActiveLightGroups.end()) {
      EditGroup = Stored->second;
      return;
    }
  }
  ReadLightGroupSettings(this, CurrentRole, EditGroup);
}

// Shows EditGroup in the light tab. The caller has to load EditGroup for CurrentRole first, since
// only the reference intensity is fetched here.
void UDunivo2AnhSangWidget::SyncGroupControls() {
  // Stays 0, meaning no reference, when no role is chosen or none is supplied.
  GroupDefaultIntensity = 0.f;
  if (!CurrentRole.empty()) GetLightGroupDefaultIntensity(this, CurrentRole, GroupDefaultIntensity);
  {
    FSyncScope Sync(bSyncingControls);
    ConfigureRelativeSlider(GroupIntensitySlider.Get(), GroupDefaultIntensity, EditGroup.IntensityScale);
    SetBoxText(GroupIntensityValue.Get(),
               FormatAdaptive(GroupIntensitySlider ? GroupIntensitySlider->GetValue()
                                                   : EffectiveReference(GroupDefaultIntensity) * EditGroup.IntensityScale));
    SetSliderValue(GroupTempSlider.Get(), EditGroup.Temperature);
    SetBoxText(GroupTempValue.Get(), Kelvin(EditGroup.Temperature));
    SetSliderValue(GroupRadiusSlider.Get(), EditGroup.AttenuationRadius);
    SetBoxText(GroupRadiusValue.Get(), Printf("%.0f", double(EditGroup.AttenuationRadius)));
  }
  // The two toggles react to clicks alone, so restyling them needs no guard.
  RefreshGroupToggles();
}

// Style and label both come from EditGroup, as the buttons hold no state of their own; BAT means
// on and TAT off. Has to be called after any change to these two flags.
void UDunivo2AnhSangWidget::RefreshGroupToggles() {
  Dunivo2Ui::ApplyToggleButtonStyle(GroupShadowButton.Get(), EditGroup.bCastShadows);
  SetButtonLabel(GroupShadowButton.Get(), EditGroup.bCastShadows ? "Do bong: BAT" : "Do bong: TAT");
  Dunivo2Ui::ApplyToggleButtonStyle(GroupEnabledButton.Get(), EditGroup.bEnabled);
  SetButtonLabel(GroupEnabledButton.Get(), EditGroup.bEnabled ? "Den: BAT" : "Den: TAT");
}

// Sends the whole working copy, not just the edited field. Without an owner controller the world
// still changes, but nothing is stored for the next opening.
void UDunivo2AnhSangWidget::ApplySunSkyFromPanel() {
  ApplySunSkySettings(this, EditSunSky);
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StoreSunSkySettings(EditSunSky);
}

void UDunivo2AnhSangWidget::ApplyLightGroupFromPanel() {
  // With no group chosen, edits stay in EditGroup and reach neither the world nor the controller.
  if (CurrentRole.empty()) return;
  ApplyLightGroupSettings(this, CurrentRole, EditGroup);
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->StoreLightGroupSettings(CurrentRole, EditGroup);
  }
}

// The common end of the slider and text routes. Value is in the units shown to the user, already
// within range, and the text is rewritten so that a typed entry ends up in the panel's own format.
void UDunivo2AnhSangWidget::ApplyControlValue(EControl Control, float Value) {
  UEditableTextBox* Box = (this->*Controls[size_t(Control)].Value).Get();
  switch (Control) {
    case EControl::SolarTime:
      EditSunSky.SolarTime = Value;
      SetBoxText(Box, FormatClock(Value));
      break;
    case EControl::NorthOffset:
      EditSunSky.NorthOffset = Value;
      SetBoxText(Box, Printf("%.0f°", double(Value)));
      break;
    case EControl::SunIntensity:
      // Settings store a factor, not the shown amount: with an effective reference of 50, a slider
      // at 75 stores 1.5.
      EditSunSky.SunIntensityScale = Value / EffectiveReference(DefaultSunIntensity);
      SetBoxText(Box, FormatAdaptive(Value));
      break;
    case EControl::SunTemp:
      EditSunSky.SunTemperature = Value;
      // A temperature has been chosen, so its use is switched on as well; otherwise the number
      // could be stored with the light set to ignore it.
      EditSunSky.bSunUseTemperature = true;
      SetBoxText(Box, Kelvin(Value));
      break;
    case EControl::SkyLight:
      EditSunSky.SkyLightIntensityScale = Value / EffectiveReference(DefaultSkyIntensity);
      SetBoxText(Box, FormatAdaptive(Value));
      break;
    case EControl::Fog:
      EditSunSky.FogIntensityScale = Value / EffectiveReference(DefaultFogDensity);
      SetBoxText(Box, FormatAdaptive(Value));
      break;
    case EControl::GroupIntensity:
      EditGroup.IntensityScale = Value / EffectiveReference(GroupDefaultIntensity);
      SetBoxText(Box, FormatAdaptive(Value));
      break;
    case EControl::GroupTemp:
      EditGroup.Temperature = Value;
      EditGroup.bUseTemperature = true;
      SetBoxText(Box, Kelvin(Value));
      break;
    case EControl::GroupRadius:
      EditGroup.AttenuationRadius = Value;
      SetBoxText(Box, Printf("%.0f", double(Value)));
      break;
  }
  // Only the half that was edited is applied, so moving a sun slider leaves the light groups
  // alone.
  if (Controls[size_t(Control)].bSunTab) {
    ApplySunSkyFromPanel();
  } else {
    ApplyLightGroupFromPanel();
  }
}

void UDunivo2AnhSangWidget::OnSliderChanged(EControl Control, float Value) {
  // Drops the events caused by the Sync methods and by OnValueCommitted moving the slider itself.
  if (bSyncingControls) return;
  ApplyControlValue(Control, Value);
}

// Takes a typed value if it was confirmed and reads as a number; in the other cases the tab is
// shown again from its working copy, which has not changed.
void UDunivo2AnhSangWidget::OnValueCommitted(EControl Control, const FText& Text, ETextCommit::Type CommitMethod) {
  const FControlWidgets& Widgets = Controls[size_t(Control)];
  float Value = 0.f;
  // Other ways of ending the edit, Escape among them, count as cancelling even when the text is a
  // valid number.
  const bool bCounts = CommitMethod == ETextCommit::OnEnter || CommitMethod == ETextCommit::OnUserMovedFocus;
  if (bCounts && ParsePanelNumber(Text, Value)) {
    if (USlider* Slider = (this->*Widgets.Slider).Get()) {
      // Typed numbers obey the slider's current limits: 400 for the north offset, with a range of
      // 0 to 360, becomes 360. The step is not applied here, so 47 stays 47 although that slider
      // moves in steps of 5.
      Value = std::clamp(Value, Slider->GetMinValue(), Slider->GetMaxValue());
      // Moves the slider silently; its change event would otherwise apply the value once more
      // before the call below. The guard ends with this block.
      FSyncScope Sync(bSyncingControls);
      Slider->SetValue(Value);
    }
    ApplyControlValue(Control, Value);
    return;
  }
  // Not a number, or Escape: the current value goes back into the box.
  if (Widgets.bSunTab) {
    SyncSunControls();
  } else {
    SyncGroupControls();
  }
}

// Collapsed also gives up the layout space, so the visible tab takes the place of the other.
// Values are not touched, and hidden controls keep theirs.
void UDunivo2AnhSangWidget::ShowTab(bool bSunTab) {
  if (TabSunBox) TabSunBox->SetVisibility(bSunTab ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
  if (TabLightBox) TabLightBox->SetVisibility(bSunTab ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
  Dunivo2Ui::ApplyToggleButtonStyle(TabSunButton.Get(), bSunTab);
  Dunivo2Ui::ApplyToggleButtonStyle(TabLightButton.Get(), !bSunTab);
}

void UDunivo2AnhSangWidget::SetStatus(const FString& Text) {
  if (StatusText) StatusText->SetText(Text);
}

void UDunivo2AnhSangWidget::HandleTabSunClicked() { ShowTab(true); }
void UDunivo2AnhSangWidget::HandleTabLightClicked() { ShowTab(false); }
// The event carries just a number, so a handler per slider is needed to say which control it came
// from.
void UDunivo2AnhSangWidget::HandleSolarTimeChanged(float V) { OnSliderChanged(EControl::SolarTime, V); }
void UDunivo2AnhSangWidget::HandleNorthOffsetChanged(float V) { OnSliderChanged(EControl::NorthOffset, V); }
void UDunivo2AnhSangWidget::HandleSunIntensityChanged(float V) { OnSliderChanged(EControl::SunIntensity, V); }
void UDunivo2AnhSangWidget::HandleSunTempChanged(float V) { OnSliderChanged(EControl::SunTemp, V); }
void UDunivo2AnhSangWidget::HandleSkyLightChanged(float V) { OnSliderChanged(EControl::SkyLight, V); }
void UDunivo2AnhSangWidget::HandleFogChanged(float V) { OnSliderChanged(EControl::Fog, V); }
void UDunivo2AnhSangWidget::HandleGroupIntensityChanged(float V) { OnSliderChanged(EControl::GroupIntensity, V); }
void UDunivo2AnhSangWidget::HandleGroupTempChanged(float V) { OnSliderChanged(EControl::GroupTemp, V); }
void UDunivo2AnhSangWidget::HandleGroupRadiusChanged(float V) { OnSliderChanged(EControl::GroupRadius, V); }

// Pastes one name into both the method and the enumerator, so the two cannot disagree: Fog gives
// HandleFogCommitted, which passes EControl::Fog.
#define D2_ANHSANG_COMMITTED(Name)                                                                     \
  void UDunivo2AnhSangWidget::Handle##Name##Committed(const FText& Text, ETextCommit::Type Method) { \
    OnValueCommitted(EControl::Name, Text, Method);                                                  \
  }
D2_ANHSANG_COMMITTED(SolarTime)
D2_ANHSANG_COMMITTED(NorthOffset)
D2_ANHSANG_COMMITTED(SunIntensity)
D2_ANHSANG_COMMITTED(SunTemp)
D2_ANHSANG_COMMITTED(SkyLight)
D2_ANHSANG_COMMITTED(Fog)
D2_ANHSANG_COMMITTED(GroupIntensity)
D2_ANHSANG_COMMITTED(GroupTemp)
D2_ANHSANG_COMMITTED(GroupRadius)
#undef D2_ANHSANG_COMMITTED

void UDunivo2AnhSangWidget::HandleRoleSelected(FString Option, ESelectInfo::Type /*SelectionType*/) {
  if (bSyncingControls || Option.empty()) return;
  CurrentRole = Option;
  ReadCurrentGroup();
  SyncGroupControls();
}

// The flag is flipped first, since both the label and the applied settings are read from it.
void UDunivo2AnhSangWidget::HandleGroupShadowClicked() {
  EditGroup.bCastShadows = !EditGroup.bCastShadows;
  RefreshGroupToggles();
  ApplyLightGroupFromPanel();
}

void UDunivo2AnhSangWidget::HandleGroupEnabledClicked() {
  EditGroup.bEnabled = !EditGroup.bEnabled;
  RefreshGroupToggles();
  ApplyLightGroupFromPanel();
}

void UDunivo2AnhSangWidget::HandleRestoreClicked() {
  RestoreDefaultLighting(this);
  GetDefaultSunSkySettings(this, EditSunSky);
  // The design's lighting is the level's own again, so a save or an undo does not bring the old back.
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) Controller->StoreRestoredLighting();
  SyncSunControls();
  if (!CurrentRole.empty()) {
    ReadCurrentGroup();
    SyncGroupControls();
  }
  SetStatus("Da khoi phuc anh sang ve mac dinh.");
}

// The owner closes the panel if there is one; a panel without an owner removes itself.
void UDunivo2AnhSangWidget::HandleCloseClicked() {
  if (ADunivo2PlayerController* Controller = OwnerController.Get()) {
    Controller->CloseAnhSangWidget();
    return;
  }
  RemoveFromParent();
}
