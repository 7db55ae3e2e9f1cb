// The driver against the replacement AOL client on the in-memory desktop:
// every operation, and what the client recorded of it.

#include <gtest/gtest.h>

#include <memory>

#include "client/AolClient.h"
#include "client/DesktopClientHost.h"
#include "desktop/Desktop.h"
#include "driver/AolDriver.h"
#include "driver/MailListCapture.h"
#include "engine/ListBox.h"
#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

// Runs the driver against a client on one shared desktop. A test first changes config as it needs
// and then calls Start, because the client is built from config there. Members are destroyed in
// reverse order, so the driver and the client go before the host and the desktop they use.
struct WithClient : ::testing::Test {
  SpinGuardDesktop desk;
  DesktopClientHost host{desk};
  ClientConfig config;
  TimeLimits limits;
  std::unique_ptr<AolClient> client;
  std::unique_ptr<AolDriver> driver;
  // The program's own window, which the driver must bring back to the foreground after an instant
  // message.
  Hwnd own = 0;

  WithClient() {
    config.screenName = "Zed";
    // The tab inside the second title checks that titles pass through capture and forward
    // unchanged.
    for (const char* s : {"Cats & dogs", "Recipes\t(old)", "Zebra"}) config.newMail.push_back({s});
    config.flashMail.push_back({"Flash one"});
  }

  // Creates the own window, then the client and the driver, and activates the own window last so
  // that it is in the foreground whatever the client opened. A test that calls this again resets
  // client first, since make_unique would otherwise build the new client while the old one is
  // still on the desktop.
  void Start() {
    own = desk.Create({"ThunderRT6FormDC", "Quorvane Server By: Zantik"});
    client = std::make_unique<AolClient>(host, config);
    driver = std::make_unique<AolDriver>(desk, limits);
    driver->SetOwnWindow(own);
    desk.Activate(own);
  }

  const ClientRecord& Record() { return client->Record(); }

  // What the engine does before a forward: restore the mailbox, select mail
  // `index`, open it and wait for it in front.
  Hwnd OpenMail(Mailbox which, int index) {
    const Hwnd box = client->MailboxWindow(which);
    driver->ShowNormal(box);
    // The flash mail tree is a direct child of its window. For the other mailbox it sits two
    // levels deeper, in the tab page of the tab control.
    const Hwnd tree =
        which == Mailbox::FlashMail
            ? driver->ChildOfClass(box, "_AOL_Tree")
            : driver->ChildOfClass(driver->ChildOfClass(driver->ChildOfClass(box, "_AOL_TabControl"),
                                                        "_AOL_TabPage"),
                                   "_AOL_Tree");
    // The index counts from 0, so 1 selects the second mail.
    driver->SelectListEntry(tree, index);
    Hwnd top = 0;
    // Polls until the front child of the MDI area is no longer the mailbox, and clicks the
    // mailbox's first icon again on each look that still finds it there. If the wait runs out, top
    // is the mailbox itself, so callers compare the result with it.
    driver->WaitUntil(
        [&] {
          top = driver->ChildOfClass(driver->ClientMdiArea(), "AOL Child");
          if (top != box) return true;
          driver->MouseClick(driver->ChildOfClass(box, "_AOL_Icon"));
          return false;
        },
        limits.windowWait, limits.pollInterval);
    return top;
  }
};

