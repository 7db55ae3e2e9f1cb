// The engine's timers on the in-memory desktop's clock: a handler is never
// entered again while it runs, and a tick that falls due during an
// announcement runs right after it, never inside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Desktop.h"
#include "driver/AolDriver.h"
#include "engine/GuardedTimer.h"
#include "engine/StatusService.h"
#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace qv {
namespace {

// Waits and pumps on the desktop; the room only records what it is told, and
// takes `sayTakes` seconds of virtual time for every line.
class DesktopRoom : public testing::FakeDriver {
 public:
  explicit DesktopRoom(Desktop& desktop) : desktop_(desktop), pump_(desktop) {}
  void Wait(double seconds) override { pump_.Wait(seconds); }
  void ProcessPendingEvents() override { pump_.ProcessPendingEvents(); }
  bool WaitUntil(const std::function<bool()>& condition, double limit, double interval) override {
    return pump_.WaitUntil(condition, limit, interval);
  }
  double Now() override { return desktop_.Now(); }
  ChatLine SayInChat(std::string_view text) override {
    said.emplace_back(text);
    saidAt.push_back(desktop_.Now());
    pump_.Wait(sayTakes);
    return ChatLine::Went;
  }

  double sayTakes = 0.15;
  std::vector<double> saidAt;

 private:
  Desktop& desktop_;
  AolDriver pump_;
};

class TimerInterplayTest : public ::testing::Test {
 protected:
  // "name@time" for the log.
  std::string At(const std::string& what) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%.2f", desktop.Now());
    return what + buffer;
  }

  Desktop desktop;
  DesktopRoom room{desktop};
  ServerState state;
  Announcer announcer{room};
  std::vector<std::string> log;
};

TEST_F(TimerInterplayTest, TickDueDuringACommandsAnnouncementRunsRightAfterIt) {
  room.sayTakes = 1.0;  // a slow client: the line is on its way when the tick falls due
  GuardedTimer timer1(desktop, announcer, 1.0, [&] {
    log.push_back(At(announcer.Busy() ? "tick inside a line" : "tick"));
    log.push_back("lines said: " + std::to_string(room.said.size()));
  });
  timer1.SetEnabled(true);
  desktop.Schedule(0.5, [&] {
    announcer.RunWhenFree([&] {
      announcer.Announce("the operator's line");
      log.push_back(At("command done"));
    });
  });
  desktop.RunUntil(1.6);
  timer1.SetEnabled(false);
  // The tick ran as soon as the line was out (held back from 1.0 to 1.5),
  // before the command went on.
  EXPECT_EQ(log, (std::vector<std::string>{"tick@1.50", "lines said: 1", "command done@1.50"}));
}

TEST_F(TimerInterplayTest, AHandlerIsNeverEnteredAgainWhileItRuns) {
  int inside = 0, most = 0, ticks = 0;
  GuardedTimer timer1(desktop, announcer, 1.0, [&] {
    ++ticks;
    most = std::max(most, ++inside);
    room.Wait(2.5);  // a tick that waits for the client, pumping all along
    --inside;
  });
  timer1.SetEnabled(true);
  desktop.RunUntil(10.0);
  timer1.SetEnabled(false);
  EXPECT_EQ(most, 1);
  // Ticks at 1, 4.5 and 8 (the next one comes an interval after the last returned).
  EXPECT_EQ(ticks, 3);
}

