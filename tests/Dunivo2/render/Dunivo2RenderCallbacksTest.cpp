// Executor bindings that take themselves back: released, replaced or handed over.
#include <gtest/gtest.h>

#include "Dunivo2/render/Dunivo2RenderCallbacks.h"
#include "engine/movie/MoviePipelineQueue.h"

namespace {
class UDunivo2TestExecutor : public UMoviePipelineExecutorBase {
  D2_CLASS(UDunivo2TestExecutor, UMoviePipelineExecutorBase)
 public:
  void Finish(bool bSuccess) { FinishedEvent.Broadcast(this, bSuccess); }
};

struct FCounts {
  int32 First = 0, Second = 0;
};

FDunivo2ExecutorBinding::FOnFinished Count(int32& Calls) {
  return [&Calls](UMoviePipelineExecutorBase*, bool) { ++Calls; };
}

TEST(FDunivo2ExecutorBindingTest, ReleasedRebountAndMovedBindingsNeverFireAgain) {
  auto* Executor = NewObject<UDunivo2TestExecutor>(GetTransientPackage(), NAME_None, RF_Transient);
  FCounts Calls;
  FDunivo2ExecutorBinding Binding;
  Binding.Bind(*Executor, Count(Calls.First));
  EXPECT_EQ(Binding.Get(), Executor);
  Executor->Finish(true);
  EXPECT_EQ(Calls.First, 1);

  Binding.Bind(*Executor, Count(Calls.Second));  // the first handler goes
  Executor->Finish(true);
  EXPECT_EQ(Calls.First, 1);
  EXPECT_EQ(Calls.Second, 1);

  FDunivo2ExecutorBinding Other;
  Other.Bind(*Executor, Count(Calls.First));
  Other = std::move(Binding);  // Other's own handler goes, it now holds the second one
  EXPECT_FALSE(Binding.IsBound());
  Executor->Finish(false);
  EXPECT_EQ(Calls.First, 1);
  EXPECT_EQ(Calls.Second, 2);

  Other.Release();
  Other.Release();
  Binding.Release();
  Executor->Finish(true);
  EXPECT_EQ(Calls.Second, 2);
  EXPECT_FALSE(Other.IsBound());
  EXPECT_EQ(Other.Get(), nullptr);
}

TEST(FDunivo2ExecutorBindingTest, ReleaseAfterTheExecutorIsGoneOnlyForgetsIt) {
  FDunivo2ExecutorBinding Binding;
  {
    auto* Executor = NewObject<UDunivo2TestExecutor>(GetTransientPackage(), NAME_None, RF_Transient);
    Binding.Bind(*Executor, [](UMoviePipelineExecutorBase*, bool) {});
    Executor->MarkAsGarbage();
  }
  EXPECT_EQ(Binding.Get(), nullptr);
  Binding.Release();
  EXPECT_FALSE(Binding.IsBound());
}

TEST(FDunivo2WorldBeginPlayHookTest, ReleaseTakesTheHookBackOnce) {
  FDunivo2WorldBeginPlayHook Hook;
  EXPECT_FALSE(Hook.IsValid());
  Hook.Bind([](UWorld*) {});
  EXPECT_TRUE(Hook.IsValid());
  Hook.Release();
  Hook.Release();
  EXPECT_FALSE(Hook.IsValid());
}
}  // namespace
