#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#endif

namespace {
constexpr int32 MaxTextureSide = 16384;
int32 GMaxAnisotropy = 16;
uint32 GSamplerVersion = 1;  // grows when r.MaxAnisotropy changes
int32 GMaxDrawnSide = 4096;
uint32 GDrawnSideVersion = 1;  // grows when the drawn-side limit changes

// Sets anisotropy to the smaller of the wanted value and the driver's limit: 16 wanted with a
// limit of 8 gives 8. A texture sampled without mips gets 1.
void ApplyAnisotropy(uint32 Texture, bool bMipmapped) {
  GLfloat Limit = 1.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &Limit);
  while (glGetError() != GL_NO_ERROR) {  // contexts without the extension
  }
  const float Wanted = bMipmapped ? float(std::max(GMaxAnisotropy, 1)) : 1.0f;
  // If the query failed, Limit is still 1, so this asks for 1 at most. The loop after it clears
  // the error raised where the parameter is unknown, so later error checks don't see it.
  if (Limit >= 1.0f) glTextureParameterf(Texture, GL_TEXTURE_MAX_ANISOTROPY, std::min(Wanted, Limit));
  while (glGetError() != GL_NO_ERROR) {
  }
}
}  // namespace

// Clamps first, so 0 becomes 1 and 64 becomes 16. The version moves only on a real change;
// existing textures notice it in their next GetGLTexture.
void UTexture::SetMaxAnisotropy(int32 MaxAnisotropy) {
  const int32 Clamped = std::clamp(MaxAnisotropy, 1, 16);
  if (Clamped == GMaxAnisotropy) return;
  GMaxAnisotropy = Clamped;
  ++GSamplerVersion;
}

int32 UTexture::GetMaxAnisotropy() { return GMaxAnisotropy; }

void UTexture2D::SetMaxDrawnSide(int32 MaxSide) {
  const int32 Clamped = std::max(MaxSide, 0);
  if (Clamped == GMaxDrawnSide) return;
  GMaxDrawnSide = Clamped;
  ++GDrawnSideVersion;
}

int32 UTexture2D::GetMaxDrawnSide() { return GMaxDrawnSide; }

// A second lock is only logged: it still replaces the flags and returns the same pointer. The
// pointer holds until Realloc.
void* FByteBulkData::Lock(uint32 LockFlags) {
  if (bLocked) {
    D2_LOG(LogRender, Warning, "texture bulk data locked twice");
  }
  bLocked = true;
  Flags = LockFlags;
  return Bytes.data();
}

void FByteBulkData::Unlock() {
  bLocked = false;
  Flags = 0;
}

UTexture::~UTexture() {
  if (GLTexture) glDeleteTextures(1, &GLTexture);
}

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat, const FName& InName) {
  if (InSizeX <= 0 || InSizeY <= 0 || InSizeX > MaxTextureSide || InSizeY > MaxTextureSide ||
      InFormat != PF_B8G8R8A8) {
    D2_LOG(LogRender, Warning, "CreateTransient: unsupported texture %d x %d format %d", InSizeX, InSizeY,
           int(InFormat));
    return nullptr;
  }
  UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), InName, RF_Transient);
  Texture->PlatformData.SizeX = InSizeX;
  Texture->PlatformData.SizeY = InSizeY;
  Texture->PlatformData.PixelFormat = InFormat;
  Texture->AddMip(InSizeX, InSizeY);
  return Texture;
}

UTexture2D* UTexture2D::CreateTransient(int32 InSizeX, int32 InSizeY, std::vector<uint8>&& Bgra) {
  if (InSizeX <= 0 || InSizeY <= 0 || InSizeX > MaxTextureSide || InSizeY > MaxTextureSide ||
      int64(Bgra.size()) != int64(InSizeX) * InSizeY * 4) {
    D2_LOG(LogRender, Warning, "CreateTransient: unsupported texture %d x %d of %zu bytes", InSizeX, InSizeY, Bgra.size());
    return nullptr;
  }
  UTexture2D* Texture = NewObject<UTexture2D>(GetTransientPackage(), NAME_None, RF_Transient);
  Texture->PlatformData.SizeX = InSizeX;
  Texture->PlatformData.SizeY = InSizeY;
  Texture->PlatformData.PixelFormat = PF_B8G8R8A8;
  FTexture2DMipMap& Mip = Texture->PlatformData.Mips.emplace_back();
  Mip.SizeX = InSizeX;
  Mip.SizeY = InSizeY;
  Mip.BulkData.GetBytes() = std::move(Bgra);
  return Texture;
}

int32 UTexture2D::AddMip(int32 MipSizeX, int32 MipSizeY) {
  FTexture2DMipMap& Mip = PlatformData.Mips.emplace_back();
  Mip.SizeX = std::max(MipSizeX, 1);
  Mip.SizeY = std::max(MipSizeY, 1);
  Mip.BulkData.Realloc(int64(Mip.SizeX) * Mip.SizeY * 4);
  return int32(PlatformData.Mips.size()) - 1;
}

