#pragma once
// Glaze finishes: presets, the glaze parameters of projected tiles, the effective
// roughness and the two normal textures.
#include "Dunivo2/finishes/Dunivo2BeMatTypes.h"

// Folder and path of the normal textures of glazes and paint finishes.
inline constexpr const char* CeramicNormalTexturePath = "/Game/Dunivo2/Tiles/Normal_Ceramic.Normal_Ceramic";
inline constexpr const char* FlatNormalTexturePath = "/Game/Dunivo2/Tiles/T_Gach_FlatNormal.T_Gach_FlatNormal";

// Glaze parameters a preset writes on projected tiles.
struct FDunivo2GlazeParameters {
  float MenClearCoat = 0.f;
  float MenClearCoatRough = 0.f;
  float MenGlint = 0.f;
  float MenNormalScale = 1.f;
  float MenNormalAmount = 0.f;
};

// Sets preset and body, zeroes glossiness and metallic, then roughness, specular and the normal texture by preset.
void ApplyBeMatFinishPreset(FDunivo2BeMatSettings& Settings, EDunivo2BeMatFinishPreset Preset,
                            EDunivo2TileBodyType Body);
FDunivo2GlazeParameters GetGlazeParameters(EDunivo2BeMatFinishPreset Preset, EDunivo2TileBodyType Body);
// clamp((1 - 0.6 * clamp(Glossiness, 0, 1)) * Roughness, 0.02, 1).
float ComputeEffectiveRoughness(float Roughness, float Glossiness);

// Null when the asset is missing.
UTexture2D* LoadCeramicNormalTexture();
UTexture2D* LoadFlatNormalTexture();
