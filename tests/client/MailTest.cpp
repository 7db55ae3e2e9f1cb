/*
 * Drives the client only by the means the engine has (clicks, list selection, key presses and
 * window lookups) and checks which windows come up, in which order they stand, and what the client
 * records as sent. The client reacts some time after a click, so the helpers in MailWorld click
 * once and then poll until the expected window is there. Each test calls Start first, with a
 * changed configuration where it needs a delay, a refused name or a confirmation. Forwards go from
 * mailbox to mail to form, while new mails start at the toolbar.
 */
#include <functional>
#include <string>
#include <vector>

#include "client/ClientTexts.h"
#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

// The helpers click once and never repeat a click while waiting, because a second click could open
// a second window. On a timeout they return 0 or a form with empty handles, so callers have to
// check before going on.
struct MailWorld : ClientWorld {
  // The engine's walk up to an open mail: restore the mailbox, select entry
  // `index` in its tree, click the open icon once and wait until another
  // window is in front.
  Hwnd OpenMail(Hwnd mailbox, Hwnd tree, int index) {
    // Has to come before the click: the wait below ends as soon as the front window is not the
    // mailbox, which would hold at once if the mailbox were still minimized.
    ws.ShowNormal(mailbox);
    ws.ListSetCurSel(tree, index);
    Click(ChildOfClass(mailbox, "_AOL_Icon"));
    const bool opened = WaitUntil([&] { return Topmost() != mailbox; });
    return opened ? Topmost() : 0;
  }
  // Forward: click Forward (+8) once, wait until a new window is in front,
  // then wait for the form's four controls.
  Form OpenForward(Hwnd mail) {
    Click(Step(ChildOfClass(mail, "_AOL_Icon"), 8));
    // The result is not looked at, since the wait for the controls below decides. If it runs out,
    // the form keeps what the last look found.
    WaitUntil([&] { return Topmost() != mail; });
    Form f;
    // The window can be in front before its controls exist, so the form is read afresh on every
    // poll. The argument of FrontForm is the number of steps from the first icon to the send icon:
    // 14 here, 18 in a compose window.
    WaitUntil([&] {
      f = FrontForm(14);
      return f.recipient && f.subject && f.text && f.send;
    });
    return f;
  }
  // No earlier front window is known here to compare with, so the title is part of the condition
  // and keeps another window with similar controls from passing as the new form.
  Form OpenCompose() {
    Click(ToolbarIcon(1));
    Form f;
    WaitUntil([&] {
      f = FrontForm(18);
      return f.recipient && f.subject && f.text && f.send && Title(f.window) == "Write Mail";
    });
    return f;
  }
};

TEST_F(MailWorld, ServiceWalkOverTheNewMailBoxForwardsTheSelectedMail) {
  Start();
  ASSERT_TRUE(client->OpenMailbox(Mailbox::NewMail));
  Hwnd mailbox = ChildOfTitle(Mdi(), "Zed's Online Mailbox");
  ASSERT_EQ(mailbox, Topmost()) << Dump();
  Hwnd tree = NewMailTree(mailbox);
  ASSERT_EQ(ws.ListCount(tree), 3);
  // Entries count from 0, so index 1 is the second mail. The columns are parted by tabs, with the
  // subject last.
  EXPECT_EQ(ws.ListText(tree, 1), "10/04/99\tMailPal\tSecond mail");
  ws.ShowMinimized(mailbox);  // as Get List leaves it
  ASSERT_NE(ChatRoom(), 0u) << "minimizing the mailbox brings the room back in front";

  Hwnd mail = OpenMail(mailbox, tree, 1);
  ASSERT_NE(mail, 0u);
  EXPECT_EQ(Title(mail), "Second mail");
  Form f = OpenForward(mail);
  ASSERT_NE(f.send, 0u) << Dump();
  EXPECT_EQ(Title(f.window), "Fwd: Second mail");
  EXPECT_EQ(Step(f.window, 1), mail) << "the forward window comes in front of the mail";
  Fill(f, "(Ann Lee),", "Second mail", "<b>banner");
  Click(f.send);
  // The client closes the forward window itself after sending; a window without any icon left is
  // taken as gone. Only then is it certain which window comes to the front.
  ASSERT_TRUE(WaitUntil([&] { return !ChildOfClass(f.window, "_AOL_Icon"); })) << "the forward window closes";
  EXPECT_EQ(Topmost(), mail);
  ws.Close(mail);
  EXPECT_EQ(Topmost(), mailbox);
  Click(Step(ChildOfClass(mailbox, "_AOL_Icon"), 2));  // the third icon
  ws.KeyDown(tree, kVkHome);
  ws.ShowMinimized(mailbox);
  EXPECT_NE(ChatRoom(), 0u);

  ASSERT_EQ(client->Record().mails.size(), 1u);
  const SentMail& m = client->Record().mails[0];
  EXPECT_EQ(m.kind, MailKind::Forward);
  EXPECT_EQ(m.to, "(Ann Lee),");
  EXPECT_EQ(m.subject, "Second mail");
  EXPECT_EQ(m.text, "<b>banner");
  EXPECT_FALSE(m.refused);

  // The Home key put the selection back on the first entry: opening now gives it.
  Hwnd first = OpenMail(mailbox, tree, 0);
  EXPECT_EQ(Title(first), "Hello there");
}

