// The services through the replacement AOL client on the in-memory desktop:
// commands said in the room, one engine tick, and what the client recorded
// (mails, and the lines the server said in the room).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/AolClient.h"
#include "client/DesktopClientHost.h"
#include "desktop/Desktop.h"
#include "driver/AolDriver.h"
#include "driver/MailListCapture.h"
#include "engine/Engine.h"
#include "engine/StatusService.h"
#include "styling/Phrases.h"
#include "styling/StyleChatLine.h"

namespace qv {
namespace {

std::string Styled(const std::string& text) { return StyleChatLine(text); }
std::string Reply(const std::string& rest) { return Styled(phrases::kReplyPrefix + rest); }

class OnTheClientTest : public ::testing::Test {
 protected:
  ClientConfig Config() {
    ClientConfig config;
    config.screenName = "Zed";
    config.newMail = {{"Recipes for pie"}, {"Car parts"}, {"Pie charts"}};
    config.flashMail = {{"Flash one"}, {"Flash two"}};
    return config;
  }

  // The client is up with the room in front, the server's trigger word is
  // "Zed", and its mail list holds the mailbox of `layout`.
  void Start(ClientConfig config, MailboxLayout layout = MailboxLayout::NewMail) {
    client = std::make_unique<AolClient>(host, std::move(config));
    state.Text15 = "Zed";
    state.newmailChecked = layout == MailboxLayout::NewMail;
    state.incomingChecked = layout == MailboxLayout::Flashmail;
    const auto& box = layout == MailboxLayout::Flashmail ? client->Config().flashMail : client->Config().newMail;
    std::vector<std::string> mailList;
    for (std::size_t i = 0; i < box.size(); ++i) {
      mailList.push_back(MailListEntry(static_cast<int>(i + 1), box[i].TreeText()));
    }
    state.List1.Replace(mailList);
    client->MemberSays("Amy", "hello all");
  }

  // The operator opens the mailbox (as for Get List), then goes back to the room.
  void OpenMailbox(Mailbox which) {
    client->OpenMailbox(which);
    client->BringChatToFront();
  }

  std::vector<std::string> Said() const {
    std::vector<std::string> lines;
    for (const SaidLine& line : client->Record().said) lines.push_back(line.text);
    return lines;
  }

