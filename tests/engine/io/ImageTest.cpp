#include <gtest/gtest.h>

#include <ImfRgbaFile.h>

#include <cmath>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "IoTestUtil.h"
#include "engine/core/StringUtil.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageWrapper.h"

#include <zlib.h>

namespace {
FImage Gradient(int32 W, int32 H, bool bAlpha) {
  FImage Image;
  Image.Width = W;
  Image.Height = H;
  Image.BGRA.resize(size_t(W) * H * 4);
  for (int32 Y = 0; Y < H; ++Y) {
    for (int32 X = 0; X < W; ++X) {
      uint8* P = &Image.BGRA[(size_t(Y) * W + X) * 4];
      // Blue grows with X and green with Y, so swapped channels or flipped rows change the result.
      // X * 255 / W stays below 255.
      P[0] = uint8(X * 255 / W), P[1] = uint8(Y * 255 / H), P[2] = 128, P[3] = bAlpha ? uint8(X + Y) : 255;
    }
  }
  return Image;
}

// A PNG whose header claims Width x Height (valid CRC), with no image data.
std::vector<uint8> PngHeaderOnly(uint32 Width, uint32 Height) {
  FImage Small = Gradient(2, 2, false);
  std::vector<uint8> Png;
  FImageCodecs::EncodePNG(Small, Png);
  auto Put32 = [&](size_t At, uint32 V) {
    // PNG stores its numbers with the highest byte first.
    for (int I = 0; I < 4; ++I) Png[At + I] = uint8(V >> (24 - 8 * I));
  };
  // The width sits at 16, after the 8-byte signature, the 4-byte chunk length and the 4-byte chunk
  // name; the height follows at 20.
  Put32(16, Width);
  Put32(20, Height);
  // CRC over "IHDR" and its 13 bytes.
  uint32 Crc = 0xFFFFFFFF;
  for (size_t I = 12; I < 29; ++I) {
    Crc ^= Png[I];
    // The bracket is an all-ones mask when the lowest bit is set and 0 otherwise, so the
    // polynomial is applied without a branch.
    for (int K = 0; K < 8; ++K) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1)));
  }
  // The checksum is stored inverted. Without a matching one, a decoder could refuse the file for
  // the checksum and the size limits would go untested.
  Put32(29, ~Crc);
  return Png;
}

// Loops over A's bytes, so B must hold at least as many.
int MaxDifference(const FImage& A, const FImage& B) {
  int Max = 0;
  for (size_t I = 0; I < A.BGRA.size(); ++I) Max = std::max(Max, std::abs(int(A.BGRA[I]) - int(B.BGRA[I])));
  return Max;
}
}  // namespace

