#include "engine/render/RenderConsoleVariables.h"

#include <algorithm>

#include "engine/core/console/ConsoleManager.h"

namespace {
IConsoleVariable* Find(const char* Name) { return IConsoleManager::Get().FindConsoleVariable(Name); }

int32 IntOr(const char* Name, int32 Default) {
  const IConsoleVariable* V = Find(Name);
  return V ? V->GetInt() : Default;
}

float FloatOr(const char* Name, float Default) {
  const IConsoleVariable* V = Find(Name);
  return V ? V->GetFloat() : Default;
}
}  // namespace

FRenderSettings GetRenderSettingsFromConsole() {
  FRenderSettings S;
  S.ScreenPercentage = std::clamp(FloatOr("r.ScreenPercentage", S.ScreenPercentage), 10.0f, 400.0f);
  S.ShadowQuality = std::max(IntOr("sg.ShadowQuality", S.ShadowQuality), 0);
  S.PostProcessQuality = std::max(IntOr("sg.PostProcessQuality", S.PostProcessQuality), 0);
  S.bFog = IntOr("r.Fog", 1) != 0;
  S.MaxAnisotropy = std::clamp(IntOr("r.MaxAnisotropy", S.MaxAnisotropy), 1, 16);
  S.MipMapLODBias = FloatOr("r.MipMapLODBias", S.MipMapLODBias);
  // The low quality tier's texture pool (400) draws textures of at most 2048.
  S.MaxTextureSide = IntOr("r.Streaming.PoolSize", 1000) < 1000 ? 2048 : 4096;
  const int32 Method = IntOr("r.DefaultFeature.AutoExposure.Method", 0);
  S.DefaultAutoExposureMethod = Method == 1   ? EAutoExposureMethod::Basic
                                : Method == 2 ? EAutoExposureMethod::Manual
                                              : EAutoExposureMethod::Histogram;
  S.DefaultAutoExposureBias = FloatOr("r.DefaultFeature.AutoExposure.Bias", S.DefaultAutoExposureBias);
  S.AutoExposureMaxBrightness =
      std::max(FloatOr("r.DefaultFeature.AutoExposure.MaxBrightness", S.AutoExposureMaxBrightness),
               S.AutoExposureMinBrightness);
  return S;
}
