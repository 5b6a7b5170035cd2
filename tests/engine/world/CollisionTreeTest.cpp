/*
 * Checks that the fast collision paths give the same answers as slow, plain ones. The tree tests
 * build an FFlatBVH over random boxes and compare its raycasts and box queries with a loop over
 * the whole list. The frame test holds FCollisionFrame against FTransform's own inverse, and the
 * world test moves instances and a mesh between traces to show that hits follow them. The random
 * engines have fixed seeds, so a failure can be repeated with the same build.
 */
#include <gtest/gtest.h>

#include <random>

#include "WorldTestSupport.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/collision/CollisionGeometry.h"
#include "engine/world/collision/FlatBVH.h"
#include "engine/world/framework/LevelActors.h"

namespace {
// Boxes on shared faces and grid coordinates, flat boxes, rays along axes and starting on faces:
// the cases where float boxes or a culled subtree could lose the nearest hit.
std::vector<FBox> RandomBoxes(std::mt19937& R, int32 Count) {
  std::uniform_int_distribution<int> Cell(-20, 20);
  std::uniform_real_distribution<double> Size(0.0, 3.3);
  std::vector<FBox> Boxes;
  for (int32 I = 0; I < Count; ++I) {
    const FVector Min(Cell(R) * 1.1, Cell(R) * 0.7, Cell(R) * 1.3);
    FVector Extent(Size(R), Size(R), Size(R));
    // Every fourth box is flat, and the flat axis rotates: box 0 in X, box 4 in Y, box 8 in Z.
    if (I % 4 == 0) Extent[I % 3] = 0;  // flat, like a tile face
    Boxes.emplace_back(Min, Min + Extent);
  }
  return Boxes;
}
}  // namespace

TEST(FFlatBVHTest, RaycastFindsTheNearestBoxAsBruteForceDoes) {
  std::mt19937 R(11);
  std::uniform_int_distribution<int> Cell(-25, 25);
  std::uniform_real_distribution<double> Any(-30, 30);
  for (int32 LeafSize : {1, 4}) {
    const std::vector<FBox> Boxes = RandomBoxes(R, 300);
    FFlatBVH Tree;
    Tree.Build(Boxes, LeafSize);
    for (int32 K = 0; K < 3000; ++K) {
      FVector Start(Any(R), Any(R), Any(R));
      FVector End(Any(R), Any(R), Any(R));
      if (K % 3 == 0) {  // axis-aligned, on grid planes (often exactly on a face)
        Start = FVector(Cell(R) * 1.1, Cell(R) * 0.7, Cell(R) * 1.3);
        End = Start;
        // The axis index is worked out left to right as (K % 9) / 3, and the parity of K gives the
        // direction: ray 3 runs 40 units along +Y, ray 6 runs 40 units along -Z.
        End[K % 9 / 3] += (K % 2 ? 40.0 : -40.0);
      }
      const FCollisionRay Ray(Start, End);
      // 2.0 stands for a miss, as points on the segment have a parameter from 0 to 1.
      double Exact = 2.0;
      for (const FBox& B : Boxes) {
        double T;
        if (CollisionGeometry::RayBox(Ray, B.Min, B.Max, Exact, T)) Exact = std::min(Exact, T);
      }
      double Limit = 1.0;
      double Found = 2.0;
      // A slot is a position in the tree's own order, and GetOrder turns it back into an index
      // into Boxes. Lowering Limit after a hit means that later boxes have to beat the nearest one
      // found so far.
      Tree.Raycast(FBVHRay(Ray), Limit, [&](int32 Slot) {
        const FBox& B = Boxes[Tree.GetOrder()[Slot]];
        double T;
        if (CollisionGeometry::RayBox(Ray, B.Min, B.Max, Limit, T)) Found = std::min(Found, T), Limit = Found;
      });
      // The plain loop started with a limit of 2, so Exact may hold a hit past the end of the
      // segment. One at 1.4, say, counts as a miss and becomes 2.0, as in the tree's result. Plain
      // equality is right here because both sides get their value from the same RayBox.
      ASSERT_EQ(Found, Exact > 1.0 ? 2.0 : Exact) << "ray " << K << " leaf size " << LeafSize;
    }
  }
}

TEST(FFlatBVHTest, BoxQueryVisitsEveryOverlappingBox) {
  std::mt19937 R(5);
  const std::vector<FBox> Boxes = RandomBoxes(R, 400);
  FFlatBVH Tree;
  Tree.Build(Boxes, 2);
  std::uniform_real_distribution<double> Any(-25, 25);
  for (int32 K = 0; K < 500; ++K) {
    const FVector C(Any(R), Any(R), Any(R));
    // The query is a cube with sides of up to 25 * 0.2 = 5 units.
    const FBox Query(C, C + FVector(std::abs(Any(R)) * 0.2));
    std::vector<bool> Seen(Boxes.size(), false);
    // The assignment also supplies the callback's result, true, so the query carries on to the
    // next box.
    Tree.ForEachInBox(Query, [&](int32 Slot) { return Seen[Tree.GetOrder()[Slot]] = true; });
    for (size_t I = 0; I < Boxes.size(); ++I) {
      // Checked one way: a missed box fails, while a visit to a box outside the query is allowed.
      if (Boxes[I].Intersect(Query)) {
        ASSERT_TRUE(Seen[I]) << "box " << I << " query " << K;
      }
    }
  }
}

