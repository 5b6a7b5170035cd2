#pragma once
// Textures: CPU pixels (mip 0 and an optional chain) uploaded to GL on demand.
#include <vector>

#include "engine/core/object/Object.h"

enum EPixelFormat : uint8 { PF_Unknown = 0, PF_B8G8R8A8 = 2 };

enum ELockFlags : uint32 { LOCK_READ_ONLY = 1, LOCK_READ_WRITE = 2 };

enum TextureCompressionSettings : uint8 { TC_Default = 0, TC_Normalmap = 1, TC_Masks = 2, TC_Grayscale = 3,
                                          TC_HDR = 4, TC_VectorDisplacementmap = 5 };

enum TextureGroup : uint8 { TEXTUREGROUP_World = 0, TEXTUREGROUP_WorldNormalMap = 1, TEXTUREGROUP_UI = 2 };

enum TextureMipGenSettings : uint8 { TMGS_FromTextureGroup = 0, TMGS_NoMipmaps = 1 };

enum TextureFilter : uint8 { TF_Nearest = 0, TF_Bilinear = 1, TF_Trilinear = 2, TF_Default = 3 };

// The bytes of one mip, locked for CPU access.
class FByteBulkData {
 public:
  void* Lock(uint32 LockFlags);
  const void* LockReadOnly() const { return Bytes.data(); }
  void Unlock();
  bool IsLocked() const { return bLocked; }
  int64 GetBulkDataSize() const { return int64(Bytes.size()); }
  void Realloc(int64 NumBytes) { Bytes.assign(size_t(NumBytes), 0); }
  std::vector<uint8>& GetBytes() { return Bytes; }
  const std::vector<uint8>& GetBytes() const { return Bytes; }

 private:
  std::vector<uint8> Bytes;
  bool bLocked = false;
  uint32 Flags = 0;
};

struct FTexture2DMipMap {
  int32 SizeX = 0;
  int32 SizeY = 0;
  FByteBulkData BulkData;
};

struct FTexturePlatformData {
  int32 SizeX = 0;
  int32 SizeY = 0;
  EPixelFormat PixelFormat = PF_B8G8R8A8;
  std::vector<FTexture2DMipMap> Mips;
};

class UTexture : public UObject {
  D2_CLASS(UTexture, UObject)
 public:
  ~UTexture() override;
  bool SRGB = true;
  TextureCompressionSettings CompressionSettings = TC_Default;
  TextureGroup LODGroup = TEXTUREGROUP_World;
  TextureMipGenSettings MipGenSettings = TMGS_FromTextureGroup;
  TextureFilter Filter = TF_Default;

  // Sends the CPU pixels to the GL texture the next time the renderer binds it.
  virtual void UpdateResource() { ++ResourceVersion; }
  uint32 GetResourceVersion() const { return ResourceVersion; }

  // The GL texture name, uploading first when the pixels or flags changed (needs a current context).
  // 0 for a texture over the GL size limit (logged once per change).
  virtual uint32 GetGLTexture() { return 0; }

  // r.MaxAnisotropy (1..16) for mipmapped textures; applied as each texture is next bound.
  static void SetMaxAnisotropy(int32 MaxAnisotropy);
  static int32 GetMaxAnisotropy();

 protected:
  uint32 ResourceVersion = 1;
  uint32 GLTexture = 0;
  uint32 UploadedVersion = 0;
  bool bUploadedSRGB = false;
  int32 UploadedFirstMip = 0;
  uint32 UploadedDrawnSideVersion = 0;
  uint32 AppliedSamplerVersion = 0;
};

class UTexture2D : public UTexture {
  D2_CLASS(UTexture2D, UTexture)
 public:
  // Textures with a mip chain are drawn from their first level whose shorter side fits this
  // limit (an atlas of cells stacked up keeps its cells); the larger levels stay in memory
  // for reading and saving. 0 = no limit. Textures without a chain are drawn as they are.
  static void SetMaxDrawnSide(int32 MaxSide);
  static int32 GetMaxDrawnSide();

  // A transient texture with one zeroed mip (only PF_B8G8R8A8); null for a size <= 0 or over 16384.
  static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, EPixelFormat InFormat = PF_B8G8R8A8,
                                     const FName& InName = NAME_None);
  // The same with mip 0 taking over InSizeX x InSizeY x 4 BGRA bytes (no zeroing, no copy).
  static UTexture2D* CreateTransient(int32 InSizeX, int32 InSizeY, std::vector<uint8>&& Bgra);

  int32 GetSizeX() const { return PlatformData.SizeX; }
  int32 GetSizeY() const { return PlatformData.SizeY; }
  EPixelFormat GetPixelFormat() const { return PlatformData.PixelFormat; }
  int32 GetNumMips() const { return int32(PlatformData.Mips.size()); }
  FTexturePlatformData* GetPlatformData() { return &PlatformData; }
  const FTexturePlatformData* GetPlatformData() const { return &PlatformData; }

  // Copies top-row-first BGRA8 pixels into mip 0 (dropping further mips). False on a size mismatch.
  bool SetMip0Pixels(const uint8* Bgra, int64 NumBytes);
  // The same, taking the bytes over without a copy.
  bool SetMip0Pixels(std::vector<uint8>&& Bgra);
  // Appends a mip of the given size (at least 1 x 1) and returns its index. An index, not a
  // reference: the next AddMip may move every mip.
  int32 AddMip(int32 MipSizeX, int32 MipSizeY);

  uint32 GetGLTexture() override;

 private:
  FTexturePlatformData PlatformData;
};
