#pragma once
// Scalar helpers: clamping, interpolation, rounding, angles and ranges.
#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr double UE_PI = 3.14159265358979323846;
constexpr double UE_SMALL_NUMBER = 1.e-8;
constexpr double UE_KINDA_SMALL_NUMBER = 1.e-4;

struct FVector;
struct FVector2D;
struct FRotator;

struct FMath {
  template <typename T> static constexpr T Clamp(T X, T Min, T Max) { return X < Min ? Min : (X < Max ? X : Max); }
  template <typename T> static constexpr T Min(T A, T B) { return A < B ? A : B; }
  template <typename T> static constexpr T Max(T A, T B) { return A < B ? B : A; }
  template <typename T> static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
  template <typename T> static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
  template <typename T> static constexpr T Abs(T X) { return X < T(0) ? -X : X; }
  template <typename T> static constexpr T Square(T X) { return X * X; }
  // -1, 0 or 1.
  template <typename T> static constexpr T Sign(T X) { return X > T(0) ? T(1) : (X < T(0) ? T(-1) : T(0)); }
  template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha) {
    return static_cast<T>(A + (B - A) * Alpha);
  }

  static bool IsNearlyEqual(double A, double B, double Tolerance = UE_SMALL_NUMBER) { return std::abs(A - B) <= Tolerance; }
  static bool IsNearlyZero(double Value, double Tolerance = UE_SMALL_NUMBER) { return std::abs(Value) <= Tolerance; }
  static bool IsFinite(double Value) { return std::isfinite(Value); }
  static bool IsNaN(double Value) { return std::isnan(Value); }

  static constexpr double DegreesToRadians(double Degrees) { return Degrees * (UE_PI / 180.0); }
  static constexpr double RadiansToDegrees(double Radians) { return Radians * (180.0 / UE_PI); }

  static int32_t FloorToInt(double X) { return static_cast<int32_t>(std::floor(X)); }
  static int32_t CeilToInt(double X) { return static_cast<int32_t>(std::ceil(X)); }
  static int32_t TruncToInt(double X) { return static_cast<int32_t>(X); }
  // Halves round up: -0.5 gives 0, 0.5 gives 1.
  static int32_t RoundToInt(double X) { return FloorToInt(X + 0.5); }
  static double Frac(double X) { return X - std::floor(X); }

  // Remainder with the sign of X; a divisor of (nearly) zero gives 0 instead of NaN.
  static double Fmod(double X, double Y);

  // Wraps X into [Min, Max], a closed range (Max stays Max). Min == Max gives Max.
  template <typename T> static T Wrap(T X, T Min, T Max) {
    const T Size = Max - Min;
    if (Size == T(0)) return Max;
    if (X < Min) {
      const T Steps = static_cast<T>(std::ceil(static_cast<double>(Min - X) / static_cast<double>(Size)));
      X += Size * Steps;
    } else if (X > Max) {
      const T Steps = static_cast<T>(std::ceil(static_cast<double>(X - Max) / static_cast<double>(Size)));
      X -= Size * Steps;
    }
    return X;
  }

  // Clamps an angle to the arc from Min to Max (degrees, the shorter way round); result in (-180, 180].
  static double ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees);

  // Fraction of Value along Range (X..Y); a zero-length range gives 0 or 1.
  static double GetRangePct(const FVector2D& Range, double Value);
  static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
  static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);

  // Moves Current towards Target by a fraction Speed * DeltaTime of the remaining distance.
  // A speed of 0 or less snaps to Target.
  static double FInterpTo(double Current, double Target, double DeltaTime, double InterpSpeed);
  static FVector VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed);
  static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed);
  // Moves at a constant speed (units per second) towards Target.
  static double FInterpConstantTo(double Current, double Target, double DeltaTime, double InterpSpeed);

  // Process-wide random numbers (seed with SRandInit); see FRandomStream for a private sequence.
  static void SRandInit(int32_t Seed);
  static double FRand();                          // [0, 1)
  static int32_t RandRange(int32_t Min, int32_t Max);  // inclusive
  static double FRandRange(double Min, double Max);
  static bool RandBool();
};
