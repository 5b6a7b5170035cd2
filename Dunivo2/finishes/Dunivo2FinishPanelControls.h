#pragma once
// Small control helpers shared by the glaze and paint panels: null-safe setters,
// the guard that marks the panel's own control writes, and the four finish sliders.
#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
#include "Dunivo2/finishes/Dunivo2FinishPanelNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Widgets.h"

namespace Dunivo2FinishesUi {
inline void SetShown(UWidget* Widget, bool bShown) {
  if (Widget) Widget->SetVisibility(bShown ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}
inline void SetEnabled(UWidget* Widget, bool bEnabled) {
  if (Widget) Widget->SetIsEnabled(bEnabled);
}
inline void SetText(UTextBlock* Text, const FString& Value) {
  if (Text) Text->SetText(Value);
}
inline void SetSliderValue(USlider* Slider, float Value) {
  if (Slider) Slider->SetValue(Value);
}

// Sets a flag for the lifetime of the scope and puts the previous value back.
struct FSyncScope {
  explicit FSyncScope(bool& InFlag) : Flag(InFlag), bWas(InFlag) { Flag = true; }
  ~FSyncScope() { Flag = bWas; }
  bool& Flag;
  bool bWas;
};

// The four finish sliders and their value texts, members of both panels.
struct FFinishSliders {
  TObjectPtr<USlider> RoughnessSlider;
  TObjectPtr<USlider> GlossinessSlider;
  TObjectPtr<USlider> SpecularSlider;
  TObjectPtr<USlider> MetallicSlider;
  TObjectPtr<UTextBlock> RoughnessValueText;
  TObjectPtr<UTextBlock> GlossinessValueText;
  TObjectPtr<UTextBlock> SpecularValueText;
  TObjectPtr<UTextBlock> MetallicValueText;
};

// A finish slider, its value text, their names, the settings field it edits and its handler.
struct FFinishControl {
  TObjectPtr<USlider> FFinishSliders::*Slider;
  TObjectPtr<UTextBlock> FFinishSliders::*Value;
  const char* SliderName;
  const char* ValueName;
  float FDunivo2BeMatSettings::*Field;
  const char* Handler;
};

// Roughness, glossiness, specular and metallic.
inline constexpr FFinishControl FinishControls[] = {
    {&FFinishSliders::RoughnessSlider, &FFinishSliders::RoughnessValueText,
     Dunivo2FinishNames::RoughnessSlider, Dunivo2FinishNames::RoughnessValueText, &FDunivo2BeMatSettings::TileRoughness,
     "HandleRoughnessChanged"},
    {&FFinishSliders::GlossinessSlider, &FFinishSliders::GlossinessValueText,
     Dunivo2FinishNames::GlossinessSlider, Dunivo2FinishNames::GlossinessValueText,
     &FDunivo2BeMatSettings::TileGlossiness, "HandleGlossinessChanged"},
    {&FFinishSliders::SpecularSlider, &FFinishSliders::SpecularValueText,
     Dunivo2FinishNames::SpecularSlider, Dunivo2FinishNames::SpecularValueText, &FDunivo2BeMatSettings::TileSpecular,
     "HandleSpecularChanged"},
    {&FFinishSliders::MetallicSlider, &FFinishSliders::MetallicValueText,
     Dunivo2FinishNames::MetallicSlider, Dunivo2FinishNames::MetallicValueText, &FDunivo2BeMatSettings::TileMetallic,
     "HandleMetallicChanged"},
};

// Fills the finish sliders and value texts still empty from the tree, by their names.
inline void FindFinishSliders(UWidgetTree* Tree, FFinishSliders& Sliders) {
  for (const FFinishControl& C : FinishControls) {
    Dunivo2Ui::FindChildInto(Tree, Sliders.*C.Slider, C.SliderName);
    Dunivo2Ui::FindChildInto(Tree, Sliders.*C.Value, C.ValueName);
  }
}

// Binds the four finish sliders' value changes to the panel's handlers.
template <class TPanel>
void BindFinishSliders(TPanel& Panel) {
  for (const FFinishControl& C : FinishControls) {
    if (USlider* Slider = (Panel.*C.Slider).Get()) Slider->OnValueChanged.AddUnique(&Panel, C.Handler);
  }
}
// Puts the four finish sliders of the panel at the settings' values.
template <class TPanel>
void ShowFinishSliders(TPanel& Panel, const FDunivo2BeMatSettings& Settings) {
  for (const FFinishControl& C : FinishControls) SetSliderValue((Panel.*C.Slider).Get(), Settings.*C.Field);
}
// Writes the settings' four finish values, with two decimals, into the panel's value texts.
template <class TPanel>
void ShowFinishValueTexts(TPanel& Panel, const FDunivo2BeMatSettings& Settings) {
  for (const FFinishControl& C : FinishControls) {
    SetText((Panel.*C.Value).Get(), Printf("%.2f", double(Settings.*C.Field)));
  }
}
}  // namespace Dunivo2FinishesUi
