#pragma once
// Small control helpers shared by the glaze and paint panels: null-safe setters,
// the guard that marks the panel's own control writes, and the four finish sliders.
#include <array>

#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"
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

// A finish slider of a panel, its value text, the settings field it edits and its handler.
template <class TPanel>
struct TFinishControl {
  TObjectPtr<USlider> TPanel::*Slider;
  TObjectPtr<UTextBlock> TPanel::*Value;
  float FDunivo2BeMatSettings::*Field;
  const char* Handler;
};

// Roughness, glossiness, specular and metallic, for a panel with the usual member names.
template <class TPanel>
std::array<TFinishControl<TPanel>, 4> FinishControlsOf() {
  return {{
      {&TPanel::RoughnessSlider, &TPanel::RoughnessValueText, &FDunivo2BeMatSettings::TileRoughness,
       "HandleRoughnessChanged"},
      {&TPanel::GlossinessSlider, &TPanel::GlossinessValueText, &FDunivo2BeMatSettings::TileGlossiness,
       "HandleGlossinessChanged"},
      {&TPanel::SpecularSlider, &TPanel::SpecularValueText, &FDunivo2BeMatSettings::TileSpecular,
       "HandleSpecularChanged"},
      {&TPanel::MetallicSlider, &TPanel::MetallicValueText, &FDunivo2BeMatSettings::TileMetallic,
       "HandleMetallicChanged"},
  }};
}

// Binds the four finish sliders' value changes to the panel's handlers.
template <class TPanel>
void BindFinishSliders(TPanel& Panel) {
  for (const auto& C : FinishControlsOf<TPanel>()) {
    if (USlider* Slider = (Panel.*C.Slider).Get()) Slider->OnValueChanged.AddUnique(&Panel, C.Handler);
  }
}
// Puts the four finish sliders of the panel at the settings' values.
template <class TPanel>
void ShowFinishSliders(TPanel& Panel, const FDunivo2BeMatSettings& Settings) {
  for (const auto& C : FinishControlsOf<TPanel>()) SetSliderValue((Panel.*C.Slider).Get(), Settings.*C.Field);
}
// Writes the settings' four finish values, with two decimals, into the panel's value texts.
template <class TPanel>
void ShowFinishValueTexts(TPanel& Panel, const FDunivo2BeMatSettings& Settings) {
  for (const auto& C : FinishControlsOf<TPanel>()) {
    SetText((Panel.*C.Value).Get(), Printf("%.2f", double(Settings.*C.Field)));
  }
}
}  // namespace Dunivo2FinishesUi