// The announcement cycle waits 120 s, during which the engine ticks run; a
// tick that falls due while the cycle is saying a line runs after that line.
TEST_F(TimerInterplayTest, TicksRunDuringTheCycleButNeverInsideItsLines) {
  state.Text15 = "Zed";
  room.sayTakes = 1.5;  // every line spans a tick's due time
  std::vector<std::string> order;  // what was said, and ticks in between
  GuardedTimer timer2(desktop, announcer, 0.001, [&] { AnnouncePending(state, room, announcer); });
  int ticks = 0;
  GuardedTimer timer1(desktop, announcer, 1.0, [&] {
    ++ticks;
    EXPECT_FALSE(announcer.Busy());
    order.push_back("tick after " + std::to_string(room.said.size()) + " lines");
  });
  timer1.SetEnabled(true);
  timer2.SetEnabled(true);
  desktop.RunUntil(125.0);
  timer1.SetEnabled(false);
  timer2.SetEnabled(false);

  // A handler's own wait runs on past the end of the run: the next cycle
  // speaks at 240. Only the first cycle's lines count here.
  ASSERT_GE(room.said.size(), 3u);
  EXPECT_LT(room.saidAt[2], 125.0);
  EXPECT_EQ(room.said[0], StyleChatLine(std::string(phrases::kAnnounceCountOpen) + "0" +
                                        phrases::kAnnounceCountTail));
  EXPECT_EQ(room.said[1], StyleChatLine(UsageMailLine("Zed")));
  EXPECT_EQ(room.said[2], StyleChatLine(UsageFindLine("Zed")));
  EXPECT_NEAR(room.saidAt[0], 120.0, 0.01);
  EXPECT_GE(ticks, 119);  // the engine kept ticking through the wait
  // The ticks that fell due during the lines ran between them.
  EXPECT_NE(std::find(order.begin(), order.end(), "tick after 1 lines"), order.end());
  EXPECT_NE(std::find(order.begin(), order.end(), "tick after 2 lines"), order.end());
}

// Win32 hands out two due timers in either order, so the cycle may fall due
// while a tick runs. Started inside the tick, its two-minute wait would hold
// that tick, and every tick after it, for the whole wait.
TEST_F(TimerInterplayTest, TheCycleDueWhileATickRunsStartsAfterIt) {
  std::vector<double> tickAt;
  GuardedTimer timer1(desktop, announcer, 1.0, [&] {
    tickAt.push_back(desktop.Now());
    room.Wait(2.0);  // a tick that waits for the client
  });
  GuardedTimer timer2(desktop, announcer, 0.001, [&] { AnnouncePending(state, room, announcer); });
  timer2.NeverInside(timer1);
  timer1.SetEnabled(true);
  desktop.Schedule(1.5, [&] { timer2.SetEnabled(true); });  // falls due inside the first tick
  desktop.RunUntil(60.0);
  timer1.SetEnabled(false);
  timer2.SetEnabled(false);
  // A tick every 3 s (2 s of waiting, then the interval) all along; the
  // cycle's wait itself runs on past the end of the run.
  ASSERT_GE(tickAt.size(), 2u);
  EXPECT_NEAR(tickAt[1], 4.0, 0.01);
  EXPECT_EQ(std::count_if(tickAt.begin(), tickAt.end(), [](double at) { return at < 60.0; }), 20);
}

TEST_F(TimerInterplayTest, StopDuringTheWaitStillSaysTheLinesOnceAndStartAddsNoCycle) {
  GuardedTimer timer2(desktop, announcer, 0.001, [&] { AnnouncePending(state, room, announcer); });
  timer2.SetEnabled(true);
  desktop.Schedule(30.0, [&] { timer2.SetEnabled(false); });
  desktop.RunUntil(400.0);
  EXPECT_EQ(room.said.size(), 3u);
  EXPECT_NEAR(room.saidAt[0], 120.0, 0.01);

  // Stop and Start again inside the next cycle's wait: one cycle, not two.
  room.said.clear();
  room.saidAt.clear();
  timer2.SetEnabled(true);
  desktop.Schedule(430.0, [&] { timer2.SetEnabled(false); });
  desktop.Schedule(440.0, [&] { timer2.SetEnabled(true); });
  desktop.RunUntil(400.0 + 120.0 + 60.0);
  timer2.SetEnabled(false);
  // Lines at 520 only; the cycle that follows (from 520.45) speaks at 640.
  const auto before = [&](double t) {
    return std::count_if(room.saidAt.begin(), room.saidAt.end(), [&](double at) { return at < t; });
  };
  EXPECT_EQ(before(580.0), 3);
  EXPECT_EQ(before(520.0), 0);
  EXPECT_EQ(before(640.0), 3);
}

}  // namespace
}  // namespace qv
