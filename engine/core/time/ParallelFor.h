#pragma once
// ParallelFor(Num, Body): Body(Index) for every index in 0..Num-1, spread over the
// shared thread pool; the calling thread takes indices too and returns once all
// are done. Body must be safe to call from several threads at once.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/time/Async.h"

inline void ParallelFor(int32 Num, const std::function<void(int32)>& Body) {
  if (Num <= 0) return;
  struct FState {
    std::atomic<int32> Next{0};
    std::atomic<int32> Done{0};
    int32 Num = 0;
    const std::function<void(int32)>* Body = nullptr;
    std::mutex Mutex;
    std::condition_variable Finished;
  };
  auto State = std::make_shared<FState>();
  State->Num = Num;
  State->Body = &Body;
  // Helpers that start after every index is taken return without touching Body.
  const auto Work = [](const std::shared_ptr<FState>& S) {
    for (int32 Index = S->Next++; Index < S->Num; Index = S->Next++) {
      (*S->Body)(Index);
      if (++S->Done == S->Num) {
        std::lock_guard<std::mutex> Lock(S->Mutex);
        S->Finished.notify_all();
      }
    }
  };
  const int32 Helpers = std::min(Num - 1, FQueuedThreadPool::NumThreads());
  for (int32 I = 0; I < Helpers; ++I) {
    FQueuedThreadPool::AddTask([State, Work] { Work(State); });
  }
  Work(State);
  std::unique_lock<std::mutex> Lock(State->Mutex);
  State->Finished.wait(Lock, [&] { return State->Done.load() == Num; });
}
