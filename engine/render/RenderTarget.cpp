/*
 * Owns a single-level sRGB colour texture attached to a framebuffer, and reads it back either into
 * a vector or through a mapped buffer. Create checks the size against the device limits before it
 * makes any GL object. Creation, reading and destruction all need the context to be current. There
 * is no depth attachment here.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/core/StringUtil.h"
#include "engine/render/GL.h"

// The smallest limit wins: 16384, 16384 and a viewport of 32768 x 32768 give 16384. The zeros set
// here make Create report a missing context when the queries write nothing.
int32 GetMaxRenderTargetSize() {
  GLint MaxTexture = 0, MaxRenderbuffer = 0, MaxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &MaxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, MaxViewport);
  return std::min({MaxTexture, MaxRenderbuffer, MaxViewport[0], MaxViewport[1]});
}

std::unique_ptr<FRenderTarget> FRenderTarget::Create(int32 Width, int32 Height, FString& OutError) {
  const int32 MaxSize = GetMaxRenderTargetSize();
  if (MaxSize <= 0) {
    OutError = "Render target: no current OpenGL context";
    return nullptr;
  }
  if (Width <= 0 || Height <= 0 || Width > MaxSize || Height > MaxSize) {
    OutError = Printf("Render target %d x %d is outside the supported range 1..%d per side", Width, Height,
                      MaxSize);
    return nullptr;
  }
  std::unique_ptr<FRenderTarget> Target(new FRenderTarget());
  Target->Width = Width;
  Target->Height = Height;
  glCreateTextures(GL_TEXTURE_2D, 1, &Target->ColorTexture);
  glTextureStorage2D(Target->ColorTexture, 1, GL_SRGB8_ALPHA8, Width, Height);
  glTextureParameteri(Target->ColorTexture, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTextureParameteri(Target->ColorTexture, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glCreateFramebuffers(1, &Target->Framebuffer);
  glNamedFramebufferTexture(Target->Framebuffer, GL_COLOR_ATTACHMENT0, Target->ColorTexture, 0);
  const GLenum Status = glCheckNamedFramebufferStatus(Target->Framebuffer, GL_FRAMEBUFFER);
  // Returning null destroys Target, whose destructor deletes the names already made.
  if (Status != GL_FRAMEBUFFER_COMPLETE || glGetError() == GL_OUT_OF_MEMORY) {
    OutError = Printf("Render target %d x %d could not be created (framebuffer status 0x%X)", Width, Height,
                      Status);
    return nullptr;
  }
  return Target;
}

FRenderTarget::~FRenderTarget() {
  if (Framebuffer) glDeleteFramebuffers(1, &Framebuffer);
  if (ColorTexture) glDeleteTextures(1, &ColorTexture);
  if (PackBuffer) glDeleteBuffers(1, &PackBuffer);
}

bool FRenderTarget::ReadPixelsBGRAMapped(const std::function<void(const uint8* Pixels, size_t Bytes)>& Consume) {
  // Into a pixel-pack buffer, which the driver fills faster than client memory.
  const size_t Bytes = size_t(Width) * 4 * size_t(Height);
  // Width and Height stay fixed after Create, so one buffer of this size serves later reads too.
  if (!PackBuffer) {
    glCreateBuffers(1, &PackBuffer);
    glNamedBufferData(PackBuffer, GLsizeiptr(Bytes), nullptr, GL_STREAM_READ);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
  // With a pack buffer bound, the null pointer given to glReadPixels means byte offset 0 in that
  // buffer. Mapping it then waits until the pixels have arrived.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, PackBuffer);
  // Rows are stored top first, so one read gives the image in order.
  glReadPixels(0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  const void* Mapped = glMapNamedBufferRange(PackBuffer, 0, GLsizeiptr(Bytes), GL_MAP_READ_BIT);
  if (Mapped) Consume(static_cast<const uint8*>(Mapped), Bytes);
  // Unmapping can report that the contents were lost while mapped, so false may also come after
  // Consume has run.
  const bool bOk = Mapped && glUnmapNamedBuffer(PackBuffer) == GL_TRUE;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return bOk;
}

bool FRenderTarget::ReadPixelsBGRA(std::vector<uint8>& OutPixels) {
  // Rows are stored top first, so one read straight into the caller's memory is the whole job.
  OutPixels.resize(size_t(Width) * 4 * size_t(Height));
  // Clears older errors, so that the check at the end speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // A bound pack buffer would turn the vector's address into an offset.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Rows of 4-byte pixels are already multiples of 4, so no padding is added, and row length 0
  // means Width. The data thus fits the vector exactly: 1920 x 1080 needs 8294400 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, Width, Height, GL_BGRA, GL_UNSIGNED_BYTE, OutPixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}
