// Get List: the capture of the mailbox into the mail list, on hand-built
// mailbox windows of both layouts.

#include <gtest/gtest.h>

#include "driver/MailListCapture.h"
#include "engine/ListBox.h"
#include "tests/driver/DesktopFixture.h"

namespace qv::test {
namespace {

// Runs the mailbox capture on small mailbox windows and checks the list, the scratch text, the
// result's message and the state of the mailbox window. MakeMailbox builds either layout around
// the shared tree handler, and Run passes the fixture's list and text to the capture, which reads
// the entries through that handler. SetUp provides the client frame, which must exist before a
// mailbox can be added. The later tests replace the tree with handlers of their own, to watch the
// scan from inside or to claim a huge number of entries.
struct Capture : DesktopFixture {
  ListBox List1;
  std::string Text2;
  std::shared_ptr<ScriptedHandler> tree = std::make_shared<ScriptedHandler>();
  Hwnd mailbox = 0;

  void SetUp() override { MakeClient(); }

  Hwnd MakeMailbox(MailTreeLayout layout, std::vector<std::string> entries) {
    // The handler is shared by the mailboxes a test makes, so each call replaces the entries of
    // the one before.
    tree->entries = std::move(entries);
    if (layout == MailTreeLayout::Flashmail) {
      mailbox = AddChild("Incoming/Saved Mail");
      Add(mailbox, "_AOL_Icon");
      // In this layout the tree is a direct child of the mailbox window; in the other it sits two
      // levels further down, in the first tab page. That difference is what makes a capture with
      // the wrong layout find no tree.
      Add(mailbox, "_AOL_Tree", "", tree);
    } else {
      mailbox = AddChild("Zed's Online Mailbox");
      const Hwnd tabs = Add(mailbox, "_AOL_TabControl");
      Add(Add(tabs, "_AOL_TabPage"), "_AOL_Tree", "", tree);
      Add(tabs, "_AOL_TabPage");
      Add(mailbox, "_AOL_Icon");
    }
    return mailbox;
  }

