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

}  // namespace
}  // namespace qv::soak
