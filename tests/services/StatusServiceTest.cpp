/*
 * Checks the answers to status requests and the periodic announcement against a fake driver that
 * records what is said. ServeStatusRequest takes one name from List8 per call and says two lines,
 * the count for that name and then a total, while PendingFor gives the count alone.
 * AnnouncePending waits first, then says a count and two usage lines through the Announcer. The
 * queues live in the fixture's state, which googletest builds anew for each test.
 */
#include "engine/StatusService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace qv {
namespace {

std::string Styled(const std::string& text) { return StyleChatLine(text); }

class StatusTest : public ::testing::Test {
 protected:
  // Declared before the announcer, which is built from it: members are initialised in the order of
  // declaration.
  testing::FakeDriver driver;
  ServerState state;
  Announcer announcer{driver};
};

TEST_F(StatusTest, CountsEveryEntryThatContainsTheName) {
  // The match ignores case and may fall inside a word or in the item asked for: "Ann" is in "(Ann
  // Lee)", "(Joanne)" and "Find ann", which makes 3. The total is 3 + 1 = 4, without the two names
  // in List8.
  state.List2.Replace({"(Ann Lee),    Send 3", "(Joanne),    Send 4", "(Bob),    Send 1"});
  state.List7.Replace({"(Bob),    Find ann"});
  state.List8.Replace({"Ann", "Bob"});
  EXPECT_EQ(ServeStatusRequest(state, announcer), Flow::Continue);
  EXPECT_EQ(driver.said,
            (std::vector<std::string>{Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Ann, 3 requests pending"),
                                      Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(4 total commands pending")}));
  EXPECT_EQ(state.List8.Entries(), std::vector<std::string>{"Bob"});

  // The next tick answers the next entry.
  driver.said.clear();
  ServeStatusRequest(state, announcer);
  // Bob's 2 are his own "Send 1" and "Find ann" entries.
  EXPECT_EQ(driver.said[0], Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Bob, 2 requests pending"));
  EXPECT_TRUE(state.List8.Empty());
}

TEST_F(StatusTest, NothingQueuedGivesZeros) {
  state.List8.Add("Ann");
  ServeStatusRequest(state, announcer);
  EXPECT_EQ(driver.said,
            (std::vector<std::string>{Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Ann, 0 requests pending"),
                                      Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(0 total commands pending")}));
}

TEST_F(StatusTest, EmptyStatusQueueSaysNothing) {
  state.List2.Add("(Ann),    Send 1");
  EXPECT_EQ(ServeStatusRequest(state, announcer), Flow::Continue);
  EXPECT_TRUE(driver.said.empty());
}

TEST_F(StatusTest, PendingForCountsSendListAndFindQueues) {
  // "Ann Lee" is found once in each of these three queues, whatever its case, which makes 3.
  state.List2.Replace({"(ann lee),    Send 3"});
  state.List4.Replace({"ANN LEE", "Bob"});
  state.List7.Replace({"(Cy),    Find Ann Lee's pie"});
  state.List8.Replace({"Ann Lee"});  // the status queue itself does not count
  struct Case {
    const char* name;
    int count;
  };
  // "?" stands for any one character, so it matches all 4 entries although none holds a question
  // mark.
  const Case cases[] = {{"Ann Lee", 3}, {"ann", 3}, {"Bob", 1}, {"Zed", 0}, {"?", 4}, {"Cy", 1}};
  for (const Case& c : cases) EXPECT_EQ(PendingFor(state, c.name), c.count) << c.name;
}

TEST_F(StatusTest, AnnouncementCountsAfterItsWait) {
  state.Text15 = "Ann Lee";
  state.List2.Replace({"(A),    Send 1", "(B),    Send 2"});
  state.List4.Replace({"C"});
  // These five do not enter the announced count: 2 in List2, 1 in List4 and the late "Zed" in
  // List8 make the 4 expected below.
  state.List7.Replace({"(D),    Find a", "(E),    Find b", "(F),    Find c", "(G),    Find d",
                       "(H),    Find e"});
  double saidAt = -1;
  bool added = false;
  driver.onPump = [&] {
    // Pumps go on after 60, so the flag keeps "Zed" from being added again and raising the count.
    if (!added && driver.Now() >= 60) {
      state.List8.Add("Zed");  // queued during the wait: counted
      added = true;
    }
  };
  AnnouncePending(state, driver, announcer);
  saidAt = driver.Now();
  EXPECT_GE(saidAt, kAnnouncementCycleSeconds);
  EXPECT_EQ(driver.said,
            (std::vector<std::string>{
                Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane Server: 4 commands pending)\xA4\xB7.\xB7\xB0\xB7.\xB8"),
                Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(\"/Ann Lee Send\" for mail)\xA4\xB7.\xB7\xB0\xB7.\xB8"),
                Styled("\xB8.\xB7\xB0\xB7.\xB7\xA4(\"/Ann Lee Find\" for finds)\xA4\xB7.\xB7\xB0\xB7.\xB8")}));
}

// The announcement's lines are never kept: a round whose first line the room
// does not take is dropped there, its other lines never tried, and the next
// round says its own three lines, nothing of the one before.
TEST_F(StatusTest, ARoundTheRoomIsAwayForIsSkippedNotKept) {
  struct Case {
    const char* what;
    bool room;
    bool boxTakes;
  };
  const Case cases[] = {{"the box takes no line (the client hangs)", true, false}, {"no room in front", false, true}};
  const std::string first = "\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane Server: 0 commands pending)\xA4\xB7.\xB7\xB0\xB7.\xB8";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Client and announcer are new for each case, so no line or drop carries over from the case
    // before.
    testing::FakeDriver client;
    Announcer lines(client);
    std::vector<DroppedLine> dropped;
    lines.OnDropped([&](const DroppedLine& line) { dropped.push_back(line); });
    state.Text15 = "Zed";
    client.roomInFront = c.room;
    client.boxTakesLines = c.boxTakes;
    AnnouncePending(state, client, lines);
    // One attempt in the log means that the second and third lines were not even tried.
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "say"), 1);
    EXPECT_TRUE(client.said.empty());
    EXPECT_FALSE(lines.HoldsLines());
    ASSERT_EQ(dropped.size(), 1u);
    // The dropped text is the line as it was before styling, unlike the texts in said.
    EXPECT_EQ(dropped[0].text, first);
    EXPECT_EQ(dropped[0].why, DropReason::NotKept);

    client.roomInFront = true;
    client.boxTakesLines = true;
    AnnouncePending(state, client, lines);
    EXPECT_EQ(client.said, (std::vector<std::string>{Styled(first), Styled(UsageMailLine("Zed")),
                                                     Styled(UsageFindLine("Zed"))}));
  }
}

}  // namespace
}  // namespace qv
