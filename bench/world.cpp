// World benchmarks: line traces in a dense room, one headless frame with navigation.
#include <benchmark/benchmark.h>

#include "engine/core/math/RandomStream.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Engine.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/LevelActors.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

namespace {
// Radius and half height are equal, which makes the capsule a sphere. Flying mode lets the input
// move the pawn in any direction, up and down included.
class ABenchPawn : public ACharacter {
  D2_CLASS(ABenchPawn, ACharacter)
 public:
  ABenchPawn() {
    GetCapsuleComponent()->InitCapsuleSize(16.f, 16.f);
    GetCharacterMovement()->SetMovementMode(MOVE_Flying);
  }
};
class ABenchGameMode : public AGameModeBase {
  D2_CLASS(ABenchGameMode, AGameModeBase)
 public:
  ABenchGameMode() { DefaultPawnClass = ABenchPawn::StaticClass(); }
};

// The test box plus a sphere-ish furniture mesh of ~3000 triangles and ~3000 wall tiles.
UWorld* DenseRoom() {
  // The room is built on the first call and then shared by the benchmarks in this process, so
  // changes one of them makes to the world carry over to the next. The flag has no locking; calls
  // must come from one thread.
  static bool bStarted = false;
  if (!bStarted) {
    bStarted = true;
    // The game mode has to be registered before Init, which starts the level, for the player to
    // get the bench pawn.
    AGameModeBase::SetGlobalDefaultGameModeClass(ABenchGameMode::StaticClass());
    UEngine::Init("LV_TestBox");
    UWorld* W = GEngine->GetCurrentWorld();
    // A grid of 3200 triangles lying on the floor, bumpy.
    std::vector<FStaticMeshVertex> V;
    std::vector<uint32> I;
    // 40 by 40 cells give 41 x 41 = 1681 vertices and 3200 triangles over an area of 400 by 300
    // units.
    const int N = 40;
    for (int Y = 0; Y <= N; ++Y) {
      for (int X = 0; X <= N; ++X) {
        FStaticMeshVertex Vx;
        Vx.Position[0] = X * 10.f;
        Vx.Position[1] = Y * 7.5f;
        Vx.Position[2] = 5.f * float(std::sin(X * 0.7) * std::cos(Y * 0.5));
        V.push_back(Vx);
      }
    }
    for (int Y = 0; Y < N; ++Y) {
      for (int X = 0; X < N; ++X) {
        // A and B are neighbours in one row, C and D lie above them in the next. The first cell
        // has 0, 1, 41 and 42, giving triangles 0, 1, 42 and 0, 42, 41, which share a diagonal and
        // a winding.
        const uint32 A = Y * (N + 1) + X, B = A + 1, C = A + N + 1, D = C + 1;
        I.insert(I.end(), {A, B, D, A, D, C});
      }
    }
    auto* Mesh = NewObject<UStaticMesh>(nullptr, "SM_Bumps", RF_Rooted);
    Mesh->SetGeometry(V, I, {{0, 0, uint32(I.size() / 3)}});
    auto* Floor = W->SpawnActor<AStaticMeshActor>(FVector(0, 0, 10), FRotator::ZeroRotator);
    Floor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
    // 3000 tiles on the four walls.
    auto* TileActor = W->SpawnActor<AActor>();
    auto* Tiles = NewObject<UInstancedStaticMeshComponent>(TileActor, "Tiles");
    TileActor->SetRootComponent(Tiles);
    Tiles->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, "/Game/TestBox/SM_Cube100.SM_Cube100"));
    Tiles->RegisterComponent();
    for (int K = 0; K < 3000; ++K) {
      // Tiles are dealt to the four walls in turn, 750 each, in rows of 40. The last one, K =
      // 2999, goes to wall 3, slot 749, column 29, row 18, so the top row is only partly filled.
      const int Wall = K % 4, Slot = K / 4, Col = Slot % 40, Row = Slot / 40;
      FVector P;
      FVector S(0.09, 0.09, 0.09);
      // The scale is cut to 0.01 along the axis facing the wall, and the centre sits half a unit
      // inside the 400 by 300 outline.
      if (Wall == 0) P = FVector(5 + Col * 10, 0.5, 5 + Row * 10), S.Y = 0.01;
      if (Wall == 1) P = FVector(5 + Col * 10, 299.5, 5 + Row * 10), S.Y = 0.01;
      if (Wall == 2) P = FVector(0.5, 5 + Col * 7.5, 5 + Row * 10), S.X = 0.01;
      if (Wall == 3) P = FVector(399.5, 5 + Col * 7.5, 5 + Row * 10), S.X = 0.01;
      Tiles->AddInstance(FTransform(FRotator::ZeroRotator, P, S), true);
    }
    FHitResult Warm;
    // An untimed trace, so that any work done only on the first query stays out of the
    // measurements.
    W->LineTraceSingleByChannel(Warm, FVector(1, 1, 1), FVector(2, 2, 2), ECC_Visibility);
  }
  return GEngine->GetCurrentWorld();
}

// Random 10 m rays from inside the room, made before timing so only the traces are measured.
std::vector<std::pair<FVector, FVector>> RoomRays(int32 Seed) {
  // A fixed seed gives the same rays in each run, which keeps results comparable.
  FRandomStream Random(Seed);
  std::vector<std::pair<FVector, FVector>> Rays(4096);
  for (auto& R : Rays) {
    const FVector Start(Random.FRandRange(50, 350), Random.FRandRange(50, 250), Random.FRandRange(30, 240));
    R = {Start, Start + Random.GetUnitVector() * 1000.0};
  }
  return Rays;
}

void BM_LineTraceSingle(benchmark::State& State) {
  UWorld* W = DenseRoom();
  const auto Rays = RoomRays(7);
  size_t K = 0, Hits = 0;
  FHitResult Hit;
  for (auto _ : State) {
    // The mask wraps the index, so ray 4096 is ray 0 again. It works only while the number of rays
    // is a power of two and equals the mask plus one.
    const auto& R = Rays[K++ & 4095];
    Hits += W->LineTraceSingleByChannel(Hit, R.first, R.second, ECC_Visibility);
  }
  State.SetItemsProcessed(State.iterations());
  State.counters["hit_rate"] = double(Hits) / double(std::max<size_t>(1, State.iterations()));
}
BENCHMARK(BM_LineTraceSingle);

void BM_LineTraceMulti(benchmark::State& State) {
  UWorld* W = DenseRoom();
  const auto Rays = RoomRays(9);
  std::vector<FHitResult> Hits;
  size_t K = 0;
  for (auto _ : State) {
    const auto& R = Rays[K++ & 4095];
    W->LineTraceMultiByChannel(Hits, R.first, R.second, ECC_Visibility);
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LineTraceMulti);

// One headless frame: input, world tick with the player flying and sweeping, cleanup.
void BM_HeadlessFrameWithNavigation(benchmark::State& State) {
  DenseRoom();
  FRandomStream Random(3);
  for (auto _ : State) {
    // The pawn is looked up again each frame rather than kept across RunFrame. Its input must be
    // added before the frame that is to use it.
    APawn* Pawn = GEngine->GetCurrentWorld()->GetFirstPlayerController()->GetPawn();
    Pawn->AddMovementInput(Random.GetUnitVector(), 1.f);
    GEngine->RunFrame(1.f / 60.f);
  }
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_HeadlessFrameWithNavigation);
}  // namespace

BENCHMARK_MAIN();