TEST_F(MailWorld, HomeKeyPutsTheSelectionBackOnTheFirstEntry) {
  Start();
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  Hwnd tree = NewMailTree(mailbox);
  ws.ListSetCurSel(tree, 2);
  ws.KeyDown(tree, kVkHome);
  // Clicks the icon directly instead of calling OpenMail, which would set the selection itself and
  // hide what the Home key did.
  Click(ChildOfClass(mailbox, "_AOL_Icon"));
  Wait(0.1);
  EXPECT_EQ(Title(Topmost()), "Hello there");
}

TEST_F(MailWorld, FlashmailBoxHasItsTreeAsDirectChild) {
  Start();
  client->OpenMailbox(Mailbox::FlashMail);
  Hwnd mailbox = ChildOfTitle(Mdi(), "Incoming/Saved Mail");
  ASSERT_EQ(mailbox, Topmost());
  // Here the tree is found directly under the window, whereas the new mail box needs NewMailTree
  // to reach it.
  Hwnd tree = ChildOfClass(mailbox, "_AOL_Tree");
  ASSERT_EQ(ws.ListCount(tree), 1);
  Hwnd mail = OpenMail(mailbox, tree, 0);
  EXPECT_EQ(Title(mail), "Flash one");
}

TEST_F(MailWorld, OpenIconWithoutAValidSelectionOpensNothing) {
  Start();
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  Hwnd tree = NewMailTree(mailbox);
  // The box holds three mails, at 0 to 2: -1 selects nothing, 3 is just past the end and 99 far
  // beyond it.
  for (int index : {-1, 3, 99}) {
    SCOPED_TRACE(index);
    ws.ListSetCurSel(tree, index);
    Click(ChildOfClass(mailbox, "_AOL_Icon"));
    // A fixed wait, since there is no change to poll for when nothing should happen.
    Wait(0.5);
    EXPECT_EQ(Topmost(), mailbox);
  }
}

TEST_F(MailWorld, ASlowClientOpensOneMailWindowAndLeavesTheForwardInFront) {
  ClientConfig c = Config();
  c.delay = 1.0;
  Start(c);
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  Hwnd mail = OpenMail(mailbox, NewMailTree(mailbox), 0);
  ASSERT_NE(mail, 0u);
  Form f = OpenForward(mail);
  ASSERT_NE(f.window, 0u);
  // Three times the delay, so that a window still due from an earlier click would have come by now
  // and pushed the forward from the front.
  Wait(3.0);
  EXPECT_EQ(Topmost(), f.window) << Dump();
  int mailWindows = 0;
  // Adds 1 for each window with exactly this title. The forward window does not count, as its
  // title begins with "Fwd: ".
  for (Hwnd h = ws.FirstChild(Mdi()); h; h = ws.NextSibling(h)) mailWindows += Title(h) == "Hello there";
  EXPECT_EQ(mailWindows, 1);
}

TEST_F(MailWorld, OpeningAnOpenMailboxRestoresItInFront) {
  Start();
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  ws.ShowMinimized(mailbox);
  // A second request for a box that is still open must give the same window back; after the close
  // below, it must give a new one with another handle.
  client->OpenMailbox(Mailbox::NewMail);
  EXPECT_EQ(Topmost(), mailbox);
  EXPECT_EQ(desktop.State(mailbox), ShowState::Normal);
  ws.Close(mailbox);
  client->OpenMailbox(Mailbox::NewMail);
  EXPECT_NE(Topmost(), mailbox);
  EXPECT_EQ(Title(Topmost()), "Zed's Online Mailbox");
}

