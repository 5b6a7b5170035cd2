#pragma once
// Pixel operations of the tile image editor: even light, colour, contrast, crops
// and rotation, and the normal and roughness maps derived from a colour image.
// All work on 8-bit BGRA images and keep alpha unless said otherwise.
#include <vector>

#include "Dunivo2/tiles/Dunivo2TileImageTypes.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/Texture.h"

struct FDunivo2ImageAdjustParams {
  float EvenLightStrength = 0.f;  // 0..1
  bool bAutoWhiteBalance = false;
  float Temperature = 0.f;  // -1..1
  float Tint = 0.f;         // -1..1
  float Saturation = 1.f;   // 0..2
  float Contrast = 1.f;     // 0..2
};

// Blurred L601 luminance of a small copy of the image, and its mean before blurring.
struct FDunivo2LightGrid {
  int32 Width = 0;
  int32 Height = 0;
  std::vector<float> Cells;
  float Mean = 0.f;
};

struct FDunivo2WhiteBalanceGains {
  float R = 1.f;
  float G = 1.f;
  float B = 1.f;
};

namespace Dunivo2ImageAdjust {
// Larger side of the small copy the light grid is built from.
constexpr int32 LightGridMaxSide = 96;

// round(v) with halves up, clamped to 0..255.
uint8 RoundToByte(float Value);
float Luminance601(float R, float G, float B);
float Luminance709(float R, float G, float B);

// Separable box blur (mean of the in-grid samples of the window), horizontal then vertical.
void BoxBlurGrid(std::vector<float>& Cells, int32 Width, int32 Height, int32 Radius);
// Bilinear, U and V clamped to 0..1 over the cell centres; 0 for an empty grid.
float SampleGridBilinear(const FDunivo2LightGrid& Grid, float U, float V);

// False when the image is empty or its mean luminance is not above 1e-4.
bool BuildEvenLightGrid(const FImage& Image, FDunivo2LightGrid& OutGrid);
// Gray world; false (gains 1) for an empty image or a channel mean below 1.
bool ComputeAutoWhiteBalanceGains(const FImage& Image, FDunivo2WhiteBalanceGains& OutGains);

// Even light, colour gains, saturation, contrast, per pixel; false only for an empty source.
bool RenderAdjustedImage(const FImage& Source, const FDunivo2LightGrid& Grid, const FDunivo2ImageAdjustParams& Params,
                         const FDunivo2WhiteBalanceGains& Gains, FImage& Out);

// Each of these can also give the edit it made.
// Margins in percent (rounded, clamped to 0..49); false when nothing would remain.
bool CropImageByPercent(const FImage& Image, float LeftPct, float RightPct, float TopPct, float BottomPct, FImage& Out,
                        FDunivo2ImageGeometryEdit* OutEdit = nullptr);
// Clockwise: (x, y) moves to (height - 1 - y, x).
bool RotateImage90(const FImage& Image, FImage& Out, FDunivo2ImageGeometryEdit* OutEdit = nullptr);
// Centre crop to exactly width:height 2:1 (a width of 2h + 1 gives a height of h + 1),
// at least one pixel each way.
bool CropImageToTileRatio(const FImage& Image, FImage& Out, FDunivo2ImageGeometryEdit* OutEdit = nullptr);
// The same rotations and crops on a map of the image; a normal map's vectors turn with it.
bool ApplyImageGeometry(const FImage& Map, const FDunivo2ImageGeometry& Edits, bool bNormalMap, FImage& Out);

// L709 heights through a Sobel filter; false below 3 x 3.
bool ComputeNormalMap(const FImage& Image, FImage& Out);
// Grey clamp(0.86 - 0.72 L709, 0.12, 0.92), alpha 255; false for an empty image.
bool ComputeRoughnessMap(const FImage& Image, FImage& Out);

// Textures. Each returns null and leaves its input alone when the pixels cannot be
// read or the result would be empty.
// A transient B8G8R8A8 texture with mip 0 only.
UTexture2D* CreateTextureFromImage(const FImage& Image, bool bColor);
// A working texture: sRGB, full mip chain.
UTexture2D* CreateWorkingTexture(const FImage& Image);
UTexture2D* CropImageByPercent(const UTexture2D* Working, float LeftPct, float RightPct, float TopPct,
                               float BottomPct, FDunivo2ImageGeometryEdit* OutEdit = nullptr);
UTexture2D* RotateImage90(const UTexture2D* Working, FDunivo2ImageGeometryEdit* OutEdit = nullptr);
UTexture2D* CropImageToTileRatio(const UTexture2D* Working, FDunivo2ImageGeometryEdit* OutEdit = nullptr);
// A new texture of the map with the edits made, keeping the map's colour space, group and
// compression, with a full mip chain; null when the map cannot be read.
UTexture2D* ApplyImageGeometry(const UTexture2D* Map, const FDunivo2ImageGeometry& Edits, bool bNormalMap);
// Non-colour, full mips, world normal-map texture group; null below 3 x 3.
UTexture2D* GenerateNormalMapFromTexture(const UTexture2D* Texture);
// Non-colour grey texture with full mips, default texture group and compression.
UTexture2D* GenerateRoughnessMapFromTexture(const UTexture2D* Texture);
}  // namespace Dunivo2ImageAdjust
