/*
 * Turns a stepped 32-bit seed into integers, fractions, ranges and directions. The range helpers
 * scale one FRand draw, so results depend on the seed and on the order of calls.
 */
#include "engine/core/math/RandomStream.h"

uint32_t FRandomStream::GetUnsignedInt() {
  MutateSeed();
  return Seed;
}

double FRandomStream::FRand() {
  // The top 24 bits as a fraction: never reaches 1.
  MutateSeed();
  return double(Seed >> 8) / double(1u << 24);
}

int32_t FRandomStream::RandHelper(int32_t Max) {
  // Returns before FRand, so this path leaves the sequence where it was.
  if (Max <= 0) return 0;
  const int32_t Value = int32_t(FRand() * double(Max));
  return Value < Max ? Value : Max - 1;
}

int32_t FRandomStream::RandRange(int32_t Min, int32_t Max) {
  if (Max <= Min) return Min;
  // Needs 64 bits: the full int32 span holds 4294967296 values.
  const int64_t Range = int64_t(Max) - int64_t(Min) + 1;
  int64_t Offset = int64_t(FRand() * double(Range));
  if (Offset >= Range) Offset = Range - 1;
  return int32_t(int64_t(Min) + Offset);
}

double FRandomStream::FRandRange(double Min, double Max) { return Min + (Max - Min) * FRand(); }

FVector FRandomStream::GetUnitVector() {
  // Rejection sampling inside the unit ball, then projected to its surface.
  for (;;) {
    const FVector V(FRand() * 2 - 1, FRand() * 2 - 1, FRand() * 2 - 1);
    const double SizeSq = V.SizeSquared();
    // The lower bound keeps the division away from a near-zero length.
    if (SizeSq > UE_KINDA_SMALL_NUMBER && SizeSq <= 1.0) return V / std::sqrt(SizeSq);
  }
}
