#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace {
constexpr int32 MaxTextureSide = 16384;
}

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

FTexture2DMipMap& UTexture2D::AddMip(int32 MipSizeX, int32 MipSizeY) {
  FTexture2DMipMap& Mip = PlatformData.Mips.emplace_back();
  Mip.SizeX = std::max(MipSizeX, 1);
  Mip.SizeY = std::max(MipSizeY, 1);
  Mip.BulkData.Realloc(int64(Mip.SizeX) * Mip.SizeY * 4);
  return Mip;
}

bool UTexture2D::SetMip0Pixels(const uint8* Bgra, int64 NumBytes) {
  if (PlatformData.Mips.empty()) return false;
  FTexture2DMipMap& Mip = PlatformData.Mips[0];
  if (NumBytes != Mip.BulkData.GetBulkDataSize()) return false;
  std::memcpy(Mip.BulkData.GetBytes().data(), Bgra, size_t(NumBytes));
  PlatformData.Mips.resize(1);
  return true;
}

uint32 UTexture2D::GetGLTexture() {
  if (PlatformData.Mips.empty()) return 0;
  if (GLTexture && UploadedVersion == ResourceVersion && bUploadedSRGB == SRGB) return GLTexture;
  const FTexture2DMipMap& Top = PlatformData.Mips[0];
  if (GLTexture) glDeleteTextures(1, &GLTexture);
  glCreateTextures(GL_TEXTURE_2D, 1, &GLTexture);
  // Rows are stored top first; the renderer samples with v = 0 at the top, so no flip is needed.
  const bool bHasChain = PlatformData.Mips.size() > 1;
  const GLsizei Levels = GLsizei(bHasChain ? PlatformData.Mips.size() : 1);
  glTextureStorage2D(GLTexture, Levels, SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8, Top.SizeX, Top.SizeY);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (GLsizei Level = 0; Level < Levels; ++Level) {
    const FTexture2DMipMap& Mip = PlatformData.Mips[size_t(Level)];
    glTextureSubImage2D(GLTexture, Level, 0, 0, Mip.SizeX, Mip.SizeY, GL_BGRA, GL_UNSIGNED_BYTE,
                        Mip.BulkData.GetBytes().data());
  }
  const bool bMipmapped = bHasChain && MipGenSettings != TMGS_NoMipmaps;
  const bool bNearest = Filter == TF_Nearest;
  glTextureParameteri(GLTexture, GL_TEXTURE_MIN_FILTER,
                      bNearest ? GL_NEAREST : (bMipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
  glTextureParameteri(GLTexture, GL_TEXTURE_MAG_FILTER, bNearest ? GL_NEAREST : GL_LINEAR);
  glTextureParameteri(GLTexture, GL_TEXTURE_MAX_LEVEL, Levels - 1);
  glTextureParameteri(GLTexture, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTextureParameteri(GLTexture, GL_TEXTURE_WRAP_T, GL_REPEAT);
  UploadedVersion = ResourceVersion;
  bUploadedSRGB = SRGB;
  return GLTexture;
}
