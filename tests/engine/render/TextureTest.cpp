#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/GL.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderTestUtil.h"

TEST(Texture2D, CreateTransientChecksSizeAndFormat) {
  UTexture2D* T = UTexture2D::CreateTransient(3, 2, PF_B8G8R8A8);
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->GetSizeX(), 3);
  EXPECT_EQ(T->GetSizeY(), 2);
  EXPECT_TRUE(T->SRGB);
  ASSERT_EQ(T->GetPlatformData()->Mips.size(), 1u);
  EXPECT_EQ(T->GetPlatformData()->Mips[0].BulkData.GetBulkDataSize(), 3 * 2 * 4);
  EXPECT_EQ(UTexture2D::CreateTransient(0, 4), nullptr);
  EXPECT_EQ(UTexture2D::CreateTransient(4, -1), nullptr);
  EXPECT_EQ(UTexture2D::CreateTransient(16385, 4), nullptr);
  EXPECT_EQ(UTexture2D::CreateTransient(4, 4, PF_Unknown), nullptr);
}

TEST(Texture2D, LockWriteUnlockUpdateReachesTheGLTexture) {
  D2_REQUIRE_GL_CONTEXT();
  UTexture2D* T = UTexture2D::CreateTransient(2, 2);
  T->SRGB = false;
  auto Write = [&](uint8 Value) {
    auto* Data = static_cast<uint8*>(T->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
    for (int I = 0; I < 16; ++I) Data[I] = uint8(Value + I);
    T->GetPlatformData()->Mips[0].BulkData.Unlock();
    T->UpdateResource();
  };
  auto ReadGL = [&] {
    std::vector<uint8> Out(16);
    glGetTextureImage(T->GetGLTexture(), 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(Out.size()), Out.data());
    return Out;
  };
  Write(10);
  std::vector<uint8> First = ReadGL();
  EXPECT_EQ(First[0], 10);
  EXPECT_EQ(First[15], 25);
  // A change shows after UpdateResource, not before.
  const uint32 Before = T->GetGLTexture();
  auto* Data = static_cast<uint8*>(T->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
  Data[0] = 200;
  T->GetPlatformData()->Mips[0].BulkData.Unlock();
  EXPECT_EQ(T->GetGLTexture(), Before);
  EXPECT_EQ(ReadGL()[0], 10);
  T->UpdateResource();
  EXPECT_EQ(ReadGL()[0], 200);
  // The CPU copy is unchanged by the upload.
  EXPECT_EQ(static_cast<const uint8*>(T->GetPlatformData()->Mips[0].BulkData.LockReadOnly())[1], 11);
}

TEST(Texture2D, MipChainUploadsEveryLevel) {
  D2_REQUIRE_GL_CONTEXT();
  UTexture2D* T = UTexture2D::CreateTransient(4, 4);
  FTexture2DMipMap& Mip1 = T->AddMip(2, 2);
  FTexture2DMipMap& Mip2 = T->AddMip(1, 1);
  std::memset(Mip1.BulkData.GetBytes().data(), 77, 16);
  std::memset(Mip2.BulkData.GetBytes().data(), 99, 4);
  T->SRGB = false;
  EXPECT_EQ(T->GetNumMips(), 3);
  std::vector<uint8> Out(4);
  glGetTextureImage(T->GetGLTexture(), 2, GL_BGRA, GL_UNSIGNED_BYTE, 4, Out.data());
  EXPECT_EQ(Out[0], 99);
  // Replacing mip 0 drops the chain.
  std::vector<uint8> Pixels(64, 5);
  EXPECT_TRUE(T->SetMip0Pixels(Pixels.data(), 64));
  EXPECT_EQ(T->GetNumMips(), 1);
  EXPECT_FALSE(T->SetMip0Pixels(Pixels.data(), 63));
}
