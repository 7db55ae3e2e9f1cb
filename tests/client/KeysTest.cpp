#include <string>
#include <vector>

#include "tests/client/ClientFixture.h"

namespace qv::testing {
namespace {

// SetUp starts the client and then activates mainWindow, so each test begins with the frame out of
// the foreground.
struct KeysWorld : ClientWorld {
  Hwnd mainWindow = 0;
  void SetUp() override {
    Start();
    mainWindow = desktop.Create({"ThunderRT6FormDC", "Quorvane"});
    ws.SetTopmost(mainWindow);
    ws.Activate(mainWindow);
  }
  // A failed ASSERT leaves only this helper; the test is marked as failed, but the caller goes on.
  void ActivateFrame() { ASSERT_TRUE(ws.ActivateByTitle(Title(Frame()))); }

  // The instant message walk: "^i", fill, send (+9), then close the message
  // box and the window if a box came, and give the focus back.
  struct ImResult {
    // True if the client answered with a message box; boxText is then its text and otherwise
    // empty.
    bool box = false;
    std::string boxText;
  };
  ImResult SendIm(const std::string& to, const std::string& text) {
    ImResult r;
    ActivateFrame();
    ws.SendKeys("^i");
    Hwnd im = 0, recipient = 0, message = 0, icon = 0;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(WaitUntil([&] {
      im = ChildOfTitle(Mdi(), "Send Instant Message");
      recipient = ChildOfClass(im, "_AOL_Edit");
      message = ChildOfClass(im, "RICHCNTL");
      icon = ChildOfClass(im, "_AOL_Icon");
      return recipient && message && icon;
    })) << Dump();
    ws.SetText(recipient, to);
    ws.SetText(message, text);
    Click(Step(icon, 9));
    // The walk has two ends: a message box, after which both the box and the message window are
    // closed here, or the message window disappearing by itself.
    EXPECT_TRUE(WaitUntil([&] {
      Hwnd box = ws.FindTopLevel("#32770", "America Online", false);
      if (box) {
        r.box = true;
        r.boxText = Text(ChildOfClass(box, "Static"));
        ws.Close(box);
        ws.Close(ChildOfTitle(Mdi(), "Send Instant Message"));
        return true;
      }
      return ChildOfTitle(Mdi(), "Send Instant Message") == 0;
    }));
    ws.Activate(mainWindow);
    return r;
  }

