#include "styling/Announcer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace qv {
namespace {

class AnnouncerTest : public ::testing::Test {
 protected:
  // Runs `event` once, on the `pumpNumber`-th pump from now.
  void OnPump(int pumpNumber, std::function<void()> event) {
    auto count = std::make_shared<int>(0);
    driver.onPump = [this, count, pumpNumber, event = std::move(event)]() mutable {
      if (++*count == pumpNumber) {
        std::function<void()> due = std::move(event);
        driver.onPump = nullptr;  // destroys this lambda: touch no member after
        due();
      }
    };
  }

  testing::FakeDriver driver;
  Announcer announcer{driver};
  std::vector<std::string> log;
};

TEST_F(AnnouncerTest, SaysTheStyledLineAndLeavesItInTheBuffer) {
  announcer.Announce("Hello room");
  announcer.Announce("\xB8.\xB7\xB0\xB7.\xB7\xA4(Second line");
  ASSERT_EQ(driver.said.size(), 2u);
  EXPECT_EQ(driver.said[0], StyleChatLine("Hello room"));
  EXPECT_EQ(driver.said[1], StyleChatLine("\xB8.\xB7\xB0\xB7.\xB7\xA4(Second line"));
  EXPECT_EQ(announcer.Text11(), driver.said[1]);
  EXPECT_FALSE(announcer.Busy());
}

// While a service has the room out of sight, a line is kept, not sent to no
// room, and goes out before the next line said with the room in front.
TEST_F(AnnouncerTest, LinesThatFindNoRoomDuringAServiceWaitForIt) {
  {
    const Announcer::ServiceScope service(announcer);
    driver.roomInFront = false;
    announcer.Announce("kept one");
    announcer.Announce("kept two");
    EXPECT_TRUE(driver.log.empty());  // nothing typed into a room not there
    driver.roomInFront = true;
    announcer.Announce("the service's reply");
  }
  EXPECT_EQ(driver.said, (std::vector<std::string>{StyleChatLine("kept one"), StyleChatLine("kept two"),
                                                   StyleChatLine("the service's reply")}));
}

TEST_F(AnnouncerTest, KeptLinesGoAtTheServicesEndOrWithTheNextLine) {
  struct Case {
    const char* what;
    bool roomAtEnd;
    std::vector<std::string> saidAtEnd;
  };
  const Case cases[] = {
      {"room back at the end", true, {StyleChatLine("kept")}},
      {"room still away: kept for the next line", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeDriver client;
    Announcer lines(client);
    {
      const Announcer::ServiceScope service(lines);
      client.roomInFront = false;
      lines.Announce("kept");
      client.roomInFront = c.roomAtEnd;
    }
    EXPECT_EQ(client.said, c.saidAtEnd);
    client.roomInFront = true;
    lines.Announce("next");
    EXPECT_EQ(client.said.back(), StyleChatLine("next"));
    EXPECT_EQ(client.said.size(), 2u);
  }
  // Outside a service a line without a room goes to the driver, which drops it.
  driver.roomInFront = false;
  announcer.Announce("dropped");
  driver.roomInFront = true;
  announcer.Announce("said");
  EXPECT_EQ(driver.said, std::vector<std::string>{StyleChatLine("said")});
}

// Kept lines are not lost to a line said while the room is still away outside
// a service (the announcement cycle's, an operator command's): that line goes
// nowhere, and they wait for the room.
TEST_F(AnnouncerTest, KeptLinesOutlastALineSaidWithoutARoom) {
  {
    const Announcer::ServiceScope service(announcer);
    driver.roomInFront = false;
    announcer.Announce("kept");
  }
  EXPECT_FALSE(announcer.Announce("no room"));
  EXPECT_TRUE(announcer.HoldsLines());
  driver.roomInFront = true;
  announcer.Announce("next");
  EXPECT_EQ(driver.said, (std::vector<std::string>{StyleChatLine("kept"), StyleChatLine("next")}));
}

// A line the room's entry box does not take (the client hangs) is kept with
// the lines after it; they go out in order once the box takes lines again,
// before the next line or at a service's end.
TEST_F(AnnouncerTest, LinesTheBoxDoesNotTakeAreKeptInOrder) {
  for (const bool atServiceEnd : {false, true}) {
    SCOPED_TRACE(atServiceEnd ? "at the service's end" : "with the next line");
    testing::FakeDriver client;
    Announcer lines(client);
    client.boxTakesLines = false;
    EXPECT_FALSE(lines.Announce("one"));
    EXPECT_FALSE(lines.Announce("two"));
    lines.SayAsTyped("typed");
    EXPECT_TRUE(client.said.empty());
    client.boxTakesLines = true;
    if (atServiceEnd) {
      const Announcer::ServiceScope service(lines);
    } else {
      EXPECT_TRUE(lines.Announce("three"));
    }
    std::vector<std::string> expected = {StyleChatLine("one"), StyleChatLine("two"), "typed"};
    if (!atServiceEnd) expected.push_back(StyleChatLine("three"));
    EXPECT_EQ(client.said, expected);
  }
}

// Kept lines are bounded and never stale, whoever keeps them (an
// announcement the box did not take, the operator's own line, a served
// request's reply): one rule. A line older than kKeptLineMaxAge when its turn
// comes is dropped; beyond kKeptLinesCap the oldest go. Each drop is reported,
// and the lines left go out once each, in order.
TEST_F(AnnouncerTest, KeptLinesAreBoundedAndNeverStale) {
  enum By { kAnnounced, kTyped, kReply };
  struct Kept {
    double at;  // when it is first due
    By by;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Kept> kept;  // said, or kept, while the box takes no line
    double back;             // the box takes lines again; the backlog is said
    std::vector<std::string> said;
    std::vector<std::pair<std::string, DropReason>> dropped;
  };
  const double age = kKeptLineMaxAge;
  const Case cases[] = {
      {"young lines all go", {{0, kAnnounced, "ban"}, {10, kTyped, "hello"}, {20, kReply, "sent"}}, 60,
       {StyleChatLine("ban"), "hello", StyleChatLine("sent")}, {}},
      {"a line past the age limit goes unsaid",
       {{0, kTyped, "old"}, {1, kReply, "old reply"}, {age, kAnnounced, "young"}}, age + 1.5,
       {StyleChatLine("young")},
       {{"old", DropReason::TooOld}, {"old reply", DropReason::TooOld}}},
      {"over the cap the oldest go",
       {{0, kAnnounced, "1"}, {1, kTyped, "2"}, {2, kReply, "3"}, {3, kAnnounced, "4"}, {4, kAnnounced, "5"},
        {5, kTyped, "6"}, {6, kReply, "7"}},
       10, {StyleChatLine("3"), StyleChatLine("4"), StyleChatLine("5"), "6", StyleChatLine("7")},
       {{"1", DropReason::OverCap}, {"2", DropReason::OverCap}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeDriver client;
    Announcer lines(client);
    std::vector<std::pair<std::string, DropReason>> dropped;
    lines.OnDropped([&](const DroppedLine& line) {
      dropped.push_back({line.text, line.why});
      EXPECT_EQ(line.at, client.now);
    });
    client.boxTakesLines = false;
    for (const Kept& k : c.kept) {
      client.now = k.at;
      switch (k.by) {
        case kAnnounced: EXPECT_FALSE(lines.Announce(k.text)); break;
        case kTyped: lines.SayAsTyped(k.text); break;
        case kReply: lines.Keep(k.text); break;
      }
    }
    EXPECT_TRUE(client.said.empty());
    client.now = c.back;
    client.boxTakesLines = true;
    const std::size_t triesBefore = client.log.size();
    lines.SayKept();
    EXPECT_EQ(client.said, c.said);
    EXPECT_EQ(dropped, c.dropped);
    // Each line through its own SayInChat, once: no line tried twice.
    EXPECT_EQ(client.log.size() - triesBefore, c.said.size());
    EXPECT_FALSE(lines.HoldsLines());
    lines.SayKept();
    EXPECT_EQ(client.said, c.said);
  }
  // What the operator's log will say of each.
  EXPECT_EQ(DropReasonText(DropReason::TooOld), "kept over 180 s");
  EXPECT_EQ(DropReasonText(DropReason::OverCap), "over 5 kept lines");
}

// A line that is no use later (the announcement cycle's) is said now, after
// the kept lines, or dropped: never kept, whatever kept it from the room.
TEST_F(AnnouncerTest, ALineThatIsNoUseLaterIsNeverKept) {
  struct Case {
    const char* what;
    bool room;
    bool boxTakes;
    bool inService;
    bool keptBefore;  // a kept line goes first, and waits on
  };
  const Case cases[] = {
      {"the box takes no line", true, false, false, false},
      {"no room", false, true, false, false},
      {"no room during a service", false, true, true, false},
      {"behind a kept line the box does not take", true, false, false, true},
      {"behind a kept line, with no room", false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeDriver client;
    Announcer lines(client);
    std::vector<std::pair<std::string, DropReason>> dropped;
    lines.OnDropped([&](const DroppedLine& line) { dropped.push_back({line.text, line.why}); });
    if (c.keptBefore) lines.Keep("reply");
    client.roomInFront = c.room;
    client.boxTakesLines = c.boxTakes;
    {
      std::optional<Announcer::ServiceScope> service;
      if (c.inService) service.emplace(lines);
      EXPECT_FALSE(lines.AnnounceOrDrop("round"));
    }
    EXPECT_EQ(dropped, (std::vector<std::pair<std::string, DropReason>>{{"round", DropReason::NotKept}}));
    EXPECT_EQ(lines.HoldsLines(), c.keptBefore);
    client.roomInFront = true;
    client.boxTakesLines = true;
    lines.Announce("next");
    std::vector<std::string> said = {StyleChatLine("next")};
    if (c.keptBefore) said.insert(said.begin(), StyleChatLine("reply"));
    EXPECT_EQ(client.said, said);
  }
  // Taken, it is said like any line.
  EXPECT_TRUE(announcer.AnnounceOrDrop("heard"));
  EXPECT_EQ(driver.said, std::vector<std::string>{StyleChatLine("heard")});
}

// A line said outside a service with no room in front goes nowhere, as it
// always did; now the drop is reported too.
TEST_F(AnnouncerTest, ALineSaidToNoRoomIsReported) {
  std::vector<std::pair<std::string, DropReason>> dropped;
  announcer.OnDropped([&](const DroppedLine& line) { dropped.push_back({line.text, line.why}); });
  driver.roomInFront = false;
  announcer.SayAsTyped("typed");
  announcer.Keep("reply");
  announcer.Announce("announced");
  EXPECT_EQ(dropped, (std::vector<std::pair<std::string, DropReason>>{{"typed", DropReason::NoRoom},
                                                                      {"announced", DropReason::NoRoom}}));
  EXPECT_TRUE(announcer.HoldsLines());  // the reply waits for the room
}

TEST_F(AnnouncerTest, StyleChatLineFillsTheBufferWithoutSaying) {
  const std::string line = announcer.StyleChatLine("abcdefgh");
  EXPECT_EQ(line, StyleChatLine("abcdefgh"));
  EXPECT_EQ(announcer.Text11(), line);
  EXPECT_TRUE(driver.said.empty());
}

TEST_F(AnnouncerTest, HandlerRunsAtOnceWhenNothingIsSaid) {
  announcer.RunWhenFree([&] { log.push_back("handler"); });
  EXPECT_EQ(log, std::vector<std::string>{"handler"});
}

// A handler that comes due in the middle of a line (the styling pauses before
// every character) waits for the line to be said, then runs, in order of arrival.
TEST_F(AnnouncerTest, HandlersDueDuringALineRunAfterItInOrder) {
  OnPump(4, [&] {
    announcer.RunWhenFree([&] {
      log.push_back("tick");
      announcer.Announce("from the tick");
    });
    announcer.RunWhenFree([&] { log.push_back("command"); });
    log.push_back("pump returns");
  });
  announcer.Announce("the first line");
  log.push_back("announce returns");

  EXPECT_EQ(log, (std::vector<std::string>{"pump returns", "tick", "command", "announce returns"}));
  ASSERT_EQ(driver.said.size(), 2u);
  EXPECT_EQ(driver.said[0], StyleChatLine("the first line"));
  EXPECT_EQ(driver.said[1], StyleChatLine("from the tick"));
}

// An Announce that does not go through RunWhenFree and starts inside another
// line is said whole after it, never mixed into it.
TEST_F(AnnouncerTest, NestedAnnounceIsSaidAfterTheLineItInterrupted) {
  OnPump(3, [&] {
    announcer.Announce("the nested line");
    // A plain styling inside the pause may fill the buffer, but cannot change
    // the line being built.
    announcer.StyleChatLine("scratch styling");
  });
  announcer.Announce("the outer line");
  ASSERT_EQ(driver.said.size(), 2u);
  EXPECT_EQ(driver.said[0], StyleChatLine("the outer line"));
  EXPECT_EQ(driver.said[1], StyleChatLine("the nested line"));
  EXPECT_EQ(announcer.Text11(), driver.said[1]);
}

// Held-back handlers keep their order even when a later handler comes while
// an earlier one is announcing.
TEST_F(AnnouncerTest, HandlersDueDuringAHeldBackHandlerKeepTheirOrder) {
  OnPump(2, [&] {
    announcer.RunWhenFree([&] {
      log.push_back("first starts");
      OnPump(2, [&] { announcer.RunWhenFree([&] { log.push_back("third"); }); });
      announcer.Announce("said by the first");
      log.push_back("first ends");
    });
    announcer.RunWhenFree([&] { log.push_back("second"); });
  });
  announcer.Announce("outer");
  EXPECT_EQ(log, (std::vector<std::string>{"first starts", "second", "third", "first ends"}));
  ASSERT_EQ(driver.said.size(), 2u);
  EXPECT_EQ(driver.said[1], StyleChatLine("said by the first"));
}

TEST_F(AnnouncerTest, BusyOnlyWhileALineIsStyledAndSaid) {
  std::vector<bool> seen;
  driver.onPump = [&] { seen.push_back(announcer.Busy()); };
  announcer.Announce("abcdefg");
  // Seven pauses before the characters, and the pause after the line is said.
  EXPECT_EQ(seen, std::vector<bool>(7 + 1, true));
  EXPECT_FALSE(announcer.Busy());
}

}  // namespace
}  // namespace qv
