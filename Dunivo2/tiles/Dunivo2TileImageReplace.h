#pragma once
// Tile images on projected tiles: the set modes the material takes, the atlas size
// of a quality tier, and the relief map made for an image that came without one (kept by
// the world the image is shown in).
#include <unordered_map>

#include "Dunivo2/finishes/Dunivo2QualityTier.h"
#include "engine/render/Texture.h"
#include "engine/world/WorldSubsystem.h"

class AActor;
class ADunivo2PlayerController;

namespace Dunivo2TileImages {
enum ESetMode : uint8 { SingleImage = 0, ImageSets = 1, MultiFaceInOrder = 2, MultiFaceRandom = 3 };

inline constexpr const char* WhiteSquareTexturePath =
    "/Engine/EngineResources/WhiteSquareTexture.WhiteSquareTexture";

// 4096 on the cinematic tier, else 2048.
int32 GetAtlasRequestedSize(EDunivo2QualityTier Tier);

// The normal map generated from Color, made once per live image in the world of Owner and
// kept while the image and the world live; null for an image that cannot give one, or an
// owner outside a world.
UTexture2D* GetGeneratedNormalMap(const UObject* Owner, UTexture2D* Color);

// Tiles laid afresh or removed: the surface's record of replaced images goes, and a fresh
// lay stops showing the relief and roughness maps it kept from those images.
void DropReplacedTileImages(ADunivo2PlayerController& Controller, AActor* Surface);
}  // namespace Dunivo2TileImages

// The normal maps generated from one world's tile images, by colour image (held weakly).
class UDunivo2GeneratedNormalMaps : public UWorldSubsystem {
  D2_CLASS(UDunivo2GeneratedNormalMaps, UWorldSubsystem)
 public:
  std::unordered_map<TWeakObjectPtr<UTexture2D>, TObjectPtr<UTexture2D>> ByColor;
};