  struct Prefs {
    Hwnd dialog = 0, first = 0, second = 0, ok = 0;
  };
  // The result of the wait is not passed on. After a timeout some handles are 0, so a caller
  // should check ok before it clicks.
  Prefs OpenPrefs() {
    ActivateFrame();
    ws.SendKeys("%m");
    ws.SendKeys("p");
    Prefs p;
    WaitUntil([&] {
      p.dialog = ws.FindTopLevel("_AOL_Modal", "Mail Preferences", false);
      p.first = ChildOfClass(p.dialog, "_AOL_Checkbox");
      // Both check boxes have the same class, so the second is taken as the sibling of the first.
      p.second = ws.NextSibling(p.first);
      p.ok = ChildOfClass(p.dialog, "_AOL_Icon");
      return p.first && p.second && p.ok;
    });
    return p;
  }
};

TEST_F(KeysWorld, SwitchesAreAnsweredByTheMessageBoxAndSetTheClientsState) {
  struct Case {
    std::string to;
    bool off;
    std::string notice;
  };
  // One client serves all the rows, so the state carries over: "$IM ON" expects off = true only
  // because the row before it turned messages off. Case and a leading space do not matter in a
  // switch.
  for (const Case& c : {Case{"$IM_OFF", true, "Instant Messages are now turned off."},
                        Case{"$IM_ON", false, "Instant Messages are now turned on."},
                        Case{"$im_off", true, "Instant Messages are now turned off."},
                        Case{"$IM ON", true, ""},  // no switch: an ordinary message
                        Case{" $Im_On", false, "Instant Messages are now turned on."}}) {
    SCOPED_TRACE(c.to);
    ImResult r = SendIm(c.to, "Quorvane");
    EXPECT_EQ(r.box, !c.notice.empty());
    EXPECT_EQ(r.boxText, c.notice);
    EXPECT_EQ(client->InstantMessagesOff(), c.off);
    EXPECT_EQ(ChildOfTitle(Mdi(), "Send Instant Message"), 0u);
    EXPECT_EQ(ws.Foreground(), mainWindow);
  }
  // Switches are recorded like ordinary messages, so all five rows count.
  ASSERT_EQ(client->Record().ims.size(), 5u);
  EXPECT_EQ(client->Record().ims[0].to, "$IM_OFF");
  EXPECT_EQ(client->Record().ims[0].text, "Quorvane");
}

TEST_F(KeysWorld, OrdinaryInstantMessageClosesItsWindowWithoutABox) {
  ImResult r = SendIm("Ann Lee", "hello");
  EXPECT_FALSE(r.box);
  ASSERT_EQ(client->Record().ims.size(), 1u);
  EXPECT_EQ(client->Record().ims[0].to, "Ann Lee");
  EXPECT_FALSE(client->InstantMessagesOff());
}

TEST_F(KeysWorld, InstantMessageWithAnEmptyFieldIsNotSent) {
  ActivateFrame();
  ws.SendKeys("^i");
  Wait(0.1);
  Hwnd im = ChildOfTitle(Mdi(), "Send Instant Message");
  ASSERT_NE(im, 0u);
  // Only the recipient is filled; the message field stays empty, so the click must neither send
  // nor close the window.
  ws.SetText(ChildOfClass(im, "_AOL_Edit"), "Ann");
  Click(Step(ChildOfClass(im, "_AOL_Icon"), 9));
  Wait(0.5);
  EXPECT_TRUE(desktop.Exists(im));
  EXPECT_TRUE(client->Record().ims.empty());
}

TEST_F(KeysWorld, KeysReachTheClientOnlyWhileItsFrameIsForeground) {
  ws.SendKeys("^i");  // the system's own window is in front
  ws.SendKeys("%m");
  ws.SendKeys("p");
  Wait(1.0);
  EXPECT_EQ(ChildOfTitle(Mdi(), "Send Instant Message"), 0u);
  EXPECT_EQ(ws.FindTopLevel("_AOL_Modal", "Mail Preferences", false), 0u);
}

TEST_F(KeysWorld, PreferencesOpenOnlyForAltMThenP) {
  struct Case {
    std::vector<std::string> keys;
    bool opens;
  };
  // The "p" counts only directly after "%m", in one call or two and in either case. Another key
  // between them, "x" or "^i", ends the menu.
  for (const Case& c : {Case{{"%m", "p"}, true}, Case{{"%mp"}, true}, Case{{"%M", "P"}, true},
                        Case{{"p"}, false}, Case{{"%m", "x", "p"}, false}, Case{{"^m", "p"}, false},
                        Case{{"%m", "^i", "p"}, false}}) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    ActivateFrame();
    for (const std::string& k : c.keys) ws.SendKeys(k);
    Wait(0.2);
    Hwnd dialog = ws.FindTopLevel("_AOL_Modal", "Mail Preferences", false);
    EXPECT_EQ(dialog != 0, c.opens);
    // An open dialog would be found again by the next row and make it pass or fail wrongly.
    if (dialog) ws.Close(dialog);
  }
}

TEST_F(KeysWorld, ConfirmedPreferencesAreRecordedAndKeptForTheNextDialog) {
  Prefs p = OpenPrefs();
  ASSERT_NE(p.ok, 0u) << Dump();
  EXPECT_EQ(ws.Foreground(), p.dialog);
  ws.SetCheck(p.first, false);
  ws.SetCheck(p.second, true);
  Click(p.ok);
  ASSERT_TRUE(WaitUntil([&] { return ws.FindTopLevel("_AOL_Modal", "Mail Preferences", false) == 0; }));
  ASSERT_EQ(client->Record().prefs.size(), 1u);
  EXPECT_FALSE(client->Record().prefs[0].first);
  EXPECT_TRUE(client->Record().prefs[0].second);

  // Clicking the check boxes toggles them; a closed dialog records nothing.
  Prefs again = OpenPrefs();
  // Both boxes are toggled and the dialog is closed without OK, so these changes must be dropped.
  Click(again.first);
  Click(again.second);
  ws.Close(again.dialog);
  EXPECT_EQ(client->Record().prefs.size(), 1u);
  Prefs third = OpenPrefs();
  // Confirmed untouched, so the second record shows what the dialog opened with: still false and
  // true from the first confirmation.
  Click(third.ok);
  Wait(0.2);
  ASSERT_EQ(client->Record().prefs.size(), 2u);
  EXPECT_FALSE(client->Record().prefs[1].first);
  EXPECT_TRUE(client->Record().prefs[1].second);
}

TEST_F(KeysWorld, SecondRequestForPreferencesKeepsOneDialog) {
  OpenPrefs();
  OpenPrefs();
  int dialogs = 0;
  // The children of 0 are the top-level windows, so every open modal dialog is counted.
  for (Hwnd h : desktop.Children(0)) dialogs += desktop.ClassOf(h) == "_AOL_Modal";
  EXPECT_EQ(dialogs, 1);
}

TEST_F(KeysWorld, FrameIgnoresCloseAndAClientGoneMidReactionDoesNothing) {
  ws.Close(Frame());
  EXPECT_NE(Frame(), 0u);
  ActivateFrame();
  ws.SendKeys("^i");
  // The client is destroyed between the key and its reaction; the wait that follows passes the
  // moment at which the reaction would have run.
  client.reset();  // the reaction is still queued
  Wait(1.0);
  EXPECT_EQ(Frame(), 0u);
  // Only the test's own window is left, so the client took its frame with it.
  EXPECT_EQ(desktop.Children(0), std::vector<Hwnd>{mainWindow});
}

TEST(NoClient, PresentsNoWindowAtAll) {
  Desktop d;
  DesktopClientHost host(d);
  ClientConfig c;
  // With present off the constructor creates no window, and the calls below must still return:
  // false for the mailbox, 0 closed error windows, and no recorded line.
  c.present = false;
  AolClient client(host, c);
  EXPECT_TRUE(d.Children(0).empty());
  EXPECT_FALSE(client.OpenMailbox(Mailbox::NewMail));
  client.MemberSays("Ann", "hi");
  client.BringChatToFront();
  EXPECT_EQ(client.CloseErrorWindows(), 0);
  EXPECT_TRUE(client.Record().room.empty());
}

}  // namespace
}  // namespace qv::testing
