/*
 * Pins the edge behaviour of the scalar helpers, random streams and vectors with values that can
 * be worked out by hand. Results that are exact are compared exactly, and a tolerance appears
 * where rounding enters. Degenerate input such as a zero divisor, an empty range or a zero vector
 * must give a defined answer and not NaN.
 */
#include <gtest/gtest.h>

#include <set>

#include "MathTestHelpers.h"

TEST(MathUtility, RoundingSignAndClamp) {
  EXPECT_EQ(FMath::RoundToInt(2.5), 3);
  // Halves round up, as in floor(X + 0.5): 2.5 gives 3, -0.5 gives 0, and -0.6 gives floor(-0.1),
  // which is -1.
  EXPECT_EQ(FMath::RoundToInt(-0.5), 0);
  EXPECT_EQ(FMath::RoundToInt(-0.6), -1);
  // Goes down, not towards zero as a cast would.
  EXPECT_EQ(FMath::FloorToInt(-0.1), -1);
  EXPECT_EQ(FMath::Sign(-3.0), -1.0);
  EXPECT_EQ(FMath::Sign(0), 0);
  EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
  EXPECT_EQ(FMath::Clamp(-1.0, 0.0, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
  EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-9));
  EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.001));
  EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.001, 0.01));
  EXPECT_FALSE(FMath::IsFinite(std::nan("")));
  EXPECT_DOUBLE_EQ(FMath::DegreesToRadians(180), UE_PI);
}

TEST(MathUtility, FmodAndWrap) {
  EXPECT_DOUBLE_EQ(FMath::Fmod(7.5, 2.0), 1.5);
  // The remainder takes the sign of the first argument: -7.5 is -3 * 2 - 1.5.
  EXPECT_DOUBLE_EQ(FMath::Fmod(-7.5, 2.0), -1.5);
  EXPECT_EQ(FMath::Fmod(3.0, 0.0), 0.0);  // no NaN
  struct FCase { double X, Min, Max, Expected; };
  // Whole spans are added or removed until the value fits: 35 loses three tens, -3 gains one. The
  // upper end stays as it is, so 10 does not become 0, and an empty range returns its only value.
  const FCase Cases[] = {{5, 0, 10, 5}, {12, 0, 10, 2}, {-3, 0, 10, 7}, {10, 0, 10, 10},
                         {35, 0, 10, 5}, {-25, 0, 10, 5}, {4, 4, 4, 4}};
  for (const FCase& C : Cases) EXPECT_DOUBLE_EQ(FMath::Wrap(C.X, C.Min, C.Max), C.Expected) << C.X;
  EXPECT_EQ(FMath::Wrap(7, 0, 5), 2);
  // The integer span is also Max - Min, 5 here and not 6: -1 + 5 is 4.
  EXPECT_EQ(FMath::Wrap(-1, 0, 5), 4);
}

TEST(MathUtility, MappedRanges) {
  const FVector2D In(0, 100), Out(1, 3);
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, 50), 2);
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, -10), 1);
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(In, Out, 1000), 3);
  // The fraction is (25 - 100) / (0 - 100) = 0.75, and 1 + 0.75 * 2 is 2.5.
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(100, 0), Out, 25), 2.5);  // reversed input
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5, 5), Out, 4), 1);       // empty input range
  // With no width to divide by, a value below the point gives the low output and one at the point
  // gives the high output.
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(FVector2D(5, 5), Out, 5), 3);
  EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(In, Out, 200), 5);
}

TEST(MathUtility, InterpolationTowardsATarget) {
  // Covers the share DeltaTime * Speed of the remaining distance: 0.1 * 5 is half of 10. The share
  // is held at 1, which is why a long frame lands on the target.
  EXPECT_DOUBLE_EQ(FMath::FInterpTo(0, 10, 0.1, 5), 5);
  EXPECT_DOUBLE_EQ(FMath::FInterpTo(0, 10, 1, 5), 10);  // never overshoots
  EXPECT_DOUBLE_EQ(FMath::FInterpTo(0, 10, 0.1, 0), 10); // no speed snaps
  // Here speed is units per second, so 0.5 * 4 moves 2 whatever the distance.
  EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(0, 10, 0.5, 4), 2);
  EXPECT_TRUE(VectorNear(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 20, 0), 0.1, 5), FVector(5, 10, 0)));
  // Rotators turn the short way round: 170 -> -170 passes 180.
  const FRotator R = FMath::RInterpTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1, 5);
  EXPECT_NEAR(R.Yaw, 180, 1e-9);
  // No elapsed time means no movement, unlike a speed of zero, which snaps.
  EXPECT_EQ(FMath::RInterpTo(FRotator(0, 10, 0), FRotator(0, 20, 0), 0.0, 5), FRotator(0, 10, 0));
}

