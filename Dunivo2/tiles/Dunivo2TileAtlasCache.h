#pragma once
// Tile atlases: up to eight tile images one above the other in cells of equal size,
// the texture the projected-tile material reads several images through. Atlases are
// cached per world by kind, requested size and source images (weakly, so an atlas lives
// only as long as a material shows it), and their build time is counted.
#include <unordered_map>
#include <vector>

#include "engine/core/math/Math.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Texture.h"
#include "engine/world/WorldSubsystem.h"

class UObject;

namespace Dunivo2TileAtlas {
constexpr int32 MaxAtlasImages = 8;
// The largest texture side the renderer takes; cells shrink so that the atlas fits.
constexpr int32 MaxAtlasSide = 16384;
constexpr int32 DefaultRequestedSize = 2048;
}  // namespace Dunivo2TileAtlas

struct FDunivo2TileAtlasCacheEntry {
  TWeakObjectPtr<UTexture2D> Atlas;
  std::vector<TWeakObjectPtr<UTexture2D>> Sources;  // null entries stay null
};
// The atlases made for one world's surfaces. An entry is dropped when its key is looked up
// and its atlas or a source is gone, and all of them with the world.
class UDunivo2TileAtlasCache : public UWorldSubsystem {
  D2_CLASS(UDunivo2TileAtlasCache, UWorldSubsystem)
 public:
  std::unordered_map<FString, FDunivo2TileAtlasCacheEntry> Entries;
  // The live atlas under Key whose sources are all alive; a dead entry is removed.
  UTexture2D* Find(const FString& Key);
  void Store(const FString& Key, UTexture2D* Atlas, const std::vector<UTexture2D*>& Sources);
};
// The atlas cache of the owner's world; null without owner or world.
UDunivo2TileAtlasCache* TileAtlasCacheOf(const UObject* Owner);

// "<kind>|<requested>" then "|<address>" per source image in list order.
FString MakeTileAtlasKey(const char* Kind, int32 RequestedSize, const std::vector<UTexture2D*>& Images);

// Cell width from the widest image: min(requested (0 or less: 2048), width) + 2 rounded
// down to a multiple of 4, at most 4096, 256 below 260; 256 without any width.
int32 GetAtlasCellWidth(const std::vector<UTexture2D*>& Images, int32 RequestedSize);
// Cell height from the first image's aspect (clamped to 0.25..4); the cell width without one.
int32 GetAtlasCellHeight(const std::vector<UTexture2D*>& Images, int32 CellWidth);
// Both cell sides for Count cells: as above, scaled down (multiples of 4) when Count cells
// would stand taller than the largest texture.
FIntPoint GetAtlasCellSize(const std::vector<UTexture2D*>& Images, int32 RequestedSize, int32 Count);

// Bilinear resample to exactly Width x Height; an invalid image or size gives an empty one.
FImage ResizeImageBilinear(const FImage& Image, int32 Width, int32 Height);
// Draws Image into cell CellIndex of Atlas (one cell wide), shrunk first when it is more
// than twice the cell; an unreadable image fills the cell with Fill. False when filled.
bool CopyImageIntoAtlasCell(FImage& Atlas, int32 CellIndex, const UTexture2D* Image, int32 CellWidth,
                            int32 CellHeight, const FColor& Fill);

// Atlases, cached in the world of Owner, the object they are made for (the controller).
// Colour: null entries are dropped; none for no image, or an owner outside a world. Normal
// (flat-blue cells) and roughness (white cells): null entries keep their cell; none for an
// empty list.
UTexture2D* GetOrBuildTileColorAtlas(UObject* Owner, const std::vector<UTexture2D*>& Images, int32 RequestedSize);
UTexture2D* GetOrBuildTileNormalAtlas(UObject* Owner, const std::vector<UTexture2D*>& Normals, int32 RequestedSize);
UTexture2D* GetOrBuildTileRoughnessAtlas(UObject* Owner, const std::vector<UTexture2D*>& Roughness,
                                         int32 RequestedSize);

// Pixel-copy and texture-creation milliseconds and atlases built since the last reset.
void GetAtlasBuildTimings(double& OutCopyMs, double& OutCreateMs, int32& OutCount);
void ResetAtlasBuildTimings();
