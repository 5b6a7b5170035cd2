/*
 * Runs functions on pool threads, on threads of their own, or back on the game thread. Pool tasks
 * and game-thread tasks wait in separate mutex-guarded queues: workers empty the first, and Drain
 * empties the second. Dedicated threads and runnables are recorded in one registry so that JoinAll
 * can stop and join them. Throughout, user functions run and threads are joined with the queue and
 * registry locks released, because that code may need the same locks.
 */
#include "engine/core/time/Async.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/time/RunnableThread.h"

namespace {
// Static initialisation runs on the main thread, which is the game thread.
const std::thread::id GGameThreadId = std::this_thread::get_id();

void NameThisThread(const char* Name) {
  // Linux limits thread names to 16 bytes including the terminator, so at most 15 characters are
  // copied and the zeroed last byte ends the string.
  char Short[16] = {};
  for (int I = 0; I < 15 && Name[I]; ++I) Short[I] = Name[I];
  pthread_setname_np(pthread_self(), Short);
}

struct FGameQueueState {
  std::mutex Mutex;
  std::deque<std::function<void()>> Tasks;
};
// A function-local static is built on first use, so posting works even from another file's static
// initialiser.
FGameQueueState& GameQueue() {
  static FGameQueueState State;
  return State;
}

class FPool {
 public:
  ~FPool() { Shutdown(); }

  void Add(std::function<void()> Fn) {
    std::lock_guard<std::mutex> Lock(Mutex);
    // Threads start with the first task. The new workers block on Mutex until Add releases it, and
    // then find the task queued.
    if (Workers.empty()) Start();
    Tasks.push_back(std::move(Fn));
    Wake.notify_one();
  }

  int32 Count() {
    std::lock_guard<std::mutex> Lock(Mutex);
    // Before the pool has started, this reports the size it would have, without starting it.
    return static_cast<int32>(Workers.empty() ? DesiredThreads() : Workers.size());
  }

  void Shutdown() {
    std::vector<std::thread> ToJoin;
    {
      std::lock_guard<std::mutex> Lock(Mutex);
      bStopping = true;
      // Workers are taken out under the lock but joined outside it, since each needs Mutex to
      // finish its loop.
      ToJoin.swap(Workers);
      Wake.notify_all();
    }
    for (std::thread& T : ToJoin) T.join();
    std::lock_guard<std::mutex> Lock(Mutex);
    bStopping = false;
  }

 private:
  static size_t DesiredThreads() {
    const unsigned Hw = std::thread::hardware_concurrency();
    // One core is left for the calling side, within 2 to 8: 4 cores give 3 threads, 16 give 8, and
    // an unknown count of 0 gives 2.
    return std::clamp<size_t>(Hw > 1 ? Hw - 1 : 1, 2, 8);
  }
  void Start() {
    const size_t N = DesiredThreads();
    for (size_t I = 0; I < N; ++I) Workers.emplace_back([this]() { WorkerLoop(); });
  }
  void WorkerLoop() {
    NameThisThread("PoolWorker");
    std::unique_lock<std::mutex> Lock(Mutex);
    for (;;) {
      Wake.wait(Lock, [this]() { return bStopping || !Tasks.empty(); });
      // Testing the queue rather than bStopping lets tasks queued before shutdown still run.
      if (Tasks.empty()) return;  // stopping with nothing left to run
      std::function<void()> Fn = std::move(Tasks.front());
      Tasks.pop_front();
      // Released so other workers can take tasks and Fn itself can add more.
      Lock.unlock();
      Fn();
      Lock.lock();
    }
  }

  std::mutex Mutex;
  std::condition_variable Wake;
  std::deque<std::function<void()>> Tasks;
  std::vector<std::thread> Workers;
  bool bStopping = false;
};
FPool& Pool() {
  static FPool Instance;
  return Instance;
}

struct FWorker {
  std::thread Thread;
  // Shared with the thread's lambda, which sets it after Fn returns.
  std::shared_ptr<std::atomic<bool>> bDone = std::make_shared<std::atomic<bool>>(false);
};
struct FWorkerRegistry {
  std::mutex Mutex;
  std::list<FWorker> Workers;
  std::vector<FRunnableThread*> Runnables;
  ~FWorkerRegistry() { JoinAll(); }
  void JoinAll();
};
FWorkerRegistry& Registry() {
  static FWorkerRegistry Instance;
  return Instance;
}
}  // namespace

bool IsInGameThread() { return std::this_thread::get_id() == GGameThreadId; }

