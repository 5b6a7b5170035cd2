// Tile atlases of eight photographs: building one (2048-pixel cells from 3000 x 1500
// images, box-shrunk then resampled, with its mip chain) against applying the same
// images again, which must come from the cache without touching pixels.
#include <benchmark/benchmark.h>

#include <vector>

#include "Dunivo2/shell/Dunivo2TextureMips.h"
#include "Dunivo2/tiles/Dunivo2TileAtlasCache.h"
#include "engine/world/World.h"

namespace {
// The atlases' owner, in a world of its own (the cache is the world's); kept across collections.
UObject* MakeOwner() {
  auto* World = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  World->AddToRoot();
  UObject* Owner = NewObject<UObject>(World);
  Owner->AddToRoot();
  return Owner;
}

// Colour depends on the column alone, and blue is shifted by 30 per photo so that the pictures
// differ: column 100 of photo 1 gets blue 218, green 33, red 155. Each texture is rooted because
// the returned vector holds raw pointers, which would not keep it through a garbage collection.
std::vector<UTexture2D*> MakePhotos(int32 Count, int32 W, int32 H) {
  std::vector<UTexture2D*> Photos;
  for (int32 I = 0; I < Count; ++I) {
    FImage Image;
    Image.Width = W;
    Image.Height = H;
    Image.BGRA.resize(size_t(W) * size_t(H) * 4);
    for (size_t P = 0; P < Image.BGRA.size(); P += 4) {
      const uint32 X = uint32(P / 4) % uint32(W);
      Image.BGRA[P] = uint8(X * 7 + I * 30);
      Image.BGRA[P + 1] = uint8(X / 3);
      Image.BGRA[P + 2] = uint8(255 - X % 256);
      Image.BGRA[P + 3] = 255;
    }
    UTexture2D* Texture = Dunivo2TextureMips::CreateTransientTextureWithMips(Image, true, 1);
    Texture->AddToRoot();
    Photos.push_back(Texture);
  }
  return Photos;
}

void BM_BuildColorAtlasOfEightPhotos(benchmark::State& State) {
  static const std::vector<UTexture2D*> Photos = MakePhotos(8, 3000, 1500);
  UObject* Owner = MakeOwner();
  for (auto _ : State) {
    State.PauseTiming();
    TileAtlasCacheOf(Owner)->Entries.clear();
    CollectGarbage();
    State.ResumeTiming();
    benchmark::DoNotOptimize(GetOrBuildTileColorAtlas(Owner, Photos, 2048));
  }
  double CopyMs, CreateMs;
  int32 Built;
  GetAtlasBuildTimings(CopyMs, CreateMs, Built);
  State.counters["copy_ms"] = CopyMs / Built;
  State.counters["mips_ms"] = CreateMs / Built;
}
BENCHMARK(BM_BuildColorAtlasOfEightPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReapplyCachedColorAtlas(benchmark::State& State) {
  static const std::vector<UTexture2D*> Photos = MakePhotos(8, 3000, 1500);
  UObject* Owner = MakeOwner();
  UTexture2D* Atlas = GetOrBuildTileColorAtlas(Owner, Photos, 2048);
  Atlas->AddToRoot();
  for (auto _ : State) benchmark::DoNotOptimize(GetOrBuildTileColorAtlas(Owner, Photos, 2048));
}
BENCHMARK(BM_ReapplyCachedColorAtlas)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