  Desktop desktop;
  DesktopClientHost host{desktop};
  std::unique_ptr<AolClient> client;
  AolDriver driver{desktop};
  ServerState state;
  Announcer announcer{driver};
  Engine engine{state, driver, announcer};
};

TEST_F(OnTheClientTest, OneTickServesASendAFindAndAListInOrder) {
  Start(Config());
  OpenMailbox(Mailbox::NewMail);
  client->MemberSays("Ann Lee", "/Zed send 2");
  client->MemberSays("Bob", "/zed find PIE");
  client->MemberSays("Cy", "/ZED send list");
  client->MemberSays("Di", "/Zed send list");

  engine.Timer1_Timer();

  const auto& mails = client->Record().mails;
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(mails[0].kind, MailKind::Forward);
  EXPECT_EQ(mails[0].to, "(Ann Lee),");
  EXPECT_EQ(mails[0].subject, "Car parts");
  EXPECT_EQ(mails[0].text, Styled(phrases::kBanner));
  EXPECT_EQ(mails[1].kind, MailKind::New);
  EXPECT_EQ(mails[1].to, "(Bob),");
  EXPECT_EQ(mails[1].subject, phrases::kFindSubject);
  EXPECT_EQ(mails[1].text, std::string(phrases::kFindFontPrefix) + Styled(phrases::kFindHeadingOpen) +
                               "PIE\r\r" + state.List1.At(0) + "\r" + state.List1.At(2) + "\r\r" +
                               Styled(phrases::kBanner));
  EXPECT_EQ(mails[2].to, "(Cy), (Di)");
  EXPECT_EQ(mails[2].subject, phrases::kListSubject);
  EXPECT_EQ(mails[2].text, Styled(phrases::kBanner) + "\r\r" + state.List1.At(0) + "\r" +
                               state.List1.At(1) + "\r" + state.List1.At(2) + "\r");

  EXPECT_EQ(Said(), (std::vector<std::string>{Reply("(Ann Lee), 2 sent"), Reply("(Bob) find results sent"),
                                               Styled(std::string(phrases::kListSentOpen) + "Cy, Di")}));
  // Each mail is followed by its line before the next mail goes.
  const auto& said = client->Record().said;
  EXPECT_LE(mails[0].t, said[0].t);
  EXPECT_LT(said[0].t, mails[1].t);
  EXPECT_LE(mails[1].t, said[1].t);
  EXPECT_LT(said[1].t, mails[2].t);
  EXPECT_LE(mails[2].t, said[2].t);

  EXPECT_TRUE(state.List2.Empty());
  EXPECT_TRUE(state.List7.Empty());
  EXPECT_TRUE(state.List4.Empty());
  // The mailbox is put back: minimized, the room in front again.
  EXPECT_EQ(desktop.State(client->MailboxWindow(Mailbox::NewMail)), ShowState::Minimized);
  EXPECT_NE(driver.LocateChatRoom(), 0u);
}

TEST_F(OnTheClientTest, FlashmailSendUsesIncomingSavedMail) {
  Start(Config(), MailboxLayout::Flashmail);
  OpenMailbox(Mailbox::FlashMail);
  client->MemberSays("Ann Lee", "/Zed send 002");
  engine.Timer1_Timer();
  ASSERT_EQ(client->Record().mails.size(), 1u);
  EXPECT_EQ(client->Record().mails[0].subject, "Flash two");
  EXPECT_EQ(Said(), std::vector<std::string>{Reply("(Ann Lee), 002 sent")});
}

// A window of the operator's own comes in front of the mailbox before the
// mail has opened: it is not the mail. The service waits for the mail it
// selected (its window bears the mail's subject) and forwards that one.
struct OperatorWindow {
  const char* title;
  const char* control;  // besides its icons
};

void PrintTo(const OperatorWindow& w, std::ostream* out) { *out << w.title; }

class OperatorWindowInFront : public OnTheClientTest, public ::testing::WithParamInterface<OperatorWindow> {};

TEST_P(OperatorWindowInFront, IsNotTakenForTheMail) {
  Start(Config());
  OpenMailbox(Mailbox::NewMail);
  client->MemberSays("Ann Lee", "/Zed send 2");
  desktop.Schedule(desktop.Now() + 0.01, [&] {
    WindowDesc desc;
    desc.className = "AOL Child";
    desc.title = GetParam().title;
    desc.parent = client->MdiArea();
    desc.atFront = true;
    const Hwnd window = desktop.Create(desc);
    desktop.Create({GetParam().control, "", window});
    for (int i = 0; i < 20; ++i) desktop.Create({"_AOL_Icon", "", window});
  });
  engine.Timer1_Timer();

  const auto& mails = client->Record().mails;
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "Car parts");
  EXPECT_EQ(mails[0].to, "(Ann Lee),");
}

INSTANTIATE_TEST_SUITE_P(OnTheClient, OperatorWindowInFront,
                         ::testing::Values(OperatorWindow{"Send Instant Message", "_AOL_Edit"},
                                           OperatorWindow{"Write Mail", "_AOL_Edit"},
                                           OperatorWindow{"Other mail", "RICHCNTL"}));

// No mailbox window (never opened, or closed by the operator): the tick ends
// before anything is clicked, the entry stays at the head, and the chat room
// is not taken for the mail window.
TEST_F(OnTheClientTest, WithoutTheMailboxWindowNothingIsForwarded) {
  Start(Config());
  client->MemberSays("Ann Lee", "/Zed send 1");
  client->MemberSays("Bob", "/Zed send status");
  engine.Timer1_Timer();
  EXPECT_TRUE(client->Record().mails.empty());
  EXPECT_TRUE(Said().empty());  // the tick ended: the status is not answered yet
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Ann Lee),    Send 1"});

  // Once the operator opens the mailbox, the next tick serves it.
  OpenMailbox(Mailbox::NewMail);
  engine.Timer1_Timer();
  ASSERT_EQ(client->Record().mails.size(), 1u);
  EXPECT_EQ(client->Record().mails[0].subject, "Recipes for pie");
  EXPECT_EQ(Said().front(), Reply("(Ann Lee), 1 sent"));
  EXPECT_EQ(Said().back(), Styled(std::string(phrases::kFrameOpen) + "0 total commands pending"));
}

TEST_F(OnTheClientTest, MailboxClosedByTheOperatorIsNotReplacedByTheRoom) {
  Start(Config());
  OpenMailbox(Mailbox::NewMail);
  desktop.Destroy(client->MailboxWindow(Mailbox::NewMail));
  client->MemberSays("Ann Lee", "/Zed send 1");
  engine.Timer1_Timer();
  EXPECT_TRUE(client->Record().mails.empty());
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Ann Lee),    Send 1"});
  EXPECT_NE(driver.LocateChatRoom(), 0u);  // the room is still in front, untouched
}

