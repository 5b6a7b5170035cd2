/*
 * Answers capability queries from two file-wide records: values probed from the current OpenGL
 * context, and caller overrides, which win when set. The first query that needs a probed value
 * triggers the probe, and its result stays until ProbeCurrentContext runs again. A probe without a
 * context leaves the record untouched, so a later query retries. The two tracing answers come from
 * the overrides alone.
 */
#include "engine/render/RenderCapabilities.h"

#include <cstring>

#include "engine/render/GL.h"

namespace {
// Vendor extension tokens (not in glcorearb.h).
constexpr GLenum GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX = 0x9047;
constexpr GLenum GL_TEXTURE_FREE_MEMORY_ATI = 0x87FC;

struct FProbed {
  bool bProbed = false;
  ERHIFeatureLevel FeatureLevel = ERHIFeatureLevel::SM5;
  int64 VideoMemoryBytes = -1;
};
FProbed GProbed;
FRenderCapabilityOverrides GOverrides;

// Core contexts list extensions by index, so each name is fetched and compared whole; a longer
// name with the same start does not match.
bool HasExtension(const char* Name) {
  GLint Count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &Count);
  for (GLint I = 0; I < Count; ++I) {
    const auto* Ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(I)));
    if (Ext && std::strcmp(Ext, Name) == 0) return true;
  }
  return false;
}

void EnsureProbed() {
  if (!GProbed.bProbed) RenderCapabilities::ProbeCurrentContext();
}
}  // namespace

namespace RenderCapabilities {
void ProbeCurrentContext() {
  GLint Major = 0, Minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &Major);
  glGetIntegerv(GL_MINOR_VERSION, &Minor);
  if (Major == 0) return;  // no current context: try again later
  GProbed.bProbed = true;
  // Context 4.5 gives SM6, 4.4 gives SM5, and 5.0 passes on its major number alone.
  GProbed.FeatureLevel = (Major > 4 || (Major == 4 && Minor >= 5)) ? ERHIFeatureLevel::SM6 : ERHIFeatureLevel::SM5;
  // Reset first, so probing a second context without either extension does not keep the first
  // one's size.
  GProbed.VideoMemoryBytes = -1;
  if (HasExtension("GL_NVX_gpu_memory_info")) {
    GLint Kilobytes = 0;
    glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &Kilobytes);
    // Widened before multiplying: 8388608 KB times 1024 is 8589934592, which does not fit in 32
    // bits.
    if (Kilobytes > 0) GProbed.VideoMemoryBytes = int64(Kilobytes) * 1024;
  } else if (HasExtension("GL_ATI_meminfo")) {
    GLint Info[4] = {0, 0, 0, 0};  // free memory of the texture pool, in KB
    glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, Info);
    if (Info[0] > 0) GProbed.VideoMemoryBytes = int64(Info[0]) * 1024;
  }
}

ERHIFeatureLevel GetMaxFeatureLevel() {
  if (GOverrides.MaxFeatureLevel) return *GOverrides.MaxFeatureLevel;
  EnsureProbed();
  return GProbed.bProbed ? GProbed.FeatureLevel : ERHIFeatureLevel::SM6;
}

int64 GetDedicatedVideoMemoryBytes() {
  if (GOverrides.DedicatedVideoMemoryBytes) return *GOverrides.DedicatedVideoMemoryBytes;
  EnsureProbed();
  return GProbed.VideoMemoryBytes;
}

bool SupportsRayTracing() { return GOverrides.bRayTracing.value_or(false); }
bool SupportsPathTracing() { return GOverrides.bPathTracing.value_or(false); }

void SetOverrides(const FRenderCapabilityOverrides& Overrides) { GOverrides = Overrides; }
const FRenderCapabilityOverrides& GetOverrides() { return GOverrides; }
}  // namespace RenderCapabilities
