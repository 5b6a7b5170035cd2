#pragma once
// The render jobs of the running test's game instance, for fixtures whose tests start one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Dunivo2/render/Dunivo2RenderJobs.h"

struct FDunivo2RenderJobsAccess {
  static UDunivo2RenderJobs& Jobs() {
    UDunivo2RenderJobs* Found = Dunivo2Render::FindRenderJobs(nullptr);
    if (!Found) {
      ADD_FAILURE() << "no render jobs: the test runs no game instance";
      std::abort();
    }
    return *Found;
  }
  static FDunivo2RenderState& State() { return Jobs().Render; }
  static FDunivo2VideoJobState& VideoState() { return Jobs().Video; }
};