void FGameThreadQueue::Post(std::function<void()> Fn) {
  if (!Fn) return;
  FGameQueueState& Q = GameQueue();
  std::lock_guard<std::mutex> Lock(Q.Mutex);
  Q.Tasks.push_back(std::move(Fn));
}

int32 FGameThreadQueue::Drain() {
  std::deque<std::function<void()>> Batch;
  {
    FGameQueueState& Q = GameQueue();
    std::lock_guard<std::mutex> Lock(Q.Mutex);
    // Swapping the queue out lets functions post again without deadlock. If three are queued and
    // one posts a fourth, this returns 3 and the fourth waits.
    Batch.swap(Q.Tasks);
  }
  for (auto& Fn : Batch) Fn();
  return static_cast<int32>(Batch.size());
}

int32 FGameThreadQueue::NumPending() {
  FGameQueueState& Q = GameQueue();
  std::lock_guard<std::mutex> Lock(Q.Mutex);
  return static_cast<int32>(Q.Tasks.size());
}

void FQueuedThreadPool::AddTask(std::function<void()> Fn) {
  if (Fn) Pool().Add(std::move(Fn));
}
int32 FQueuedThreadPool::NumThreads() { return Pool().Count(); }
void FQueuedThreadPool::Shutdown() { Pool().Shutdown(); }

void StartWorkerThread(std::function<void()> Fn, const char* Name) {
  FWorkerRegistry& R = Registry();
  std::lock_guard<std::mutex> Lock(R.Mutex);
  // Join the ones that have finished so the list stays short.
  for (auto It = R.Workers.begin(); It != R.Workers.end();) {
    if (It->bDone->load()) {
      // The flag is set as the thread's last step, so this join hardly waits.
      It->Thread.join();
      It = R.Workers.erase(It);
    } else {
      ++It;
    }
  }
  FWorker& W = R.Workers.emplace_back();
  std::string ThreadName = Name ? Name : "Worker";
  W.Thread = std::thread([Fn = std::move(Fn), Done = W.bDone, ThreadName]() {
    NameThisThread(ThreadName.c_str());
    Fn();
    Done->store(true);
  });
}

void FWorkerRegistry::JoinAll() {
  std::list<FWorker> Joining;
  std::vector<FRunnableThread*> Live;
  {
    std::lock_guard<std::mutex> Lock(Mutex);
    Joining.swap(Workers);
    // Copied rather than swapped: the registry does not own runnables, and each destructor removes
    // its own entry.
    Live = Runnables;
  }
  for (FRunnableThread* T : Live) T->Kill(true);
  for (FWorker& W : Joining) W.Thread.join();
}

void JoinAllWorkerThreads() { Registry().JoinAll(); }

FRunnableThread* FRunnableThread::Create(FRunnable* Runnable, const char* ThreadName) {
  if (!Runnable) return nullptr;
  return new FRunnableThread(Runnable, ThreadName);
}

FRunnableThread::FRunnableThread(FRunnable* InRunnable, const char* InName)
    : Runnable(InRunnable), Name(InName ? InName : "Runnable") {
  {
    FWorkerRegistry& R = Registry();
    std::lock_guard<std::mutex> Lock(R.Mutex);
    R.Runnables.push_back(this);
  }
  // Started in the body, not the initialiser list, because bFinished and ReturnCode are declared
  // after Thread and must be initialised before it runs.
  Thread = std::thread([this]() {
    NameThisThread(Name.c_str());
    // When Init returns false, Run and Exit are skipped and ReturnCode stays 0.
    if (Runnable->Init()) {
      ReturnCode = Runnable->Run();
      Runnable->Exit();
    }
    // Set last, so whoever sees IsFinished return true can also read the final ReturnCode.
    bFinished.store(true);
  });
}

FRunnableThread::~FRunnableThread() {
  Kill(true);
  FWorkerRegistry& R = Registry();
  std::lock_guard<std::mutex> Lock(R.Mutex);
  std::erase(R.Runnables, this);
}

void FRunnableThread::Kill(bool bShouldWait) {
  // Stop runs on the caller's thread, possibly while Run is still executing, so an override must
  // tolerate that.
  if (!bFinished.load()) Runnable->Stop();
  if (bShouldWait) WaitForCompletion();
}

void FRunnableThread::WaitForCompletion() {
  std::lock_guard<std::mutex> Lock(JoinMutex);
  // After the first join the thread is no longer joinable, so repeated calls return at once. The
  // id check keeps a runnable from joining itself.
  if (Thread.joinable() && Thread.get_id() != std::this_thread::get_id()) Thread.join();
}
