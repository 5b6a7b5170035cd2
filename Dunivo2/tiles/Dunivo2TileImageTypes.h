#pragma once
// Tile images of projected-tile surfaces: image sets, what a surface shows, and
// which image list an edit or a gallery pick is about.
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/object/Reflection.h"
#include "engine/render/Texture.h"

struct FDunivo2TileTextureSetEntry {
  TObjectPtr<UTexture2D> Texture;
  TObjectPtr<UTexture2D> RoughnessTexture;  // may be null
  TObjectPtr<UTexture2D> NormalTexture;     // may be null
  int32 RowCount = 1;                       // tile rows the image covers in a set
};

struct FDunivo2GachChieuAppliedTexState {
  uint8 SetMode = 0;  // 0 single, 1 sets, 2 multi-face in order, 3 multi-face at random
  float SetSeed = 0.f;
  bool bRot2x2 = false;
  std::vector<FDunivo2TileTextureSetEntry> Entries;
};

// A tile of a generated tile wall that shows a replaced image, found again by its world
// location, facing and scale (as a project saves it), with the texture it shows (for a
// 2x2 join a turned copy of the image).
struct FDunivo2GeometryTileImage {
  FVector Location = FVector(0, 0, 0);
  FVector Normal = FVector(0, 0, 1);
  FVector Scale = FVector(1, 1, 1);
  TObjectPtr<UTexture2D> Texture;
};

enum class EDunivo2ChonMauGalleryPickTarget : uint8 { None = 0, MultiFace = 1, SetBased = 2 };
D2_ENUM(EDunivo2ChonMauGalleryPickTarget, None, MultiFace, SetBased)

enum class EDunivo2ChonMauImageEditTarget : uint8 { SingleFace = 0, MultiFace = 1, SetBased = 2 };
D2_ENUM(EDunivo2ChonMauImageEditTarget, SingleFace, MultiFace, SetBased)

// A rotation or crop made in the image editor; a crop as the fractions of the image it
// cut, so that the image's own maps, of any size, can follow it.
struct FDunivo2ImageGeometryEdit {
  bool bRotate90 = false;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};
using FDunivo2ImageGeometry = std::vector<FDunivo2ImageGeometryEdit>;
