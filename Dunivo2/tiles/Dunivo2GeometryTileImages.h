#pragma once
// Replaced images on the tiles of generated tile walls (real geometry, one instance per
// tile): the tiles of a source surface grouped into faces with rows and columns, the
// images each tile shows, the actor that draws them, and their saved form.
#include <functional>
#include <vector>

#include "Dunivo2/shell/Dunivo2ProjectSaveData.h"
#include "engine/core/math/Transform.h"
#include "engine/render/Texture.h"

class ADunivo2PlayerController;
class UInstancedStaticMeshComponent;

namespace Dunivo2GeometryTiles {
struct FTile {
  UInstancedStaticMeshComponent* Component = nullptr;
  int32 Index = -1;
  FTransform World;
  int32 Row = 0, Column = 0;  // in its face, from 0 at the lowest local Y and X
};
using FFace = std::vector<FTile>;

// The tiles of the generated walls standing for Source that pass the surface filter
// (an EDunivo2SurfaceFilter value), grouped into faces (one plane, one facing) with rows and columns.
std::vector<FFace> GroupFaces(const ADunivo2PlayerController& Controller, const FString& Source, uint8 SurfaceFilter);

// The clockwise quarter turns of a tile in a 2x2 join: 0, 3 / 1, 2 by row and column parity
// (turn fractions 0, 0.75 / 0.25, 0.5).
int32 QuarterTurnsOf2x2(int32 Row, int32 Column);

// Image turned clockwise by Turns quarter turns (a copy kept on the controller; the image
// itself for no turn); null when the image has no readable pixels.
UTexture2D* TurnedImage(ADunivo2PlayerController& Controller, UTexture2D* Image, int32 Turns);

// Gives each tile its texture on the controller and redraws the source's walls; the
// number of tiles whose texture changed.
struct FChange {
  FTransform World;
  UTexture2D* Texture = nullptr;
};
int32 SetTileImages(ADunivo2PlayerController& Controller, const FString& Source, const std::vector<FChange>& Changes);

// Draws the source's recorded tile images: each wall component with a replaced tile is
// hidden (its collision stays for picks) and drawn instead by a collision-less actor.
void RefreshTileImages(ADunivo2PlayerController& Controller, const FString& Source);

// The saved form: one record per source surface with one override per tile.
std::vector<FDunivo2SaveTileSurface> Capture(const ADunivo2PlayerController& Controller,
                                             const std::function<FString(UTexture*)>& Key);
// Replaces every recorded tile image by the saved ones (a texture that cannot be
// resolved leaves its tile as built).
void Apply(ADunivo2PlayerController& Controller, const std::vector<FDunivo2SaveTileSurface>& Surfaces,
           const std::function<UTexture2D*(const FString&)>& Resolve);
}  // namespace Dunivo2GeometryTiles