TEST(Image, PngRoundTripIsExactAndJpegIsClose) {
  const FImage Source = Gradient(67, 33, true);
  auto& Module = IImageWrapperModule::Get();
  auto Png = Module.CreateImageWrapper(EImageFormat::PNG);
  ASSERT_TRUE(Png->SetRaw(Source.BGRA.data(), int64(Source.BGRA.size()), 67, 33, ERGBFormat::BGRA, 8));
  const std::vector<uint8> PngBytes = Png->GetCompressed();
  ASSERT_EQ(Module.DetectImageFormat(PngBytes.data(), int64(PngBytes.size())), EImageFormat::PNG);
  FImage Back;
  ASSERT_TRUE(FImageCodecs::DecodeToBGRA8(PngBytes.data(), PngBytes.size(), Back));
  // The first pixel has alpha 0 but red 128; equality shows that colour survives under full
  // transparency.
  EXPECT_EQ(Back.BGRA, Source.BGRA);

  const FImage Opaque = Gradient(64, 48, false);
  std::vector<uint8> Jpeg;
  ASSERT_TRUE(FImageCodecs::EncodeJPEG(Opaque, 95, Jpeg));
  EXPECT_EQ(FImageCodecs::DetectFormat(Jpeg.data(), Jpeg.size()), EImageFormat::JPEG);
  auto JpegWrapper = Module.CreateImageWrapper(EImageFormat::JPEG);
  ASSERT_TRUE(JpegWrapper->SetCompressed(Jpeg.data(), int64(Jpeg.size())));
  std::vector<uint8> Raw;
  ASSERT_TRUE(JpegWrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
  // GetRaw returns bytes without a size, so it is filled in by hand. JPEG is lossy and has no
  // alpha, hence the opaque source and a tolerance of 12.
  Back.Width = 64, Back.Height = 48, Back.BGRA = Raw;
  EXPECT_LE(MaxDifference(Back, Opaque), 12);
}

namespace {
// Noise over gradients, so that every row filter gets chosen somewhere.
FImage Noisy(int32 W, int32 H) {
  FImage Image = Gradient(W, H, true);
  uint32 Seed = 7;
  for (size_t I = 0; I < Image.BGRA.size(); ++I) {
    Seed = Seed * 1664525u + 1013904223u;
    if ((Seed >> 28) < 3) Image.BGRA[I] = uint8(Seed >> 20);
  }
  return Image;
}

// Checks every chunk CRC and inflates the joined IDAT data with zlib (which checks the Adler-32).
bool ImageDataInflates(const std::vector<uint8>& Png, size_t ExpectedBytes, int32* OutIdatChunks) {
  auto U32 = [&](size_t At) { return uint32(Png[At]) << 24 | uint32(Png[At + 1]) << 16 | uint32(Png[At + 2]) << 8 | Png[At + 3]; };
  std::vector<uint8> Stream;
  *OutIdatChunks = 0;
  for (size_t At = 8; At + 12 <= Png.size();) {
    const uint32 Length = U32(At);
    if (At + 12 + Length > Png.size()) return false;
    if (crc32(0, &Png[At + 4], uInt(Length + 4)) != U32(At + 8 + Length)) return false;
    if (std::memcmp(&Png[At + 4], "IDAT", 4) == 0) {
      Stream.insert(Stream.end(), Png.begin() + long(At + 8), Png.begin() + long(At + 8 + Length));
      ++*OutIdatChunks;
    }
    At += 12 + Length;
  }
  std::vector<uint8> Raw(ExpectedBytes + 1);
  uLongf RawSize = uLongf(Raw.size());
  return uncompress(Raw.data(), &RawSize, Stream.data(), uLong(Stream.size())) == Z_OK && RawSize == ExpectedBytes;
}
}  // namespace

// Images of one and of many stripes (narrow, wide, rows wider than the 32 KiB window).
TEST(Image, PngStripesJoinIntoOneValidStream) {
  const struct {
    int32 W, H;
  } Cases[] = {{1, 1}, {5, 3}, {300, 4000}, {3000, 700}, {16384, 40}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Printf("%d x %d", Case.W, Case.H));
    const FImage Source = Noisy(Case.W, Case.H);
    std::vector<uint8> Png, Again;
    ASSERT_TRUE(FImageCodecs::EncodePNG(Source, Png));
    int32 Chunks = 0;
    EXPECT_TRUE(ImageDataInflates(Png, size_t(Case.H) * (size_t(Case.W) * 4 + 1), &Chunks));
    EXPECT_EQ(Chunks, 1);
    FImage Back;
    ASSERT_TRUE(FImageCodecs::DecodePNG(Png.data(), Png.size(), Back));
    EXPECT_EQ(Back.BGRA, Source.BGRA);
    ASSERT_TRUE(FImageCodecs::EncodePNG(Source, Again));
    EXPECT_EQ(Again, Png);  // the same pixels always give the same bytes
  }
  // Every level gives a valid stream; higher ones are no larger on a smooth image.
  const FImage Smooth = Gradient(700, 900, false);
  std::vector<uint8> Fast, Best;
  ASSERT_TRUE(FImageCodecs::EncodePNG(Smooth, Fast, 1));
  ASSERT_TRUE(FImageCodecs::EncodePNG(Smooth, Best, 9));
  FImage Back;
  ASSERT_TRUE(FImageCodecs::DecodePNG(Best.data(), Best.size(), Back));
  EXPECT_EQ(Back.BGRA, Smooth.BGRA);
  EXPECT_LE(Best.size(), Fast.size());
}

