#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>

#include "engine/io/content/ContentLoader.h"
#include "engine/io/image/ImageCodecs.h"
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
  // A refused size or format gives null, not a clamped texture, so callers have to check the
  // result.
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
    // A 2 x 2 texture has 16 bytes; from 10 they run to 25, so checking the first and last covers
    // both ends of the upload.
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
  // The edit is unlocked but not yet announced: asking for the texture again must neither replace
  // it nor send the new byte.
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
  // Both mips added before either is written: the second AddMip may move the first.
  const int32 Mip1 = T->AddMip(2, 2);
  const int32 Mip2 = T->AddMip(1, 1);
  EXPECT_EQ(Mip1, 1);
  EXPECT_EQ(Mip2, 2);
  std::memset(T->GetPlatformData()->Mips[Mip1].BulkData.GetBytes().data(), 77, 16);
  std::memset(T->GetPlatformData()->Mips[Mip2].BulkData.GetBytes().data(), 99, 4);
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

// Textures with a chain are drawn from their first level whose shorter side fits the limit;
// the pixels in memory stay whole, and a new limit uploads again.
TEST(Texture2D, LargeTexturesAreDrawnFromTheFirstMipWithinTheLimit) {
  D2_REQUIRE_GL_CONTEXT();
  const int32 Saved = UTexture2D::GetMaxDrawnSide();
  const auto Chain = [](int32 W, int32 H) {
    UTexture2D* T = UTexture2D::CreateTransient(W, H);
    for (int32 Level = 1; W > 1 || H > 1; ++Level) {
      W = std::max(W / 2, 1);
      H = std::max(H / 2, 1);
      const int32 Mip = T->AddMip(W, H);
      std::memset(T->GetPlatformData()->Mips[Mip].BulkData.GetBytes().data(), Level * 10, size_t(W) * H * 4);
    }
    return T;
  };
  const auto DrawnSize = [](UTexture2D* T) {
    GLint W = 0, H = 0;
    const uint32 Gl = T->GetGLTexture();
    glGetTextureLevelParameteriv(Gl, 0, GL_TEXTURE_WIDTH, &W);
    glGetTextureLevelParameteriv(Gl, 0, GL_TEXTURE_HEIGHT, &H);
    return std::pair<int32, int32>(W, H);
  };
  UTexture2D::SetMaxDrawnSide(16);
  UTexture2D* Square = Chain(64, 64);
  EXPECT_EQ(DrawnSize(Square), std::make_pair(16, 16));
  std::vector<uint8> Drawn(16 * 16 * 4);
  glGetTextureImage(Square->GetGLTexture(), 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(Drawn.size()), Drawn.data());
  EXPECT_EQ(Drawn[0], 20) << "the 16 x 16 level (mip 2)";
  EXPECT_EQ(Square->GetSizeX(), 64) << "the pixels in memory keep their size";
  EXPECT_EQ(DrawnSize(Chain(16, 128)), std::make_pair(16, 128)) << "a tall atlas keeps its cells";
  UTexture2D* Single = UTexture2D::CreateTransient(64, 32);
  EXPECT_EQ(DrawnSize(Single), std::make_pair(64, 32)) << "no chain: as it is";
  UTexture2D::SetMaxDrawnSide(32);
  EXPECT_EQ(DrawnSize(Square), std::make_pair(32, 32));
  UTexture2D::SetMaxDrawnSide(Saved);
}

namespace {
// A content folder of its own, restored afterwards.
class ContentTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Saved = FContentLoader::Get().GetContentDir();
    // The process id keeps test runs going on at the same time out of each other's folders.
    Dir = (std::filesystem::temp_directory_path() / ("d2_textures_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(Dir + "/Game/T");
    FContentLoader::Get().SetContentDir(Dir);
  }
  void TearDown() override {
    FContentLoader::Get().SetContentDir(Saved);
    std::filesystem::remove_all(Dir);
  }
  // Relative starts with a slash and is appended to Dir. An ofstream creates no folders, so the
  // path has to lie in /Game/T, which SetUp made.
  void Write(const FString& Relative, const std::vector<uint8>& Bytes) {
    std::ofstream(Dir + Relative, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                                          std::streamsize(Bytes.size()));
  }
  FString Saved, Dir;
};
}  // namespace

