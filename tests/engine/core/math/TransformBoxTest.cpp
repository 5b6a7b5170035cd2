/*
 * Checks transforms, boxes, bounds and planes with small inputs whose results can be worked out by
 * hand. The transform tests send a point forward and back and compare composed transforms with
 * separate steps and with matrices. The box tests start from an empty box, which has to stay
 * neutral when merged and miss when intersected.
 */
#include <gtest/gtest.h>

#include "MathTestHelpers.h"

TEST(Transform, PositionsRoundTripAndCompose) {
  // Both scales are uniform. An uneven scale followed by a rotation can produce shear, which a
  // single rotation, translation and scale cannot hold, so the composition checks would not hold
  // in general.
  const FTransform A(FRotator(10, 80, -30), FVector(50, 0, -10), FVector(2, 2, 2));
  const FTransform B(FRotator(-40, 5, 60), FVector(-3, 7, 100), FVector(0.5, 0.5, 0.5));
  const FVector P(12, -34, 56);
  EXPECT_TRUE(VectorNear(A.InverseTransformPosition(A.TransformPosition(P)), P, 1e-9));
  EXPECT_TRUE(VectorNear(A.InverseTransformVector(A.TransformVector(P)), P, 1e-9));
  // Vectors skip the translation, so the difference between the two results is the location.
  EXPECT_TRUE(VectorNear(A.TransformPosition(P) - A.TransformVector(P), A.GetLocation(), 1e-9));
  // A * B applies A first.
  EXPECT_TRUE(VectorNear((A * B).TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 1e-9));
  EXPECT_TRUE(VectorNear((A * B).ToMatrixWithScale().TransformPosition(P),
                         (A.ToMatrixWithScale() * B.ToMatrixWithScale()).TransformPosition(P), 1e-9));
  EXPECT_TRUE(VectorNear(A.Inverse().TransformPosition(A.TransformPosition(P)), P, 1e-9));
  // The relative transform is applied first and B second, which must lead back to A.
  EXPECT_TRUE((A.GetRelativeTransform(B) * B).Equals(A, 1e-9));
  EXPECT_TRUE(VectorNear(FTransform(FRotator(0, 90, 0)).TransformVector(FVector::ForwardVector), FVector::RightVector));
}

TEST(Transform, ZeroScaleDoesNotProduceNaN) {
  // The Y scale is 0, so dividing (5 - 2) by it would give infinity. The inverse yields 0 on that
  // axis, while X gives 5 - 1 = 4 and Z gives 5 - 3 = 2.
  const FTransform Flat(FQuat::Identity, FVector(1, 2, 3), FVector(1, 0, 1));
  const FVector Back = Flat.InverseTransformPosition(FVector(5, 5, 5));
  EXPECT_FALSE(Back.ContainsNaN());
  EXPECT_EQ(Back, FVector(4, 0, 2));
}

TEST(Box, GrowsFromEmptyAndMeasures) {
  FBox Box;
  EXPECT_FALSE(Box.IsValid);
  // The first point replaces the empty bounds; had the origin been counted in, Min would be (0, 0,
  // 0).
  Box += FVector(1, 2, 3);
  EXPECT_TRUE(Box.IsValid);
  EXPECT_EQ(Box.Min, FVector(1, 2, 3));
  Box += FVector(-1, 6, 3);
  Box += FBox();  // an empty box adds nothing
  EXPECT_EQ(Box.Min, FVector(-1, 2, 3));
  EXPECT_EQ(Box.Max, FVector(1, 6, 3));
  EXPECT_EQ(Box.GetCenter(), FVector(0, 4, 3));
  // Extent is half the size: Y runs from 2 to 6, so 2. A thickness of 0 in Z is still a valid box.
  EXPECT_EQ(Box.GetExtent(), FVector(1, 2, 0));
  FBox Empty;
  Empty += Box;
  EXPECT_EQ(Empty, Box);
}

TEST(Box, IntersectAndOverlap) {
  const FBox A(FVector(0, 0, 0), FVector(10, 10, 10));
  struct FCase { FBox B; bool bIntersects; };
  const FCase Cases[] = {{{FVector(5, 5, 5), FVector(15, 15, 15)}, true},
                         {{FVector(10, 0, 0), FVector(20, 10, 10)}, true},  // touching faces
                         {{FVector(11, 0, 0), FVector(20, 10, 10)}, false},
                         {{FVector(2, 2, 2), FVector(3, 3, 3)}, true},
                         {FBox(), false}};
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.B.ToString());
    // Intersect must give the same answer from both sides, and Overlap must return an invalid box
    // exactly when it says no.
    EXPECT_EQ(A.Intersect(C.B), C.bIntersects);
    EXPECT_EQ(C.B.Intersect(A), C.bIntersects);
    EXPECT_EQ(A.Overlap(C.B).IsValid, C.bIntersects);
  }
  EXPECT_EQ(A.Overlap({FVector(5, 5, 5), FVector(15, 15, 15)}), FBox(FVector(5, 5, 5), FVector(10, 10, 10)));
  EXPECT_TRUE(A.IsInside(FVector(5, 5, 5)));
  EXPECT_FALSE(A.IsInside(FVector(10, 5, 5)));
  EXPECT_TRUE(A.IsInsideOrOn(FVector(10, 5, 5)));
}

TEST(Box, TransformAndBounds) {
  const FBox A(FVector(0, 0, 0), FVector(10, 20, 30));
  // Yaw 90 maps (x, y) to (-y, x), so X covers -20..0 and then 80..100 after the move, while Y
  // covers 0..10.
  const FBox Turned = A.TransformBy(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)));
  EXPECT_TRUE(VectorNear(Turned.Min, FVector(80, 0, 0), 1e-9));
  EXPECT_TRUE(VectorNear(Turned.Max, FVector(100, 10, 30), 1e-9));
  const FBoxSphereBounds Bounds(A);
  EXPECT_EQ(Bounds.Origin, FVector(5, 10, 15));
  // The sphere passes through the corners: the radius is the half diagonal, the square root of
  // 350.
  EXPECT_NEAR(Bounds.SphereRadius, FVector(5, 10, 15).Size(), 1e-12);
  EXPECT_EQ(Bounds.GetBox(), A);
  const FBoxSphereBounds Both = Bounds + FBoxSphereBounds(FBox(FVector(-10, 0, 0), FVector(0, 1, 1)));
  EXPECT_EQ(Both.GetBox(), FBox(FVector(-10, 0, 0), FVector(10, 20, 30)));
}

TEST(Plane, DistanceAndThreePoints) {
  const FPlane Floor(FVector(0, 0, 5), FVector::UpVector);
  EXPECT_DOUBLE_EQ(Floor.PlaneDot(FVector(3, 4, 8)), 3.0);
  // The order of the points sets the side: (1, 0, 0) x (0, 1, 0) points up.
  const FPlane P(FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0));
  EXPECT_TRUE(VectorNear(P.GetNormal(), FVector::UpVector));
}
