/*
 * Checks that virtual time moves no further than the queued events allow, first on a bare
 * Scheduler and then through a Desktop. Advance moves the clock but runs nothing, and RunDue runs
 * what is due without moving it, so the Scheduler tests alternate the two. The Desktop tests move
 * time with RunUntil or with WaitOnPort, which pumps and blocks as the driver does and may be
 * called from inside a running event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qv {
namespace {

// The driver's Wait over the port: pump, then block until the deadline.
void WaitOnPort(WindowSystem& ws, double seconds) {
  const double start = ws.Now();
  // Rounding can leave Now() - start just under seconds when the clock already stands at start +
  // seconds: 1.2 - 1.0 gives 0.19999999999999996, which is less than 0.2. The loop then waits for
  // a deadline already reached, and it ends because such a wait still moves the clock by a
  // smallest step.
  while (ws.Now() - start < seconds) {
    ws.ProcessPendingEvents();
    ws.WaitForEvents(start + seconds);
  }
}

TEST(Scheduler, RunsDueEventsByTimeThenByQueueOrder) {
  Scheduler s;
  std::string order;
  s.Schedule(2.0, [&] { order += 'c'; });
  s.Schedule(1.0, [&] { order += 'a'; });
  s.Schedule(1.0, [&] { order += 'b'; });
  s.Schedule(3.0, [&] { order += 'd'; });
  s.Advance(2.5);
  EXPECT_EQ(s.Now(), 1.0) << "the clock stops at the next event";
  s.RunDue();
  EXPECT_EQ(order, "ab");
  // The clock goes from 1.0 to 2.0 here, not to 2.5, because 'c' is due on the way.
  s.Advance(2.5);
  s.RunDue();
  EXPECT_EQ(order, "abc");
  s.Advance(2.5);
  EXPECT_EQ(s.Now(), 2.5) << "no event before the deadline: the clock goes to it";
  s.RunDue();
  EXPECT_EQ(order, "abc");
}

TEST(Scheduler, EventsQueuedForNowWhileRunningRunInTheSamePump) {
  Scheduler s;
  std::vector<std::string> seen;
  s.Schedule(0.0, [&] {
    seen.push_back("first");
    s.After(0.0, [&] { seen.push_back("same time"); });
    s.After(0.5, [&] { seen.push_back("later"); });
  });
  s.RunDue();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "same time"}));
  // The event at 0.5 is left over, since RunDue does not move the clock from 0.
  EXPECT_EQ(s.PendingCount(), 1u);
}

TEST(Scheduler, CancelledEventNeverRunsAndStaleIdsAreHarmless) {
  Scheduler s;
  int runs = 0;
  auto a = s.Schedule(1.0, [&] { ++runs; });
  auto b = s.Schedule(1.0, [&] { runs += 10; });
  s.Cancel(a);
  s.Advance(5.0);
  s.RunDue();
  EXPECT_EQ(runs, 10);
  // By now a is cancelled and b has run, so neither id names a queued event.
  s.Cancel(a);
  s.Cancel(b);
  s.Cancel(12345);
  EXPECT_EQ(s.PendingCount(), 0u);
}

TEST(Scheduler, ClockNeverGoesBackAndDoesNotMoveWhileSomethingIsDue) {
  Scheduler s;
  s.Advance(4.0);
  EXPECT_EQ(s.Now(), 4.0);
  s.Advance(1.0);
  EXPECT_GE(s.Now(), 4.0);
  EXPECT_LT(s.Now(), 4.0 + 1e-9) << "a passed deadline moves the clock by the smallest step only";
  const double before = s.Now();
  s.Schedule(2.0, [] {});  // already overdue
  s.Advance(9.0);
  s.Advance(1.0);
  EXPECT_EQ(s.Now(), before) << "a due event must run before time moves on";
  s.RunDue();
  s.Advance(9.0);
  EXPECT_EQ(s.Now(), 9.0);
}

TEST(DesktopTime, WaitsWhoseRoundingSaysNotYetStillEnd) {
  // 1.2 - 1.0 < 0.2 in doubles: the loop must not hang at the deadline.
  for (double start : {1.0, 0.1, 3.3, 1e5 + 0.7}) {
    for (double seconds : {0.02, 0.15, 0.2, 0.3, 0.5}) {
      Desktop d;
      d.RunUntil(start);
      WaitOnPort(d, seconds);
      // The same comparison ends the loop in WaitOnPort, so it must hold exactly; the slack
      // belongs to the upper bound.
      EXPECT_GE(d.Now() - start, seconds);
      EXPECT_LT(d.Now() - start, seconds + 1e-6);
    }
  }
}

TEST(DesktopTime, LongWaitReturnsHavingRunEverythingDueOnTime) {
  Desktop d;
  std::vector<double> ticks;
  d.StartTimer(1.0, [&] { ticks.push_back(d.Now()); });
  std::vector<double> seen;
  d.Schedule(30.5, [&] { seen.push_back(d.Now()); });
  WaitOnPort(d, 120.0);
  EXPECT_EQ(d.Now(), 120.0);
  ASSERT_EQ(ticks.size(), 119u) << "the tick due at the very end runs at the next pump";
  EXPECT_EQ(ticks.front(), 1.0);
  EXPECT_EQ(ticks.back(), 119.0);
  d.ProcessPendingEvents();
  EXPECT_EQ(ticks.back(), 120.0);
  EXPECT_EQ(seen, std::vector<double>{30.5});
}

TEST(DesktopTime, NestedWaitsRunInnerEventsAndResumeTheOuterOne) {
  Desktop d;
  std::vector<std::string> log;
  // Logs the time as whole tenths of a second, so 2.2 reads as 22.
  auto note = [&](const std::string& what) { log.push_back(what + "@" + std::to_string(int(d.Now() * 10))); };
  d.Schedule(1.0, [&] {
    note("outer start");
    WaitOnPort(d, 2.0);  // a handler waiting, as the announcement cycle does
    note("outer end");
  });
  d.Schedule(2.0, [&] {
    note("inner start");
    WaitOnPort(d, 0.5);
    note("inner end");
  });
  d.Schedule(2.2, [&] { note("during inner"); });
  d.Schedule(5.0, [&] { note("after"); });
  // The outer wait lasts from 1.0 to 3.0. The inner one starts at 2.0 within it and ends at 2.5,
  // with the 2.2 event run by its pump, and the outer wait resumes after that.
  d.RunUntil(10.0);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start@10", "inner start@20", "during inner@22",
                                           "inner end@25", "outer end@30", "after@50"}));
  EXPECT_EQ(d.Now(), 10.0);
}

TEST(DesktopTime, TimerCanStopItselfFromItsOwnTick) {
  Desktop d;
  int ticks = 0;
  // Declared before the lambda and captured by reference, because the tick needs the id that
  // StartTimer has yet to return.
  int id = 0;
  id = d.StartTimer(0.5, [&] {
    if (++ticks == 3) d.StopTimer(id);
  });
  d.RunUntil(10.0);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(d.Events().PendingCount(), 0u);
}

TEST(DesktopTime, StoppedTimerNoLongerTicksAndOthersGoOn) {
  Desktop d;
  int a = 0, b = 0;
  int ida = d.StartTimer(1.0, [&] { ++a; });
  d.StartTimer(1.0, [&] { ++b; });
  // RunUntil also runs what is due at its very end, so the tick at 3.0 counts.
  d.RunUntil(3.0);
  d.StopTimer(ida);
  d.StopTimer(ida);
  d.StopTimer(999);
  d.RunUntil(6.0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 6);
}

TEST(DesktopTime, TimerThatWaitsInsideItsTickKeepsTheClockMoving) {
  // A tick that pumps for longer than its interval: the clock still reaches
  // the end, and every pass of the tick ends.
  Desktop d;
  int started = 0, ended = 0;
  int id = d.StartTimer(1.0, [&] {
    ++started;
    WaitOnPort(d, 2.5);
    ++ended;
  });
  d.RunUntil(5.0);
  d.StopTimer(id);
  d.RunUntil(20.0);
  EXPECT_EQ(started, ended);
  EXPECT_GT(started, 0);
  EXPECT_GE(d.Now(), 20.0);
}

TEST(DesktopTime, WallClockStartsAtTheSetTimeOfDayAndWrapsAtMidnight) {
  Desktop d;
  EXPECT_EQ(d.TimeOfDay(), 21 * 3600 + 5 * 60 + 7);
  d.SetWallClockStart(23 * 3600 + 59 * 60 + 50);
  d.RunUntil(15.0);
  // 86390 + 15 = 86405 seconds, which wraps at 86400 to 5.
  EXPECT_EQ(d.TimeOfDay(), 5.0);
}

}  // namespace
}  // namespace qv