TEST(MathUtility, RandomStreamsRepeatAndStayInRange) {
  FRandomStream A(1234), B(1234), C(99);
  bool bDiffers = false;
  for (int I = 0; I < 100; ++I) {
    const double X = A.FRand();
    EXPECT_EQ(X, B.FRand());
    bDiffers |= X != C.FRand();
    EXPECT_GE(X, 0.0);
    EXPECT_LT(X, 1.0);
  }
  EXPECT_TRUE(bDiffers);
  // Both streams return to the start of seed 1234 by different routes, so their next draws must
  // agree.
  A.Reset();
  B.Initialize(1234);
  EXPECT_EQ(A.RandRange(0, 1000), B.RandRange(0, 1000));

  std::set<int> Seen;
  // Enough draws for each of the five values to turn up, and the fixed seed makes the outcome
  // repeatable.
  for (int I = 0; I < 2000; ++I) {
    const int V = A.RandRange(-2, 2);
    EXPECT_GE(V, -2);
    EXPECT_LE(V, 2);
    Seen.insert(V);
  }
  EXPECT_EQ(Seen.size(), 5u);  // both ends are reachable
  EXPECT_EQ(A.RandRange(5, 5), 5);
  // A maximum below the minimum answers the minimum.
  EXPECT_EQ(A.RandRange(5, 1), 5);
  // This span holds 2^32 values, more than an int32 can count, so the width has to be computed in
  // a wider type.
  EXPECT_GE(A.RandRange(INT32_MIN, INT32_MAX), INT32_MIN);
  const double F = A.FRandRange(-1, 1);
  EXPECT_TRUE(F >= -1 && F < 1);
  EXPECT_NEAR(A.GetUnitVector().Size(), 1.0, 1e-12);

  FMath::SRandInit(5);
  const int First = FMath::RandRange(0, 1 << 30);
  FMath::SRandInit(5);
  EXPECT_EQ(FMath::RandRange(0, 1 << 30), First);
}

TEST(Vector, ProductsNormalsAndText) {
  const FVector A(1, 2, 3), B(4, 5, 6);
  EXPECT_DOUBLE_EQ(A.Dot(B), 32);
  EXPECT_DOUBLE_EQ(A | B, 32);
  // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) gives (-3, 6, -3).
  EXPECT_EQ(A.Cross(B), FVector(-3, 6, -3));
  EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
  EXPECT_EQ(A + B, FVector(5, 7, 9));
  EXPECT_EQ(B - A, FVector(3, 3, 3));
  EXPECT_EQ(A * 2.0, FVector(2, 4, 6));
  EXPECT_EQ(B / 2.0, FVector(2, 2.5, 3));
  EXPECT_DOUBLE_EQ(FVector(3, 4, 0).Size(), 5);
  EXPECT_DOUBLE_EQ(FVector(3, 4, 0).SizeSquared(), 25);
  EXPECT_DOUBLE_EQ(FVector::Dist(FVector(1, 1, 1), FVector(1, 4, 5)), 5);
  EXPECT_TRUE(VectorNear(FVector(0, 3, 4).GetSafeNormal(), FVector(0, 0.6, 0.8)));
  EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
  // The tolerance is compared with the squared length, 1e-12 here, so the vector counts as too
  // short and the given fallback comes back.
  EXPECT_EQ(FVector(1e-6, 0, 0).GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector), FVector::UpVector);
  EXPECT_TRUE(FVector(1e-5, -1e-5, 0).IsNearlyZero());
  EXPECT_FALSE(FVector(1e-3, 0, 0).IsNearlyZero());
  EXPECT_EQ(FVector(1, 2.5, -3).ToString(), "X=1.000 Y=2.500 Z=-3.000");
  EXPECT_EQ(FVector2D(3, 4).Size(), 5);
  EXPECT_EQ(FIntPoint(3, 4) + FIntPoint(1, 1), FIntPoint(4, 5));
}