TEST_F(OnTheClientTest, RefusedForwardIsReportedOnceTheOperatorClosedTheError) {
  ClientConfig config = Config();
  config.refused = {"Ann Lee"};
  Start(config);
  OpenMailbox(Mailbox::NewMail);
  client->MemberSays("Ann Lee", "/Zed send 3");
  client->MemberSays("Bob", "/Zed send 1");
  bool closed = false;
  desktop.After(8.0, [&] { closed = client->CloseErrorWindows() > 0; });

  engine.Timer1_Timer();

  EXPECT_TRUE(closed);
  ASSERT_EQ(client->Record().mails.size(), 1u);
  EXPECT_TRUE(client->Record().mails[0].refused);
  EXPECT_EQ(Said(), std::vector<std::string>{Reply("Ann Lee mailbox is full")});
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Bob),    Send 1"});
  EXPECT_EQ(desktop.State(client->MailboxWindow(Mailbox::NewMail)), ShowState::Minimized);
}

// The operator never closes the error window: once the window wait has run
// out the service closes the error and forward windows itself, puts the
// mailbox back and says the line with the room in front; the server hears the
// room again and serves the next request.
TEST_F(OnTheClientTest, RefusedForwardLeftOpenIsPutBackAndTheRoomIsServedAgain) {
  ClientConfig config = Config();
  config.refused = {"Ann Lee"};
  Start(config);
  OpenMailbox(Mailbox::NewMail);
  client->MemberSays("Ann Lee", "/Zed send 3");
  client->MemberSays("Bob", "/Zed send 1");

  engine.Timer1_Timer();

  EXPECT_EQ(Said(), std::vector<std::string>{Reply("Ann Lee mailbox is full")});
  EXPECT_EQ(driver.ChildOfTitle(client->MdiArea(), "Error"), 0u);
  EXPECT_NE(driver.LocateChatRoom(), 0u);
  EXPECT_EQ(desktop.State(client->MailboxWindow(Mailbox::NewMail)), ShowState::Minimized);
  EXPECT_EQ(state.List2.Entries(), std::vector<std::string>{"(Bob),    Send 1"});

  client->MemberSays("Cy", "/Zed send status");
  engine.Timer1_Timer();
  ASSERT_EQ(client->Record().mails.size(), 2u);
  EXPECT_EQ(client->Record().mails[1].to, "(Bob),");
  EXPECT_EQ(Said()[1], Reply("(Bob), 1 sent"));
  EXPECT_TRUE(state.List2.Empty());
}

TEST_F(OnTheClientTest, RefusedFindAndListMailsAreReportedAsFull) {
  ClientConfig config = Config();
  config.refused = {"Bob"};
  Start(config);
  client->MemberSays("Bob", "/Zed find car");
  client->MemberSays("Bob", "/Zed send list");
  engine.Timer1_Timer();
  const auto& mails = client->Record().mails;
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_TRUE(mails[0].refused);
  EXPECT_TRUE(mails[1].refused);
  EXPECT_EQ(Said(), (std::vector<std::string>{Reply("Bob mailbox is full"), Reply("Bob mailbox is full")}));
  EXPECT_TRUE(state.List7.Empty());
  EXPECT_TRUE(state.List4.Empty());
}

TEST_F(OnTheClientTest, StatusCountsWhatThePersonHasQueued) {
  Start(Config());
  state.List2.Replace({"(Ann Lee),    Send 3", "(Joanne),    Send 4", "(Bob),    Send 1"});
  state.List7.Replace({"(Bob),    Find ann"});
  state.List8.Replace({"Ann"});
  ServeStatusRequest(state, announcer);
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        Reply("Ann, 3 requests pending"),
                        Styled(std::string(phrases::kFrameOpen) + "4 total commands pending")}));
  // As the room shows them, mark-up removed.
  const auto& room = client->Record().room;
  ASSERT_GE(room.size(), 2u);
  EXPECT_EQ(room[room.size() - 2].text, "\xB8.\xB7\xB0\xB7.\xB7\xA4(Quorvane: Ann, 3 requests pending");
  EXPECT_EQ(room.back().text, "\xB8.\xB7\xB0\xB7.\xB7\xA4(4 total commands pending");
}

TEST_F(OnTheClientTest, StatusIsAnsweredLastInTheTick) {
  Start(Config());
  state.List2.Replace({"(Ann Lee),    Send 3", "(Joanne),    Send 4", "(Bob),    Send 1"});
  state.List7.Replace({"(Bob),    Find ann"});
  OpenMailbox(Mailbox::NewMail);
  client->MemberSays("Ann", "/Zed send status");
  engine.Timer1_Timer();
  // The tick served Ann Lee's send and Bob's find first; "(Joanne)" is left.
  ASSERT_EQ(Said().size(), 4u);
  EXPECT_EQ(Said()[0], Reply("(Ann Lee), 3 sent"));
  EXPECT_EQ(Said()[2], Reply("Ann, 1 requests pending"));
  EXPECT_EQ(Said()[3], Styled(std::string(phrases::kFrameOpen) + "2 total commands pending"));
}

}  // namespace
}  // namespace qv
