// What happens to the client beside the system's work: its own notices, the
// operator's own compose windows, the client quitting and starting again,
// becoming slow, and the preferences it starts with.

#include <string>
#include <vector>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

using LifeWorld = ClientWorld;

TEST_F(LifeWorld, PopupIsAModalNoticeThatItsOkCloses) {
  Start();
  client->Popup("You've got a new friend!");
  // The notice is a top-level window, so it is not searched for among the MDI children.
  Hwnd popup = ws.FindTopLevel("_AOL_Modal", "", true);
  ASSERT_NE(popup, 0u);
  EXPECT_EQ(Title(popup), "America Online") << "titled as the client's mail confirmation";
  EXPECT_EQ(ws.Foreground(), popup);
  EXPECT_EQ(Text(ChildOfClass(popup, "_AOL_Static")), "You've got a new friend!");
  Hwnd ok = ChildOfTitle(popup, "OK");
  ASSERT_NE(ok, 0u);
  SpaceClick(ok);
  EXPECT_FALSE(desktop.Exists(popup));
  // The notice shares its title with the mail confirmation, so closing it must not leave a mail in
  // the record.
  EXPECT_TRUE(client->Record().mails.empty());
}

TEST_F(LifeWorld, OperatorComposeWindowsStayOpenUntilClosedOldestFirst) {
  Start();
  client->OperatorCompose();
  Hwnd first = Topmost();
  client->OperatorCompose();
  Hwnd second = Topmost();
  ASSERT_NE(first, second);
  EXPECT_EQ(Title(first), "Write Mail");
  EXPECT_EQ(Title(second), "Write Mail");
  EXPECT_NE(FrontForm(18).send, 0u) << "the operator's window is a whole compose window";
  // Five seconds without any action show that the client does not close these windows by itself.
  Wait(5);
  EXPECT_EQ(WindowsTitled("Write Mail"), 2);
  EXPECT_TRUE(client->CloseOperatorCompose());
  EXPECT_FALSE(desktop.Exists(first));
  EXPECT_TRUE(desktop.Exists(second));
  EXPECT_TRUE(client->CloseOperatorCompose());
  // Both windows are gone, and a call that finds nothing to close returns false.
  EXPECT_FALSE(client->CloseOperatorCompose());
}

TEST_F(LifeWorld, ClosingTheOperatorsComposeLeavesTheClientsOwn) {
  Start();
  // The Write icon opens a window with the same title, "Write Mail", so the title alone cannot
  // tell the operator's windows from the client's.
  Click(ToolbarIcon(1));
  Wait(0.1);
  Hwnd clientsOwn = Topmost();
  EXPECT_FALSE(client->CloseOperatorCompose());
  EXPECT_TRUE(desktop.Exists(clientsOwn));
}

TEST_F(LifeWorld, QuitTakesEveryWindowAndStartBringsBackAnEmptyRoomSignedOn) {
  ClientConfig c = Config();
  // Long enough for the delete click below to be still waiting when the client quits.
  c.delay = 0.5;
  Start(c);
  client->MemberSays("Ann", "before");
  client->OpenMailbox(Mailbox::NewMail);
  Hwnd mailbox = Topmost();
  ws.ListSetCurSel(NewMailTree(mailbox), 0);
  Click(Step(ChildOfClass(mailbox, "_AOL_Icon"), 3));  // delete, still to come
  client->Popup("notice");
  client->Quit();
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(ws.FindTopLevel("_AOL_Modal", "", true), 0u);
  // Twice the delay, so a delete that had survived the quit would have run by now.
  Wait(1);
  EXPECT_TRUE(client->Record().deleted.empty()) << "a reaction of the client that ended never comes";
  client->MemberSays("Bob", "nobody hears");

  client->StartAgain();
  ASSERT_NE(Frame(), 0u);
  ASSERT_NE(ChatRoom(), 0u) << Dump();
  EXPECT_EQ(Transcript(), "");
  EXPECT_NE(ChildOfTitle(Mdi(), "Welcome, Zed!"), 0u);
  EXPECT_EQ(ChildOfTitle(Mdi(), "Zed's Online Mailbox"), 0u);
  client->MemberSays("Cy", "after");
  EXPECT_EQ(Transcript(), "Cy:  after");
  // The record lives on across the restart: "before" is still there, while Bob's line, said with
  // no client running, was not added.
  ASSERT_EQ(client->Record().room.size(), 2u);
  EXPECT_EQ(client->Record().room[0].text, "before");
  EXPECT_EQ(client->Record().room[1].text, "after");
  // All three mails are left because the pending delete ended with the client.
  EXPECT_EQ(client->MailboxSubjects(Mailbox::NewMail).size(), 3u);
}

TEST_F(LifeWorld, SlowClientReactsAfterTheNewDelay) {
  Start();
  client->SetReactionDelay(2);
  Click(ToolbarIcon(1));
  // 1.9 and then 0.2 more lie on either side of the new delay of 2 seconds.
  Wait(1.9);
  EXPECT_EQ(WindowsTitled("Write Mail"), 0);
  Wait(0.2);
  EXPECT_EQ(WindowsTitled("Write Mail"), 1);
}

TEST_F(LifeWorld, PreferencesDialogOpensWithTheConfiguredStates) {
  struct Case {
    bool first, second;
  };
  for (const Case& k : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
    ClientConfig c = Config();
    c.prefFirst = k.first;
    c.prefSecond = k.second;
    // Each pass replaces the client, so its record starts empty and holds exactly one confirmation
    // below.
    Start(c);
    Hwnd own = desktop.Create({"ThunderRT6FormDC", "Quorvane"});
    // Another window takes the foreground first, so the keys reach the client only because its
    // frame is then activated by title.
    ws.Activate(own);
    ASSERT_TRUE(ws.ActivateByTitle(Title(Frame())));
    ws.SendKeys("%m");
    ws.SendKeys("p");
    Wait(0.1);
    Hwnd dialog = ws.FindTopLevel("_AOL_Modal", "Mail Preferences", false);
    ASSERT_NE(dialog, 0u);
    Hwnd ok = ChildOfClass(dialog, "_AOL_Icon");
    // Nothing is changed in the dialog, so the recorded values are the ones it opened with.
    Click(ok);  // confirmed as it came
    Wait(0.1);
    ASSERT_EQ(client->Record().prefs.size(), 1u);
    EXPECT_EQ(client->Record().prefs[0].first, k.first);
    EXPECT_EQ(client->Record().prefs[0].second, k.second);
    desktop.Destroy(own);
  }
}

}  // namespace
}  // namespace qv::testing
