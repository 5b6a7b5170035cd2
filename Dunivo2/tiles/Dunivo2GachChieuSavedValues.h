#pragma once
// The projected-tile material's plain values a project keeps: parameter name and the
// saved surface's field, read on capture and set again on restore.
#include <utility>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"

namespace Dunivo2GachChieuSavedValues {
using FScalar = std::pair<const char*, float FDunivo2SaveGachChieuSurface::*>;
using FColour = std::pair<const char*, FLinearColor FDunivo2SaveGachChieuSurface::*>;
using S = FDunivo2SaveGachChieuSurface;

// "NormalAmount" (KhuonChayAmount) is not here: restore sets it with the tile images.
inline constexpr FScalar Scalars[] = {
    {"TileRoughness", &S::TileRoughness},     {"TileMetallic", &S::TileMetallic},
    {"TileSpecular", &S::TileSpecular},       {"MenNormalScale", &S::MenNormalScale},
    {"MenNormalAmount", &S::MenNormalAmount}, {"MenClearCoat", &S::MenClearCoat},
    {"MenClearCoatRough", &S::MenClearCoatRough}, {"MenGlint", &S::MenGlint},
    {"GroutRoughness", &S::GroutRoughness},   {"PaintRoughness", &S::PaintRoughness},
    {"PaintMetallic", &S::PaintMetallic},     {"PaintUseTexture", &S::PaintUseTexture},
    {"PaintRepeatCm", &S::PaintRepeatCm},
};
inline constexpr FColour Colours[] = {{"GroutColor", &S::GroutColor}, {"PaintColor", &S::PaintColor}};
}  // namespace Dunivo2GachChieuSavedValues
