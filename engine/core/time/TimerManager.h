#pragma once
// Game-thread timers: next tick, delayed, repeating; clear and pause.
//
// Order within a tick: by due time, then by the order the timers were set.
// A repeating timer fires once for every whole period that has elapsed, so a
// big step catches up (as the engine does); the extra calls are interleaved
// with other timers by due time. A timer set (or re-set) during a tick fires
// no earlier than the next tick. Callbacks may set and clear any timer,
// their own included.
#include <functional>
#include <unordered_map>
#include <utility>

#include "engine/core/CoreTypes.h"
#include "engine/core/object/Object.h"

struct FTimerHandle {
  uint64 Handle = 0;
  bool IsValid() const { return Handle != 0; }
  void Invalidate() { Handle = 0; }
  friend bool operator==(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle == B.Handle; }
  friend bool operator!=(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle != B.Handle; }
};

// A timer callback, optionally tied to an object: once that object is gone
// the callback is unbound and its timer is dropped without firing.
class FTimerDelegate {
 public:
  FTimerDelegate() = default;
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, FTimerDelegate>>>
  FTimerDelegate(F&& Fn) : Function(std::forward<F>(Fn)) {}

  template <class F>
  static FTimerDelegate CreateLambda(F&& Fn) {
    return FTimerDelegate(std::forward<F>(Fn));
  }
  template <class F>
  static FTimerDelegate CreateWeakLambda(const UObject* Owner, F&& Fn) {
    FTimerDelegate D(std::forward<F>(Fn));
    D.Owner = TWeakObjectPtr<UObject>(Owner);
    D.bHasOwner = true;
    return D;
  }
  template <class T>
  static FTimerDelegate CreateUObject(T* Object, void (T::*Method)()) {
    return CreateWeakLambda(Object, [W = TWeakObjectPtr<T>(Object), Method]() {
      if (T* O = W.Get()) (O->*Method)();
    });
  }

  bool IsBound() const { return Function && (!bHasOwner || Owner.IsValid()); }
  void Execute() const {
    if (IsBound()) Function();
  }
  // Id of the owner object, 0 when none.
  uint64 GetOwnerId() const { return bHasOwner ? Owner.GetId() : 0; }

 private:
  std::function<void()> Function;
  TWeakObjectPtr<UObject> Owner;
  bool bHasOwner = false;
};

class FTimerManager {
 public:
  // Rate <= 0 clears the timer. FirstDelay < 0 means "one Rate".
  // A handle that names a live timer replaces it (the handle gets a new value).
  void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop, float FirstDelay = -1.f);
  template <class T>
  void SetTimer(FTimerHandle& InOutHandle, T* Object, void (T::*Method)(), float Rate, bool bLoop,
                float FirstDelay = -1.f) {
    SetTimer(InOutHandle, FTimerDelegate::CreateUObject(Object, Method), Rate, bLoop, FirstDelay);
  }
  // Fires once on the next Tick.
  FTimerHandle SetTimerForNextTick(FTimerDelegate Delegate);

  void ClearTimer(FTimerHandle& InOutHandle);
  void ClearAllTimersForObject(const UObject* Object);
  void ClearAllTimers();
  void PauseTimer(FTimerHandle Handle);
  void UnPauseTimer(FTimerHandle Handle);

  bool TimerExists(FTimerHandle Handle) const;
  bool IsTimerActive(FTimerHandle Handle) const;  // exists and not paused
  bool IsTimerPaused(FTimerHandle Handle) const;
  float GetTimerRate(FTimerHandle Handle) const;       // -1 when it does not exist
  float GetTimerRemaining(FTimerHandle Handle) const;  // -1 when it does not exist
  float GetTimerElapsed(FTimerHandle Handle) const;    // -1 when it does not exist
  int32 GetNumTimers() const { return static_cast<int32>(Timers.size()); }

  // Advances this manager's time and fires what is due.
  void Tick(float DeltaTime);
  double GetTime() const { return Now; }

 private:
  struct FTimer {
    FTimerDelegate Delegate;
    double ExpireTime = 0.0;
    double Rate = 0.0;
    double PausedRemaining = 0.0;
    uint64 SetOrder = 0;
    uint64 ArmedInTick = 0;  // tick serial during which it was set, 0 outside ticks
    bool bLoop = false;
    bool bPaused = false;
  };
  FTimerHandle AddTimer(FTimerDelegate Delegate, double Rate, bool bLoop, double Delay);
  const FTimer* Find(FTimerHandle Handle) const;
  uint64 NextDueTimer() const;

  std::unordered_map<uint64, FTimer> Timers;
  double Now = 0.0;
  uint64 TickSerial = 0;
  bool bTicking = false;
};
