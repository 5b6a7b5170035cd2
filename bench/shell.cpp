// Shell benchmarks: grouping a large level catalogue for the start menu, and one
// frame of the room with the controller flying the view pawn.
#include <benchmark/benchmark.h>

#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "Dunivo2/shell/Dunivo2LevelCatalog.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/content/SoftObjectPath.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "engine/world/framework/Pawn.h"

static void BM_GroupCatalogEntries(benchmark::State& State) {
  auto* Catalog = NewObject<UDunivo2LevelCatalogDataAsset>();
  // Only a raw local pointer holds the asset, so it stays rooted until the timing ends; unrooting
  // it afterwards lets this catalogue go before another run builds its own.
  Catalog->AddToRoot();
  // The empty category and the pair that differs only in letter case make the grouping meet both
  // kinds of input.
  const char* Categories[] = {"Nhà ở", "Phòng tắm & bếp", "", "Ánh sáng", "nhà ở", "Văn phòng"};
  for (int32 I = 0; I < State.range(0); ++I) {
    FDunivo2LevelCatalogEntry E;
    E.LevelPath = FSoftObjectPath(Printf("/Game/LevelMap/LV_%d", I));
    // 7919 shares no factor with 1000, so up to 1000 entries get distinct names out of order: 0,
    // 919, 838.
    E.DisplayName = Printf("Phòng số %d", (I * 7919) % 1000);
    E.Category = Categories[I % 6];
    E.CategoryOrder = I % 3;
    Catalog->Levels.push_back(E);
  }
  for (auto _ : State) benchmark::DoNotOptimize(UDunivo2LevelCatalogLibrary::GroupCatalogEntries(Catalog));
  Catalog->RemoveFromRoot();
}
BENCHMARK(BM_GroupCatalogEntries)->Arg(50)->Arg(1000);

static void BM_RoomFrameWhileFlying(benchmark::State& State) {
  FEngineClock::FScopedDriven Clock(0.0);
  UEngine::Init("LV_TestBox");
  GEngine->RunFrame(1.f / 60.f);
  FInputSystem::Get().PressKey(EKeys::W);
  FInputSystem::Get().PressKey(EKeys::D);
  APlayerController* PC = GEngine->GetCurrentWorld()->GetFirstPlayerController();
  int32 Frame = 0;
  for (auto _ : State) {
    // Once per simulated second the pawn is put back, since the held W and D keys would otherwise
    // keep pushing it the same way.
    if (++Frame % 60 == 0 && PC && PC->GetPawn()) PC->GetPawn()->SetActorLocation(FVector(200, 150, 150));
    GEngine->RunFrame(1.f / 60.f);
  }
  FInputSystem::Get().Reset();
  UEngine::Shutdown();
}
BENCHMARK(BM_RoomFrameWhileFlying);

BENCHMARK_MAIN();
