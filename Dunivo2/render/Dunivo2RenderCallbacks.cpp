#include "Dunivo2/render/Dunivo2RenderCallbacks.h"

#include "engine/movie/MoviePipelineQueue.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"

void FDunivo2ExecutorBinding::Bind(UMoviePipelineExecutorBase& InExecutor, FOnFinished OnFinished) {
  Release();
  Executor = &InExecutor;
  Handle = InExecutor.OnExecutorFinished().Add(std::move(OnFinished));
}

void FDunivo2ExecutorBinding::Release() {
  if (UMoviePipelineExecutorBase* E = Executor.Get(); E && Handle.IsValid()) E->OnExecutorFinished().Remove(Handle);
  Executor.Reset();
  Handle.Reset();
}

UMoviePipelineExecutorBase* FDunivo2ExecutorBinding::Get() const { return Executor.Get(); }

void FDunivo2WorldTimer::Set(UWorld& InWorld, FTimerDelegate Delegate, float Rate, bool bLoop, float FirstDelay) {
  Clear();
  World = &InWorld;
  InWorld.GetTimerManager().SetTimer(Handle, std::move(Delegate), Rate, bLoop, FirstDelay);
}

void FDunivo2WorldTimer::SetForNextTick(UWorld& InWorld, FTimerDelegate Delegate) {
  Clear();
  World = &InWorld;
  Handle = InWorld.GetTimerManager().SetTimerForNextTick(std::move(Delegate));
}

void FDunivo2WorldTimer::Clear() {
  if (UWorld* W = World.Get()) W->GetTimerManager().ClearTimer(Handle);
  Forget();
}

bool FDunivo2WorldTimer::HasWorld() const { return World.IsValid(); }
UWorld* FDunivo2WorldTimer::GetWorld() const { return World.Get(); }

void FDunivo2WorldTimer::Forget() {
  World.Reset();
  Handle.Invalidate();
}

void FDunivo2WorldBeginPlayHook::Bind(std::function<void(UWorld*)> OnBeginPlay) {
  Release();
  Handle = FWorldDelegates::OnPostWorldBeginPlay().Add(std::move(OnBeginPlay));
}

void FDunivo2WorldBeginPlayHook::Release() {
  if (Handle.IsValid()) FWorldDelegates::OnPostWorldBeginPlay().Remove(Handle);
  Handle.Reset();
}

FDunivo2ExecutorBinding& FDunivo2ExecutorBinding::operator=(FDunivo2ExecutorBinding&& Other) noexcept {
  if (this == &Other) return *this;
  Release();
  Executor = std::exchange(Other.Executor, nullptr);
  Handle = std::exchange(Other.Handle, FDelegateHandle());
  return *this;
}

