// Laying projected tiles on every wall and floor of the densest room (target: under
// 5 ms for the whole room, restore included).
#include <benchmark/benchmark.h>

#include <vector>

#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2SurfaceTags.h"
#include "engine/world/World.h"
#include "engine/world/level/LevelLoader.h"

namespace {
// The room level with the most walls and floors.
constexpr const char* DensestRoom = "/Game/LevelMap/LV_PhongTam";

void BM_LayTilesOnWholeRoom(benchmark::State& State) {
  UWorld* World = NewObject<UWorld>(GetTransientPackage(), NAME_None, RF_Transient);
  UClass* GameMode = nullptr;
  FString Error;
  if (!LevelLoader::LoadLevel(*World, DensestRoom, GameMode, Error)) {
    State.SkipWithError(Error.c_str());
    return;
  }
  std::vector<AActor*> Surfaces;
  for (TActorIterator<AActor> It(World); It; ++It) {
    if (ActorMatchesSurfaceFilter(*It, EDunivo2SurfaceFilter::WallsAndFloors)) Surfaces.push_back(*It);
  }
  int64 Slots = 0;
  for (auto _ : State) {
    for (AActor* Surface : Surfaces) Slots += ApplyGachChieuToActor(Surface, {60, 30}, 0.3f, 1, 0.5f, 0, nullptr);
    for (AActor* Surface : Surfaces) RestoreGachChieuOriginalMaterials(Surface);
  }
  State.counters["surfaces"] = double(Surfaces.size());
  State.counters["slots/iter"] = double(Slots) / double(State.iterations());
}
BENCHMARK(BM_LayTilesOnWholeRoom)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
