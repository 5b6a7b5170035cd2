#pragma once
// Six square 90-degree faces into one equirectangular image of width W and height W / 2.
// World axes: x forward, y right, z up; the image centre looks along face 0.
#include <functional>
#include <vector>

#include "engine/io/image/ImageCodecs.h"

namespace Dunivo2PanoramaStitch {
// true when the file was read, recognised, decoded to 8-bit BGRA and is at least 1 x 1.
bool LoadImageFile(const FString& Path, FImage& Out);
// true when the image is valid, its PNG encoding is not empty and the file was written.
bool SavePngImage(const FImage& Image, const FString& Path);

// Samples per axis: 1 when nearest-only, else clamp(round(4 x FaceSize / OutWidth), 1, 4).
int32 SamplesPerAxis(int32 FaceSize, int32 OutWidth, bool bNearestOnly);
// The face a direction falls on (largest dot with the face's forward, lower face on a tie).
int32 ChooseFace(double X, double Y, double Z);
// Faces 0..5: yaw 0, +90, 180, -90, up, down. W must be at least 8 and every face S x S.
// Output Wo = W rounded down to even, H = W / 2. Nearest-only copies face pixels
// (for flat ID colours); otherwise bilinear with n x n samples per pixel. Alpha ends 255.
bool CubeToEquirect(const std::vector<FImage>& Faces, int32 Width, FImage& Out, bool bNearestOnly);

// The face file names tried for face Index, in order.
std::vector<FString> FaceFileCandidates(int32 Index, bool bMaterialId);

// Loads the six faces from Folder (decoded in parallel), stitches them and writes OutputPath as PNG.
bool StitchPanoramaFiles(const FString& Folder, int32 EquirectWidth, const FString& OutputPath, bool bMaterialId);

using FOnPanoramaStitched = std::function<void(bool bSucceeded, const FString& OutputPath, bool bMaterialId)>;
// Loads the six faces from Folder, stitches and writes OutputPath as PNG; posts
// OnStitched to the game thread whether it succeeded or not. The faces' own size
// decides the sampling; FaceSize is the size they were rendered at.
void StitchPanoramaTask(FString Folder, int32 FaceSize, int32 EquirectWidth, FString OutputPath, bool bMaterialId,
                        FOnPanoramaStitched OnStitched);
// Runs StitchPanoramaTask on a new worker thread of its own.
void StartPanoramaStitch(FString Folder, int32 FaceSize, int32 EquirectWidth, FString OutputPath, bool bMaterialId,
                         FOnPanoramaStitched OnStitched);
}  // namespace Dunivo2PanoramaStitch