// Needs an existing mip 0 and exactly its byte count. Further mips are dropped because they would
// still show the old image. ResourceVersion is untouched, so call UpdateResource afterwards to
// have the pixels uploaded.
bool UTexture2D::SetMip0Pixels(const uint8* Bgra, int64 NumBytes) {
  if (PlatformData.Mips.empty()) return false;
  FTexture2DMipMap& Mip = PlatformData.Mips[0];
  if (NumBytes != Mip.BulkData.GetBulkDataSize()) return false;
  std::memcpy(Mip.BulkData.GetBytes().data(), Bgra, size_t(NumBytes));
  PlatformData.Mips.resize(1);
  return true;
}

bool UTexture2D::SetMip0Pixels(std::vector<uint8>&& Bgra) {
  if (PlatformData.Mips.empty()) return false;
  FTexture2DMipMap& Mip = PlatformData.Mips[0];
  if (int64(Bgra.size()) != int64(Mip.SizeX) * Mip.SizeY * 4) return false;
  Mip.BulkData.GetBytes() = std::move(Bgra);
  PlatformData.Mips.resize(1);
  return true;
}

uint32 UTexture2D::GetGLTexture() {
  if (PlatformData.Mips.empty()) return 0;
  const bool bHasChain = PlatformData.Mips.size() > 1;
  const bool bMipmapped = bHasChain && MipGenSettings != TMGS_NoMipmaps;
  // A chain is drawn from its first level within the limit.
  size_t First = 0;
  while (bHasChain && GMaxDrawnSide > 0 && First + 1 < PlatformData.Mips.size() &&
         std::min(PlatformData.Mips[First].SizeX, PlatformData.Mips[First].SizeY) > GMaxDrawnSide) {
    ++First;
  }
  if (GLTexture && UploadedDrawnSideVersion != GDrawnSideVersion && UploadedFirstMip != int32(First)) {
    UploadedVersion = 0;  // the limit moved this texture's first drawn level
  }
  UploadedDrawnSideVersion = GDrawnSideVersion;
  if (GLTexture && UploadedVersion == ResourceVersion && bUploadedSRGB == SRGB) {
    if (AppliedSamplerVersion != GSamplerVersion) {
      ApplyAnisotropy(GLTexture, bMipmapped && Filter != TF_Nearest);
      AppliedSamplerVersion = GSamplerVersion;
    }
    return GLTexture;
  }
  const FTexture2DMipMap& Top = PlatformData.Mips[First];
  GLint MaxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxSide);
  if (Top.SizeX > MaxSide || Top.SizeY > MaxSide) {
    if (UploadedVersion != ResourceVersion) {
      D2_LOG(LogRender, Error, "texture %s of %d x %d is larger than the GL limit of %d per side; not drawn",
             GetName().c_str(), Top.SizeX, Top.SizeY, int(MaxSide));
      UploadedVersion = ResourceVersion;
    }
    if (GLTexture) glDeleteTextures(1, &GLTexture);
    GLTexture = 0;
    return 0;
  }
  if (GLTexture) glDeleteTextures(1, &GLTexture);
  glCreateTextures(GL_TEXTURE_2D, 1, &GLTexture);
  // Rows are stored top first; the renderer samples with v = 0 at the top, so no flip is needed.
  const GLsizei Levels = GLsizei(bHasChain ? PlatformData.Mips.size() - First : 1);
  glTextureStorage2D(GLTexture, Levels, SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8, Top.SizeX, Top.SizeY);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (GLsizei Level = 0; Level < Levels; ++Level) {
    const FTexture2DMipMap& Mip = PlatformData.Mips[First + size_t(Level)];
    glTextureSubImage2D(GLTexture, Level, 0, 0, Mip.SizeX, Mip.SizeY, GL_BGRA, GL_UNSIGNED_BYTE,
                        Mip.BulkData.GetBytes().data());
  }
  const bool bNearest = Filter == TF_Nearest;
  glTextureParameteri(GLTexture, GL_TEXTURE_MIN_FILTER,
                      bNearest ? GL_NEAREST : (bMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTextureParameteri(GLTexture, GL_TEXTURE_MAG_FILTER, bNearest ? GL_NEAREST : GL_LINEAR);
  glTextureParameteri(GLTexture, GL_TEXTURE_MAX_LEVEL, Levels - 1);
  glTextureParameteri(GLTexture, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTextureParameteri(GLTexture, GL_TEXTURE_WRAP_T, GL_REPEAT);
  ApplyAnisotropy(GLTexture, bMipmapped && !bNearest);
  AppliedSamplerVersion = GSamplerVersion;
  UploadedVersion = ResourceVersion;
  UploadedFirstMip = int32(First);
  bUploadedSRGB = SRGB;
  return GLTexture;
}
