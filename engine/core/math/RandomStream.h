/*
 * Holds a seed and steps it with wrapping 32-bit arithmetic, so the same start and the same calls
 * repeat the same sequence.
 */
#pragma once
// A repeatable pseudo-random sequence from a seed.
#include <cstdint>

#include "engine/core/math/Vector.h"

class FRandomStream {
public:
  FRandomStream() = default;
  explicit FRandomStream(int32_t InSeed) { Initialize(InSeed); }

  void Initialize(int32_t InSeed) { InitialSeed = InSeed; Seed = uint32_t(InSeed); }
  void Reset() { Seed = uint32_t(InitialSeed); }
  int32_t GetInitialSeed() const { return InitialSeed; }
  int32_t GetCurrentSeed() const { return int32_t(Seed); }

  // [0, 1)
  double FRand();
  double GetFraction() { return FRand(); }
  uint32_t GetUnsignedInt();
  // [0, Max - 1]; 0 when Max <= 0.
  int32_t RandHelper(int32_t Max);
  // Inclusive on both ends; Max < Min gives Min.
  int32_t RandRange(int32_t Min, int32_t Max);
  double FRandRange(double Min, double Max);
  // Takes bit 16 because the low bits of a power-of-two generator repeat after short cycles.
  bool RandBool() { return (GetUnsignedInt() >> 16) & 1u; }
  FVector GetUnitVector();

private:
  // Unsigned overflow wraps modulo 2^32; seed 0 steps to 907633515.
  void MutateSeed() { Seed = Seed * 196314165u + 907633515u; }

  int32_t InitialSeed = 0;
  uint32_t Seed = 0;
};