TEST(Image, SixteenBitPngDecodesToEightBit) {
  std::vector<uint16> Rgba16 = {0xFFFF, 0x8000, 0x0000, 0xFFFF, 0x1234, 0xABCD, 0x00FF, 0x0000};
  std::vector<uint8> Png;
  ASSERT_TRUE(FImageCodecs::EncodePNG16(2, 1, Rgba16.data(), Png));
  FImage Back;
  ASSERT_TRUE(FImageCodecs::DecodePNG(Png.data(), Png.size(), Back));
  EXPECT_EQ(Back.BGRA, (std::vector<uint8>{0x00, 0x80, 0xFF, 0xFF, 0x00, 0xAB, 0x12, 0x00}));

  // Many stripes of 16-bit rows: the high bytes come back.
  const int32 W = 1500, H = 600;
  std::vector<uint16> Wide(size_t(W) * H * 4);
  for (size_t I = 0; I < Wide.size(); ++I) Wide[I] = uint16(I * 2654435761u >> 7);
  ASSERT_TRUE(FImageCodecs::EncodePNG16(W, H, Wide.data(), Png));
  int32 Chunks = 0;
  EXPECT_TRUE(ImageDataInflates(Png, size_t(H) * (size_t(W) * 8 + 1), &Chunks));
  ASSERT_TRUE(FImageCodecs::DecodePNG(Png.data(), Png.size(), Back));
  bool bSame = true;
  for (size_t P = 0; P < size_t(W) * H; ++P) {
    const uint8 Bgra[4] = {uint8(Wide[P * 4 + 2] >> 8), uint8(Wide[P * 4 + 1] >> 8), uint8(Wide[P * 4] >> 8),
                           uint8(Wide[P * 4 + 3] >> 8)};
    bSame &= std::memcmp(Bgra, &Back.BGRA[P * 4], 4) == 0;
  }
  EXPECT_TRUE(bSame);
}

