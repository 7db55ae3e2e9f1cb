// Each wait of the driver tells its watch its own length against its limit:
// the time spent in events it ran (which may wait themselves) is not its own.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "desktop/Desktop.h"
#include "driver/AolDriver.h"
#include "driver/WaitWatch.h"

namespace qv::test {
namespace {

// Keeps a copy of each span in the order the waits end, so an inner wait comes before the wait
// that ran it.
struct Spans final : WaitWatch {
  std::vector<WaitSpan> spans;
  void WaitEnded(const WaitSpan& span) override { spans.push_back(span); }
};

struct Case {
  const char* name;
  // Schedules what happens meanwhile and runs the wait under test.
  std::function<void(Desktop&, AolDriver&)> run;
  // The values are in the order limit, own, lastLook, interval. A plain Wait has no looks and
  // reports 0 for the last two.
  WaitSpan outer;  // the last span reported: the wait under test
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Failure messages then show the name instead of raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"UntilThatNeverHolds",
     [](Desktop&, AolDriver& d) { d.WaitUntil([] { return false; }, 1.0, 0.1); },
     {1.0, 1.0, 0.0, 0.1}},
    {"UntilThatHoldsAtOnce",
     [](Desktop&, AolDriver& d) { d.WaitUntil([] { return true; }, 1.0, 0.1); },
     {1.0, 0.0, 0.0, 0.1}},
    {"UntilRunningAnEventThatWaits",
     [](Desktop& s, AolDriver& d) {
       // The event holds the clock from 0.25 to 0.75. The outer wait still ends at 1.0, and 1.0 -
       // 0.5 leaves 0.5 as its own.
       s.Schedule(0.25, [&d] { d.Wait(0.5); });
       d.WaitUntil([] { return false; }, 1.0, 0.1);
     },
     {1.0, 0.5, 0.0, 0.1}},
    {"UntilWhoseLookTakesTime",
     [](Desktop&, AolDriver& d) {
       // A wait inside the condition counts as the outer wait's own time, unlike one inside an
       // event. The last look starts at 1.0 and takes 0.4, hence 1.4.
       d.WaitUntil([&d] { d.Wait(0.4); return false; }, 1.0, 0.1);
     },
     {1.0, 1.4, 0.4, 0.1}},
    {"PauseRunningAnEventThatWaits",
     [](Desktop& s, AolDriver& d) {
       s.Schedule(0.5, [&d] { d.WaitUntil([] { return false; }, 0.5, 0.1); });
       d.Wait(2.0);
     },
     {2.0, 1.5, 0.0, 0.0}},
    {"EventThatOutlastsThePause",
     [](Desktop& s, AolDriver& d) {
       // The event runs from 0.5 to 3.5, past the pause's end at 2.0. Only the 0.5 before it is
       // the pause's own, less than its limit.
       s.Schedule(0.5, [&d] { d.Wait(3.0); });
       d.Wait(2.0);
     },
     {2.0, 0.5, 0.0, 0.0}},
};

class WaitWatchSpans : public ::testing::TestWithParam<Case> {};

TEST_P(WaitWatchSpans, OwnTimeLeavesOutTheEventsItRan) {
  Desktop desktop;
  AolDriver driver(desktop);
  Spans watch;
  driver.SetWaitWatch(&watch);
  GetParam().run(desktop, driver);
  ASSERT_FALSE(watch.spans.empty());
  // The wait under test ends after those nested in it, so its span is the last.
  const WaitSpan& got = watch.spans.back();
  const WaitSpan& want = GetParam().outer;
  EXPECT_DOUBLE_EQ(got.limit, want.limit);
  EXPECT_NEAR(got.own, want.own, 1e-9);
  EXPECT_NEAR(got.lastLook, want.lastLook, 1e-9);
  EXPECT_DOUBLE_EQ(got.interval, want.interval);
}

// GoogleTest builds test names from these strings, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Driver, WaitWatchSpans, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitWatch, InnerWaitsAreToldFirstAndNobodyWithoutAWatch) {
  Desktop desktop;
  AolDriver driver(desktop);
  Spans watch;
  driver.SetWaitWatch(&watch);
  // The inner wait runs from 0.1 to 3.1, so the outer one, though shorter, is reported second.
  desktop.Schedule(0.1, [&driver] { driver.Wait(3.0); });
  driver.Wait(1.0);
  ASSERT_EQ(watch.spans.size(), 2u);
  EXPECT_DOUBLE_EQ(watch.spans[0].limit, 3.0);
  EXPECT_DOUBLE_EQ(watch.spans[1].limit, 1.0);

  driver.SetWaitWatch(nullptr);
  driver.Wait(1.0);
  EXPECT_EQ(watch.spans.size(), 2u);
}

}  // namespace
}  // namespace qv::test
