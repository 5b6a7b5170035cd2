/*
 * Checks line traces against panels, instanced tiles and the walls of the test level, then the
 * conversion between screen positions and world rays. Each test builds its own scene in a freshly
 * started level, so the expected distances follow from the positions and scales given here. Actor
 * names identify what was hit; the Tuong actors are walls of the level.
 */
#include "WorldTestSupport.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/framework/LevelActors.h"

namespace {
UStaticMesh* Cube() { return LoadObject<UStaticMesh>(nullptr, "/Game/TestBox/SM_Cube100.SM_Cube100"); }

// Spawns a named cube whose response on the visibility channel decides whether traces stop at it
// or pass through and report it.
AStaticMeshActor* Panel(UWorld* W, const char* Name, const FVector& Location, ECollisionResponse Visibility) {
  FActorSpawnParameters P;
  P.Name = Name;
  auto* A = W->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator, P);
  A->GetStaticMeshComponent()->SetStaticMesh(Cube());
  // The 100 cm cube becomes 10 cm thick along X, so a panel at x = 100 has its faces at 95 and
  // 105.
  A->GetStaticMeshComponent()->SetRelativeScale3D(FVector(0.1, 1, 1));
  A->GetStaticMeshComponent()->SetCollisionResponseToChannel(ECC_Visibility, Visibility);
  return A;
}
}  // namespace

TEST_F(FWorldTest, MultiTraceReturnsOverlapsUpToTheFirstBlockSortedByDistance) {
  Start("LV_TestBox");
  UWorld* W = World();
  // Along +X from x = 20: overlap at 100, overlap at 150, block at 200, overlap at 300, wall at 400.
  Panel(W, "Glass_2", FVector(150, 150, 100), ECR_Overlap);
  // Spawned after the farther Glass_2, so the expected order can come only from sorting by
  // distance, not from spawn order.
  Panel(W, "Glass_1", FVector(100, 150, 100), ECR_Overlap);
  Panel(W, "Block", FVector(200, 150, 100), ECR_Block);
  Panel(W, "Glass_3", FVector(300, 150, 100), ECR_Overlap);
  std::vector<FHitResult> Hits;
  const FVector Start(20, 150, 100), End(1000, 150, 100);
  EXPECT_TRUE(W->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility));
  ASSERT_EQ(Hits.size(), 3u);
  EXPECT_EQ(Hits[0].GetActor()->GetName(), "Glass_1");
  EXPECT_EQ(Hits[1].GetActor()->GetName(), "Glass_2");
  EXPECT_EQ(Hits[2].GetActor()->GetName(), "Block");
  EXPECT_FALSE(Hits[0].bBlockingHit);
  EXPECT_TRUE(Hits[2].bBlockingHit);
  // The trace starts at x = 20, and 95 - 20 = 75.
  EXPECT_NEAR(Hits[0].Distance, 75.0, 1e-6);  // front face at x = 95
  EXPECT_TRUE(Hits[0].ImpactPoint.Equals(FVector(95, 150, 100), 1e-6));
  EXPECT_TRUE(Hits[2].ImpactNormal.Equals(FVector(-1, 0, 0), 1e-6));
  EXPECT_FALSE(Hits[2].bStartPenetrating);

  // Ignoring the blocker lets the trace reach the wall, with the overlap before it.
  FCollisionQueryParams Params("Test", true, W->FindActorByName("Block"));
  EXPECT_TRUE(W->LineTraceMultiByChannel(Hits, Start, End, ECC_Visibility, Params));
  // Glass_1, Glass_2, Glass_3 and the wall. The same vector is passed again, so a count of 4 also
  // shows that the earlier three hits were replaced, not appended to.
  ASSERT_EQ(Hits.size(), 4u);
  EXPECT_EQ(Hits[3].GetActor()->GetName(), "Tuong_4");

  FHitResult Single;
  // A single trace passes over the overlapping panels and reports just the blocker.
  EXPECT_TRUE(W->LineTraceSingleByChannel(Single, Start, End, ECC_Visibility));
  EXPECT_EQ(Single.GetActor()->GetName(), "Block");
  // Nothing along an empty stretch.
  EXPECT_FALSE(W->LineTraceSingleByChannel(Single, FVector(20, 20, 100), FVector(30, 20, 100), ECC_Visibility));
}