// Where the engine reads the refused name: from character 67 to two
// characters before the first "-".
std::string EngineRefusedName(const std::string& errorText) {
  // The position found counts from 0, the engine counts from 1, hence the + 1 below. For
  // "AnnLee99" the name fills 66 to 73, the dash stands at 75, and 75 + 1 - 68 gives its 8
  // letters.
  const std::size_t dash = errorText.find('-');
  // With an earlier dash the unsigned length would wrap round to a huge number, so the subtraction
  // is not reached.
  if (dash == std::string::npos || dash + 1 < 68) return "?";
  return errorText.substr(66, dash + 1 - 68);
}

TEST_F(MailWorld, RefusedForwardShowsTheErrorWindowAndKeepsTheForwardWindow) {
  ClientConfig c = Config();
  // Matches the "(AnnLee99)," typed below, because parentheses and letter case do not count. The
  // error text still shows the name as it was typed.
  c.refused = {"annlee99"};
  Start(c);
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  Hwnd mail = OpenMail(mailbox, NewMailTree(mailbox), 2);
  Form f = OpenForward(mail);
  Fill(f, "(AnnLee99),", "Third mail", "banner");
  Click(f.send);
  ASSERT_TRUE(WaitUntil([&] { return ChildOfTitle(Mdi(), "Error") != 0; }));
  Hwnd error = ChildOfTitle(Mdi(), "Error");
  EXPECT_EQ(Topmost(), error);
  EXPECT_EQ(Step(error, 1), f.window);
  const std::string text = Text(ChildOfClass(error, "_AOL_View"));
  EXPECT_EQ(EngineRefusedName(text), "AnnLee99") << text;
  EXPECT_NE(text.find("AnnLee99 - mailbox is full"), std::string::npos);
  ASSERT_EQ(client->Record().mails.size(), 1u);
  // A refused mail is recorded like any other and differs only in this flag.
  EXPECT_TRUE(client->Record().mails[0].refused);

  ws.Close(mail);  // the driver shuts the mail window
  // With the mail window closed first, the mailbox can only come to the front if neither the error
  // nor the forward window is left before it. The second call finds nothing more and returns 0.
  EXPECT_EQ(client->CloseErrorWindows(), 1);
  EXPECT_EQ(Topmost(), mailbox) << Dump();
  EXPECT_EQ(client->CloseErrorWindows(), 0);
}

TEST_F(MailWorld, ComposeFromToolbarSendsAndCloses) {
  Start();
  Form f = OpenCompose();
  ASSERT_NE(f.send, 0u) << Dump();
  Fill(f, "Ann Lee", "List", "the list");
  Click(f.send);
  ASSERT_TRUE(WaitUntil([&] { return !ChildOfTitle(Mdi(), "Write Mail"); }));
  ASSERT_EQ(client->Record().mails.size(), 1u);
  const SentMail& m = client->Record().mails[0];
  EXPECT_EQ(m.kind, MailKind::New);
  EXPECT_EQ(m.to, "Ann Lee");
  EXPECT_EQ(m.subject, "List");
  EXPECT_EQ(m.text, "the list");
  EXPECT_NE(ChatRoom(), 0u);
}

TEST_F(MailWorld, ConfirmedComposeShowsTheModalOkAndCountsAsSent) {
  ClientConfig c = Config();
  c.confirm = true;
  Start(c);
  Form f = OpenCompose();
  Fill(f, "Ann", "s", "t");
  Click(f.send);
  Hwnd modal = 0;
  // The assignment inside the condition keeps the handle of the poll that found the dialog.
  ASSERT_TRUE(WaitUntil([&] { return (modal = ws.FindTopLevel("_AOL_Modal", "", true)) != 0; }));
  EXPECT_NE(ChildOfTitle(Mdi(), "Write Mail"), 0u) << "the compose window waits to be closed";
  Hwnd ok = ChildOfTitle(modal, "OK");
  ASSERT_NE(ok, 0u);
  SpaceClick(ok);
  // OK does not close the compose window, so this has to be done separately. The mail is still
  // recorded just once.
  ws.Close(ChildOfTitle(Mdi(), "Write Mail"));
  EXPECT_EQ(ws.FindTopLevel("_AOL_Modal", "", true), 0u);
  EXPECT_EQ(ChildOfTitle(Mdi(), "Write Mail"), 0u);
  ASSERT_EQ(client->Record().mails.size(), 1u);
  EXPECT_FALSE(client->Record().mails[0].refused);
}

