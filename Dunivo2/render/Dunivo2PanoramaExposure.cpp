// The exposure value of the player's view, so that the panorama faces (rendered with a
// fixed exposure) come out as bright as the room looked.
#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2Panorama360.h"
#include "engine/app/Viewport.h"
#include "engine/core/console/ConsoleManager.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
// The app's viewport draws the player's view: its renderer knows the last frame's exposure.
bool ReadAppViewportExposure(UWorld*, float& OutExposure) {
  FAppViewport* Viewport = FAppViewport::Get();
  return Viewport && Viewport->GetLastEyeAdaptationExposure(OutExposure);
}

FViewportEyeAdaptationReader& Reader() {
  static FViewportEyeAdaptationReader R = &ReadAppViewportExposure;
  return R;
}
}  // namespace

void SetViewportEyeAdaptationReader(FViewportEyeAdaptationReader InReader) {
  Reader() = InReader ? std::move(InReader) : FViewportEyeAdaptationReader(&ReadAppViewportExposure);
}

float ExposureValueFromEyeAdaptation(float EyeAdaptationExposure) {
  float T = 1.f;
  const IConsoleVariable* Extend =
      IConsoleManager::Get().FindConsoleVariable("r.DefaultFeature.AutoExposure.ExtendDefaultLuminanceRange");
  if (Extend && Extend->GetInt() == 1) {
    const IConsoleVariable* Lens = IConsoleManager::Get().FindConsoleVariable("r.EyeAdaptation.LensAttenuation");
    T = 0.78f / std::max(Lens ? Lens->GetFloat() : 0.78f, 0.01f);
  }
  return std::log2(T * EyeAdaptationExposure * 5.5555553f);
}

bool MeasureViewportExposure(UWorld* World, float& OutExposureValue) {
  APlayerController* PC = World ? World->GetFirstPlayerController() : nullptr;
  if (!PC || !GEngine || !GEngine->GameViewport() || !Reader()) return false;
  float X = 0.f;
  if (!Reader()(World, X) || !std::isfinite(X) || X <= 1e-4f) return false;
  const float Value = ExposureValueFromEyeAdaptation(X);
  if (!std::isfinite(Value)) return false;
  OutExposureValue = Value;
  return true;
}
}  // namespace Dunivo2Render