TEST_F(FWorldTest, TraceOnAnInstancedMeshReportsTheInstanceIndex) {
  Start("LV_TestBox");
  UWorld* W = World();
  FActorSpawnParameters P;
  P.Name = "TileWall";
  AActor* Tiles = W->SpawnActor<AActor>(P);
  auto* Ism = NewObject<UInstancedStaticMeshComponent>(Tiles, "Tiles");
  Tiles->SetRootComponent(Ism);
  Ism->SetStaticMesh(Cube());
  Ism->RegisterComponent();
  // A row of 30 x 30 x 1 cm tiles on the wall y = 0, world space.
  for (int32 I = 0; I < 10; ++I) {
    // Tiles are 30 cm wide at a 31 cm pitch, leaving a 1 cm gap. Each is 1 cm thick and centred at
    // y = 0.5, so its front face lies at y = 1.
    Ism->AddInstance(FTransform(FRotator::ZeroRotator, FVector(30 + I * 31, 0.5, 100), FVector(0.3, 0.01, 0.3)), true);
  }
  FHitResult Hit;
  // Aims at x = 30 + 6 * 31 = 216, the centre of tile 6, and would go on through the wall behind
  // it if the tile were missed.
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(30 + 6 * 31, 150, 100), FVector(30 + 6 * 31, -100, 100), ECC_Visibility));
  EXPECT_EQ(Hit.GetComponent(), Ism);
  EXPECT_EQ(Hit.Item, 6);
  EXPECT_NEAR(Hit.ImpactPoint.Y, 1.0, 1e-6);
  // After removing instance 2, the same tile is index 5.
  EXPECT_TRUE(Ism->RemoveInstance(2));
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(30 + 6 * 31, 150, 100), FVector(30 + 6 * 31, -100, 100), ECC_Visibility));
  // Later instances move down by one and keep their order, so an index held from before a removal
  // is stale.
  EXPECT_EQ(Hit.Item, 5);
  // Moving the whole component moves the instances.
  Ism->SetWorldLocation(FVector(0, 0, 50));
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(30 + 6 * 31, 150, 150), FVector(30 + 6 * 31, -100, 150), ECC_Visibility));
  EXPECT_EQ(Hit.GetComponent(), Ism);
  // The tiles now span z = 135 to 165, so the old ray at z = 100 passes below them and reaches the
  // wall.
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(30 + 6 * 31, 150, 100), FVector(30 + 6 * 31, -100, 100), ECC_Visibility));
  EXPECT_EQ(Hit.GetActor()->GetName(), "Tuong_1");
}

TEST_F(FWorldTest, ClickDeprojectionHitsWhatIsUnderTheCursor) {
  Start("LV_TestBox");
  APlayerController* P = PC();
  P->SetControlRotation(FRotator(0, 0, 0));  // looking along +X from (200, 150, 150)
  FVector Origin, Direction;
  // Start sets a 1600 x 900 viewport, so (800, 450) is its centre and the ray follows the view
  // direction.
  ASSERT_TRUE(P->DeprojectScreenPositionToWorld(800, 450, Origin, Direction));
  EXPECT_TRUE(Origin.Equals(FVector(200, 150, 150), 1e-6));
  EXPECT_TRUE(Direction.Equals(FVector(1, 0, 0), 1e-9));
  FHitResult Hit;
  ASSERT_TRUE(P->GetHitResultAtScreenPosition(FVector2D(800, 450), ECC_Visibility, true, Hit));
  EXPECT_EQ(Hit.GetActor()->GetName(), "Tuong_4");
  // The left edge of the screen is 45 degrees off at a 90 degree field of view.
  ASSERT_TRUE(P->DeprojectScreenPositionToWorld(0, 450, Origin, Direction));
  EXPECT_TRUE(Direction.Equals(FVector(1, -1, 0).GetSafeNormal(), 1e-9));
  FVector2D Back;
  // Any point along the ray should project back to the pixel it came from.
  ASSERT_TRUE(P->ProjectWorldLocationToScreen(Origin + Direction * 100, Back));
  EXPECT_TRUE(Back.Equals(FVector2D(0, 450), 1e-6));
}
