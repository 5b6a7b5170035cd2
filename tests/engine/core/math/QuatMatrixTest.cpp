/*
 * Checks that quaternions, rotators, matrices and transforms describe the same rotations and agree
 * on order and direction. Most checks send a vector through two routes and compare the ends. The
 * last test follows points from the world through view and projection to screen coordinates, where
 * X and Y run from -1 to 1 and Z goes from -1 at the near plane to 1 at the far plane.
 */
#include <gtest/gtest.h>

#include "MathTestHelpers.h"

TEST(Quat, AxisAngleAndComposition) {
  const FQuat Yaw90(FVector::UpVector, UE_PI / 2);
  // Fixes the direction of a positive yaw: it turns +X towards +Y.
  EXPECT_TRUE(VectorNear(Yaw90.RotateVector(FVector::ForwardVector), FVector::RightVector));
  EXPECT_TRUE(Yaw90.Equals(FRotator(0, 90, 0).Quaternion()));
  FVector Axis;
  double Angle = 0;
  Yaw90.ToAxisAndAngle(Axis, Angle);
  EXPECT_TRUE(VectorNear(Axis, FVector::UpVector));
  EXPECT_NEAR(Angle, UE_PI / 2, 1e-12);

  // A * B rotates by B first.
  const FQuat Pitch(FVector::RightVector, -UE_PI / 2);  // engine pitch +90
  // Pitch lifts forward to up, and the yaw about the up axis leaves it there. In the other order
  // the result would be right, so a swapped product fails.
  const FVector V = (Yaw90 * Pitch).RotateVector(FVector::ForwardVector);
  EXPECT_TRUE(VectorNear(V, Yaw90.RotateVector(Pitch.RotateVector(FVector::ForwardVector))));
  EXPECT_TRUE(VectorNear((Yaw90 * Yaw90.Inverse()).RotateVector(V), V));
  EXPECT_TRUE(VectorNear(Yaw90.UnrotateVector(Yaw90.RotateVector(V)), V));
  // The distance is the full turn between the rotations, not the half angle a quaternion stores.
  EXPECT_NEAR(Yaw90.AngularDistance(FQuat::Identity), UE_PI / 2, 1e-9);
}

TEST(Quat, SlerpTakesTheShortPath) {
  const FQuat A = FRotator(0, 0, 0).Quaternion();
  const FQuat B = FRotator(0, 90, 0).Quaternion();
  EXPECT_TRUE(FQuat::Slerp(A, B, 0).Equals(A));
  EXPECT_TRUE(FQuat::Slerp(A, B, 1).Equals(B));
  EXPECT_TRUE(FQuat::Slerp(A, B, 0.5).Rotator().Equals(FRotator(0, 45, 0), 1e-6));
  // The same end rotation written with the opposite sign still goes the short way.
  EXPECT_TRUE(FQuat::Slerp(A, B * -1.0, 0.5).Rotator().Equals(FRotator(0, 45, 0), 1e-6));
  // Across the +-180 seam: from 170 to -170 passes 180.
  const FQuat Mid = FQuat::Slerp(FRotator(0, 170, 0).Quaternion(), FRotator(0, -170, 0).Quaternion(), 0.5);
  EXPECT_TRUE(Mid.Rotator().Equals(FRotator(0, 180, 0), 1e-6));
  // The blend must stay at unit length, or it would no longer be a pure rotation.
  EXPECT_NEAR(Mid.Size(), 1.0, 1e-12);
}

TEST(Quat, FindBetweenVectors) {
  // Covers a right angle, vectors that are not unit length, opposite vectors, whose cross product
  // is zero and gives no axis, and equal vectors, which need no turn.
  const FVector Pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-3, 1, 0.5}}, {{1, 0, 0}, {-1, 0, 0}},
                              {{0, 0, 1}, {0, 0, 1}}};
  for (const auto& P : Pairs) {
    const FQuat Q = FQuat::FindBetweenVectors(P[0], P[1]);
    EXPECT_TRUE(VectorNear(Q.RotateVector(P[0].GetSafeNormal()), P[1].GetSafeNormal(), 1e-9));
  }
}

