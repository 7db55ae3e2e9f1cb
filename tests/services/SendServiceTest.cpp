#include "engine/SendService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/MailServices.h"
#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"
#include "tests/support/FakeDriver.h"

namespace qv {
namespace {

using testing::ErrorTextFor;
using testing::FakeDriver;

std::string Styled(const std::string& text) { return StyleChatLine(text); }
std::string Reply(const std::string& rest) { return Styled(phrases::kReplyPrefix + rest); }

std::vector<std::string> Subjects(int count) {
  std::vector<std::string> subjects;
  for (int i = 1; i <= count; ++i) subjects.push_back("Mail number " + std::to_string(i));
  return subjects;
}

class SendServiceTest : public ::testing::Test {
 protected:
  SendServiceTest() {
    state.List2.Add("(Ann Lee),    Send 12");
    state.List2.Add("(Bob),    Send 1");
  }
  Flow Serve(MailboxLayout layout) { return ServeSendRequest(state, client, announcer, layout); }

  FakeDriver client;
  ServerState state;
  Announcer announcer{client};
};

TEST_F(SendServiceTest, ForwardsTheMailAskedForAndPutsTheMailboxBack) {
  struct Case {
    MailboxLayout layout;
    const char* entry;
    int selected;
    const char* sentLine;
    double showTakes;
  };
  // showTakes: the client moves its windows a moment after it is asked (as
  // a window shown without waiting for the client); the line is still said
  // in this tick, once the room has come in front.
  const Case cases[] = {
      {MailboxLayout::NewMail, "(Ann Lee),    Send 12", 11, "(Ann Lee), 12 sent", 0},
      {MailboxLayout::Flashmail, "(Ann Lee),    Send 12", 11, "(Ann Lee), 12 sent", 0},
      {MailboxLayout::NewMail, "(Ann Lee),    Send 007", 6, "(Ann Lee), 007 sent", 0},
      {MailboxLayout::Flashmail, "(Cy),    Send 1", 0, "(Cy), 1 sent", 0},
      {MailboxLayout::NewMail, "(Ann Lee),    Send 12", 11, "(Ann Lee), 12 sent", 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SCOPED_TRACE(c.showTakes);
    FakeDriver fresh;
    fresh.AddMailbox(c.layout, Subjects(12));
    fresh.showTakes = c.showTakes;
    fresh.mailOpensAfter = 1.0;  // the client is slow to open the mail
    ServerState s;
    s.List2.Add(c.entry);
    s.List2.Add("(Bob),    Send 1");
    Announcer a{fresh};

    EXPECT_EQ(ServeSendRequest(s, fresh, a, c.layout), Flow::Continue);

    ASSERT_EQ(fresh.mails.size(), 1u);
    const testing::RecordedMail& mail = fresh.mails[0];
    EXPECT_TRUE(mail.forward);
    EXPECT_EQ(mail.to, std::string(c.entry).substr(0, std::string(c.entry).find(',') + 1));
    EXPECT_EQ(mail.subject, "Mail number " + std::to_string(c.selected + 1));
    EXPECT_EQ(mail.text, Styled(phrases::kBanner));
    EXPECT_EQ(fresh.log, (std::vector<std::string>{"show", "select " + std::to_string(c.selected),
                                                    "open", "third", "home",
                                                    "minimize", "say"}));
    EXPECT_EQ(s.List2.Entries(), std::vector<std::string>{"(Bob),    Send 1"});
    EXPECT_EQ(fresh.said, std::vector<std::string>{Reply(c.sentLine)});
    EXPECT_EQ(fresh.Top(), fresh.chatRoom);  // the mailbox went to the back
  }
}

TEST_F(SendServiceTest, EmptyQueueDoesNothing) {
  client.AddMailbox(MailboxLayout::NewMail, Subjects(3));
  state.List2.Clear();
  EXPECT_EQ(Serve(MailboxLayout::NewMail), Flow::Continue);
  EXPECT_TRUE(client.log.empty());
  EXPECT_TRUE(client.mails.empty());
  EXPECT_TRUE(client.said.empty());
}

// Without a mailbox window the tick ends before anything is clicked, and the
// chat room is never taken for the mail window.
TEST_F(SendServiceTest, MissingMailboxEndsTheTickBeforeAnyClick) {
  struct Case {
    const char* name;
    MailboxLayout windowLayout;  // the mailbox the client has open (None: none)
    MailboxLayout choice;        // the mailbox choice the tick read
  };
  const Case cases[] = {
      {"no mailbox choice", MailboxLayout::NewMail, MailboxLayout::None},
      {"no mailbox window", MailboxLayout::None, MailboxLayout::NewMail},
      {"the other mailbox is open", MailboxLayout::Flashmail, MailboxLayout::NewMail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDriver fresh;
    if (c.windowLayout != MailboxLayout::None) fresh.AddMailbox(c.windowLayout, Subjects(12));
    ServerState s;
    s.List2.Add("(Ann Lee),    Send 12");
    Announcer a{fresh};
    EXPECT_EQ(ServeSendRequest(s, fresh, a, c.choice), Flow::EndTick);
    EXPECT_TRUE(fresh.mails.empty());
    EXPECT_TRUE(fresh.said.empty());
    EXPECT_TRUE(fresh.log.empty());
    EXPECT_EQ(s.List2.Head(), "(Ann Lee),    Send 12");
  }
}

TEST_F(SendServiceTest, MailboxClosedWhileTheMailIsOpenedEndsTheTick) {
  client.AddMailbox(MailboxLayout::NewMail, Subjects(12));
  client.opensMail = false;
  int pumps = 0;
  client.onPump = [&] {
    if (++pumps == 5) client.Remove(client.mailbox);  // the operator closes it
  };
  EXPECT_EQ(Serve(MailboxLayout::NewMail), Flow::EndTick);
  EXPECT_TRUE(client.mails.empty());
  EXPECT_EQ(client.Top(), client.chatRoom);
  EXPECT_EQ(state.List2.Count(), 2u);
  EXPECT_LT(client.Now(), 1.0);  // noticed at once, not at the time limit
}

TEST_F(SendServiceTest, ChatRoomInFrontIsNotTakenForTheMail) {
  client.AddMailbox(MailboxLayout::NewMail, Subjects(12));
  client.opensMail = false;
  int pumps = 0;
  client.onPump = [&] {
    if (++pumps == 3) client.ToFront(client.chatRoom);  // the operator brings the room back
  };
  EXPECT_EQ(Serve(MailboxLayout::NewMail), Flow::EndTick);
  EXPECT_TRUE(client.mails.empty());
  EXPECT_EQ(state.List2.Head(), "(Ann Lee),    Send 12");
}

// A refusal is reported with the name from the error text, never as "sent";
// the entry is removed, and the service finishes once the operator has closed
// the error and forward windows.
TEST_F(SendServiceTest, RefusedForwardIsReportedAsFullAndNotAsSent) {
  client.AddMailbox(MailboxLayout::NewMail, Subjects(12));
  client.mailResults.push_back({MailOutcome::Refused, ErrorTextFor("annlee99")});
  client.onRefused = [&] {
    client.onPump = [&, closeAt = client.Now() + 5.0] {
      if (client.errorWindow != 0 && client.Now() >= closeAt) client.CloseError();
    };
  };
  EXPECT_EQ(Serve(MailboxLayout::NewMail), Flow::Continue);
  EXPECT_EQ(client.said, std::vector<std::string>{Reply("annlee99 mailbox is full")});
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Bob),    Send 1"});
  // Said once the mailbox was put back and the room is in front again.
  const std::vector<std::string> tail(client.log.end() - 4, client.log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"third", "home", "minimize", "say"}));
}

TEST_F(SendServiceTest, EntryRemovedByTheOperatorDuringTheForwardTakesNoOtherWithIt) {
  client.AddMailbox(MailboxLayout::NewMail, Subjects(12));
  client.duringForward = [&] { state.List2.RemoveAt(0); };
  EXPECT_EQ(Serve(MailboxLayout::NewMail), Flow::Continue);
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Bob),    Send 1"});
  EXPECT_EQ(client.said, std::vector<std::string>{Reply("(Ann Lee), 12 sent")});
}

