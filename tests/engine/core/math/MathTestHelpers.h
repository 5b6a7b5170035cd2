/*
 * Gives tests a vector comparison within a tolerance that prints both vectors when it fails.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/math/Math.h"

inline testing::AssertionResult VectorNear(const FVector& A, const FVector& B, double Tolerance = 1e-9) {
  if (A.Equals(B, Tolerance)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << A.ToString() << " vs " << B.ToString();
}
