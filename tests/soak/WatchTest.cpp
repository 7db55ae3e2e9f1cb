// What the soak watches: the queue entries the server takes and gives up (in
// UTF-8), and which waits outlasted their limits.

#include <gtest/gtest.h>

#include "desktop/Desktop.h"
#include "tools/soak/Watch.h"

namespace qv::soak {
namespace {

TEST(Watch, QueueEntriesTakenAndGivenUp) {
  Desktop desktop;
  ServerState state;
  Watch watch(state, desktop);
  state.List2.Add("(Ann),    Send 2");
  desktop.RunUntil(1.5);
  state.List2.Add("(Zo\xEB),    Send 1");
  state.List2.Select(0);  // not a change of entries
  state.List4.Add("Bob");
  desktop.RunUntil(3);
  state.List2.RemoveAt(0);
  state.List4.Clear();
  state.List8.Add("Cy");
  state.List1.Add("1.)     Apples");  // the mail list is not a queue

  const std::vector<QueueEvent>& events = watch.Seen().queueEvents;
  ASSERT_EQ(events.size(), 6u);
  const QueueEvent want[] = {{0, Queue::Send, "(Ann),    Send 2", true},   {1.5, Queue::Send, "(Zo\xC3\xAB),    Send 1", true},
                             {1.5, Queue::List, "Bob", true},               {3, Queue::Send, "(Ann),    Send 2", false},
                             {3, Queue::List, "Bob", false},                {3, Queue::Status, "Cy", true}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_DOUBLE_EQ(events[i].t, want[i].t) << i;
    EXPECT_EQ(events[i].queue, want[i].queue) << i;
    EXPECT_EQ(events[i].entry, want[i].entry) << i;
    EXPECT_EQ(events[i].added, want[i].added) << i;
  }
}

TEST(Watch, StopsWatchingWhenItGoes) {
  Desktop desktop;
  ServerState state;
  { Watch watch(state, desktop); }
  state.List2.Add("(Ann),    Send 2");  // no watch left to call
  EXPECT_FALSE(state.List2.onChange);
}

TEST(Watch, OutlastedOnlyBeyondTheLastLookAndOnePause) {
  struct Row {
    WaitSpan span;
    bool outlasted;
  };
  const Row rows[] = {
      {{30, 30, 0.001, 0.02}, false},   // ran out at its limit
      {{30, 30.5, 0.5, 0.02}, false},   // its last look began in time
      {{30, 30.52, 0.5, 0.02}, false},  // and one pause after it
      {{30, 31, 0.5, 0.02}, true},
      {{0.15, 0.15, 0, 0}, false},      // a pause of its length
      {{0.15, 0.3, 0, 0}, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Outlasted(row.span), row.outlasted) << row.span.limit << " " << row.span.own;
}

TEST(Watch, CountsWaitsAndTheBrokenOnes) {
  Desktop desktop;
  ServerState state;
  Watch watch(state, desktop);
  watch.WaitEnded({1, 1, 0, 0.02});
  watch.WaitEnded({1, 5, 0, 0.02});
  EXPECT_EQ(watch.Seen().waits, 2);
  EXPECT_EQ(watch.Seen().waitBreaks, 1);
  ASSERT_EQ(watch.Seen().waitNotes.size(), 1u);
}

// The stands: a new one only where the world changed, with the look that
// still saw the one before; looks before actions (the caller's), at a queue
// change and at a wait's end.
TEST(Watch, StandsOnlyWhereTheWorldChanged) {
  Desktop desktop;
  ServerState state;
  Watch watch(state, desktop);
  bool running = false;
  long long room = 0;
  watch.WatchStands({[&] { return running; }, [&] { return room; }, {}});
  desktop.RunUntil(1);
  watch.Look();  // nothing changed
  running = true;
  room = 7;
  state.List1.Add("1.)     Apples");
  desktop.RunUntil(2);
  watch.Look();
  desktop.RunUntil(2.5);
  watch.Look();
  state.Command4 = kCaptionRequestsOff;
  desktop.RunUntil(3);
  state.List2.Add("(Ann),    Send 1");  // a queue change looks
  state.Text10 = " Zo\xEB,";
  desktop.RunUntil(4);
  watch.WaitEnded({1, 1, 0, 0.02});  // and a wait's end

  const std::vector<Stand>& stands = watch.Seen().stands;
  ASSERT_EQ(stands.size(), 4u);
  const Stand want[] = {{0, 0, false, true, 0, 0, ""},
                        {1, 2, true, true, 7, 1, ""},
                        {2.5, 3, true, false, 7, 1, ""},
                        {3, 4, true, false, 7, 1, " Zo\xC3\xAB,"}};
  for (std::size_t i = 0; i < stands.size(); ++i) {
    EXPECT_DOUBLE_EQ(stands[i].since, want[i].since) << i;
    EXPECT_DOUBLE_EQ(stands[i].t, want[i].t) << i;
    EXPECT_EQ(stands[i].running, want[i].running) << i;
    EXPECT_EQ(stands[i].requestsOn, want[i].requestsOn) << i;
    EXPECT_EQ(stands[i].room, want[i].room) << i;
    EXPECT_EQ(stands[i].mails, want[i].mails) << i;
    EXPECT_EQ(stands[i].banText, want[i].banText) << i;
  }
}

// Every tick is a span, and its start a look: where the server reads the
// room, the soak sees whether it stood in front.
TEST(Watch, TicksAreSpansWithALookAtTheirStart) {
  Desktop desktop;
  ServerState state;
  Watch watch(state, desktop);
  bool front = true;
  watch.WatchStands({[] { return true; }, [] { return 7LL; }, [&] { return front; }});
  desktop.RunUntil(1);
  watch.Ticking(true);
  desktop.RunUntil(4);
  watch.Ticking(false);
  front = false;
  desktop.RunUntil(5);
  watch.Ticking(true);
  watch.Ticking(false);
  EXPECT_EQ(watch.Seen().ticks, (std::vector<std::pair<double, double>>{{1, 4}, {5, 5}}));
  EXPECT_EQ(watch.Seen().roomFront, (std::vector<std::pair<double, bool>>{{0, true}, {5, false}}));
}

TEST(Watch, NoStandsUnlessAsked) {
  Desktop desktop;
  ServerState state;
  Watch watch(state, desktop);
  watch.Look();
  state.List2.Add("(Ann),    Send 1");
  EXPECT_TRUE(watch.Seen().stands.empty());
}

}  // namespace
}  // namespace qv::soak
