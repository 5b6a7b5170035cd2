/*
 * Checks that a parallel loop visits each index once and returns after the work is done, including
 * when the calling threads belong to the pool it draws on.
 */
#include "engine/core/time/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

TEST(ParallelFor, RunsEveryIndexOnceAndReturnsWhenAllAreDone) {
  for (const int32 Num : {0, 1, 7, 5000}) {
    // Num 0 still gets one slot, so the test can see that index 0 was not run.
    std::vector<std::atomic<int32>> Hits(size_t(std::max(Num, 1)));
    ParallelFor(Num, [&](int32 I) { ++Hits[size_t(I)]; });
    for (int32 I = 0; I < Num; ++I) ASSERT_EQ(Hits[size_t(I)].load(), 1) << Num << " " << I;
    if (Num == 0) {
      EXPECT_EQ(Hits[0].load(), 0);
    }
  }
}

TEST(ParallelFor, FinishesWhenCalledFromInsideBusyPoolTasks) {
  // Every pool thread runs a loop of its own: the callers must not wait on helpers that never start.
  const int32 Callers = FQueuedThreadPool::NumThreads() + 2;
  std::atomic<int64> Total{0};
  std::vector<std::future<void>> Done;
  for (int32 C = 0; C < Callers; ++C) {
    Done.push_back(Async(EAsyncExecution::ThreadPool, [&] {
      ParallelFor(200, [&](int32 I) { Total += I; });
    }));
  }
  for (auto& F : Done) {
    ASSERT_EQ(F.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  }
  // Each caller adds 0..199, which is 19900.
  EXPECT_EQ(Total.load(), int64(Callers) * (199 * 200 / 2));
}
