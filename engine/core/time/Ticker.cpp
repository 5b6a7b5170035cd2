/*
 * Keeps a list of timed callbacks and fires the due ones on each Tick. Tick works on a snapshot
 * and calls delegates unlocked, so they can add or remove tickers themselves.
 */
#include "engine/core/time/Ticker.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64> GNextTickerId{1};
}

FTSTicker& FTSTicker::GetCoreTicker() {
  static FTSTicker Ticker;
  return Ticker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(FTickerDelegate Delegate, float DelaySeconds) {
  auto E = std::make_shared<FElement>();
  E->Id = GNextTickerId.fetch_add(1);
  E->Delegate = std::move(Delegate);
  E->Delay = DelaySeconds > 0.f ? DelaySeconds : 0.0;
  std::lock_guard<std::mutex> Lock(Mutex);
  E->FireTime = Now + E->Delay;
  // Makes the first elapsed time count from registration.
  E->LastFireTime = Now;
  Elements.push_back(E);
  return FDelegateHandle{E->Id};
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle) { GetCoreTicker().Remove(Handle); }

void FTSTicker::Remove(FDelegateHandle Handle) {
  if (!Handle.IsValid()) return;
  std::lock_guard<std::mutex> Lock(Mutex);
  for (auto& E : Elements) {
    if (E->Id == Handle.Id) E->bRemoved = true;
  }
  // During a tick the entry is only flagged; Tick checks the flag before each call and erases
  // afterwards.
  if (!bTicking) {
    std::erase_if(Elements, [](const auto& E) { return E->bRemoved; });
  }
}

int32 FTSTicker::GetNumTickers() const {
  std::lock_guard<std::mutex> Lock(Mutex);
  return static_cast<int32>(std::count_if(Elements.begin(), Elements.end(), [](const auto& E) { return !E->bRemoved; }));
}

void FTSTicker::Tick(float DeltaTime) {
  std::vector<std::shared_ptr<FElement>> Snapshot;
  {
    std::lock_guard<std::mutex> Lock(Mutex);
    // A Tick made from inside a callback returns without advancing time.
    if (bTicking) return;
    bTicking = true;
    if (DeltaTime > 0.f) Now += DeltaTime;
    Snapshot = Elements;  // tickers added during this tick wait for the next
  }
  for (const auto& E : Snapshot) {
    double Elapsed = 0.0;
    {
      std::lock_guard<std::mutex> Lock(Mutex);
      if (E->bRemoved || E->FireTime > Now) continue;
      Elapsed = Now - E->LastFireTime;
      E->LastFireTime = Now;
      // Rescheduled from now, so missed periods are dropped: with a 0.6 delay and 0.25 frames, it
      // fires at 0.75 and is next due at 1.35.
      E->FireTime = Now + E->Delay;
    }
    if (!E->Delegate(static_cast<float>(Elapsed))) {
      std::lock_guard<std::mutex> Lock(Mutex);
      E->bRemoved = true;
    }
  }
  std::lock_guard<std::mutex> Lock(Mutex);
  std::erase_if(Elements, [](const auto& E) { return E->bRemoved; });
  bTicking = false;
}
