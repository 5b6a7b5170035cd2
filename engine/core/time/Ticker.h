#pragma once
// The core ticker: callbacks run by the frame loop, independent of any world.
// A callback gets the time since its last call and returns false to stop.
// With a delay it runs at most once per frame, when that delay has passed
// (no catch-up). Adding and removing is safe from any thread and during Tick;
// callbacks run on the game thread.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/CoreTypes.h"

using FTickerDelegate = std::function<bool(float DeltaTime)>;

class FTSTicker {
 public:
  struct FDelegateHandle {
    uint64 Id = 0;
    bool IsValid() const { return Id != 0; }
    void Reset() { Id = 0; }
    friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) { return A.Id == B.Id; }
  };

  // The process-wide ticker that the frame loop drives.
  static FTSTicker& GetCoreTicker();

  FDelegateHandle AddTicker(FTickerDelegate Delegate, float DelaySeconds = 0.f);
  static void RemoveTicker(FDelegateHandle Handle);  // on the core ticker
  void Remove(FDelegateHandle Handle);
  void Tick(float DeltaTime);
  double GetTime() const { return Now; }
  int32 GetNumTickers() const;

 private:
  struct FElement {
    uint64 Id = 0;
    FTickerDelegate Delegate;
    double Delay = 0.0;
    double FireTime = 0.0;
    double LastFireTime = 0.0;
    bool bRemoved = false;
  };
  mutable std::mutex Mutex;
  std::vector<std::shared_ptr<FElement>> Elements;
  double Now = 0.0;
  bool bTicking = false;
};
