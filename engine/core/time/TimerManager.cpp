/*
 * Keeps timers in a map keyed by handle and fires their delegates against a private clock, Now,
 * that moves forward only in Tick. SetTimer and SetTimerForNextTick both go through AddTimer,
 * which stamps the due time, set order and arming tick. Tick then asks NextDueTimer for one timer
 * at a time, so the map may change freely between callbacks. Pausing swaps an absolute due time
 * for a remaining time, and unpausing swaps it back.
 */
#include "engine/core/time/TimerManager.h"

#include <atomic>

namespace {
// Shared by every manager so a handle never names another manager's timer.
std::atomic<uint64> GNextTimerHandle{1};
// Breaks ties between equal due times, since iterating an unordered_map gives no dependable order.
std::atomic<uint64> GNextSetOrder{1};
}  // namespace

FTimerHandle FTimerManager::AddTimer(FTimerDelegate Delegate, double Rate, bool bLoop, double Delay) {
  FTimerHandle Handle{GNextTimerHandle.fetch_add(1)};
  FTimer& T = Timers[Handle.Handle];
  T.Delegate = std::move(Delegate);
  T.Rate = Rate;
  T.bLoop = bLoop;
  T.ExpireTime = Now + Delay;
  T.SetOrder = GNextSetOrder.fetch_add(1);
  // Outside a tick this is 0, so the timer may fire in the very next Tick; inside one, it holds
  // the timer back until TickSerial moves on.
  T.ArmedInTick = bTicking ? TickSerial : 0;
  return Handle;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop,
                             float FirstDelay) {
  ClearTimer(InOutHandle);
  // Written as a negation so that a NaN rate is refused too. The old timer is already gone by now
  // and the handle stays invalid.
  if (!(Rate > 0.f)) return;
  const double Delay = FirstDelay >= 0.f ? FirstDelay : Rate;
  InOutHandle = AddTimer(std::move(Delegate), Rate, bLoop, Delay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(FTimerDelegate Delegate) {
  return AddTimer(std::move(Delegate), 0.0, false, 0.0);
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle) {
  if (InOutHandle.IsValid()) Timers.erase(InOutHandle.Handle);
  InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const UObject* Object) {
  if (!Object) return;
  const uint64 Id = Object->GetUniqueID();
  for (auto It = Timers.begin(); It != Timers.end();) {
    It = It->second.Delegate.GetOwnerId() == Id ? Timers.erase(It) : std::next(It);
  }
}

void FTimerManager::ClearAllTimers() { Timers.clear(); }

void FTimerManager::PauseTimer(FTimerHandle Handle) {
  auto It = Timers.find(Handle.Handle);
  if (It == Timers.end() || It->second.bPaused) return;
  // With ExpireTime 10 and Now 7, 3 is stored; unpausing at Now 20 makes the timer due at 23.
  It->second.PausedRemaining = It->second.ExpireTime - Now;
  It->second.bPaused = true;
}

void FTimerManager::UnPauseTimer(FTimerHandle Handle) {
  auto It = Timers.find(Handle.Handle);
  if (It == Timers.end() || !It->second.bPaused) return;
  It->second.ExpireTime = Now + It->second.PausedRemaining;
  It->second.bPaused = false;
  It->second.ArmedInTick = bTicking ? TickSerial : 0;
}

const FTimerManager::FTimer* FTimerManager::Find(FTimerHandle Handle) const {
  auto It = Timers.find(Handle.Handle);
  return It == Timers.end() ? nullptr : &It->second;
}

bool FTimerManager::TimerExists(FTimerHandle Handle) const { return Find(Handle) != nullptr; }

bool FTimerManager::IsTimerActive(FTimerHandle Handle) const {
  const FTimer* T = Find(Handle);
  return T && !T->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle Handle) const {
  const FTimer* T = Find(Handle);
  return T && T->bPaused;
}

float FTimerManager::GetTimerRate(FTimerHandle Handle) const {
  const FTimer* T = Find(Handle);
  return T ? static_cast<float>(T->Rate) : -1.f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle Handle) const {
  const FTimer* T = Find(Handle);
  if (!T) return -1.f;
  return static_cast<float>(T->bPaused ? T->PausedRemaining : T->ExpireTime - Now);
}

float FTimerManager::GetTimerElapsed(FTimerHandle Handle) const {
  const FTimer* T = Find(Handle);
  if (!T) return -1.f;
  return static_cast<float>(T->Rate) - GetTimerRemaining(Handle);
}

uint64 FTimerManager::NextDueTimer() const {
  // Handles start at 1, so 0 can mean that nothing is due, which ends the loop in Tick.
  uint64 BestId = 0;
  const FTimer* Best = nullptr;
  for (const auto& [Id, T] : Timers) {
    if (T.bPaused || T.ExpireTime > Now || (T.ArmedInTick != 0 && T.ArmedInTick == TickSerial)) continue;
    if (!Best || T.ExpireTime < Best->ExpireTime ||
        (T.ExpireTime == Best->ExpireTime && T.SetOrder < Best->SetOrder)) {
      Best = &T;
      BestId = Id;
    }
  }
  return BestId;
}

void FTimerManager::Tick(float DeltaTime) {
  // A callback that calls Tick gets no effect: time does not advance twice and firing does not
  // nest.
  if (bTicking) return;
  bTicking = true;
  ++TickSerial;
  if (DeltaTime > 0.f) Now += DeltaTime;
  while (const uint64 Id = NextDueTimer()) {
    FTimer& T = Timers[Id];
    // Copied because the map entry may be erased below or by the callback itself; T must not be
    // used after Execute.
    const FTimerDelegate Delegate = T.Delegate;
    if (!Delegate.IsBound()) {
      Timers.erase(Id);
      continue;
    }
    if (T.bLoop) {
      // Moved on from the old due time, not from Now, so no period is lost. With Rate 0.5, a step
      // from 0 to 1.2 fires for 0.5 and 1.0 and leaves the timer due at 1.5.
      T.ExpireTime += T.Rate;
    } else {
      Timers.erase(Id);
    }
    Delegate.Execute();
  }
  bTicking = false;
}