TEST_F(WithClient, CaptureForwardComposeMessageAndPreferences) {
  Start();
  ASSERT_TRUE(client->OpenMailbox(Mailbox::NewMail));

  // Get List.
  ListBox List1;
  std::string Text2;
  const MailListCaptureResult got =
      CaptureMailList(*driver, MailTreeLayoutFor(true, false), List1, Text2);
  EXPECT_TRUE(got.captured);
  EXPECT_EQ(got.message, "");
  EXPECT_EQ(List1.Entries(), (std::vector<std::string>{"1.)     Cats & dogs",
                                                       "2.)     Recipes\t(old)", "3.)     Zebra"}));
  // The capture leaves the mailbox minimized, which is why OpenMail restores it before selecting.
  EXPECT_EQ(desk.State(client->MailboxWindow(Mailbox::NewMail)), ShowState::Minimized);

  // Forward mail 2.
  const Hwnd mail = OpenMail(Mailbox::NewMail, 1);
  ASSERT_NE(mail, client->MailboxWindow(Mailbox::NewMail));
  // Read before the forward, which closes the mail and takes its title with it.
  const std::string title = driver->WindowTitle(mail);
  EXPECT_EQ(title, "Recipes\t(old)");
  const MailResult fwd = driver->ForwardOpenMail("(Ann Lee),", title, "the banner");
  EXPECT_EQ(fwd.outcome, MailOutcome::Sent);
  EXPECT_FALSE(desk.Exists(mail));

  // A new mail.
  const MailResult neu = driver->ComposeMail("Ann, Bob", "The list", "1.)     Cats\r2.)     Zebra");
  EXPECT_EQ(neu.outcome, MailOutcome::Sent);

  // Instant messages off, then the mail preferences.
  driver->SendInstantMessage("$IM_OFF", "Quorvane");
  // The message window had the focus for a while; the driver must hand it back.
  EXPECT_EQ(desk.Foreground(), own);
  EXPECT_TRUE(client->InstantMessagesOff());
  driver->SetMailPreferences();

  // What the client recorded.
  const ClientRecord& r = Record();
  // The records are in the order of sending: the forward first, then the new mail.
  ASSERT_EQ(r.mails.size(), 2u);
  EXPECT_EQ(r.mails[0].kind, MailKind::Forward);
  // The recipients arrive exactly as passed, with brackets and trailing comma.
  EXPECT_EQ(r.mails[0].to, "(Ann Lee),");
  EXPECT_EQ(r.mails[0].subject, "Recipes\t(old)");
  EXPECT_EQ(r.mails[0].text, "the banner");
  EXPECT_FALSE(r.mails[0].refused);
  EXPECT_EQ(r.mails[1].kind, MailKind::New);
  EXPECT_EQ(r.mails[1].to, "Ann, Bob");
  EXPECT_EQ(r.mails[1].subject, "The list");
  EXPECT_EQ(r.mails[1].text, "1.)     Cats\r2.)     Zebra");
  ASSERT_EQ(r.ims.size(), 1u);
  EXPECT_EQ(r.ims[0].to, "$IM_OFF");
  EXPECT_EQ(r.ims[0].text, "Quorvane");
  ASSERT_EQ(r.prefs.size(), 1u);
  EXPECT_FALSE(r.prefs[0].first);
  EXPECT_TRUE(r.prefs[0].second);
  // Nothing of the client is left open but the frame's own windows.
  EXPECT_EQ(driver->ChildOfTitle(driver->ClientMdiArea(), "Write Mail"), 0u);
  EXPECT_EQ(driver->ChildOfTitle(driver->ClientMdiArea(), "Send Instant Message"), 0u);
  // No message box may be left over from the instant message, nor a modal window from the
  // preferences.
  EXPECT_EQ(desk.FindTopLevel("#32770", "America Online", false), 0u);
  EXPECT_EQ(desk.FindTopLevel("_AOL_Modal", "", true), 0u);
}

TEST_F(WithClient, ChatLinesAndTheTranscript) {
  Start();
  client->MemberSays("Ann", "hello");
  EXPECT_NE(driver->LocateChatRoom(), 0u);
  EXPECT_NE(driver->ReadTranscript().find("hello"), std::string::npos);

  // Put straight into the entry field without an Enter, so SayInChat has to send it before its own
  // line.
  desk.SetContent(client->EntryField(), "half a li");  // the operator's half line
  driver->SayInChat("\xB8.\xB7\xB0 styled");
  // Gives the client a further second to take the last line before the record is read.
  desk.RunUntil(desk.Now() + 1);
  std::vector<std::string> said;
  for (const SaidLine& l : Record().said) said.push_back(l.text);
  // The half line comes first as a line of its own, and the bytes above 0x7F arrive unchanged.
  EXPECT_EQ(said, (std::vector<std::string>{"half a li", "\xB8.\xB7\xB0 styled"}));

  // The mailbox in front hides the room.
  client->OpenMailbox(Mailbox::FlashMail);
  EXPECT_EQ(driver->LocateChatRoom(), 0u);
  EXPECT_EQ(driver->ReadTranscript(), "");
  // The record keeps the earlier lines, so the test compares counts to show that nothing was
  // added.
  const std::size_t before = Record().said.size();
  driver->SayInChat("lost");
  desk.RunUntil(desk.Now() + 1);
  EXPECT_EQ(Record().said.size(), before);
}

TEST_F(WithClient, SignedOnName) {
  struct Case {
    const char* signon;
    const char* name;
  };
  for (const Case& c : {Case{"Zed", "Zed"}, Case{"Ann Lee", "Ann Lee"}, Case{"", ""}}) {
    config.screenName = c.signon;
    // Drops the client of the previous case before Start puts a new one on the same desktop.
    client.reset();
    Start();
    EXPECT_EQ(driver->SignedOnName(), c.name) << c.signon;
  }
}