// However the service gives up, it leaves the client as its normal path
// does: the windows it opened closed, the mailbox minimized, the room in
// front. A mail the client took or refused is done with: its line is said
// once the room is in front, and no later tick forwards it again.
TEST(SendServiceGivingUp, PutsTheClientBackAndNeverForwardsAMailTwice) {
  enum class Fault { MailNeverOpens, ForwardTimesOut, OtherWindowInFront, MailboxClosed, ErrorLeftOpen, ErrorWithoutName };
  const std::string ann = "(Ann Lee),    Send 12", bob = "(Bob),    Send 1";
  struct Case {
    const char* name;
    Fault fault;
    std::vector<std::string> said;   // lines that reached the room
    std::vector<std::string> queue;  // the send queue afterwards
    std::size_t forwards;
  };
  const Case cases[] = {
      {"the mail never opens", Fault::MailNeverOpens, {}, {ann, bob}, 0},
      {"the forward times out", Fault::ForwardTimesOut, {}, {ann, bob}, 1},
      {"sent, another window stays in front of the mailbox", Fault::OtherWindowInFront,
       {Reply("(Ann Lee), 12 sent")}, {bob}, 1},
      {"sent, the operator closes the mailbox meanwhile", Fault::MailboxClosed, {Reply("(Ann Lee), 12 sent")}, {bob}, 1},
      {"refused, the error window is never closed", Fault::ErrorLeftOpen, {Reply("annlee99 mailbox is full")}, {bob}, 1},
      {"refused, an error text without a name", Fault::ErrorWithoutName, {Reply(" mailbox is full")}, {bob}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDriver client;
    client.AddMailbox(MailboxLayout::NewMail, Subjects(c.fault == Fault::MailNeverOpens ? 5 : 12));
    ServerState s;
    s.List2.Replace({ann, bob});
    Announcer a{client};
    switch (c.fault) {
      case Fault::MailNeverOpens:
        break;
      case Fault::ForwardTimesOut:
        client.mailResults.push_back({MailOutcome::TimedOut, {}});
        break;
      case Fault::OtherWindowInFront:
        client.duringForward = [&] { client.ToFront(client.Add(FakeDriver::kMdi, "AOL Child", "Buddy List")); };
        break;
      case Fault::MailboxClosed:
        client.duringForward = [&] { client.Remove(client.mailbox); };
        break;
      case Fault::ErrorLeftOpen:
        client.mailResults.push_back({MailOutcome::Refused, ErrorTextFor("annlee99")});
        break;
      case Fault::ErrorWithoutName:
        client.mailResults.push_back({MailOutcome::Refused, "Error: no dash in this text at all"});
        break;
    }

    EXPECT_EQ(ServeSendRequest(s, client, a, MailboxLayout::NewMail), Flow::EndTick);

    EXPECT_EQ(client.Top(), client.chatRoom);
    EXPECT_EQ(client.said, c.said);
    EXPECT_EQ(s.List2.Entries(), c.queue);
    EXPECT_EQ(client.mails.size(), c.forwards);
    for (const char* title : {"Mail number", "Fwd: ", "Error"})
      EXPECT_EQ(client.ChildOfTitle(FakeDriver::kMdi, title), 0u) << title << " left open";
    if (client.Exists(client.mailbox)) {
      const auto last = std::find_if(client.log.rbegin(), client.log.rend(),
                                     [](const std::string& e) { return e == "show" || e == "minimize"; });
      EXPECT_TRUE(last != client.log.rend() && *last == "minimize") << "the mailbox is left restored";
    }
    EXPECT_LE(client.Now(), 2 * client.Limits().windowWait + 5.0);

    // A mail that is done with is not forwarded again: the next tick serves Bob.
    if (c.queue.size() == 1 && client.Exists(client.mailbox)) {
      client.duringForward = nullptr;
      EXPECT_EQ(ServeSendRequest(s, client, a, MailboxLayout::NewMail), Flow::Continue);
      ASSERT_EQ(client.mails.size(), 2u);
      EXPECT_EQ(client.mails[1].to, "(Bob),");
      EXPECT_TRUE(s.List2.Empty());
    }
  }
}

TEST(SendServiceWindows, MailboxTitlesAndTrees) {
  EXPECT_EQ(MailboxTitle(MailboxLayout::NewMail, "Zed"), "Zed's Online Mailbox");
  EXPECT_EQ(MailboxTitle(MailboxLayout::Flashmail, "Zed"), "Incoming/Saved Mail");
  EXPECT_EQ(MailboxTitle(MailboxLayout::None, "Zed"), "");
  FakeDriver client;
  const Hwnd box = client.AddMailbox(MailboxLayout::NewMail, {});
  EXPECT_EQ(FindMailboxWindow(client, MailboxLayout::NewMail, "zed"), box);
  EXPECT_EQ(FindMailboxWindow(client, MailboxLayout::NewMail, "Ann"), 0u);
  EXPECT_EQ(FindMailTree(client, box, MailboxLayout::NewMail), client.tree);
  EXPECT_EQ(FindMailTree(client, box, MailboxLayout::Flashmail), 0u);
}

}  // namespace
}  // namespace qv
