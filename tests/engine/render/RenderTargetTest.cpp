/*
 * Checks render targets and the probed capabilities against a live GL context: pixels cleared with
 * raw GL calls come back through both read-back methods, bad sizes are refused with a message, and
 * overrides replace what the probe found. Each test opens with D2_REQUIRE_GL_CONTEXT, which skips
 * it when no headless context can be had. The overrides are shared state, so the last test empties
 * them before and after its own checks.
 */
#include <gtest/gtest.h>

#include "engine/render/GL.h"
#include "engine/render/RenderCapabilities.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestUtil.h"

TEST(RenderTarget, ClearReadsBackTopRowFirstInBgra) {
  D2_REQUIRE_GL_CONTEXT();
  FString Error;
  auto Target = FRenderTarget::Create(8, 4, Error);
  ASSERT_TRUE(Target) << Error;
  glBindFramebuffer(GL_FRAMEBUFFER, Target->GetFramebuffer());
  glDisable(GL_FRAMEBUFFER_SRGB);
  glViewport(0, 0, 8, 4);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);  // red everywhere
  glClear(GL_COLOR_BUFFER_BIT);
  // Clears obey the scissor box, so the second clear turns GL row 0 blue and leaves the other
  // three rows red.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 8, 1);  // targets store the top row first: GL row 0
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  std::vector<uint8> Pixels;
  ASSERT_TRUE(Target->ReadPixelsBGRA(Pixels));
  ASSERT_EQ(Pixels.size(), 8u * 4u * 4u);
  const FPixel Top = PixelAt(Pixels, 8, 0, 0);
  // The last pixel starts at byte (3 * 8 + 7) * 4 = 124 of 128.
  const FPixel Bottom = PixelAt(Pixels, 8, 7, 3);
  EXPECT_EQ(Top.B, 255);
  EXPECT_EQ(Top.R, 0);
  EXPECT_EQ(Bottom.R, 255);
  EXPECT_EQ(Bottom.B, 0);
  EXPECT_EQ(Bottom.A, 255);

  // The mapped read-back hands over the same bytes, twice in a row (its buffer is reused).
  for (int Pass = 0; Pass < 2; ++Pass) {
    // The comparisons sit inside the callback, so without this flag a callback that never ran
    // would pass.
    bool bCalled = false;
    EXPECT_TRUE(Target->ReadPixelsBGRAMapped([&](const uint8* Mapped, size_t Bytes) {
      bCalled = true;
      ASSERT_EQ(Bytes, Pixels.size());
      EXPECT_EQ(std::vector<uint8>(Mapped, Mapped + Bytes), Pixels);
    }));
    EXPECT_TRUE(bCalled);
  }
}

TEST(RenderTarget, SizesOutsideTheGLLimitFailWithAMessage) {
  D2_REQUIRE_GL_CONTEXT();
  const int32 MaxSize = GetMaxRenderTargetSize();
  ASSERT_GE(MaxSize, 8192);
  struct FCase {
    int32 W, H;
    bool bOk;
  };
  const FCase Cases[] = {{MaxSize + 1, 16, false}, {16, MaxSize + 1, false}, {0, 16, false},
                         {16, -3, false},          {1, 1, true}};
  for (const FCase& C : Cases) {
    FString Error;
    auto Target = FRenderTarget::Create(C.W, C.H, Error);
    EXPECT_EQ(Target != nullptr, C.bOk) << C.W << "x" << C.H;
    // The message has to quote the limit even for zero and negative sizes.
    if (!C.bOk) {
      EXPECT_NE(Error.find(std::to_string(MaxSize)), FString::npos) << Error;
    }
  }
}

TEST(RenderCapabilities, TopFeatureLevelUnknownMemoryAndOverrides) {
  D2_REQUIRE_GL_CONTEXT();
  RenderCapabilities::SetOverrides({});
  RenderCapabilities::ProbeCurrentContext();
  EXPECT_EQ(RenderCapabilities::GetMaxFeatureLevel(), ERHIFeatureLevel::SM6);
  EXPECT_FALSE(RenderCapabilities::SupportsRayTracing());
  EXPECT_FALSE(RenderCapabilities::SupportsPathTracing());
  // llvmpipe reports no vendor memory extension: unknown.
  EXPECT_EQ(RenderCapabilities::GetDedicatedVideoMemoryBytes(), -1);

  FRenderCapabilityOverrides Overrides;
  Overrides.MaxFeatureLevel = ERHIFeatureLevel::SM5;
  // The int64 keeps the product from overflowing: 2999 * 1048576 = 3144679424, above the int32
  // maximum of 2147483647.
  Overrides.DedicatedVideoMemoryBytes = int64(2999) * 1048576;
  Overrides.bRayTracing = true;
  RenderCapabilities::SetOverrides(Overrides);
  EXPECT_EQ(RenderCapabilities::GetMaxFeatureLevel(), ERHIFeatureLevel::SM5);
  EXPECT_EQ(RenderCapabilities::GetDedicatedVideoMemoryBytes(), int64(2999) * 1048576);
  EXPECT_TRUE(RenderCapabilities::SupportsRayTracing());
  RenderCapabilities::SetOverrides({});
}