TEST(Image, OversizedHeaderIsRefusedBeforeAllocating) {
  FImage Out;
  const std::vector<uint8> Huge = PngHeaderOnly(100000, 100000);
  EXPECT_FALSE(FImageCodecs::DecodePNG(Huge.data(), Huge.size(), Out));
  // One row more than a 16384 x 16384 square, so the pixel count is tested as well as extreme
  // sides.
  const std::vector<uint8> TooMany = PngHeaderOnly(16384, 16385);
  EXPECT_FALSE(FImageCodecs::DecodePNG(TooMany.data(), TooMany.size(), Out));
  // Within the caps but without pixel data: refused as truncated.
  const std::vector<uint8> Truncated = PngHeaderOnly(4, 4);
  EXPECT_FALSE(FImageCodecs::DecodePNG(Truncated.data(), Truncated.size(), Out));
  FImageLimits Small;
  // The 2 x 2 picture has 4 pixels, one over this limit, though the file itself is valid.
  Small.MaxPixels = 3;
  const FImage Source = Gradient(2, 2, false);
  std::vector<uint8> Png;
  FImageCodecs::EncodePNG(Source, Png);
  EXPECT_FALSE(FImageCodecs::DecodePNG(Png.data(), Png.size(), Out, Small));
  EXPECT_TRUE(Out.BGRA.empty());
  std::vector<uint8> Cut(Png.begin(), Png.begin() + Png.size() / 2);
  EXPECT_FALSE(FImageCodecs::DecodeToBGRA8(Cut.data(), Cut.size(), Out));
  const uint8 Garbage[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(FImageCodecs::DetectFormat(Garbage, sizeof(Garbage)), EImageFormat::Invalid);
}

TEST(Image, ATinyFileDeclaringAHugeImageCostsNoMemory) {
  // 16384 x 16384 is within the caps; its pixels would take 1 GiB that these 70 bytes cannot fill.
  const std::vector<uint8> Header = PngHeaderOnly(16384, 16384);
  ASSERT_LT(Header.size(), 100u);
  // In a child of its own, so that its peak memory is its own.
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    rusage Before{}, After{};
    getrusage(RUSAGE_SELF, &Before);
    FImage Out;
    const bool bDecoded = FImageCodecs::DecodePNG(Header.data(), Header.size(), Out);
    getrusage(RUSAGE_SELF, &After);
    const long GrowthKiB = After.ru_maxrss - Before.ru_maxrss;
    _exit(bDecoded ? 2 : GrowthKiB > 64 * 1024 ? 3 : 0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0) << "2: decoded, 3: took more than 64 MiB";
}

TEST(Image, BmpAndTgaDecode) {
  // 2x2 24-bit bottom-up BMP: rows padded to 8 bytes.
  std::vector<uint8> Bmp(54 + 16, 0);
  Bmp[0] = 'B', Bmp[1] = 'M', Bmp[10] = 54, Bmp[14] = 40, Bmp[18] = 2, Bmp[22] = 2, Bmp[26] = 1, Bmp[28] = 24;
  const uint8 Rows[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  std::memcpy(&Bmp[54], Rows, 16);
  FImage Out;
  ASSERT_TRUE(FImageCodecs::DecodeToBGRA8(Bmp.data(), Bmp.size(), Out));
  // The row stored last is the top one, so the output starts with 7, 8, 9. Alpha is filled in as
  // 255.
  EXPECT_EQ(Out.BGRA, (std::vector<uint8>{7, 8, 9, 255, 10, 11, 12, 255, 1, 2, 3, 255, 4, 5, 6, 255}));
  Bmp[22] = 200;  // claims more rows than the file holds
  EXPECT_FALSE(FImageCodecs::DecodeBMP(Bmp.data(), Bmp.size(), Out));

  // 2x1 RLE 32-bit TGA, top-down: one run of two pixels.
  std::vector<uint8> Tga(18, 0);
  Tga[2] = 10, Tga[12] = 2, Tga[14] = 1, Tga[16] = 32, Tga[17] = 0x28;
  // In 0x81 the high bit marks a run and the low bits hold the count minus one: 1 + 1 = 2 pixels.
  // One BGRA value follows.
  Tga.insert(Tga.end(), {0x81, 10, 20, 30, 40});
  ASSERT_EQ(FImageCodecs::DetectFormat(Tga.data(), Tga.size()), EImageFormat::TGA);
  ASSERT_TRUE(FImageCodecs::DecodeToBGRA8(Tga.data(), Tga.size(), Out));
  EXPECT_EQ(Out.BGRA, (std::vector<uint8>{10, 20, 30, 40, 10, 20, 30, 40}));
  // Cuts the run's pixel value to 3 of its 4 bytes, which must fail and not read beyond the
  // buffer.
  Tga.pop_back();
  EXPECT_FALSE(FImageCodecs::DecodeTGA(Tga.data(), Tga.size(), Out));
}

using ExrImage = FIoTempDirTest;

TEST_F(ExrImage, WritesHalfFloatZip) {
  // Two pixels in RGBA order, unlike FImage. The values are 0 or powers of two, which half floats
  // hold exactly, so == works below.
  const float Pixels[] = {0.25f, 0.5f, 1.0f, 1.0f, 2.0f, 0.0f, 0.125f, 0.5f};
  const FString File = Path("out/id.exr");
  ASSERT_TRUE(FImageCodecs::WriteEXR(File, 2, 1, Pixels));
  Imf::RgbaInputFile In(File.c_str());
  EXPECT_EQ(In.header().compression(), Imf::ZIP_COMPRESSION);
  Imf::Rgba Back[2];
  // The strides are counted in pixels: 1 to the next column and 2 to the next row.
  In.setFrameBuffer(Back, 1, 2);
  In.readPixels(0, 0);
  EXPECT_EQ(float(Back[0].g), 0.5f);
  EXPECT_EQ(float(Back[1].r), 2.0f);
  EXPECT_EQ(float(Back[1].a), 0.5f);
  std::vector<uint8> Bytes;
  ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, File));
  EXPECT_EQ(FImageCodecs::DetectFormat(Bytes.data(), Bytes.size()), EImageFormat::EXR);
}
