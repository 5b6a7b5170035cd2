/*
 * Turns a finish preset and a tile body into material numbers. ApplyBeMatFinishPreset fills the
 * editable settings, GetGlazeParameters supplies the coat and normal values for the same pair, and
 * ComputeEffectiveRoughness merges glossiness into roughness. The presets are listed in two
 * separate switches, so a new one needs a case in both; bodies other than Porcelain share one set
 * of values.
 */
#include "Dunivo2/finishes/Dunivo2BeMatFinish.h"

#include <algorithm>
#include <cmath>

#include "engine/io/content/ContentLoader.h"

namespace {
struct FPresetValues {
  float Roughness, Specular;
  bool bClearsNormal;
};
FPresetValues PresetValues(EDunivo2BeMatFinishPreset Preset, bool bPorcelain) {
  switch (Preset) {
    case EDunivo2BeMatFinishPreset::MenBong: return bPorcelain ? FPresetValues{0.14f, 0.7f, true} : FPresetValues{0.18f, 0.5f, true};
    case EDunivo2BeMatFinishPreset::MenMatt: return bPorcelain ? FPresetValues{0.65f, 0.5f, false} : FPresetValues{0.75f, 0.4f, false};
    case EDunivo2BeMatFinishPreset::MenSugar: return bPorcelain ? FPresetValues{0.28f, 0.6f, false} : FPresetValues{0.35f, 0.5f, false};
    case EDunivo2BeMatFinishPreset::BongKieng: return bPorcelain ? FPresetValues{0.05f, 0.8f, true} : FPresetValues{0.08f, 0.6f, true};
    // A negative roughness marks a preset without values; the caller tests for it.
    default: return {-1.f, -1.f, false};
  }
}
}  // namespace

void ApplyBeMatFinishPreset(FDunivo2BeMatSettings& Settings, EDunivo2BeMatFinishPreset Preset,
                            EDunivo2TileBodyType Body) {
  Settings.ActivePreset = Preset;
  Settings.TileBody = Body;
  // Cleared so that the preset's roughness takes effect unreduced: 0.14 stays 0.14. This happens
  // for None too, which otherwise leaves roughness and specular alone.
  Settings.TileGlossiness = 0.f;
  Settings.TileMetallic = 0.f;
  if (Preset == EDunivo2BeMatFinishPreset::None) return;
  const FPresetValues V = PresetValues(Preset, Body == EDunivo2TileBodyType::Porcelain);
  if (V.Roughness < 0.f) return;  // not a known preset: values unchanged
  Settings.TileRoughness = V.Roughness;
  Settings.TileSpecular = V.Specular;
  if (V.bClearsNormal) Settings.NormalTexture = nullptr;
}

FDunivo2GlazeParameters GetGlazeParameters(EDunivo2BeMatFinishPreset Preset, EDunivo2TileBodyType Body) {
  const bool P = Body == EDunivo2TileBodyType::Porcelain;
  FDunivo2GlazeParameters G;
  // A starting value that only BongKieng replaces. Fields a case does not set keep the struct's
  // initial values.
  G.MenClearCoatRough = P ? 0.2f : 0.28f;
  switch (Preset) {
    case EDunivo2BeMatFinishPreset::MenBong:
      G.MenClearCoat = P ? 0.45f : 0.35f;
      G.MenNormalScale = P ? 0.15f : 1.f;
      G.MenNormalAmount = P ? 0.f : 0.6f;
      break;
    case EDunivo2BeMatFinishPreset::MenMatt:
      G.MenNormalScale = P ? 0.7f : 1.f;
      G.MenNormalAmount = P ? 0.4f : 0.6f;
      break;
    case EDunivo2BeMatFinishPreset::MenSugar:
      G.MenClearCoat = P ? 0.18f : 0.12f;
      G.MenNormalScale = P ? 0.5f : 1.f;
      G.MenNormalAmount = 4.0f;
      break;
    case EDunivo2BeMatFinishPreset::BongKieng:
      G.MenClearCoat = P ? 0.9f : 0.7f;
      G.MenClearCoatRough = P ? 0.03f : 0.05f;
      G.MenNormalScale = P ? 0.05f : 1.f;
      break;
    default: break;
  }
  return G;
}

float ComputeEffectiveRoughness(float Roughness, float Glossiness) {
  const float Gloss = std::isfinite(Glossiness) ? std::clamp(Glossiness, 0.f, 1.f) : 0.f;
  // Full gloss removes 60 percent of the roughness: 0.4 at gloss 0.5 gives 0.7 x 0.4 = 0.28.
  const float R = (1.f - 0.6f * Gloss) * Roughness;
  // The result stays within 0.02 to 1, and a roughness that is not finite counts as fully rough.
  return std::isfinite(R) ? std::clamp(R, 0.02f, 1.f) : 1.f;
}

UTexture2D* LoadCeramicNormalTexture() { return LoadObject<UTexture2D>(nullptr, CeramicNormalTexturePath, true); }
UTexture2D* LoadFlatNormalTexture() { return LoadObject<UTexture2D>(nullptr, FlatNormalTexturePath, true); }
