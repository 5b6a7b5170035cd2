// Writing and reading a project file: a record with twelve tiled and painted
// surfaces and ten 2K tile images (JPEG colour maps, PNG normal maps).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2ProjectFile.h"
#include "Dunivo2/shell/Dunivo2TextureKeys.h"
#include "bench/BenchImages.h"
#include "engine/io/image/ImageCodecs.h"

namespace {
// ImageBytes is the sum of the encoded image sizes. Both benchmarks use it as the bytes per pass,
// so their throughput leaves out the record itself.
struct FProject {
  FDunivo2ProjectSaveData Data;
  FDunivo2AssetMap Assets;
  int64 ImageBytes = 0;
};

const FProject& RealisticProject() {
  // Built once and shared. Both benchmarks fetch it before their loops, which keeps the slow image
  // encoding out of the timing.
  static const FProject Project = [] {
    FProject P;
    std::vector<FString> Keys;
    for (int32 I = 0; I < 10; ++I) {
      std::vector<uint8> Bytes;
      // Colour maps as JPEG (opaque sRGB), every third image a PNG normal map.
      if (I % 3 == 2) FImageCodecs::EncodePNG(Tile2K(I), Bytes);
      else FImageCodecs::EncodeJPEG(Tile2K(I), 95, Bytes);
      // The key is made from the encoded bytes, so it and the size must be taken before the move
      // below hands the buffer over.
      Keys.push_back(Dunivo2TextureKeys::MakeImageKey(Bytes));
      P.ImageBytes += int64(Bytes.size());
      P.Assets.Add(Keys.back(), std::move(Bytes));
    }
    FDunivo2ProjectSaveData& D = P.Data;
    D.SchemaVersion = FDunivo2ProjectSaveData::CurrentSchemaVersion;
    D.DisplayName = "Phòng khách mẫu";
    D.BaseLevelPackagePath = "/Game/LevelMap/LV_PhongKhach";
    D.CreatedAt = D.UpdatedAt = "2025-06-21 13:00:00";
    D.bHasSunSky = true;
    for (const char* Role : {"Den_Tran", "Den_Ban", "Den_Hat", "Den_Tuong"}) D.LightGroups.push_back({Role});
    D.QualityTier = 2;
    for (int32 S = 0; S < 12; ++S) {
      // This reference is valid only until GachChieuSurfaces grows again, so it must not be kept
      // beyond this pass of the loop.
      FDunivo2SaveGachChieuSurface& G = D.GachChieuSurfaces.emplace_back();
      G.SurfaceTag = Printf("Tuong_%d", S);
      G.SourceActorName = Printf("StaticMeshActor_%d", S + 10);
      G.SetMode = uint8(S % 4);
      // Three consecutive keys per surface, wrapping at ten: surface 9 takes images 9, 0 and 1.
      // Surfaces thus share images, and each image is used at least once.
      for (int32 E = 0; E < 3; ++E) G.Entries.push_back({Keys[size_t(S + E) % Keys.size()], "", "", E + 1});
      FDunivo2SavePaintSurface& Paint = D.PaintSurfaces.emplace_back();
      Paint.SurfaceTag = Printf("San_%d", S);
      D.BeMatSurfaces.emplace_back().SurfaceTag = G.SurfaceTag;
    }
    return P;
  }();
  return Project;
}

FString BenchPath() {
  // The process id keeps benchmark processes running at the same time from writing to one file.
  static const FString Path = (std::filesystem::temp_directory_path() / Printf("d2bench-%d.dunivo2", int(getpid()))).string();
  return Path;
}

void BM_WriteProjectFile(benchmark::State& State) {
  const FProject& P = RealisticProject();
  FString Status;
  for (auto _ : State) {
    if (!Dunivo2ProjectFile::WriteProjectFile(P.Data, P.Assets, BenchPath(), Status)) State.SkipWithError(Status.c_str());
  }
  State.SetBytesProcessed(int64(State.iterations()) * P.ImageBytes);
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& State) {
  const FProject& P = RealisticProject();
  FString Status;
  // Writes its own input, so it doesn't depend on the write benchmark having run first.
  Dunivo2ProjectFile::WriteProjectFile(P.Data, P.Assets, BenchPath(), Status);
  for (auto _ : State) {
    // Fresh objects on each pass, so no read starts from the data of the previous one; creating
    // and destroying them is part of the measured time.
    FDunivo2ProjectSaveData Data;
    FDunivo2AssetMap Assets;
    if (!Dunivo2ProjectFile::ReadProjectFile(BenchPath(), Data, Assets, Status)) State.SkipWithError(Status.c_str());
    benchmark::DoNotOptimize(Assets.Num());
  }
  State.SetBytesProcessed(int64(State.iterations()) * P.ImageBytes);
  std::filesystem::remove(BenchPath());
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
