// The mailbox's and the mail window's icons act as the client's do: Delete
// deletes the selected mail (recorded), Keep As New (the mailbox's first icon
// +2, which the system clicks after a forward) keeps it and is recorded; and
// clicks can count one by one.

#include <string>
#include <vector>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

// Keeps the handles of the open mailbox and its list. They are valid only after OpenNewMail, which
// starts a new client and looks both up again, so a test that loops must call it in each pass.
struct IconsWorld : ClientWorld {
  Hwnd mailbox = 0, tree = 0;
  void OpenNewMail(const ClientConfig& c) {
    Start(c);
    client->OpenMailbox(Mailbox::NewMail);
    mailbox = Topmost();
    tree = NewMailTree(mailbox);
  }
  Hwnd Icon(Hwnd window, int steps) { return Step(ChildOfClass(window, "_AOL_Icon"), steps); }
  std::vector<std::string> Deleted() {
    std::vector<std::string> out;
    for (const auto& d : client->Record().deleted) out.push_back(d.subject);
    return out;
  }
};

TEST_F(IconsWorld, MailboxIconsActOnTheSelectedMail) {
  struct Case {
    const char* what;
    int icon;      // steps from the first icon
    int selected;  // -1: nothing selected
    std::vector<std::string> deleted;
    std::vector<std::string> kept;
    std::vector<std::string> left;
  };
  // Rows count from 0, so selected = 1 is "Second mail". Keep As New leaves the list as it was,
  // and the status icon neither deletes nor keeps.
  const Case cases[] = {
      {"keep as new", 2, 1, {}, {"Second mail"}, {"Hello there", "Second mail", "Third mail"}},
      {"delete", 3, 1, {"Second mail"}, {}, {"Hello there", "Third mail"}},
      {"delete the last", 3, 2, {"Third mail"}, {}, {"Hello there", "Second mail"}},
      {"delete without a selection", 3, -1, {}, {}, {"Hello there", "Second mail", "Third mail"}},
      {"status", 1, 0, {}, {}, {"Hello there", "Second mail", "Third mail"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    OpenNewMail(Config());
    ws.ListSetCurSel(tree, k.selected);
    Click(Icon(mailbox, k.icon));
    Wait(0.1);
    EXPECT_EQ(Deleted(), k.deleted);
    std::vector<std::string> kept;
    for (const auto& m : client->Record().kept) kept.push_back(m.subject);
    EXPECT_EQ(kept, k.kept);
    EXPECT_EQ(client->MailboxSubjects(Mailbox::NewMail), k.left);
    // The list control is compared as well as the client's own subjects, since a delete has to
    // change both; the loop below relies on the equal counts.
    ASSERT_EQ(ws.ListCount(tree), static_cast<int>(k.left.size()));
    for (std::size_t i = 0; i < k.left.size(); ++i)
      EXPECT_EQ(ws.ListText(tree, static_cast<int>(i)), "10/04/99\tMailPal\t" + k.left[i]);
  }
}

TEST_F(IconsWorld, AfterADeleteTheNextMailIsSelectedAndOpensByItsNewNumber) {
  OpenNewMail(Config());
  ws.ListSetCurSel(tree, 0);
  // Both clicks come before any waiting. The delete takes row 0 away, "Second mail" moves up into
  // it and stays selected, and the open that follows must use the new row and not the one seen at
  // the click.
  Click(Icon(mailbox, 3));
  Click(Icon(mailbox, 0));
  Wait(0.1);
  EXPECT_EQ(Deleted(), (std::vector<std::string>{"Hello there"}));
  EXPECT_EQ(Title(Topmost()), "Second mail");
  // Reopened, the mailbox shows what is left.
  ws.Close(Topmost());
  ws.Close(mailbox);
  client->OpenMailbox(Mailbox::NewMail);
  EXPECT_EQ(ws.ListCount(NewMailTree(Topmost())), 2);
}

TEST_F(IconsWorld, MailWindowDeleteDeletesItsMailAndCloses) {
  OpenNewMail(Config());
  ws.ListSetCurSel(tree, 2);
  Click(Icon(mailbox, 0));
  Wait(0.1);
  Hwnd mail = Topmost();
  ASSERT_EQ(Title(mail), "Third mail");
  // Delete is the first icon + 9 in a mail window, but + 3 in the mailbox.
  Click(Icon(mail, 9));
  Wait(0.1);
  EXPECT_FALSE(desktop.Exists(mail));
  EXPECT_EQ(Deleted(), (std::vector<std::string>{"Third mail"}));
  // The mailbox behind must drop the mail too, from three rows to two.
  EXPECT_EQ(ws.ListCount(tree), 2);
  EXPECT_EQ(Topmost(), mailbox);
}

TEST_F(IconsWorld, ClicksBeforeTheReactionCountOneByOneUnlessMerged) {
  struct Case {
    bool merged;
    int mailWindows;
    int forwardWindows;
  };
  // Three open clicks give three mail windows, or one when merged; two forward clicks on the front
  // mail give two forward windows, or one.
  for (const Case& k : {Case{false, 3, 2}, Case{true, 1, 1}}) {
    SCOPED_TRACE(k.merged ? "merged" : "separate");
    ClientConfig c = Config();
    // All the clicks of a round are made within this delay, before the first reaction.
    c.delay = 0.5;
    c.mergeEarlyClicks = k.merged;
    OpenNewMail(c);
    for (int i = 0; i < 3; ++i) Click(Icon(mailbox, 0));
    Wait(0.6);
    // WindowsTitled compares whole titles, so a "Fwd: " window would not be counted here.
    EXPECT_EQ(WindowsTitled("Hello there"), k.mailWindows) << Dump();
    Hwnd mail = Topmost();
    Click(Icon(mail, 8));
    Click(Icon(mail, 8));
    Wait(0.6);
    EXPECT_EQ(WindowsTitled("Fwd: Hello there"), k.forwardWindows) << Dump();
  }
}

TEST_F(IconsWorld, SendClickedTwiceSendsTwiceWhileTheWindowStays) {
  ClientConfig c = Config();
  c.delay = 0.5;
  c.confirm = true;  // the compose window stays until it is closed
  // With merging on, the second click would be lost in the first, as the test above shows for the
  // other icons.
  c.mergeEarlyClicks = false;
  Start(c);
  Click(ToolbarIcon(1));
  Wait(0.6);
  Form f = FrontForm(18);
  Fill(f, "Ann", "Once", "text");
  Click(f.send);
  Click(f.send);
  Wait(0.6);
  // The form is still there when the second reaction comes, so the same fields are sent again.
  EXPECT_EQ(client->Record().mails.size(), 2u);
}

}  // namespace
}  // namespace qv::testing
