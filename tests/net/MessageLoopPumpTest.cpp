/*
 * Tests the message loop's wait, PumpMessagesUntil, and the one-shot CLoopTimer that is delivered
 * through the same loop. The wait tests use real time and also measure the thread's CPU time,
 * because a wait that spins ends as punctually as one that sleeps. The timer tests move a virtual
 * clock by hand, so their due times are exact to the millisecond.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/netharbor/CLoopTimer.h"
#include "tests/net/NetTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Counts CPU time of the calling thread alone, so sleep and the work of other threads do not show
// in it.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

}  // namespace

TEST(PumpMessagesUntil, ReturnsWhenATaskFromAnotherThreadMakesItDone) {
  bool done = false;
  std::thread poster([&done]() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostTaskToUiThread([&done]() { done = true; });
  });
  const auto start = Clock::now();
  EXPECT_TRUE(PumpMessagesUntil([&done]() { return done; }, 5000));
  // An end well before the 5000 ms limit shows that the posted task woke the wait, not the
  // time-out.
  EXPECT_LT(ElapsedMs(start), 4000);
  poster.join();
}

TEST(PumpMessagesUntil, ANestedWaitAfterTheOuterTimeOutSleepsToo) {
  // The outer wait's alarm fires while a task (a modal box, say) runs its
  // own loop; that inner loop must still sleep, not wake for the old alarm.
  double innerCpu = -1;
  PostTaskToUiThread([&innerCpu]() {
    // Sleeping 30 ms lets the outer limit of 5 ms pass before the inner wait begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double before = ThreadCpuMs();
    PumpMessagesUntil([]() { return false; }, 300);
    innerCpu = ThreadCpuMs() - before;
  });
  EXPECT_FALSE(PumpMessagesUntil([]() { return false; }, 5));
  PumpMessagesUntil([&innerCpu]() { return innerCpu >= 0; }, 2000);
  ASSERT_GE(innerCpu, 0.0);
  EXPECT_LT(innerCpu, 100.0);
}

TEST(PumpMessagesUntil, EndsAtTheWallClockTimeOutAsleep) {
  struct Case {
    const char* name;
    bool virtualClock;
    DWORD timeoutMs;
  };
  for (const Case& c : {Case{"real clock", false, 300}, Case{"virtual clock", true, 300}, Case{"zero", false, 0}}) {
    if (c.virtualClock) SetVirtualClock(true);
    const auto start = Clock::now();
    const double cpuBefore = ThreadCpuMs();
    int checks = 0;
    // The predicate stays false and counts its own calls, which exposes a loop that wakes too
    // often.
    EXPECT_FALSE(PumpMessagesUntil([&checks]() { return ++checks < 0; }, c.timeoutMs)) << c.name;
    const long elapsed = ElapsedMs(start);
    const double cpu = ThreadCpuMs() - cpuBefore;
    SetVirtualClock(false);
    EXPECT_GE(elapsed, long(c.timeoutMs)) << c.name;
    EXPECT_LT(elapsed, long(c.timeoutMs) + 2000) << c.name;
    // Asleep in the wait: a handful of checks and little CPU, not a spin.
    EXPECT_LE(checks, 4) << c.name;
    EXPECT_LT(cpu, 100.0) << c.name;
  }
}

TEST(PumpMessagesUntil, AlreadyDoneRunsNothing) {
  bool ran = false;
  PostTaskToUiThread([&ran]() { ran = true; });
  EXPECT_TRUE(PumpMessagesUntil([]() { return true; }, 1000));
  // The condition is tested before any message is handled, so the task is still queued until
  // PumpPending runs it.
  EXPECT_FALSE(ran);
  PumpPending();
  EXPECT_TRUE(ran);
}

TEST(PumpMessagesUntil, QuitEndsItAndStaysPosted) {
  PostQuitMessage(5);
  EXPECT_FALSE(PumpMessagesUntil([]() { return false; }, 5000));
  MSG msg{};
  // GetMessage returns zero for WM_QUIT, so the nested wait has left the quit, with its exit code,
  // for the outer loop.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, WPARAM(5));
}

TEST(LoopTimer, FiresOnceWhenTheVirtualClockReachesIt) {
  VirtualClockScope clock;
  CLoopTimer timer;
  int fired = 0;
  timer.Start(1000, [&fired]() { ++fired; });
  EXPECT_TRUE(timer.IsRunning());
  clock.Advance(999);
  EXPECT_EQ(fired, 0);
  clock.Advance(1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.IsRunning());
  clock.Advance(5000);
  EXPECT_EQ(fired, 1);
}

TEST(LoopTimer, RestartStopAndDestructionCancel) {
  VirtualClockScope clock;
  int fired = 0;
  CLoopTimer timer;
  timer.Start(1000, [&fired]() { fired += 1; });
  clock.Advance(600);
  // A restart counts from now and replaces the callback.
  timer.Start(1000, [&fired]() { fired += 10; });
  // The clock is now at 1200, past the first due time of 1000 but short of the restarted one at
  // 600 + 1000 = 1600. The callbacks add 1, 10, 100 or 1000, so the sum tells which ones ran.
  clock.Advance(600);
  EXPECT_EQ(fired, 0);
  clock.Advance(400);
  EXPECT_EQ(fired, 10);

  timer.Start(100, [&fired]() { fired += 100; });
  timer.Stop();
  clock.Advance(200);
  EXPECT_EQ(fired, 10);

  // A tick already queued for a timer that is gone is dropped.
  auto doomed = std::make_unique<CLoopTimer>();
  doomed->Start(100, [&fired]() { fired += 1000; });
  // This moves the clock without delivering the tick, and PM_NOREMOVE leaves it queued, so it is
  // still pending when its timer is destroyed.
  AdvanceVirtualClock(200);
  MSG queued{};
  ASSERT_TRUE(PeekMessage(&queued, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(queued.message, UINT(WM_TIMER));
  doomed.reset();
  PumpPending();
  EXPECT_EQ(fired, 10);
}

TEST(LoopTimer, CallbackMayStartItAgain) {
  VirtualClockScope clock;
  CLoopTimer timer;
  int fired = 0;
  std::function<void()> again = [&]() {
    // Runs one and two start the timer again from inside its own callback; run three does not, so
    // the last two advances find nothing due.
    if (++fired < 3) timer.Start(50, again);
  };
  timer.Start(50, again);
  for (int i = 0; i < 5; ++i) clock.Advance(50);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(timer.IsRunning());
}
