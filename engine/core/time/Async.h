#pragma once
// Work off the game thread and back onto it.
//   Async(EAsyncExecution::ThreadPool, Fn)   Fn on the shared thread pool
//   Async(EAsyncExecution::Thread, Fn)       Fn on a new worker thread of its own
//   AsyncTask(ENamedThreads::GameThread, Fn) Fn queued for the game thread; the
//                                            frame loop drains the queue once a frame
// Both thread kinds are joined when the engine shuts down.
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

#include "engine/core/CoreTypes.h"

enum class EAsyncExecution { TaskGraph, TaskGraphMainThread, Thread, ThreadPool };
enum class ENamedThreads { GameThread, AnyThread, AnyBackgroundThreadNormalTask, AnyBackgroundHiPriTask };

template <class T>
using TFuture = std::future<T>;

bool IsInGameThread();

// Functions posted to the game thread, in the order they were posted.
class FGameThreadQueue {
 public:
  static void Post(std::function<void()> Fn);
  // Runs what was queued before the call (work posted meanwhile waits for the
  // next drain); returns how many ran. Game thread only.
  static int32 Drain();
  static int32 NumPending();
};

// The shared pool of worker threads; started on first use.
class FQueuedThreadPool {
 public:
  static void AddTask(std::function<void()> Fn);
  static int32 NumThreads();
  // Runs what is queued, then joins the workers. The next task starts them again.
  static void Shutdown();
};

// Runs Fn on a new thread; the thread is joined at shutdown (or earlier, once done).
void StartWorkerThread(std::function<void()> Fn, const char* Name = "Worker");
// Joins every worker thread started by StartWorkerThread and every live FRunnableThread.
void JoinAllWorkerThreads();

template <class F>
auto Async(EAsyncExecution Execution, F&& Fn) -> TFuture<std::invoke_result_t<std::decay_t<F>>> {
  using R = std::invoke_result_t<std::decay_t<F>>;
  auto Task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(Fn));
  TFuture<R> Future = Task->get_future();
  std::function<void()> Run = [Task]() { (*Task)(); };
  switch (Execution) {
    case EAsyncExecution::TaskGraphMainThread: FGameThreadQueue::Post(std::move(Run)); break;
    case EAsyncExecution::Thread: StartWorkerThread(std::move(Run), "AsyncThread"); break;
    case EAsyncExecution::TaskGraph:
    case EAsyncExecution::ThreadPool: FQueuedThreadPool::AddTask(std::move(Run)); break;
  }
  return Future;
}

inline void AsyncTask(ENamedThreads Thread, std::function<void()> Fn) {
  if (Thread == ENamedThreads::GameThread) {
    FGameThreadQueue::Post(std::move(Fn));
  } else {
    FQueuedThreadPool::AddTask(std::move(Fn));
  }
}
