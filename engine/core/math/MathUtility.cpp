/*
 * Does the out-of-line work of FMath: angle and range mapping, easing towards a target, and
 * process-wide random numbers. The mapping functions rest on GetRangePct. The easing functions
 * keep no state, so the caller passes the last result back in as Current. The random functions
 * share one stream behind one mutex.
 */
#include "engine/core/math/MathUtility.h"

#include <mutex>

#include "engine/core/math/RandomStream.h"
#include "engine/core/math/Rotator.h"

double FMath::Fmod(double X, double Y) {
  if (std::abs(Y) <= UE_SMALL_NUMBER) return 0.0;
  return std::fmod(X, Y);
}

// The arc runs upwards from Min to Max and may cross 180: 170 to -170 is 20 degrees wide, centred
// on 180. Measuring from the centre finds the nearer end without special cases for the wrap.
double FMath::ClampAngle(double AngleDegrees, double MinAngleDegrees, double MaxAngleDegrees) {
  const double MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5;
  const double RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
  const double DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);
  if (DeltaFromCenter > MaxDelta) return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
  if (DeltaFromCenter < -MaxDelta) return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
  return FRotator::NormalizeAxis(AngleDegrees);
}

// The result is not clamped: 25 in (10, 20) gives 1.5. A reversed range works too: 15 in (20, 10)
// gives 0.5.
double FMath::GetRangePct(const FVector2D& Range, double Value) {
  const double Divisor = Range.Y - Range.X;
  if (IsNearlyZero(Divisor)) return Value >= Range.Y ? 1.0 : 0.0;
  return (Value - Range.X) / Divisor;
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value) {
  const double Pct = Clamp(GetRangePct(InputRange, Value), 0.0, 1.0);
  return Lerp(OutputRange.X, OutputRange.Y, Pct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value) {
  return Lerp(OutputRange.X, OutputRange.Y, GetRangePct(InputRange, Value));
}

double FMath::FInterpTo(double Current, double Target, double DeltaTime, double InterpSpeed) {
  if (InterpSpeed <= 0.0) return Target;
  const double Dist = Target - Current;
  // The distance is squared, so this snaps within 1e-4 of Target. Capping the fraction at 1 stops
  // a long frame from overshooting.
  if (Dist * Dist < UE_SMALL_NUMBER) return Target;
  return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed) {
  if (InterpSpeed <= 0.0) return Target;
  const FVector Dist = Target - Current;
  if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER) return Target;
  return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed) {
  // Tested before the speed, so a zero DeltaTime holds Current even when the speed would snap.
  if (DeltaTime == 0.0 || Current == Target) return Current;
  if (InterpSpeed <= 0.0) return Target;
  // Turn the short way round each axis.
  const FRotator Delta = (Target - Current).GetNormalized();
  if (Delta.IsNearlyZero()) return Target;
  return (Current + Delta * Clamp(DeltaTime * InterpSpeed, 0.0, 1.0)).GetNormalized();
}

double FMath::FInterpConstantTo(double Current, double Target, double DeltaTime, double InterpSpeed) {
  const double Dist = Target - Current;
  if (Dist * Dist < UE_SMALL_NUMBER) return Target;
  // The largest move this call may make; a shorter remaining distance lands on Target. Speed 0
  // stays put, unlike in FInterpTo.
  const double Step = InterpSpeed * DeltaTime;
  return Current + Clamp(Dist, -Step, Step);
}

namespace {
// Held for the whole of each random call. It is not recursive, so none of those functions may call
// another.
std::mutex GRandMutex;
FRandomStream& GlobalStream() {
  // Built on first use from a fixed seed; callers must hold GRandMutex.
  static FRandomStream Stream(0x2545F491);
  return Stream;
}
} // namespace

void FMath::SRandInit(int32_t Seed) {
  std::lock_guard Lock(GRandMutex);
  GlobalStream().Initialize(Seed);
}
double FMath::FRand() {
  std::lock_guard Lock(GRandMutex);
  return GlobalStream().FRand();
}
int32_t FMath::RandRange(int32_t Min, int32_t Max) {
  std::lock_guard Lock(GRandMutex);
  return GlobalStream().RandRange(Min, Max);
}
double FMath::FRandRange(double Min, double Max) {
  std::lock_guard Lock(GRandMutex);
  return GlobalStream().FRandRange(Min, Max);
}
bool FMath::RandBool() {
  std::lock_guard Lock(GRandMutex);
  return GlobalStream().RandBool();
}
