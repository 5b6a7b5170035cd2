#pragma once
// An off-screen colour target the renderer draws into, with read-back to BGRA8.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/CoreTypes.h"

class FRenderTarget {
 public:
  // Needs a current context. Null with OutError when the size is 0 or beyond the GL
  // limits (GetMaxRenderTargetSize) or when the target cannot be made.
  static std::unique_ptr<FRenderTarget> Create(int32 Width, int32 Height, FString& OutError);
  ~FRenderTarget();

  int32 GetWidth() const { return Width; }
  int32 GetHeight() const { return Height; }
  uint32 GetFramebuffer() const { return Framebuffer; }
  uint32 GetColorTexture() const { return ColorTexture; }

  // Top row first, 4 bytes per pixel (B, G, R, A). The renderer draws into the target
  // upside down (GL row 0 is the image's top row), so this is one glReadPixels.
  bool ReadPixelsBGRA(std::vector<uint8>& OutPixels);

  // The same pixels without a copy: Consume sees them in a mapped pixel-pack buffer, valid only
  // during the call. False (Consume not called) when the read fails.
  bool ReadPixelsBGRAMapped(const std::function<void(const uint8* Pixels, size_t Bytes)>& Consume);

 private:
  FRenderTarget() = default;
  int32 Width = 0;
  int32 Height = 0;
  uint32 Framebuffer = 0;
  uint32 ColorTexture = 0;  // sRGB-encoded RGBA8, top row first
  uint32 PackBuffer = 0;    // read-back target, made on first use
};

// The largest width or height a render target may have on the current context.
int32 GetMaxRenderTargetSize();