  MailListCaptureResult Run(MailTreeLayout layout) {
    return CaptureMailList(driver(), layout, List1, Text2);
  }
};

TEST_F(Capture, EntriesAreNumberedFromOneWithTheTextAfterTheSecondTab) {
  for (MailTreeLayout layout : {MailTreeLayout::NewMail, MailTreeLayout::Flashmail}) {
    // Only the first two tabs count: Bob's entry keeps the tabs inside "A\tB\tC", an entry with
    // fewer than two tabs is taken whole, and Cy's, with nothing after its second tab, still gets
    // a number and an empty title.
    MakeMailbox(layout, {"12/01/26\tAnn\tCats", "12/02/26\tBob\tA\tB\tC",
                         "no tabs at all", "one\ttab", "12/03/26\tCy\t", "\t\tBare"});
    const MailListCaptureResult r = Run(layout);
    EXPECT_TRUE(r.captured);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(List1.Entries(), (std::vector<std::string>{
                                   "1.)     Cats", "2.)     A\tB\tC", "3.)     no tabs at all",
                                   "4.)     one\ttab", "5.)     ", "6.)     Bare"}));
    EXPECT_EQ(Text2, "\t\tBare");  // the last entry read
    EXPECT_EQ(desk.State(mailbox), ShowState::Minimized);
    // Removes this round's mailbox, so the next layout is captured with only its own in the
    // client.
    desk.Destroy(mailbox);
  }
}

TEST_F(Capture, TheLayoutFollowsTheMenuMarksAndIncomingWins) {
  struct Case {
    bool newmail, incoming;
    MailTreeLayout layout;
  };
  const Case cases[] = {{false, false, MailTreeLayout::NewMail},
                        {true, false, MailTreeLayout::NewMail},
                        {false, true, MailTreeLayout::Flashmail},
                        {true, true, MailTreeLayout::Flashmail}};
  for (const Case& c : cases)
    EXPECT_EQ(MailTreeLayoutFor(c.newmail, c.incoming), c.layout) << c.newmail << c.incoming;
}

TEST_F(Capture, NoTreeInFrontMeansOpenYourMail) {
  struct Case {
    const char* what;
    int setup;  // 0: chat room in front, 1: other layout's mailbox, 2: no client
    MailTreeLayout asked;
  };
  const Case cases[] = {{"chat room in front", 0, MailTreeLayout::NewMail},
                        {"flashmail box, new-mail layout", 1, MailTreeLayout::NewMail},
                        {"new mail box, flashmail layout", 1, MailTreeLayout::Flashmail},
                        {"no client", 2, MailTreeLayout::NewMail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeClient();
    // An entry from before, so that the empty list below shows the failed capture cleared it
    // rather than never having filled it.
    List1.Replace({"1.)     an old entry"});
    if (c.setup == 0) {
      // This mailbox has the layout asked for but lies behind the room added next, so the capture
      // must not search past the window in front.
      MakeMailbox(MailTreeLayout::NewMail, {"a\tb\tc"});
      const Hwnd room = AddChild("Lobby");
      Add(room, "RICHCNTL");
    } else if (c.setup == 1) {
      // Builds the layout that was not asked for.
      MakeMailbox(c.asked == MailTreeLayout::NewMail ? MailTreeLayout::Flashmail
                                                     : MailTreeLayout::NewMail,
                  {"a\tb\tc"});
    } else {
      desk.Destroy(frame);
    }
    const MailListCaptureResult r = Run(c.asked);
    EXPECT_FALSE(r.captured);
    EXPECT_EQ(r.message, kOpenYourMail);
    EXPECT_TRUE(List1.Empty());
    // The third setup makes no mailbox, so the handle would still name one from an earlier round.
    // In the others a failed capture must not minimize the window.
    if (c.setup != 2) {
      EXPECT_EQ(desk.State(mailbox), ShowState::Normal);
    }
    desk.Destroy(frame);
  }
}

TEST_F(Capture, AnEmptyMailboxMeansNoMailToServe) {
  MakeMailbox(MailTreeLayout::NewMail, {});
  List1.Replace({"1.)     an old entry"});
  const MailListCaptureResult r = Run(MailTreeLayout::NewMail);
  EXPECT_FALSE(r.captured);
  // A tree that is found but holds nothing gets a different message from a tree that is not found.
  EXPECT_EQ(r.message, kNoMailToServe);
  EXPECT_TRUE(List1.Empty());
  EXPECT_EQ(desk.State(mailbox), ShowState::Normal);
}

TEST_F(Capture, HandlersRunDuringTheScanAndSeeThePartList) {
  MakeMailbox(MailTreeLayout::NewMail, {"d\tA\tFirst", "d\tB\tSecond", "d\tC\tThird"});
  // When the tree is asked for entry 2, an event becomes due; it must run
  // during the scan, see the first entry captured, and may even overwrite
  // the scratch text without spoiling the title.
  std::vector<std::string> seen;
  // Keeps the event to a single run: if the entry were read again, a second event could overwrite
  // what the first one saw.
  bool queued = false;
  struct Watch : ScriptedHandler {
    std::function<void(int)> onRead;
    std::string ListText(Hwnd w, int i) override {
      if (onRead) onRead(i);
      return ScriptedHandler::ListText(w, i);
    }
  };
  auto watch = std::make_shared<Watch>();
  watch->entries = tree->entries;
  watch->onRead = [&](int i) {
    // The index counts from 0, so 1 is the second entry, read when only the first is in the list.
    if (i != 1 || queued) return;
    queued = true;
    // Due at once, but it runs only when the desktop next processes events, not inside this read.
    // It therefore proves that the scan processes events before it adds the second entry.
    desk.Schedule(desk.Now(), [&] {
      seen = List1.Entries();
      Text2 = "a chat line";
    });
  };
  const Hwnd tabs = driver().ChildOfClass(mailbox, "_AOL_TabControl");
  const Hwnd page = driver().ChildOfClass(tabs, "_AOL_TabPage");
  // A window gets its handler when it is created, so the tree is replaced by a new one in the same
  // tab page.
  desk.Destroy(driver().ChildOfClass(page, "_AOL_Tree"));
  Add(page, "_AOL_Tree", "", watch);

  const MailListCaptureResult r = Run(MailTreeLayout::NewMail);
  EXPECT_TRUE(r.captured);
  EXPECT_EQ(seen, std::vector<std::string>{"1.)     First"});
  EXPECT_EQ(List1.Entries(),
            (std::vector<std::string>{"1.)     First", "2.)     Second", "3.)     Third"}));
}

TEST(MailListEntry, BuildsOneEntry) {
  EXPECT_EQ(MailListEntry(12, "d\tn\tSubject"), "12.)     Subject");
  EXPECT_EQ(MailListEntry(1, "whole"), "1.)     whole");
}

TEST(MailListCaptureSink, EveryMemberMayBeLeftEmpty) {
  Desktop desk;
  AolDriver driver(desk);
  // There is no client here, so the capture takes its failing path, where it has to report the
  // message without a list or text to clear.
  const MailListCaptureResult r = CaptureMailList(driver, MailTreeLayout::NewMail, MailListSink{});
  EXPECT_EQ(r.message, kOpenYourMail);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A tree that claims far more entries than any mailbox holds.
struct Boundless : WindowHandler {
  // The largest 32-bit int. The texts are made from the index on request, so the claim needs no
  // stored entries.
  int ListCount(Hwnd) override { return 2147483647; }
  std::string ListText(Hwnd, int i) override { return "d\ts\t#" + std::to_string(i); }
};

TEST_F(Capture, AnAbsurdEntryCountIsCapped) {
  desk.spinLimit = 1 << 30;  // the scan pumps for every character, and no time passes
  mailbox = AddChild("Incoming/Saved Mail");
  Add(mailbox, "_AOL_Tree", "", std::make_shared<Boundless>());
  const MailListCaptureResult r = Run(MailTreeLayout::Flashmail);
  EXPECT_TRUE(r.captured);
  EXPECT_EQ(List1.Count(), static_cast<std::size_t>(kMaxMailListEntries));
  // Indexes count from 0 and list numbers from 1, so the last entry kept is index 9999 with number
  // 10000: the cap keeps the first entries and drops the rest.
  EXPECT_EQ(List1.Entries().back(), "10000.)     #9999");
}

}  // namespace
}  // namespace qv::test