TEST(Matrix, InverseOfATransform) {
  // Three different angles and an uneven scale, so that a mixed up axis or order shows in the
  // results.
  const FTransform T(FRotator(30, -60, 15), FVector(100, -20, 5), FVector(2, 0.5, 3));
  const FMatrix M = T.ToMatrixWithScale();
  EXPECT_TRUE((M * M.Inverse()).Equals(FMatrix::Identity, 1e-9));
  EXPECT_TRUE((M.Inverse() * M).Equals(FMatrix::Identity, 1e-9));
  const FVector P(7, 8, 9);
  EXPECT_TRUE(VectorNear(M.TransformPosition(P), T.TransformPosition(P), 1e-9));
  EXPECT_TRUE(VectorNear(M.Inverse().TransformPosition(M.TransformPosition(P)), P, 1e-9));
  // A rotation has determinant 1, so only the scale remains: 2 * 0.5 * 3 = 3.
  EXPECT_NEAR(M.Determinant(), 2 * 0.5 * 3, 1e-9);
  EXPECT_TRUE(M.Rotator().Equals(FRotator(30, -60, 15), 1e-6));
  EXPECT_TRUE(M.ToQuat().Equals(T.Rotation, 1e-9));
  EXPECT_TRUE(VectorNear(M.GetScaleVector(), FVector(2, 0.5, 3), 1e-9));

  // Flattening Y makes the determinant 0, so no inverse exists and identity is returned in its
  // place.
  FMatrix Singular = FMatrix::MakeScale(FVector(1, 0, 1));
  EXPECT_EQ(Singular.Inverse(), FMatrix::Identity);
}

TEST(Matrix, ViewAndProjectionForAZUpXForwardWorld) {
  // Camera at (-100, 0, 0) looking along +X.
  const FMatrix View = FMatrix::MakeView(FVector(-100, 0, 0), FRotator(0, 0, 0));
  // View space has X right, Y up and Z as depth. The point is 100 ahead of the camera, 10 to the
  // right and 20 up.
  EXPECT_TRUE(VectorNear(View.TransformPosition(FVector(0, 10, 20)), FVector(10, 20, 100)));
  // The angle is half of the horizontal view: at 45 degrees a point 100 ahead and 100 to the right
  // lies exactly on the edge.
  const FMatrix Proj = FMatrix::MakePerspective(FMath::DegreesToRadians(45), 1920, 1080, 10, 1000);
  // Matrices apply from left to right, view first, the reverse of the quaternion product above.
  const FMatrix ViewProj = View * Proj;
  // Depth counts from the camera at -100, so X = -90 is 10 away and X = 900 is 1000 away.
  EXPECT_NEAR(ViewProj.TransformPositionProjected(FVector(-90, 0, 0)).Z, -1.0, 1e-9);   // near plane
  EXPECT_NEAR(ViewProj.TransformPositionProjected(FVector(900, 0, 0)).Z, 1.0, 1e-9);    // far plane
  const FVector RightEdge = ViewProj.TransformPositionProjected(FVector(0, 100, 0));     // 45 degrees right
  EXPECT_NEAR(RightEdge.X, 1.0, 1e-9);
  EXPECT_NEAR(RightEdge.Y, 0.0, 1e-9);
  EXPECT_GT(ViewProj.TransformPositionProjected(FVector(0, 0, 10)).Y, 0.0);              // up is up
  // Yawed camera: looking along +Y, the world -X side is on the screen's right.
  const FMatrix Yawed = FMatrix::MakeView(FVector::ZeroVector, FRotator(0, 90, 0)) * Proj;
  const FVector Ahead = Yawed.TransformPositionProjected(FVector(-10, 100, 0));
  EXPECT_GT(Ahead.X, 0.0);
  EXPECT_NEAR(Ahead.Y, 0.0, 1e-9);

  const FMatrix Ortho = FMatrix::MakeOrthographic(400, 200, 0, 1000);
  // Seen from the camera the point is 200 right, 100 up and 500 deep. Half of the 400 by 200 view
  // is 200 by 100, so it sits in the corner, and 500 is midway through the depth range, which
  // gives 0.
  const FVector O = (View * Ortho).TransformPositionProjected(FVector(400, 200, 100));
  EXPECT_TRUE(VectorNear(O, FVector(1, 1, 0), 1e-9));
}
