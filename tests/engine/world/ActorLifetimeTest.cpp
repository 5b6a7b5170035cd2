/*
 * Checks how actors enter, live in and leave a world, with LV_TestBox as the level.
 * ARecordingActor writes its begin and end calls to the shared GEvents list, which gives their
 * order across actors, and counts its own ticks. Spawning and destroying call these hooks at once,
 * while the world's actor list drops a destroyed actor at the end of the frame. The other tests
 * cover the start-up order of the framework actors and the tags, material slots and bounds of a
 * placed wall.
 */
#include "WorldTestSupport.h"
#include "engine/world/GameplayStatics.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/framework/LevelActors.h"

namespace {
// Outlives a single test, so a test clears it before relying on its content.
std::vector<std::string> GEvents;

class ARecordingActor : public AActor {
  D2_CLASS(ARecordingActor, AActor)
 public:
  ARecordingActor() { PrimaryActorTick.bCanEverTick = true; }
  void BeginPlay() override { GEvents.push_back("BeginPlay " + GetName()); }
  void EndPlay(EEndPlayReason) override { GEvents.push_back("EndPlay " + GetName()); }
  void Tick(float) override { ++Ticks; }
  int32 Ticks = 0;
};
D2_AUTO_REGISTER_CLASS(ARecordingActor);
}  // namespace

TEST_F(FWorldTest, LevelStartsWithGameModeControllerAndPossessedPawnAtThePlayerStart) {
  Start("LV_TestBox");
  UWorld* W = World();
  std::vector<AActor*> All;
  UGameplayStatics::GetAllActorsOfClass(W, AActor::StaticClass(), All);
  // The position in the list stands for the order of creation. IsA accepts subclasses too, and -1
  // means that no actor matched.
  auto IndexOf = [&](const UClass* C) {
    for (size_t I = 0; I < All.size(); ++I) {
      if (All[I]->IsA(C)) return int(I);
    }
    return -1;
  };
  const int Start = IndexOf(APlayerStart::StaticClass()), Mode = IndexOf(AGameModeBase::StaticClass()),
            Controller = IndexOf(APlayerController::StaticClass()), Pawn = IndexOf(ATestViewPawn::StaticClass());
  // Checking the first index is enough to rule out -1 for the rest: from 0 upwards, the strict
  // comparisons below fail for a missing actor.
  ASSERT_GE(Start, 0);
  EXPECT_LT(Start, Mode);
  EXPECT_LT(Mode, Controller);
  EXPECT_LT(Controller, Pawn);
  APlayerController* P = PC();
  ASSERT_NE(P->GetPawn(), nullptr);
  EXPECT_EQ(P->GetPawn()->GetController(), P);
  EXPECT_TRUE(P->GetPawn()->GetActorLocation().Equals(FVector(200, 150, 150)));
  EXPECT_NEAR(P->GetPawn()->GetActorRotation().Yaw, 90.0, 1e-6);
  for (AActor* A : All) EXPECT_TRUE(A->HasActorBegunPlay()) << A->GetName();
}

TEST_F(FWorldTest, DestroyIsDeferredAndIterationSkipsActorsBeingDestroyed) {
  Start("LV_TestBox");
  UWorld* W = World();
  GEvents.clear();
  FActorSpawnParameters Params;
  Params.Name = "Alpha";
  auto* A = W->SpawnActor<ARecordingActor>(Params);
  Params.Name = "Beta";
  auto* B = W->SpawnActor<ARecordingActor>(Params);
  // No frame has run yet, so both BeginPlay calls came from inside SpawnActor.
  ASSERT_EQ(GEvents, (std::vector<std::string>{"BeginPlay Alpha", "BeginPlay Beta"}));
  Frames(1);
  EXPECT_EQ(A->Ticks, 1);

  TWeakObjectPtr<ARecordingActor> WeakA(A);
  EXPECT_TRUE(A->Destroy());
  EXPECT_FALSE(A->Destroy());  // once
  EXPECT_EQ(GEvents.back(), "EndPlay Alpha");
  EXPECT_TRUE(A->IsActorBeingDestroyed());  // memory still there this frame
  EXPECT_FALSE(WeakA.IsValid());
  std::vector<AActor*> Found;
  UGameplayStatics::GetAllActorsOfClass(W, ARecordingActor::StaticClass(), Found);
  EXPECT_EQ(Found, (std::vector<AActor*>{B}));
  size_t Listed = 0;
  for (const auto& Ptr : W->GetActors()) Listed += Ptr.GetRaw() == A;
  EXPECT_EQ(Listed, 1u);  // dropped at the end of the frame
  Frames(1);
  Listed = 0;
  // A serves as a bare address here. Its memory may be gone once the frame has ended, so it must
  // not be dereferenced any more.
  for (const auto& Ptr : W->GetActors()) Listed += Ptr.GetRaw() == A;
  EXPECT_EQ(Listed, 0u);
  EXPECT_EQ(B->Ticks, 2);
}

TEST_F(FWorldTest, TagsComponentsAndBounds) {
  Start("LV_TestBox");
  AActor* Wall = World()->FindActorByName("Tuong_1");
  ASSERT_NE(Wall, nullptr);
  EXPECT_TRUE(Wall->ActorHasTag("Tuong"));
  EXPECT_TRUE(Wall->ActorHasTag("Tuong_1"));
  EXPECT_FALSE(Wall->ActorHasTag("Tuo"));
  EXPECT_FALSE(Wall->ActorHasTag(""));
  EXPECT_FALSE(Wall->ActorHasTag("tuong"));  // tags compare by exact name
  std::vector<UStaticMeshComponent*> Meshes;
  Wall->GetComponents(Meshes);
  ASSERT_EQ(Meshes.size(), 1u);
  EXPECT_EQ(Wall->FindComponentByClass<UStaticMeshComponent>(), Meshes[0]);
  EXPECT_EQ(Meshes[0]->GetNumMaterials(), 1);
  // Read before the dynamic instance is made, because that instance takes over slot 0 and keeps
  // this material as its parent.
  UMaterialInterface* Original = Meshes[0]->GetMaterial(0);
  UMaterialInstanceDynamic* Dynamic = Meshes[0]->CreateAndSetMaterialInstanceDynamic(0);
  ASSERT_NE(Dynamic, nullptr);
  EXPECT_EQ(Meshes[0]->GetMaterial(0), Dynamic);  // effective at once
  EXPECT_EQ(Dynamic->Parent.Get(), Original);
  FVector Origin, Extent;
  Wall->GetActorBounds(false, Origin, Extent);
  // Bounds come as centre and half size: X 200 with 220 spans -20 to 420, Y -10 with 10 spans -20
  // to 0, and Z 135 with 135 spans 0 to 270.
  EXPECT_TRUE(Origin.Equals(FVector(200, -10, 135), 1e-3));
  EXPECT_TRUE(Extent.Equals(FVector(220, 10, 135), 1e-3));
  std::vector<AActor*> Walls;
  UGameplayStatics::GetAllActorsWithTag(World(), "Tuong", Walls);
  EXPECT_EQ(Walls.size(), 4u);
}