TEST_F(WithClient, ARefusedForwardLeavesTheErrorForTheCaller) {
  config.refused = {"annlee99"};
  Start();
  client->OpenMailbox(Mailbox::FlashMail);
  const Hwnd mail = OpenMail(Mailbox::FlashMail, 0);
  const MailResult r = driver->ForwardOpenMail("annlee99", "Flash one", "banner");
  EXPECT_EQ(r.outcome, MailOutcome::Refused);
  // substr throws when its start lies past the end of the string, so the length is asserted first.
  // The 11 characters read at offset 66 are the 8 of the name and the 3 of " - ".
  ASSERT_GT(r.errorText.size(), 66u);
  EXPECT_EQ(r.errorText.substr(66, 11), "annlee99 - ");
  EXPECT_FALSE(desk.Exists(mail));
  const Hwnd mdi = driver->ClientMdiArea();
  // The error window is left in front, for the caller to read and close.
  EXPECT_EQ(driver->ChildOfClass(mdi, "AOL Child"), driver->ChildOfTitle(mdi, "Error"));
  // The unsent forward stays open as well, though the mail it came from is closed. A refused
  // ComposeMail differs: it leaves neither window behind.
  EXPECT_NE(driver->ChildOfTitle(mdi, "Fwd: Flash one"), 0u);
  ASSERT_EQ(Record().mails.size(), 1u);
  // The client records a refused mail too, so a record alone does not mean the mail was sent.
  EXPECT_TRUE(Record().mails[0].refused);
  EXPECT_EQ(client->CloseErrorWindows(), 1);
}

