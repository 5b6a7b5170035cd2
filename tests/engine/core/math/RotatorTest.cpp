/*
 * Checks rotators against hand-worked axes, then against quaternions, direction vectors and their
 * own inverse. Angles are given in degrees in the order pitch, yaw, roll. Round trips start from a
 * rotator, pass through another form and compare either the angles or the axes, since at a pitch
 * of 90 the angles alone are ambiguous. The later tests cover how angles outside one turn are
 * wrapped or limited.
 */
#include <gtest/gtest.h>

#include "MathTestHelpers.h"

TEST(Rotator, DirectionsFollowTheEngineAxes) {
  struct FCase { FRotator Rot; FVector Forward, Right, Up; };
  const double C30 = std::cos(FMath::DegreesToRadians(30)), S30 = std::sin(FMath::DegreesToRadians(30));
  // Yaw 90 turns forward from +X to +Y and so carries right from +Y to -X. In the last row right
  // is (-sin 30, cos 30, 0), about (-0.5, 0.866, 0).
  const FCase Cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {{90, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},     // pitch up
      {{-90, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},     // roll lowers the right side
      // Straight up with a yaw: right stays horizontal and follows the yaw (no fixed up vector).
      {{90, 30, 0}, {0, 0, 1}, {-S30, C30, 0}, {-C30, -S30, 0}},
  };
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Rot.ToString());
    EXPECT_TRUE(VectorNear(C.Rot.Vector(), C.Forward));
    EXPECT_TRUE(VectorNear(C.Rot.GetForwardVector(), C.Forward));
    EXPECT_TRUE(VectorNear(C.Rot.GetRightVector(), C.Right));
    EXPECT_TRUE(VectorNear(C.Rot.GetUpVector(), C.Up));
  }
  // Goes through operator== instead of VectorNear. std::cos of pi/2 in doubles gives about 6e-17,
  // so a quarter turn has to come out equal to 0 here.
  EXPECT_EQ(FRotator(0, 90, 0).Vector(), FVector(0, 1, 0));
}

TEST(Rotator, AxesAreOrthonormalAndMatchTheQuaternion) {
  FRandomStream Rng(7);
  for (int I = 0; I < 200; ++I) {
    // Pitch stops at 89 either way because near 90 yaw and roll turn about the same axis, and the
    // angle comparison below could not get the same triple back.
    const FRotator R(Rng.FRandRange(-89, 89), Rng.FRandRange(-180, 180), Rng.FRandRange(-180, 180));
    SCOPED_TRACE(R.ToString());
    const FVector F = R.GetForwardVector(), Ri = R.GetRightVector(), U = R.GetUpVector();
    EXPECT_NEAR(F.Size(), 1.0, 1e-12);
    EXPECT_NEAR(F.Dot(Ri), 0.0, 1e-12);
    // Fixes the handedness as well as the right angle: forward x right must be up, as X x Y = Z.
    EXPECT_TRUE(VectorNear(F.Cross(Ri), U, 1e-12));
    const FQuat Q = R.Quaternion();
    const FVector V(3, -4, 5);
    EXPECT_TRUE(VectorNear(Q.RotateVector(V), R.RotateVector(V), 1e-9));
    EXPECT_TRUE(VectorNear(R.UnrotateVector(R.RotateVector(V)), V, 1e-9));
    // Rotator -> quaternion -> rotator.
    const FRotator Back = Q.Rotator();
    EXPECT_TRUE(Back.Equals(R, 1e-6)) << Back.ToString();
    EXPECT_TRUE(FRotator(Q).Equals(R, 1e-6));
    // Direction -> rotator -> direction.
    EXPECT_TRUE(VectorNear(F.Rotation().Vector(), F, 1e-12));
  }
}

// At pitch 90 yaw and roll can trade off, so the test compares pitch and the right vector, here
// (-sin 40, cos 40, 0), and leaves the yaw alone.
TEST(Rotator, RotationOfStraightUpKeepsTheOrientation) {
  const FRotator R(90, 40, 0);
  const FRotator Back = R.Quaternion().Rotator();
  EXPECT_NEAR(Back.Pitch, 90, 1e-6);
  EXPECT_TRUE(VectorNear(Back.GetRightVector(), R.GetRightVector(), 1e-6));
  EXPECT_TRUE(VectorNear(FVector(0, 0, 5).Rotation().Vector(), FVector::UpVector));
  EXPECT_EQ(FVector(0, 5, 0).Rotation(), FRotator(0, 90, 0));
}

TEST(Rotator, AxisNormaliseAndClamp) {
  struct FCase { double In, Clamped, Normalized; };
  // ClampAxis gives [0, 360) and NormalizeAxis (-180, 180], so -180 becomes 180 in both. For
  // -1e-20, adding 360 rounds to exactly 360 in a double, which is outside the range; the result
  // must be 0.
  const FCase Cases[] = {{0, 0, 0},       {360, 0, 0},     {-190, 170, 170}, {540, 180, 180},
                         {180, 180, 180}, {-180, 180, 180}, {350, 350, -10},  {-1e-20, 0, 0},
                         {725, 5, 5}};
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.In);
    EXPECT_DOUBLE_EQ(FRotator::ClampAxis(C.In), C.Clamped);
    EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(C.In), C.Normalized);
  }
  EXPECT_EQ(FRotator(350, -190, 540).GetNormalized(), FRotator(-10, 170, 180));
  EXPECT_EQ(FRotator(-10, 370, -360).Clamp(), FRotator(350, 10, 0));
  FRotator R(370, 0, -200);
  R.Normalize();
  EXPECT_EQ(R, FRotator(10, 0, 160));
  EXPECT_TRUE(FRotator(360, -720, 0).IsNearlyZero());
  // Equals ignores whole turns: 370, -340 and 390 are 10, 20 and 30 after wrapping.
  EXPECT_TRUE(FRotator(10, 20, 30).Equals(FRotator(370, -340, 390)));
}

TEST(Rotator, ClampAngleToAnArc) {
  struct FCase { double Angle, Min, Max, Expected; };
  // The nearer end of the arc wins. 200 is -160, which is 75 from -85 but 115 from 85, so it gives
  // -85. 190 lies inside 170..200 and is returned wrapped, as -170.
  const FCase Cases[] = {
      {350, -85, 85, -10}, {100, -85, 85, 85},  {200, -85, 85, -85}, {270, -85, 85, -85},
      {-100, -85, 85, -85}, {45, -85, 85, 45},   {10, 20, 40, 20},    {190, 170, 200, -170},
  };
  for (const FCase& C : Cases) {
    SCOPED_TRACE(C.Angle);
    EXPECT_NEAR(FMath::ClampAngle(C.Angle, C.Min, C.Max), C.Expected, 1e-9);
  }
}

TEST(Rotator, InverseUndoesTheRotation) {
  const FRotator R(20, 130, -40);
  const FVector V(1, 2, 3);
  // With three non-zero angles, negating each one would not undo the turn, because the order of
  // the axes matters.
  EXPECT_TRUE(VectorNear(R.GetInverse().RotateVector(R.RotateVector(V)), V, 1e-9));
}
