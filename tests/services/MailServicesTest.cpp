/*
 * Checks the two services that answer a queued request with a newly written mail, one for word
 * searches and one for the whole mail list, against a fake client that records mails and room
 * lines. The text helpers they rest on are tested first, on plain strings and a list box. In the
 * fixture tests, a search takes the head of List7, matches its word against List1, mails the
 * result, says a line and removes the entry. A list request sends List1 in one mail to the names
 * in List4. Both return a Flow that tells the caller whether the tick goes on or ends.
 */
#include "engine/MailServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace qv {
namespace {

using testing::ErrorTextFor;
using testing::FakeDriver;

// Expected text goes through the real styling function, so these tests pin which pieces are styled
// together, not what the styling looks like.
std::string Styled(const std::string& text) { return StyleChatLine(text); }
std::string Reply(const std::string& rest) { return Styled(phrases::kReplyPrefix + rest); }

// The first comma splits the entry: the recipient keeps it and the requester drops it. Later
// commas belong to the value, so "Find a, b" gives "a, b". The value stays text, which keeps the
// zeros of "007". An entry without a comma gives three empty parts.
TEST(RequestEntry, Parts) {
  struct Case {
    const char* entry;
    const char* recipient;
    const char* requester;
    const char* value;
  };
  const Case cases[] = {
      {"(Ann Lee),    Send 12", "(Ann Lee),", "(Ann Lee)", "12"},
      {"(Ann Lee),    Find recipes for pie", "(Ann Lee),", "(Ann Lee)", "recipes for pie"},
      {"(Ann Lee),    Find ", "(Ann Lee),", "(Ann Lee)", ""},
      {"(Ann Lee),    Find a, b", "(Ann Lee),", "(Ann Lee)", "a, b"},
      {"(Bob),    Send 007", "(Bob),", "(Bob)", "007"},
      {"no comma here", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const RequestEntry parts = ParseRequestEntry(c.entry);
    EXPECT_EQ(parts.recipient, c.recipient) << c.entry;
    EXPECT_EQ(parts.requester, c.requester) << c.entry;
    EXPECT_EQ(parts.value, c.value) << c.entry;
  }
}

TEST(RefusedName, FromCharacter67ToTwoBeforeTheDash) {
  // 66 characters of filler put the next one at position 67, where the name starts.
  const std::string preamble(66, 'x');
  // Also 66 characters long (60 + 1 + 5), but with a dash at position 61, so the search for the
  // closing dash has to begin at the name.
  const std::string dashed = std::string(60, 'x') + "-" + std::string(5, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {ErrorTextFor("annlee99"), "annlee99"},
      {ErrorTextFor("Ann Lee"), "Ann Lee"},
      {preamble + "Bob - full - really", "Bob"},
      {dashed + "Bob - full", "Bob"},  // a "-" before the name does not end it
      {preamble + " - full", ""},
      {preamble + "-", ""},
      {preamble + "Bob has no dash", ""},
      {"short - text", ""},
      {"", ""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(RefusedName(text), name) << text;
}

TEST(RemoveServedEntry, RemovesThatEntryWhereverItStands) {
  ListBox queue;
  queue.Replace({"(A),    Send 1", "(B),    Send 2", "(C),    Send 3"});
  RemoveServedEntry(queue, "(B),    Send 2");
  EXPECT_EQ(queue.Entries(), (std::vector<std::string>{"(A),    Send 1", "(C),    Send 3"}));
  // The entry is already gone, so this call must take nothing else with it.
  RemoveServedEntry(queue, "(B),    Send 2");
  EXPECT_EQ(queue.Count(), 2u);
}

class MailServicesTest : public ::testing::Test {
 protected:
  MailServicesTest() {
    state.List1.Replace({"1.)     Recipes for pie", "2.)     Car parts", "3.)     Pie charts"});
  }
  FakeDriver client;
  ServerState state;
  // Built from client, so it has to stay declared after it: members are constructed in declaration
  // order.
  Announcer announcer{client};
};

TEST_F(MailServicesTest, FindMailsTheMatchingEntries) {
  state.List7.Add("(Ann Lee),    Find PIE");
  state.List7.Add("(Bob),    Find car");
  // One call serves only the head of the queue; Bob's entry is still there afterwards.
  EXPECT_EQ(ServeFindRequest(state, client, announcer), Flow::Continue);

  ASSERT_EQ(client.mails.size(), 1u);
  const testing::RecordedMail& mail = client.mails[0];
  EXPECT_FALSE(mail.forward);
  EXPECT_EQ(mail.to, "(Ann Lee),");
  EXPECT_EQ(mail.subject, phrases::kFindSubject);
  // The word is repeated as the requester typed it, outside the styled heading, although matching
  // ignores case. The hits keep their numbers from the full list, here 1 and 3, so they can be
  // used in a send request.
  EXPECT_EQ(mail.text, std::string(phrases::kFindFontPrefix) + Styled(phrases::kFindHeadingOpen) +
                           "PIE\r\r1.)     Recipes for pie\r3.)     Pie charts\r\r" +
                           Styled(phrases::kBanner));
  EXPECT_EQ(client.said, std::vector<std::string>{Reply("(Ann Lee) find results sent")});
  EXPECT_EQ(state.List7.Entries(), std::vector<std::string>{"(Bob),    Find car"});
}

// The word is compared with the whole entry, number included: "1" also finds "10.)", "11.)" and
// "12.)". No entry contains "#" itself, yet it lists them all, and "t?n" finds "Ten".
TEST_F(MailServicesTest, FindWordsActAsPatterns) {
  state.List1.Replace({"1.)     One", "2.)     Two", "10.)     Ten", "11.)     Eleven",
                       "12.)     Pie \xC9t\xE9"});
  struct Case {
    const char* word;
    // Positions in List1 counted from 1, not the printed numbers: 3 means "10.)     Ten".
    std::vector<int> matches;  // mail numbers
  };
  const Case cases[] = {
      {"1", {1, 3, 4, 5}},
      {"#", {1, 2, 3, 4, 5}},
      {"", {1, 2, 3, 4, 5}},
      {"t?n", {3}},
      {"\xE9T\xC9", {5}},  // accented letters compare without regard to case
      {"boat", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Leaves only this round's mail at index 0. The service must also have emptied List7, or the
    // next round would serve an older word.
    client.mails.clear();
    state.List7.Add(std::string("(Ann),    Find ") + c.word);
    ServeFindRequest(state, client, announcer);
    ASSERT_EQ(client.mails.size(), 1u);
    for (int number = 1; number <= 5; ++number) {
      const std::string& entry = state.List1.At(static_cast<std::size_t>(number - 1));
      // The carriage returns on both sides make this a match of a complete line, not of a part of
      // a longer one.
      const bool listed = client.mails[0].text.find("\r" + entry + "\r") != std::string::npos;
      const bool expected =
          std::find(c.matches.begin(), c.matches.end(), number) != c.matches.end();
      EXPECT_EQ(listed, expected) << entry;
    }
  }
}

TEST_F(MailServicesTest, FindWithoutMatchSaysNotFound) {
  state.List7.Add("(Ann Lee),    Find boat");
  EXPECT_EQ(ServeFindRequest(state, client, announcer), Flow::Continue);
  ASSERT_EQ(client.mails.size(), 1u);
  // Unlike the heading of a successful search, here the word and the closing phrase are styled
  // together with the opening one.
  EXPECT_EQ(client.mails[0].text,
            std::string(phrases::kFindFontPrefix) +
                Styled(std::string(phrases::kFindHeadingOpen) + "boat" + phrases::kFrameClose) +
                "\r\rSorry your request was not found\r\r" + Styled(phrases::kBanner));
  EXPECT_EQ(client.said, std::vector<std::string>{Reply("(Ann Lee) find not found")});
  EXPECT_TRUE(state.List7.Empty());
}

// Unlike a search, one call serves the whole queue with a single mail.
TEST_F(MailServicesTest, ListMailsTheWholeMailListToEverybodyQueued) {
  state.List4.Add("Ann Lee");
  state.List4.Add("Bob");
  EXPECT_EQ(ServeListRequests(state, client, announcer), Flow::Continue);
  ASSERT_EQ(client.mails.size(), 1u);
  // List4 holds bare names; the service adds the parentheses for the mail and leaves them out of
  // the line it says.
  EXPECT_EQ(client.mails[0].to, "(Ann Lee), (Bob)");
  EXPECT_EQ(client.mails[0].subject, phrases::kListSubject);
  EXPECT_EQ(client.mails[0].text, Styled(phrases::kBanner) +
                                      "\r\r1.)     Recipes for pie\r2.)     Car parts\r3.)     Pie charts\r");
  EXPECT_EQ(client.said,
            std::vector<std::string>{Styled(std::string(phrases::kListSentOpen) + "Ann Lee, Bob")});
  EXPECT_TRUE(state.List4.Empty());
}

TEST_F(MailServicesTest, ListOfAnEmptyMailListHoldsOnlyTheBanner) {
  state.List1.Clear();
  state.List4.Add("Bob");
  ServeListRequests(state, client, announcer);
  ASSERT_EQ(client.mails.size(), 1u);
  EXPECT_EQ(client.mails[0].text, Styled(phrases::kBanner) + "\r\r");
}

// An empty queue gives Continue, so the rest of the tick still runs.
TEST_F(MailServicesTest, EmptyQueuesDoNothing) {
  EXPECT_EQ(ServeFindRequest(state, client, announcer), Flow::Continue);
  EXPECT_EQ(ServeListRequests(state, client, announcer), Flow::Continue);
  EXPECT_TRUE(client.mails.empty());
  EXPECT_TRUE(client.said.empty());
}

// A refused mail is reported as a full mailbox, never as sent; a compose that
// timed out ends the tick and keeps the entries for the next one. Whatever
// stands in front of the room after the mail is put behind it, and a line is
// said only once the room is in front.
TEST_F(MailServicesTest, RefusedAndTimedOutMails) {
  struct Case {
    const char* name;
    bool find;
    MailOutcome outcome;
    const char* refusedName;  // the name in the client's error text
    bool windowLeftInFront;   // a client window comes in front of the room during the mail
    Flow flow;
    std::vector<std::string> said;
    // Entries left in the queue that was served. Both start with two: a finished search removes
    // one, a finished list removes both, and a timeout removes none.
    std::size_t left;
  };
  const Case cases[] = {
      {"find refused", true, MailOutcome::Refused, "annlee99", false, Flow::Continue,
       {Reply("annlee99 mailbox is full")}, 1},
      {"list refused", false, MailOutcome::Refused, "Bob", false, Flow::Continue, {Reply("Bob mailbox is full")}, 0},
      {"find timed out", true, MailOutcome::TimedOut, "", false, Flow::EndTick, {}, 2},
      {"list timed out", false, MailOutcome::TimedOut, "", false, Flow::EndTick, {}, 2},
      {"find sent, a window left in front", true, MailOutcome::Sent, "", true, Flow::Continue,
       {Reply("(Ann Lee) find not found")}, 1},  // an empty mail list
      {"list refused, a window left in front", false, MailOutcome::Refused, "Bob", true, Flow::Continue,
       {Reply("Bob mailbox is full")}, 0},
      {"find timed out, a window left in front", true, MailOutcome::TimedOut, "", true, Flow::EndTick, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDriver fresh;
    ServerState s;
    s.List7.Replace({"(Ann Lee),    Find pie", "(Bob),    Find car"});
    s.List4.Replace({"Ann Lee", "Bob"});
    Announcer a{fresh};
    // Sets the outcome of the one mail this case sends; only a refusal carries an error text, from
    // which the service reads the name.
    fresh.mailResults.push_back(
        {c.outcome, c.outcome == MailOutcome::Refused ? ErrorTextFor(c.refusedName) : std::string()});
    if (c.windowLeftInFront) {
      fresh.onPump = [&] {
        // Holds the window back until the mail is recorded, so that it comes up after the mail and
        // not before.
        if (fresh.mails.empty()) return;
        fresh.ToFront(fresh.Add(FakeDriver::kMdi, "AOL Child", "Write Mail"));
        fresh.onPump = nullptr;  // once
      };
    }
    const Flow flow = c.find ? ServeFindRequest(s, fresh, a) : ServeListRequests(s, fresh, a);
    // Drops a callback that never fired, so that the checks below see the windows as the service
    // left them.
    fresh.onPump = nullptr;
    EXPECT_EQ(flow, c.flow);
    EXPECT_EQ(fresh.said, c.said);
    EXPECT_EQ((c.find ? s.List7 : s.List4).Count(), c.left);
    // Holds for every case, timeouts included: the room must be back in front even when nothing
    // was said.
    EXPECT_EQ(fresh.Top(), fresh.chatRoom);
  }
}

// The recipients are fixed when the mail is written, but the spoken line reads the queue again
// after it has gone.
TEST_F(MailServicesTest, ListNamesWhoIsQueuedWhenTheMailHasGone) {
  state.List4.Replace({"Ann Lee", "Bob"});
  client.onPump = [&] {
    // Takes Bob out once the mail is recorded; the count check keeps later pumps from removing Ann
    // Lee too.
    if (!client.mails.empty() && state.List4.Count() == 2) state.List4.RemoveAt(1);
  };
  ServeListRequests(state, client, announcer);
  EXPECT_EQ(client.mails[0].to, "(Ann Lee), (Bob)");
  EXPECT_EQ(client.said, std::vector<std::string>{Styled(std::string(phrases::kListSentOpen) + "Ann Lee")});
}

}  // namespace
}  // namespace qv