TEST(FCollisionFrameTest, MatchesTheTransformsInverseAndNormalRule) {
  const FTransform Cases[] = {
      FTransform(FRotator(10, 20, 30), FVector(5, -7, 9), FVector(2, 0.5, 3)),
      FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(0.09, 0.01, 0.09)),
      FTransform(FRotator(45, 0, 0), FVector(1, 2, 3), FVector(1, 0, 1)),  // zero scale axis maps to 0
  };
  const FVector N = FVector(0.3, -0.5, 0.8).GetSafeNormal();
  for (const FTransform& T : Cases) {
    const FCollisionFrame F = FCollisionFrame::WorldToBody(T);
    for (const FVector& P : {FVector(0, 0, 0), FVector(12.5, -3, 40), FVector(-100, 200, 7)}) {
      const FVector Want = T.InverseTransformPosition(P);
      // The tolerance grows with the result, since dividing by a scale of 0.01 turns 200 units
      // into 20000 and enlarges rounding errors alike.
      EXPECT_NEAR((F.ToBody(P) - Want).Size(), 0.0, 1e-9 * (1 + Want.Size()));
    }
    const FVector S = T.GetScale3D();
    // Normals are divided by the scale and then rotated. An axis of zero scale contributes 0
    // instead of a division by zero, so a scale of (1, 0, 1) drops N.Y.
    const FVector Scaled(S.X != 0 ? N.X / S.X : 0, S.Y != 0 ? N.Y / S.Y : 0, S.Z != 0 ? N.Z / S.Z : 0);
    EXPECT_NEAR((F.NormalToWorld(N) - T.GetRotation().RotateVector(Scaled).GetSafeNormal()).Size(), 0.0, 1e-9);
  }
}

// Traces keep their cached world-to-mesh maps in step with every kind of move.
TEST_F(FWorldTest, TracesFollowMovedInstancesAndMovedMeshes) {
  Start("LV_TestBox");
  UWorld* W = World();
  UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, "/Game/TestBox/SM_Cube100.SM_Cube100");
  AActor* Owner = W->SpawnActor<AActor>();
  auto* Ism = NewObject<UInstancedStaticMeshComponent>(Owner, "Tiles");
  Owner->SetRootComponent(Ism);
  Ism->SetStaticMesh(Cube);
  Ism->RegisterComponent();
  // The instances stand at X 50, 90, 130 and 170. At scale 0.2 the cube is 20 high, so a centre at
  // 100 puts the top at 110.
  for (int32 I = 0; I < 4; ++I) Ism->AddInstance(FTransform(FRotator::ZeroRotator, FVector(50 + I * 40, 150, 100), FVector(0.2)), true);
  auto TraceDown = [&](double X, FHitResult& Hit) {
    return W->LineTraceSingleByChannel(Hit, FVector(X, 150, 250), FVector(X, 150, 50), ECC_Visibility);
  };
  FHitResult Hit;
  ASSERT_TRUE(TraceDown(90, Hit));
  EXPECT_EQ(Hit.Item, 1);
  EXPECT_NEAR(Hit.ImpactPoint.Z, 110.0, 1e-6);
  // One instance moved after traces used it: the old place is empty, the new one is hit.
  ASSERT_TRUE(Ism->UpdateInstanceTransform(1, FTransform(FRotator::ZeroRotator, FVector(300, 150, 120), FVector(0.2)), true));
  ASSERT_TRUE(TraceDown(300, Hit));
  EXPECT_EQ(Hit.Item, 1);
  EXPECT_NEAR(Hit.ImpactPoint.Z, 130.0, 1e-6);
  // The return value is left alone: what the ray meets instead does not matter, as long as it is
  // not Ism.
  TraceDown(90, Hit);
  EXPECT_NE(Hit.GetComponent(), Ism);
  // Added in bulk, then removed: indices shift down and the frames with them.
  Ism->AddInstances({FTransform(FRotator::ZeroRotator, FVector(200, 150, 60), FVector(0.2))}, false, true);
  // The bulk instance was number 4 and becomes 3 once instance 0 is gone. Its top is at 60 + 10 =
  // 70.
  ASSERT_TRUE(Ism->RemoveInstance(0));
  ASSERT_TRUE(TraceDown(200, Hit));
  EXPECT_EQ(Hit.Item, 3);
  EXPECT_NEAR(Hit.ImpactPoint.Z, 70.0, 1e-6);
  // A plain mesh moved and turned after a trace.
  auto* Block = W->SpawnActor<AStaticMeshActor>(FVector(350, 60, 100), FRotator::ZeroRotator);
  Block->GetStaticMeshComponent()->SetStaticMesh(Cube);
  Block->GetStaticMeshComponent()->SetRelativeScale3D(FVector(0.2, 0.2, 0.4));
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(350, 60, 250), FVector(350, 60, 50), ECC_Visibility));
  EXPECT_NEAR(Hit.ImpactPoint.Z, 120.0, 1e-6);
  // A pitch of 90 lays the long axis flat, so the half height falls from 20 to 10 and the top is
  // at 80 + 10 = 90. A map that followed the move but not the turn would give 100.
  Block->SetActorLocationAndRotation(FVector(350, 60, 80), FRotator(90, 0, 0));
  ASSERT_TRUE(W->LineTraceSingleByChannel(Hit, FVector(350, 60, 250), FVector(350, 60, 50), ECC_Visibility));
  EXPECT_EQ(Hit.GetActor(), Block);
  EXPECT_NEAR(Hit.ImpactPoint.Z, 90.0, 1e-6);
}