TEST_F(ContentTextureTest, PngAndJpegLoadAsSrgbTexturesByPath) {
  FImage Image;
  Image.Width = 3;
  Image.Height = 2;
  // Alpha drops to 128, 4, 8 and 12 so that the PNG check covers see-through pixels too. JPEG is
  // lossy and stores no alpha, so its bytes are not compared.
  Image.BGRA = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 128, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<uint8> Png, Jpeg;
  ASSERT_TRUE(FImageCodecs::EncodePNG(Image, Png));
  ASSERT_TRUE(FImageCodecs::EncodeJPEG(Image, 95, Jpeg));
  Write("/Game/T/T_Png.png", Png);
  Write("/Game/T/T_Jpeg.jpg", Jpeg);
  Write("/Game/T/T_Broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});

  UTexture2D* FromPng = LoadObject<UTexture2D>(nullptr, "/Game/T/T_Png.T_Png");
  ASSERT_NE(FromPng, nullptr);
  EXPECT_TRUE(FromPng->SRGB);
  EXPECT_EQ(FromPng->GetSizeX(), 3);
  EXPECT_EQ(FromPng->GetSizeY(), 2);
  EXPECT_EQ(FromPng->GetPlatformData()->Mips[0].BulkData.GetBytes(), Image.BGRA);  // top row first, BGRA
  EXPECT_EQ(LoadObject<UTexture2D>(nullptr, "/Game/T/T_Png"), FromPng);           // one path, one object

  UTexture2D* FromJpeg = LoadObject<UTexture2D>(nullptr, "/Game/T/T_Jpeg.T_Jpeg");
  ASSERT_NE(FromJpeg, nullptr);
  EXPECT_EQ(FromJpeg->GetSizeX(), 3);
  EXPECT_EQ(LoadObject<UTexture2D>(nullptr, "/Game/T/T_Broken.T_Broken", true), nullptr);
  EXPECT_EQ(LoadObject<UTexture2D>(nullptr, "/Game/T/T_Missing.T_Missing", true), nullptr);
}

TEST_F(ContentTextureTest, TextureAssetsNameTheirSourceAndSampling) {
  FImage Image;
  Image.Width = 2;
  Image.Height = 1;
  Image.BGRA = {255, 128, 128, 255, 200, 100, 140, 255};
  std::vector<uint8> Png;
  ASSERT_TRUE(FImageCodecs::EncodePNG(Image, Png));
  Write("/Game/T/N_Source.png", Png);
  auto Json = [this](const FString& Name, const FString& Body) {
    const FString Text = "{\"Class\": \"Texture2D\"" + Body + "}";
    Write("/Game/T/" + Name + ".json", std::vector<uint8>(Text.begin(), Text.end()));
  };
  Json("N_Linear", R"(, "Source": "N_Source.png", "SRGB": false, "CompressionSettings": "Normalmap")");
  Json("N_Colour", R"(, "Source": "N_Source.png")");
  Json("N_NoSource", "");
  Json("N_Outside", R"(, "Source": "../N_Source.png")");
  Json("N_BadFlag", R"(, "Source": "N_Source.png", "SRGB": "no")");
  Json("N_BadKind", R"(, "Source": "N_Source.png", "CompressionSettings": "Bump")");
  Json("N_Missing", R"(, "Source": "N_Gone.png")");

  UTexture2D* Linear = LoadObject<UTexture2D>(nullptr, "/Game/T/N_Linear.N_Linear");
  ASSERT_NE(Linear, nullptr);
  EXPECT_FALSE(Linear->SRGB);
  EXPECT_EQ(Linear->CompressionSettings, TC_Normalmap);
  EXPECT_EQ(Linear->LODGroup, TEXTUREGROUP_WorldNormalMap);
  EXPECT_EQ(Linear->GetPlatformData()->Mips[0].BulkData.GetBytes(), Image.BGRA);
  ASSERT_EQ(Linear->GetNumMips(), 2);  // 2 x 1, then the mean of the two pixels
  EXPECT_EQ(Linear->GetPlatformData()->Mips[1].BulkData.GetBytes(), (std::vector<uint8>{228, 114, 134, 255}));
  UTexture2D* Colour = LoadObject<UTexture2D>(nullptr, "/Game/T/N_Colour.N_Colour");
  ASSERT_NE(Colour, nullptr);
  EXPECT_TRUE(Colour->SRGB);
  EXPECT_EQ(Colour->CompressionSettings, TC_Default);
  for (const char* Broken : {"N_NoSource", "N_Outside", "N_BadFlag", "N_BadKind", "N_Missing"}) {
    EXPECT_EQ(LoadObject<UTexture2D>(nullptr, FString("/Game/T/") + Broken + "." + Broken, true), nullptr) << Broken;
  }
}

TEST(Texture2D, MaxAnisotropyReachesMipmappedTextures) {
  D2_REQUIRE_GL_CONTEXT();
  UTexture2D* T = UTexture2D::CreateTransient(4, 4);
  T->AddMip(2, 2);
  T->AddMip(1, 1);
  // GL leaves this untouched if it does not know the enum, and 0 then leads to the skip below.
  GLfloat Limit = 0;
  glGetFloatv(0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY */, &Limit);
  if (Limit < 4.0f) GTEST_SKIP() << "no anisotropic filtering here";
  // Fetches the texture through GetGLTexture on each call, since that is the use on which a
  // changed setting is applied.
  auto Applied = [&] {
    GLfloat Value = 0;
    glGetTextureParameterfv(T->GetGLTexture(), 0x84FE /* GL_TEXTURE_MAX_ANISOTROPY */, &Value);
    return Value;
  };
  // The setting is static and affects other textures too, so the old value is kept and put back at
  // the end.
  const int32 Before = UTexture::GetMaxAnisotropy();
  UTexture::SetMaxAnisotropy(4);
  EXPECT_EQ(Applied(), 4.0f);
  UTexture::SetMaxAnisotropy(2);  // an existing texture follows on its next use
  EXPECT_EQ(Applied(), 2.0f);
  UTexture::SetMaxAnisotropy(Before);
}
