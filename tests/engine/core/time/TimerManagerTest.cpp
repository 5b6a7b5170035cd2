/*
 * Checks when timers fire, in what order, and what happens when they are changed, paused or
 * cleared. Each test gets a fresh manager and a fresh list; Record makes callbacks that append a
 * name, and Tick moves time on and fires what is due. The list therefore shows the order as well
 * as the number of calls. Handles are the link between the two sides: setting through one replaces
 * its timer, and clearing makes it invalid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/core/time/TimerManager.h"

namespace {
struct FTimerFixture : testing::Test {
  FTimerManager Timers;
  std::vector<std::string> Fired;
  // The name is captured by value because the argument is gone when the timer fires. The fixture
  // is captured by pointer and must outlive the timer.
  FTimerDelegate Record(std::string Name) {
    return [this, Name]() { Fired.push_back(Name); };
  }
};

TEST_F(FTimerFixture, FiresByDueTimeThenBySetOrder) {
  FTimerHandle Late, B, A, C;
  Timers.SetTimer(Late, Record("late"), 0.3f, false);
  Timers.SetTimer(B, Record("b"), 0.1f, false);
  Timers.SetTimer(A, Record("a"), 0.1f, false);
  Timers.SetTimer(C, Record("c"), 0.1f, false);
  // One step passes both due times. The three timers at 0.1 keep the order in which they were set,
  // b, a, c, and not that of their handles' declaration.
  Timers.Tick(0.5f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"b", "a", "c", "late"}));
  EXPECT_FALSE(Timers.TimerExists(A));
  EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FTimerFixture, RepeatingTimerCatchesUpOncePerPeriodInterleavedByDueTime) {
  FTimerHandle Loop, Once;
  Timers.SetTimer(Loop, Record("loop"), 0.1f, true);
  Timers.SetTimer(Once, Record("once"), 0.25f, false);
  // The loop is due at 0.1, 0.2 and 0.3 and the single timer at 0.25, so the latter fires between
  // the second and third loop call.
  Timers.Tick(0.35f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"loop", "loop", "once", "loop"}));
  Fired.clear();
  Timers.Tick(0.04f);  // 0.39: next period at 0.4 not yet due
  EXPECT_TRUE(Fired.empty());
  Timers.Tick(0.02f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"loop"}));
  // The clock is at 0.41. The next call stays on the grid at 0.5 and is not counted from the late
  // call at 0.41, so 0.09 remains.
  EXPECT_NEAR(Timers.GetTimerRemaining(Loop), 0.09f, 1e-4);
}

TEST_F(FTimerFixture, NextTickTimerSetDuringTickWaitsForTheNextTick) {
  Timers.SetTimerForNextTick([this]() {
    Fired.push_back("first");
    Timers.SetTimerForNextTick(Record("second"));
    FTimerHandle Zero;
    // The last argument is the first delay; 0 replaces the rate of 0.1, so the timer is due at
    // once but still waits for the next Tick. If new timers could run in the same Tick, one that
    // keeps setting itself again would never let it end.
    Timers.SetTimer(Zero, Record("zero-delay"), 0.1f, false, 0.f);
  });
  Timers.Tick(0.f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"first"}));
  Timers.Tick(0.f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"first", "second", "zero-delay"}));
  Timers.Tick(1.f);
  EXPECT_EQ(Fired.size(), 3u);
}

TEST_F(FTimerFixture, CallbacksMayClearAndResetTimersDuringTheTick) {
  FTimerHandle Self, Victim, Rearmed;
  Timers.SetTimer(Self, [&]() {
    Fired.push_back("self");
    // Clears the timer that is running, so it must not be queued for its next period. The victim
    // is due at the same 0.1 but was set later, and must not fire any more.
    Timers.ClearTimer(Self);
    Timers.ClearTimer(Victim);
  }, 0.1f, true);
  Timers.SetTimer(Victim, Record("victim"), 0.1f, false);
  int32 RearmCount = 0;
  Timers.SetTimer(Rearmed, [&]() {
    Fired.push_back("rearmed");
    // Sets a new timer through the handle that is firing. Its 0.3 counts from the end of the
    // current step, 1.0, and not from the due time 0.2, so it fires in the next Tick and not in
    // this one.
    if (++RearmCount < 2) Timers.SetTimer(Rearmed, Record("rearmed again"), 0.3f, false);
  }, 0.2f, false);
  Timers.Tick(1.f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"self", "rearmed"}));
  EXPECT_FALSE(Self.IsValid());
  EXPECT_FALSE(Victim.IsValid());
  EXPECT_NEAR(Timers.GetTimerRemaining(Rearmed), 0.3f, 1e-5);
  Timers.Tick(0.3f);
  EXPECT_EQ(Fired.back(), "rearmed again");
  EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FTimerFixture, ReplacingAHandleDropsTheOldTimerAndZeroRateClears) {
  FTimerHandle H;
  Timers.SetTimer(H, Record("old"), 0.1f, true);
  // A copy of a handle keeps naming the old timer, which no longer exists after the replacement.
  const FTimerHandle Old = H;
  Timers.SetTimer(H, Record("new"), 0.2f, false);
  EXPECT_NE(Old, H);
  EXPECT_FALSE(Timers.TimerExists(Old));
  Timers.Tick(0.3f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"new"}));

  Timers.SetTimer(H, Record("loop"), 0.1f, true);
  // A rate of 0 clears the loop behind the handle and sets nothing, even when looping is
  // requested.
  Timers.SetTimer(H, Record("never"), 0.f, true);
  EXPECT_FALSE(H.IsValid());
  EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FTimerFixture, PausedTimerKeepsItsRemainingTime) {
  FTimerHandle H;
  Timers.SetTimer(H, Record("t"), 1.f, false);
  Timers.Tick(0.4f);
  // Stores 1.0 - 0.4 = 0.6 as the time left. The 5 seconds that follow do not count, and after
  // resuming it takes 0.5 + 0.1 to fire.
  Timers.PauseTimer(H);
  EXPECT_TRUE(Timers.IsTimerPaused(H));
  EXPECT_FALSE(Timers.IsTimerActive(H));
  Timers.Tick(5.f);
  EXPECT_TRUE(Fired.empty());
  EXPECT_NEAR(Timers.GetTimerRemaining(H), 0.6f, 1e-5);
  Timers.UnPauseTimer(H);
  Timers.Tick(0.5f);
  EXPECT_TRUE(Fired.empty());
  Timers.Tick(0.1f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"t"}));
  // -1 is the answer for a timer that no longer exists.
  EXPECT_EQ(Timers.GetTimerRemaining(H), -1.f);
}

TEST_F(FTimerFixture, TimerOfAGoneObjectIsDroppedWithoutFiring) {
  UObject* Owner = NewObject<UObject>();
  Owner->AddToRoot();
  FTimerHandle Kept, Gone;
  Timers.SetTimer(Gone, FTimerDelegate::CreateWeakLambda(Owner, [&]() { Fired.push_back("gone"); }), 0.1f, true);
  UObject* Other = NewObject<UObject>();
  Other->AddToRoot();
  Timers.SetTimer(Kept, FTimerDelegate::CreateWeakLambda(Other, [&]() { Fired.push_back("kept"); }), 0.1f, false);
  // The object is marked but still in memory, as the test uses it again at the end. Its timer is
  // dropped although it was set to loop.
  Owner->MarkAsGarbage();
  Timers.Tick(0.1f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(Timers.TimerExists(Gone));

  FTimerHandle ForOther;
  Timers.SetTimer(ForOther, FTimerDelegate::CreateWeakLambda(Other, []() {}), 1.f, true);
  // Finds the timer through the object bound by CreateWeakLambda.
  Timers.ClearAllTimersForObject(Other);
  EXPECT_FALSE(Timers.TimerExists(ForOther));
  Other->RemoveFromRoot();
  Owner->RemoveFromRoot();
}

// Each manager sets its first timer here, so numbering that restarted per manager could give equal
// handles. Clearing a foreign handle must stop neither timer.
TEST_F(FTimerFixture, HandlesFromOneManagerNeverNameAnothersTimer) {
  FTimerManager Other;
  FTimerHandle Mine, Theirs;
  Timers.SetTimer(Mine, Record("mine"), 1.f, false);
  Other.SetTimer(Theirs, Record("theirs"), 1.f, false);
  EXPECT_FALSE(Timers.TimerExists(Theirs));
  Timers.ClearTimer(Theirs);
  Other.Tick(1.f);
  EXPECT_EQ(Fired, (std::vector<std::string>{"theirs"}));
  EXPECT_TRUE(Timers.TimerExists(Mine));
}
}  // namespace
