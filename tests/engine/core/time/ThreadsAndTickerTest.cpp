/*
 * Exercises the game thread queue, the thread pool, dedicated threads, the ticker and the engine
 * clock. The test thread plays the game thread: work posted to it waits until the test calls
 * Drain. Queue, pool and clock are reached through static calls and shared between tests, so a
 * test has to finish or drain what it starts. Worker results travel back through futures, atomics
 * or the queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time/Async.h"
#include "engine/core/time/PlatformTime.h"
#include "engine/core/time/RunnableThread.h"
#include "engine/core/time/Ticker.h"

namespace {
TEST(GameThreadQueue, DrainsInPostOrderAndLeavesWorkPostedMeanwhileForTheNextDrain) {
  // Removes what earlier tests may have left in the shared queue, since the counts below are
  // exact.
  FGameThreadQueue::Drain();
  std::vector<int> Ran;
  for (int I = 0; I < 3; ++I) {
    AsyncTask(ENamedThreads::GameThread, [&Ran, I]() {
      Ran.push_back(I);
      // Posted while Drain is running, so it is not part of that batch: the first Drain returns 3
      // and leaves 1 pending.
      if (I == 1) AsyncTask(ENamedThreads::GameThread, [&Ran]() { Ran.push_back(10); });
    });
  }
  EXPECT_EQ(FGameThreadQueue::Drain(), 3);
  EXPECT_EQ(Ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(FGameThreadQueue::NumPending(), 1);
  EXPECT_EQ(FGameThreadQueue::Drain(), 1);
  EXPECT_EQ(Ran.back(), 10);
}

TEST(Async, PoolWorkRunsOffTheGameThreadAndPostsItsResultBack) {
  EXPECT_TRUE(IsInGameThread());
  // Starts as true, so the false expected later can come only from the worker's write.
  std::atomic<bool> bWorkerWasGameThread{true};
  std::atomic<bool> bPosted{false};
  TFuture<int> Result = Async(EAsyncExecution::ThreadPool, [&]() {
    bWorkerWasGameThread = IsInGameThread();
    AsyncTask(ENamedThreads::GameThread, [&]() { bPosted = IsInGameThread(); });
    return 42;
  });
  // The worker posts before it returns, so after get() the game thread task is already queued;
  // bPosted staying false then means it is waiting for Drain.
  EXPECT_EQ(Result.get(), 42);
  EXPECT_FALSE(bWorkerWasGameThread.load());
  EXPECT_FALSE(bPosted.load());  // not before the game thread drains
  FGameThreadQueue::Drain();
  EXPECT_TRUE(bPosted.load());
}

TEST(Async, ManyPoolTasksAllRunAndShutdownWaitsForQueuedWork) {
  std::atomic<int> Count{0};
  for (int I = 0; I < 200; ++I) {
    FQueuedThreadPool::AddTask([&Count]() { Count.fetch_add(1); });
  }
  // No futures are kept, so Shutdown has to finish the queued tasks before it returns for the
  // count to reach 200.
  FQueuedThreadPool::Shutdown();
  EXPECT_EQ(Count.load(), 200);
  // The pool starts again on demand.
  EXPECT_EQ(Async(EAsyncExecution::ThreadPool, []() { return 7; }).get(), 7);
}

TEST(Async, DedicatedThreadsAreJoinedAtShutdown) {
  std::atomic<int> Done{0};
  for (int I = 0; I < 3; ++I) {
    // The returned future is dropped; the join below is what the test relies on to wait for the
    // thread, while the sleep makes it likely to be still running then.
    Async(EAsyncExecution::Thread, [&Done]() {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      Done.fetch_add(1);
    });
  }
  JoinAllWorkerThreads();
  EXPECT_EQ(Done.load(), 3);
}

// Loops until another thread calls Stop, and records each stage for the test. The fields are
// atomic because the test thread reads or writes them while Run is going. The object must outlive
// its thread, which holds a pointer to it.
class FCountingRunnable : public FRunnable {
 public:
  std::atomic<bool> bStop{false};
  std::atomic<bool> bExited{false};
  std::atomic<int> Loops{0};
  uint32 Run() override {
    while (!bStop) {
      Loops.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 5;
  }
  void Stop() override { bStop = true; }
  void Exit() override { bExited = true; }
};

TEST(RunnableThread, KillStopsAndJoinsTheRunnable) {
  FCountingRunnable Runnable;
  FRunnableThread* Thread = FRunnableThread::Create(&Runnable, "CountingThread");
  ASSERT_NE(Thread, nullptr);
  while (Runnable.Loops.load() == 0) std::this_thread::yield();
  // The wait above makes sure Run has entered its loop. Kill(true) then requests the stop and
  // joins, so the exit flag and the return code 5 are settled when it returns.
  Thread->Kill(true);
  EXPECT_TRUE(Thread->IsFinished());
  EXPECT_TRUE(Runnable.bExited.load());
  EXPECT_EQ(Thread->GetReturnCode(), 5u);
  delete Thread;

  FCountingRunnable Second;
  FRunnableThread* Left = FRunnableThread::Create(&Second, "LeftRunning");
  JoinAllWorkerThreads();  // engine shutdown stops what is still running
  EXPECT_TRUE(Left->IsFinished());
  // Joining ends the thread but leaves the object to the caller, who still deletes it.
  delete Left;
}

TEST(CoreTicker, DelayedTickerRunsOncePerDueFrameWithTheTimeSinceItsLastCall) {
  FTSTicker Ticker;
  std::vector<float> Deltas;
  // Steps of 0.06 pass the 0.1 delay at 0.12, and the next wait counts from that call, so the
  // calls come at 0.12, 0.24 and 0.36. Returning false on the third removes the ticker.
  Ticker.AddTicker([&](float Delta) {
    Deltas.push_back(Delta);
    return Deltas.size() < 3;
  }, 0.1f);
  for (int I = 0; I < 10; ++I) Ticker.Tick(0.06f);
  ASSERT_EQ(Deltas.size(), 3u);  // stopped itself after the third call
  for (float D : Deltas) EXPECT_NEAR(D, 0.12f, 1e-5);
  EXPECT_EQ(Ticker.GetNumTickers(), 0);

  // A big step does not catch up.
  int Calls = 0;
  Ticker.AddTicker([&](float) { return ++Calls, true; }, 0.1f);
  // One second covers ten delays, yet gives one call.
  Ticker.Tick(1.f);
  EXPECT_EQ(Calls, 1);
}

TEST(CoreTicker, RemovingAndAddingDuringTickIsSafe) {
  FTSTicker Ticker;
  std::vector<std::string> Ran;
  FTSTicker::FDelegateHandle Second;
  Ticker.AddTicker([&](float) {
    Ran.push_back("first");
    // Second is captured by reference because its handle is assigned after this lambda is created.
    // It is removed before its turn, so it must not run even in the current Tick.
    Ticker.Remove(Second);
    // Has no delay but waits for the next Tick, then removes itself by returning false.
    Ticker.AddTicker([&](float) { return Ran.push_back("added"), false; });
    return false;
  });
  Second = Ticker.AddTicker([&](float) { return Ran.push_back("second"), true; });
  Ticker.Tick(0.01f);
  EXPECT_EQ(Ran, (std::vector<std::string>{"first"}));
  Ticker.Tick(0.01f);
  EXPECT_EQ(Ran, (std::vector<std::string>{"first", "added"}));
  EXPECT_EQ(Ticker.GetNumTickers(), 0);
}

TEST(EngineClock, DrivenClockMovesOnlyWhenAdvanced) {
  {
    FEngineClock::FScopedDriven Driven(100.0);
    EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 100.0);
    FEngineClock::Advance(0.25);
    // A negative step is ignored, so the clock stays at 100.25 and never runs backwards.
    FEngineClock::Advance(-5.0);
    EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 100.25);
  }
  EXPECT_FALSE(FEngineClock::IsDriven());
  const double A = FPlatformTime::Seconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(FPlatformTime::Seconds(), A);
}
}  // namespace
