#pragma once
// Callbacks the render library leaves in the engine between frames, each with the one way to take it back.
// Release/Clear is safe to call twice; binding again releases the previous binding first, and so does
// moving another executor binding into one. Their owner, the render jobs of a game instance
// (Dunivo2RenderJobs.h), releases all of them when the game instance ends.
#include <functional>
#include <utility>

#include "engine/core/object/Delegates.h"
#include "engine/core/object/ObjectPtr.h"
#include "engine/core/time/TimerManager.h"

class UWorld;
class UMoviePipelineExecutorBase;

// One owner only: no copies, and no moves unless the type says how it hands over.
class FDunivo2SoleOwner {
 public:
  FDunivo2SoleOwner() = default;
  FDunivo2SoleOwner(const FDunivo2SoleOwner&) = delete;
  FDunivo2SoleOwner& operator=(const FDunivo2SoleOwner&) = delete;
};

// A handler on one executor's finished event.
class FDunivo2ExecutorBinding : FDunivo2SoleOwner {
 public:
  using FOnFinished = std::function<void(UMoviePipelineExecutorBase*, bool)>;
  FDunivo2ExecutorBinding() = default;
  FDunivo2ExecutorBinding(FDunivo2ExecutorBinding&& Other) noexcept { *this = std::move(Other); }
  // Releases what this one holds and takes over the other's.
  FDunivo2ExecutorBinding& operator=(FDunivo2ExecutorBinding&& Other) noexcept;

  void Bind(UMoviePipelineExecutorBase& Executor, FOnFinished OnFinished);
  void Release();
  UMoviePipelineExecutorBase* Get() const;
  bool IsBound() const { return Handle.IsValid(); }

 private:
  TWeakObjectPtr<UMoviePipelineExecutorBase> Executor;
  FDelegateHandle Handle;
};

// A timer in one world's timer manager.
class FDunivo2WorldTimer : FDunivo2SoleOwner {
 public:
  void Set(UWorld& InWorld, FTimerDelegate Delegate, float Rate, bool bLoop, float FirstDelay);
  void SetForNextTick(UWorld& InWorld, FTimerDelegate Delegate);
  // Takes the timer out of its world, when the world is still there.
  void Clear();
  // The one-shot timer fired: nothing is left to take out.
  void Forget();
  bool IsValid() const { return Handle.IsValid(); }
  bool HasWorld() const;
  UWorld* GetWorld() const;

 private:
  TWeakObjectPtr<UWorld> World;
  FTimerHandle Handle;
};

// A handler on the engine-wide "a world began play" event.
class FDunivo2WorldBeginPlayHook : FDunivo2SoleOwner {
 public:
  void Bind(std::function<void(UWorld*)> OnBeginPlay);
  void Release();
  bool IsValid() const { return Handle.IsValid(); }

 private:
  FDelegateHandle Handle;
};
