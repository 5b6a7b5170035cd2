#pragma once
// Tile images on projected tiles: the set modes the material takes, the atlas size
// of a quality tier, and the relief map made for an image that came without one.
#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "engine/render/Texture.h"

namespace Dunivo2TileImages {
enum ESetMode : uint8 { SingleImage = 0, ImageSets = 1, MultiFaceInOrder = 2, MultiFaceRandom = 3 };

inline constexpr const char* WhiteSquareTexturePath =
    "/Engine/EngineResources/WhiteSquareTexture.WhiteSquareTexture";

// 4096 on the cinematic tier, else 2048.
int32 GetAtlasRequestedSize(EDunivo2QualityTier Tier);

// The normal map generated from Color, made once per live image and kept while the image
// lives; null for an image that cannot give one.
UTexture2D* GetGeneratedNormalMap(UTexture2D* Color);
}  // namespace Dunivo2TileImages
