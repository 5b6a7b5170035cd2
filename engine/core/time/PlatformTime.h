#pragma once
// The engine clock. FPlatformTime::Seconds() reads wall time, unless a test
// drives the clock, in which case it answers the driven time and only moves
// when the test (or the frame loop with a fixed step) advances it.
#include "engine/core/CoreTypes.h"

struct FPlatformTime {
  // Seconds since the process started (monotonic), or the driven time.
  static double Seconds();
  // Wall time, whether or not the clock is driven (for measuring real work).
  static double RealSeconds();
};

class FEngineClock {
 public:
  // Switches to the driven clock, starting at StartSeconds.
  static void BeginDriven(double StartSeconds = 0.0);
  // Back to wall time.
  static void EndDriven();
  static bool IsDriven();
  // Moves the driven clock forward; ignored when not driven or Delta < 0.
  static void Advance(double DeltaSeconds);

  // RAII helper for tests.
  struct FScopedDriven {
    explicit FScopedDriven(double StartSeconds = 0.0) { BeginDriven(StartSeconds); }
    ~FScopedDriven() { EndDriven(); }
    FScopedDriven(const FScopedDriven&) = delete;
    FScopedDriven& operator=(const FScopedDriven&) = delete;
  };
};