TEST_F(MailWorld, ForwardsAreNeverConfirmedByTheModalDialog) {
  ClientConfig c = Config();
  c.confirm = true;
  Start(c);
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  Form f = OpenForward(OpenMail(mailbox, NewMailTree(mailbox), 0));
  Fill(f, "(Ann),", "s", "t");
  Click(f.send);
  // Without this wait the check for a missing dialog would hold right after the click and prove
  // nothing.
  Wait(0.5);
  EXPECT_FALSE(desktop.Exists(f.window));
  EXPECT_EQ(ws.FindTopLevel("_AOL_Modal", "", true), 0u);
}

TEST_F(MailWorld, RefusedComposeShowsErrorAndTheDriverClosesBoth) {
  ClientConfig c = Config();
  // Meets "bobsmith" below, as blanks and letter case are ignored. One refused name among several
  // marks the whole mail as refused, and the error then takes the place of the confirmation.
  c.refused = {"Bob Smith"};
  c.confirm = true;
  Start(c);
  Form f = OpenCompose();
  Fill(f, "Ann, bobsmith", "s", "t");
  Click(f.send);
  ASSERT_TRUE(WaitUntil([&] { return ChildOfTitle(Mdi(), "Error") != 0; }));
  EXPECT_EQ(ws.FindTopLevel("_AOL_Modal", "", true), 0u) << "a refused mail is not confirmed";
  ws.Close(ChildOfTitle(Mdi(), "Error"));
  ws.Close(ChildOfTitle(Mdi(), "Write Mail"));
  EXPECT_NE(ChatRoom(), 0u);
  ASSERT_EQ(client->Record().mails.size(), 1u);
  EXPECT_TRUE(client->Record().mails[0].refused);
}

TEST_F(MailWorld, SendWithoutRecipientLeavesTheFormAsItIs) {
  Start();
  Form f = OpenCompose();
  // A field of blanks and commas yields no name at all, so there is nobody to send to.
  Fill(f, " , ", "s", "t");
  Click(f.send);
  Wait(1.0);
  EXPECT_TRUE(desktop.Exists(f.window));
  EXPECT_TRUE(client->Record().mails.empty());
}

TEST_F(MailWorld, WindowClosedBeforeItsReactionCameGetsNoReaction) {
  // A click, then the window goes before the client reacts: nothing opens,
  // nothing is recorded, nothing breaks.
  struct Case {
    const char* what;
    // Makes the click and returns the window to close while the reaction to that click is still
    // pending.
    std::function<Hwnd()> clickAndGiveWindow;
  };
  ClientConfig c = Config();
  c.delay = 0.5;
  Start(c);
  client->OpenMailbox(Mailbox::NewMail);
  const Hwnd mailbox = Topmost();
  const Case cases[] = {
      {"read", [&] {
         Click(ChildOfClass(mailbox, "_AOL_Icon"));
         return mailbox;
       }},
      {"forward", [&] {
         // The row before has closed the mailbox, so this one opens it again. The rows depend on
         // their order.
         client->OpenMailbox(Mailbox::NewMail);
         Hwnd box = Topmost();
         Hwnd mail = OpenMail(box, NewMailTree(box), 0);
         Click(Step(ChildOfClass(mail, "_AOL_Icon"), 8));
         return mail;
       }},
      {"send", [&] {
         Form f = OpenCompose();
         Fill(f, "Ann", "s", "t");
         Click(f.send);
         return f.window;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Hwnd window = k.clickAndGiveWindow();
    // Counted after the click and before the close: exactly one window fewer afterwards means that
    // the closed one went and no late one came. The wait of 1.0 outlasts the delay of 0.5.
    const std::size_t childrenBefore = desktop.Children(Mdi()).size();
    ws.Close(window);
    Wait(1.0);
    EXPECT_EQ(desktop.Children(Mdi()).size(), childrenBefore - 1) << Dump();
  }
  EXPECT_TRUE(client->Record().mails.empty());
}

TEST_F(MailWorld, EachWriteClickOpensItsOwnComposeWindow) {
  Start();
  Hwnd write = ToolbarIcon(1);
  // Two clicks with no wait between them must not merge into one window.
  Click(write);
  Click(write);
  Click(ToolbarIcon(0));  // the first icon is no write icon
  Wait(0.1);
  EXPECT_EQ(WindowsTitled("Write Mail"), 2);
}

}  // namespace
}  // namespace qv::testing
