#pragma once
// The 360 render: six square 90-degree faces rendered one after another as queue jobs
// into a temporary folder, stitched on a worker thread into an equirectangular PNG; with
// the Material ID pass the faces are rendered again in flat ID colours and stitched too.
#include <functional>
#include <vector>

#include "engine/core/math/Rotator.h"
#include "engine/core/object/Object.h"

class UWorld;
class UMoviePipelineExecutorBase;
class UDunivo2RenderJobs;

struct FDunivo2PanoramaSizes {
  int32 FaceSize = 0;
  int32 EquirectWidth = 0;
};

namespace Dunivo2Render {
// Face clamp(FaceSize, 512, 4096) down to a multiple of 4; width below 1: 4 x face,
// else clamp(width, 1024, 4 x face) down to even.
FDunivo2PanoramaSizes ClampPanoramaSizes(int32 FaceSize, int32 EquirectWidth);
// clamp(bias, -15, 15), plus a measured viewport exposure when there is one (then -20..20).
float PanoramaExposure(float ExposureBias, const float* MeasuredExposure);
// Faces 0..3 turn by 90 degrees from the base yaw; 4 looks up, 5 down.
FRotator PanoramaFaceRotation(int32 Face, float BaseYaw);

// The steps of the panorama job of Jobs.
bool RenderPanoramaFace(UDunivo2RenderJobs& Jobs, FString& OutError);
void OnPanoramaFaceFinished(UDunivo2RenderJobs& Jobs, UMoviePipelineExecutorBase* Executor, bool bSuccess);
void StitchPanoramaFaces(UDunivo2RenderJobs& Jobs);
void OnPanoramaStitched(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& OutputPath, bool bMaterialId);
void FinishPanorama(UDunivo2RenderJobs& Jobs, bool bSuccess, const FString& Text);

// The exposure value of the player's view from its last eye adaptation.
bool MeasureViewportExposure(UWorld* World, float& OutExposureValue);
// log2(t x Exposure x 5.5555553), t from the luminance-range console settings.
float ExposureValueFromEyeAdaptation(float EyeAdaptationExposure);
// Where the viewport's last eye-adaptation exposure comes from; null puts back the default,
// the app viewport's renderer (nothing measured before it has drawn a lit frame).
using FViewportEyeAdaptationReader = std::function<bool(UWorld*, float& OutExposure)>;
void SetViewportEyeAdaptationReader(FViewportEyeAdaptationReader Reader);

// "Dunivo2.Render360MRQ [CaoEquirect=2048] [Spatial=16] [PanesNgang=8] [PanesDoc=3]".
void Render360MrqCommand(const std::vector<FString>& Args, UWorld* World);
}  // namespace Dunivo2Render
