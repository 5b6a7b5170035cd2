#pragma once
// A dedicated thread running an FRunnable: Init, Run, Exit on the new thread.
// Deleting the FRunnableThread (or Kill) asks the runnable to Stop and joins it;
// threads still alive at engine shutdown are stopped and joined there.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/CoreTypes.h"

class FRunnable {
 public:
  virtual ~FRunnable() = default;
  virtual bool Init() { return true; }
  virtual uint32 Run() = 0;
  virtual void Stop() {}
  virtual void Exit() {}
};

class FRunnableThread {
 public:
  // Starts the thread at once; the caller owns the result (and the runnable).
  static FRunnableThread* Create(FRunnable* Runnable, const char* ThreadName);
  ~FRunnableThread();
  FRunnableThread(const FRunnableThread&) = delete;
  FRunnableThread& operator=(const FRunnableThread&) = delete;

  // Asks the runnable to stop; joins when bShouldWait.
  void Kill(bool bShouldWait = true);
  void WaitForCompletion();
  bool IsFinished() const { return bFinished.load(); }
  const std::string& GetThreadName() const { return Name; }
  uint32 GetReturnCode() const { return ReturnCode; }

 private:
  FRunnableThread(FRunnable* InRunnable, const char* InName);
  FRunnable* Runnable;
  std::string Name;
  std::thread Thread;
  std::mutex JoinMutex;
  std::atomic<bool> bFinished{false};
  uint32 ReturnCode = 0;
};
