/*
 * Answers time queries from the steady clock or from a manually advanced value, chosen by an
 * atomic flag so any thread may ask.
 */
#include "engine/core/time/PlatformTime.h"

#include <atomic>
#include <chrono>

namespace {
using FClock = std::chrono::steady_clock;
const FClock::time_point GProcessStart = FClock::now();
std::atomic<bool> GDriven{false};
std::atomic<double> GDrivenSeconds{0.0};
}  // namespace

double FPlatformTime::RealSeconds() {
  return std::chrono::duration<double>(FClock::now() - GProcessStart).count();
}

double FPlatformTime::Seconds() {
  return GDriven.load(std::memory_order_acquire) ? GDrivenSeconds.load(std::memory_order_acquire) : RealSeconds();
}

void FEngineClock::BeginDriven(double StartSeconds) {
  // The start time is stored before the flag, so a reader that sees driven mode also sees this
  // value.
  GDrivenSeconds.store(StartSeconds, std::memory_order_release);
  GDriven.store(true, std::memory_order_release);
}

void FEngineClock::EndDriven() { GDriven.store(false, std::memory_order_release); }

bool FEngineClock::IsDriven() { return GDriven.load(std::memory_order_acquire); }

void FEngineClock::Advance(double DeltaSeconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negatives.
  if (!IsDriven() || !(DeltaSeconds > 0.0)) return;
  double Old = GDrivenSeconds.load(std::memory_order_relaxed);
  // A failed exchange reloads Old, so concurrent advances add up.
  while (!GDrivenSeconds.compare_exchange_weak(Old, Old + DeltaSeconds, std::memory_order_acq_rel)) {
  }
}
