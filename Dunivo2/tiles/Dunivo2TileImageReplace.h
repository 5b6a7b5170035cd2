#pragma once
// Tile images on projected tiles: the set modes the material takes, the atlas size
// of a quality tier, and the relief map made for an image that came without one.
#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "engine/render/Texture.h"

class AActor;
class ADunivo2PlayerController;

namespace Dunivo2TileImages {
enum ESetMode : uint8 { SingleImage = 0, ImageSets = 1, MultiFaceInOrder = 2, MultiFaceRandom = 3 };

inline constexpr const char* WhiteSquareTexturePath =
    "/Engine/EngineResources/WhiteSquareTexture.WhiteSquareTexture";

// 4096 on the cinematic tier, else 2048.
int32 GetAtlasRequestedSize(EDunivo2QualityTier Tier);

// The normal map generated from Color, made once per live image and kept while the image
// lives; null for an image that cannot give one.
UTexture2D* GetGeneratedNormalMap(UTexture2D* Color);

// Tiles laid afresh or removed: the surface's record of replaced images goes, and a fresh
// lay stops showing the relief and roughness maps it kept from those images.
void DropReplacedTileImages(ADunivo2PlayerController& Controller, AActor* Surface);
}  // namespace Dunivo2TileImages
