// Throughput of the io service: MD5, 8K PNG/JPEG encode and decode, JSON writing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object/Reflection.h"
#include "engine/io/hash/Md5.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/io/json/JsonObjectConverter.h"

namespace {
// For comparison, `openssl speed -evp md5` on the development machine (15 cores)
// gave about 555 MB/s with 16 KiB blocks and 526 MB/s with 8 KiB blocks.
constexpr const char* OpenSslMd5Reference = "openssl speed -evp md5: ~555 MB/s (16 KiB blocks)";

// The buffer is filled before the loop, so only hashing is timed. Throughput is the buffer size
// times the iterations.
void BM_Md5(benchmark::State& State) {
  const std::vector<uint8> Bytes(size_t(State.range(0)), 0x5A);
  for (auto _ : State) benchmark::DoNotOptimize(FMD5::HashBytes(Bytes));
  State.SetBytesProcessed(int64(State.iterations()) * State.range(0));
  State.SetLabel(OpenSslMd5Reference);
}
// 16 << 10 is 16384 bytes, the 16 KiB block size of the reference label; 16 << 20 is 16 MiB.
BENCHMARK(BM_Md5)->Arg(16 << 10)->Arg(16 << 20);

// A photo-like 8K frame: smooth gradients with some fine detail.
const FImage& Frame8K() {
  // Built once, on the first call, and shared by the PNG and JPEG benchmarks, so they all work on
  // the same pixels.
  static const FImage Image = [] {
    FImage I;
    I.Width = 7680;
    I.Height = 4320;
    I.BGRA.resize(size_t(I.Width) * I.Height * 4);
    uint32 Noise = 12345;
    for (int32 Y = 0; Y < I.Height; ++Y) {
      for (int32 X = 0; X < I.Width; ++X) {
        // Unsigned overflow wraps by definition, and the fixed seed gives the same frame on every
        // run, which keeps the encoded sizes comparable.
        Noise = Noise * 1664525u + 1013904223u;
        uint8* P = &I.BGRA[(size_t(Y) * I.Width + X) * 4];
        // The shift by 29 leaves noise of 0 to 7. In the last column 7679 >> 5 is 239, so blue
        // peaks at 246 and fits a byte.
        P[0] = uint8((X >> 5) + (Noise >> 29));
        P[1] = uint8((Y >> 4) + ((X ^ Y) & 7));
        // Red peaks at (7679 + 4319) >> 6 = 187 plus noise of at most 3, which is 190.
        P[2] = uint8(((X + Y) >> 6) + (Noise >> 30));
        P[3] = 255;
      }
    }
    return I;
  }();
  return Image;
}

void BM_PngEncode8K(benchmark::State& State) {
  std::vector<uint8> Out;
  for (auto _ : State) FImageCodecs::EncodePNG(Frame8K(), Out);
  // Size of the last encoded file in units of 1,000,000 bytes, so a change in compression shows
  // beside the time.
  State.counters["MB"] = double(Out.size()) / 1e6;
}
BENCHMARK(BM_PngEncode8K)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PngDecode8K(benchmark::State& State) {
  std::vector<uint8> Png;
  // Encoded once before the loop, so that only decoding is timed.
  FImageCodecs::EncodePNG(Frame8K(), Png);
  FImage Out;
  for (auto _ : State) FImageCodecs::DecodePNG(Png.data(), Png.size(), Out);
}
BENCHMARK(BM_PngDecode8K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JpegEncode8K(benchmark::State& State) {
  std::vector<uint8> Out;
  for (auto _ : State) FImageCodecs::EncodeJPEG(Frame8K(), 95, Out);
  State.counters["MB"] = double(Out.size()) / 1e6;
}
BENCHMARK(BM_JpegEncode8K)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JpegDecode8K(benchmark::State& State) {
  std::vector<uint8> Jpeg;
  // Uses the same setting as the encode benchmark, so the decoder reads the kind of file measured
  // there.
  FImageCodecs::EncodeJPEG(Frame8K(), 95, Jpeg);
  FImage Out;
  for (auto _ : State) FImageCodecs::DecodeJPEG(Jpeg.data(), Jpeg.size(), Out);
}
BENCHMARK(BM_JpegDecode8K)->Unit(benchmark::kMillisecond)->Iterations(3);

// Nested inside each surface below, so the writer has to handle a struct within a struct within an
// array.
struct FBenchVector {
  D2_STRUCT(FBenchVector)
  double X = 0, Y = 0, Z = 0;
};
D2_DEFINE_STRUCT(FBenchVector, D2_FIELD(X), D2_FIELD(Y), D2_FIELD(Z))

struct FBenchSurface {
  D2_STRUCT(FBenchSurface)
  FString SurfaceTag;
  FString TextureKey;
  FBenchVector Location;
  float Roughness = 0.35f;
  float Specular = 0.5f;
  int32 RowCount = 1;
  bool bEnabled = true;
};
D2_DEFINE_STRUCT(FBenchSurface, D2_FIELD(SurfaceTag), D2_FIELD(TextureKey), D2_FIELD(Location), D2_FIELD(Roughness),
                 D2_FIELD(Specular), D2_FIELD(RowCount), D2_FIELD(bEnabled))

struct FBenchRecord {
  D2_STRUCT(FBenchRecord)
  int32 SchemaVersion = 3;
  std::vector<FBenchSurface> Surfaces;
};
D2_DEFINE_STRUCT(FBenchRecord, D2_FIELD(SchemaVersion), D2_FIELD(Surfaces))

void BM_JsonWriterOneMegabyte(benchmark::State& State) {
  FBenchRecord Record;
  for (int32 I = 0; I < 3600; ++I) {
    // Values are matched to fields by position, so this list must follow the declaration order of
    // FBenchSurface. For I = 7 it gives "Tuong_7", a location of about (0.7, -1.4, 3.3), a
    // roughness of about 0.1807, a row count of 2 and a disabled surface.
    Record.Surfaces.push_back({"Tuong_" + std::to_string(I), "D41D8CD98F00B204E9800998ECF8427E",
                               {I * 0.1, -I * 0.2, 3.3}, 0.18f + I * 1e-4f, 0.5f, I % 5, I % 2 == 0});
  }
  FString Json;
  // The benchmark argument becomes the converter's last flag, so the two registrations below time
  // both of its settings on the same record.
  for (auto _ : State) FJsonObjectConverter::UStructToJsonObjectString(Record, Json, State.range(0) != 0);
  State.SetBytesProcessed(int64(State.iterations()) * int64(Json.size()));
  State.counters["KB"] = double(Json.size()) / 1024.0;
}
BENCHMARK(BM_JsonWriterOneMegabyte)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
