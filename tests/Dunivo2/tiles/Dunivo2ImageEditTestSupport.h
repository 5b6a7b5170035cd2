#pragma once
// Small BGRA images, textures and image files for the image editor and picking tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Dunivo2/tiles/Dunivo2ImageAdjust.h"
#include "Dunivo2/tiles/Dunivo2ImagePixels.h"
#include "engine/io/image/ImageCodecs.h"
#include "tests/support/TestTempDir.h"

namespace Dunivo2TileImageTest {
// Width x Height with the pixel at (x, y) = (B, G, R) of (x * 16 + Shade, y * 16 + Shade, 200), alpha 255.
inline FImage MakeImage(int32 Width, int32 Height, uint8 Shade = 0) {
  FImage Image;
  Image.Width = Width;
  Image.Height = Height;
  Image.BGRA.resize(size_t(Width) * Height * 4);
  for (int32 Y = 0; Y < Height; ++Y) {
    for (int32 X = 0; X < Width; ++X) {
      uint8* P = &Image.BGRA[(size_t(Y) * Width + X) * 4];
      P[0] = uint8((X * 16 + Shade) & 0xff);
      P[1] = uint8((Y * 16 + Shade) & 0xff);
      P[2] = 200;
      P[3] = 255;
    }
  }
  return Image;
}

inline FImage Uniform(int32 Width, int32 Height, uint8 B, uint8 G, uint8 R) {
  FImage Image = MakeImage(Width, Height);
  for (size_t I = 0; I < Image.BGRA.size(); I += 4) {
    Image.BGRA[I] = B;
    Image.BGRA[I + 1] = G;
    Image.BGRA[I + 2] = R;
  }
  return Image;
}

inline UTexture2D* MakeTexture(const FImage& Image) {
  return Dunivo2ImageAdjust::CreateTextureFromImage(Image, /*bColor=*/true);
}

inline FImage Pixels(const UTexture2D* Texture) {
  FImage Out;
  EXPECT_TRUE(Dunivo2ImagePixels::ReadTexturePixels(Texture, Out));
  return Out;
}

inline std::filesystem::path TempFolder() {
  const auto Folder = TestTempDir("dunivo2-tile-image-test");
  std::filesystem::create_directories(Folder);
  return Folder;
}

// A PNG of the image in the temporary folder; its full path.
inline FString WritePng(const FString& Name, const FImage& Image) {
  std::vector<uint8> Bytes;
  EXPECT_TRUE(FImageCodecs::EncodePNG(Image, Bytes));
  const auto Path = TempFolder() / Name;
  std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  return Path.string();
}

inline FString WriteText(const FString& Name, const FString& Text) {
  const auto Path = TempFolder() / Name;
  std::ofstream(Path) << Text;
  return Path.string();
}
}  // namespace Dunivo2TileImageTest
