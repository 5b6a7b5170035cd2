#pragma once
// Shared set-up for the render suites: the headless context, or a skip when none exists.
#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderScene.h"

#define D2_REQUIRE_GL_CONTEXT()                                              \
  do {                                                                       \
    FString ContextError;                                                    \
    if (!GetSharedHeadlessContext(&ContextError)) {                          \
      GTEST_SKIP() << "No headless OpenGL context: " << ContextError;        \
    }                                                                        \
  } while (0)

// Pixel (X, Y) of a top-row-first BGRA8 image.
struct FPixel {
  int B, G, R, A;
};
inline FPixel PixelAt(const std::vector<uint8>& Bgra, int32 Width, int32 X, int32 Y) {
  const size_t I = (size_t(Y) * size_t(Width) + size_t(X)) * 4;
  return {Bgra[I], Bgra[I + 1], Bgra[I + 2], Bgra[I + 3]};
}

// Exposure 1, no tone curve, bloom or vignette: scene colour reaches the target as it is.
inline void UsePlainPostProcess(FRenderScene& Scene) {
  Scene.PostProcess.AutoExposureMethod = EAutoExposureMethod::Manual;
  Scene.PostProcess.AutoExposureBias = 0.0f;
  Scene.PostProcess.bToneMapping = false;
  Scene.PostProcess.BloomIntensity = 0;
  Scene.PostProcess.VignetteIntensity = 0;
}