TEST_F(WithClient, ComposeRefusedOrConfirmed) {
  struct Case {
    const char* what;
    bool confirm;
    const char* to;
    MailOutcome outcome;
  };
  const Case cases[] = {
      {"refused", false, "Bob, annlee99", MailOutcome::Refused},
      {"confirmed", true, "Bob", MailOutcome::Sent},
      {"plain", false, "Bob", MailOutcome::Sent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config.refused = {"annlee99"};
    config.confirm = c.confirm;
    client.reset();
    Start();
    const MailResult r = driver->ComposeMail(c.to, "S", "T");
    EXPECT_EQ(r.outcome, c.outcome);
    // The error text names the refused address in the refused case and must not do so in the
    // others.
    EXPECT_EQ(r.errorText.find("annlee99") != std::string::npos,
              c.outcome == MailOutcome::Refused);
    const Hwnd mdi = driver->ClientMdiArea();
    EXPECT_EQ(driver->ChildOfTitle(mdi, "Write Mail"), 0u);
    EXPECT_EQ(driver->ChildOfTitle(mdi, "Error"), 0u);
    EXPECT_EQ(desk.FindTopLevel("_AOL_Modal", "", true), 0u);
    // Each case has a new client, so its record starts empty and holds just this mail.
    ASSERT_EQ(Record().mails.size(), 1u);
    EXPECT_EQ(Record().mails[0].to, c.to);
  }
}

TEST_F(WithClient, InstantMessageAnsweredByAMessageBoxOrClosedByTheClient) {
  Start();
  for (const char* to : {"$IM_ON", "Ann"}) {
    // Starts each message with the own window in front, so the check after it does not depend on
    // the one before.
    desk.Activate(own);
    driver->SendInstantMessage(to, "Quorvane");
    EXPECT_EQ(desk.Foreground(), own) << to;
    EXPECT_EQ(driver->ChildOfTitle(driver->ClientMdiArea(), "Send Instant Message"), 0u) << to;
    EXPECT_EQ(desk.FindTopLevel("#32770", "America Online", false), 0u) << to;
  }
  ASSERT_EQ(Record().ims.size(), 2u);
  EXPECT_EQ(Record().ims[1].to, "Ann");
}

TEST_F(WithClient, WithoutAClientEveryOperationReturnsAtOnce) {
  config.present = false;
  Start();
  AolDriver& d = *driver;
  const double real = RealSeconds([&] {
    EXPECT_EQ(d.ComposeMail("a", "b", "c").outcome, MailOutcome::TimedOut);
    EXPECT_EQ(d.ForwardOpenMail("a", "b", "c").outcome, MailOutcome::TimedOut);
    d.SendInstantMessage("$IM_OFF", "Quorvane");
    d.SetMailPreferences();
    EXPECT_EQ(d.SignedOnName(), "");
    EXPECT_EQ(d.ReadTranscript(), "");
    ListBox List1;
    std::string Text2;
    EXPECT_EQ(CaptureMailList(d, MailTreeLayout::NewMail, List1, Text2).message, kOpenYourMail);
  });
  // The clock has not moved at all: without a client these operations return without waiting.
  EXPECT_EQ(desk.Now(), 0.0);
  EXPECT_LT(real, kRealSecondsBound);
  // SayInChat is the exception and keeps its pause after a line even when there is nowhere to send
  // it.
  d.SayInChat("x");
  EXPECT_NEAR(desk.Now(), limits.afterChatLine, 1e-9);
}

TEST_F(WithClient, ASlowClientIsWaitedForAndATooSlowOneIsGivenUpOn) {
  struct Case {
    double delay;
    MailOutcome outcome;
  };
  const TimeLimits l;
  // The first delay is within the window limit, so the mail goes out late; the second exceeds it
  // by 5 seconds.
  const Case cases[] = {{2.0, MailOutcome::Sent}, {l.windowWait + 5, MailOutcome::TimedOut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    config.delay = c.delay;
    client.reset();
    Start();
    const double start = desk.Now();
    MailResult r;
    const double real = RealSeconds([&] { r = driver->ComposeMail("Bob", "S", "T"); });
    EXPECT_EQ(r.outcome, c.outcome);
    // With w for windowWait, the bound is w + 7 virtual seconds for the delay of 2, and 3w + 13
    // for the delay of w + 5.
    EXPECT_LT(desk.Now() - start, l.windowWait + 2 * c.delay + 3);
    EXPECT_LT(real, kRealSecondsBound);
    RecordProperty(c.outcome == MailOutcome::Sent ? "real_ms_slow" : "real_ms_too_slow",
                   static_cast<int>(real * 1000));
  }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A client that takes longer than the window limit to react: every operation
// gives up after the limit, in virtual time, and leaves the client as it is.
TEST_F(WithClient, EveryOperationGivesUpOnAClientSlowerThanTheLimit) {
  config.delay = limits.windowWait + 5;
  Start();
  client->OpenMailbox(Mailbox::NewMail);
  const Hwnd box = client->MailboxWindow(Mailbox::NewMail);
  const Hwnd tree = driver->ChildOfClass(
      driver->ChildOfClass(driver->ChildOfClass(box, "_AOL_TabControl"), "_AOL_TabPage"),
      "_AOL_Tree");
  driver->SelectListEntry(tree, 0);
  // The mail is opened by hand because OpenMail gives up after windowWait, before this client
  // reacts. One click and a run of one second past the delay bring it to the front.
  driver->MouseClick(driver->ChildOfClass(box, "_AOL_Icon"));
  desk.RunUntil(desk.Now() + config.delay + 1);
  const Hwnd mail = driver->ChildOfClass(driver->ClientMdiArea(), "AOL Child");
  ASSERT_EQ(driver->WindowTitle(mail), "Cats & dogs");

  struct Case {
    const char* what;
    std::function<void()> run;
    // Virtual seconds. The lower bound shows that an operation waited out the whole limit, the
    // upper one that it did not wait for a second limit on top.
    double minElapsed, maxElapsed;
  };
  const double w = limits.windowWait;
  MailResult result;
  const Case cases[] = {
      {"forward", [&] { result = driver->ForwardOpenMail("x", "Cats & dogs", "t"); }, w,
       w + limits.afterForwardClick + 0.05},
      {"instant message", [&] { driver->SendInstantMessage("Ann", "hi"); }, w, w + 0.05},
      {"mail preferences", [&] { driver->SetMailPreferences(); }, w, w + 0.05},
      {"compose", [&] { result = driver->ComposeMail("Ann", "S", "T"); }, w, w + 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set to Sent before each case, so that the TimedOut left by the forward cannot pass for the
    // result of the compose.
    result = MailResult{MailOutcome::Sent, ""};
    // The clock runs on from case to case, so each one is measured from its own start.
    const double start = desk.Now();
    const double real = RealSeconds(c.run);
    EXPECT_GE(desk.Now() - start, c.minElapsed);
    EXPECT_LE(desk.Now() - start, c.maxElapsed);
    EXPECT_LT(real, kRealSecondsBound);
    if (std::string(c.what) == "instant message") {
      // Even after giving up, the instant message must return the focus to the own window.
      EXPECT_EQ(desk.Foreground(), own);
    }
    if (std::string(c.what) == "forward" || std::string(c.what) == "compose") {
      EXPECT_EQ(result.outcome, MailOutcome::TimedOut);
    }
  }
  EXPECT_TRUE(desk.Exists(mail));  // the forward gave up: the mail stays open
  // No operation got far enough for the client to record a mail, a message or a preference.
  EXPECT_TRUE(Record().mails.empty());
  EXPECT_TRUE(Record().ims.empty());
  EXPECT_TRUE(Record().prefs.empty());
}

}  // namespace
}  // namespace qv::test
