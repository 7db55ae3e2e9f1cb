// aolsim.exe is no kinder than the real client: across processes its text
// controls show only an empty caption, its windows come piece by piece, its
// chat box holds lines back, it can stop pumping, and its Delete icon
// deletes. Each checked on aolsim's own report.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "driver/AolDriver.h"
#include "driver/win32/Win32WindowSystem.h"
#include "tests/e2e/AolSimSession.h"

namespace qv::e2e {
namespace {

using Json = nlohmann::json;

// The scenarios slow the client down, limit its chat or hang it, and the tests check that the
// driver waits, reads and sends correctly all the same. The fixture sets a send time-out of 1000
// ms through its base class, so a read of a hung client comes back soon enough to be measured.
// Some steps go through windows_ instead of driver_, to type or ask for a title directly.
Win32Options ShortSends() {
  Win32Options options;
  options.sendTimeoutMs = 1000;
  return options;
}

class UnkindAolSim : public AolSimTest {
 protected:
  UnkindAolSim() : AolSimTest(ShortSends()) {}

  Hwnd Top() { return driver_.ChildOfClass(driver_.ClientMdiArea(), "AOL Child"); }
  // The entry box is found by its place, six siblings after the transcript control, so a change in
  // the order of the room's controls breaks this.
  Hwnd EntryBox() { return driver_.NextSibling(driver_.ChildOfClass(driver_.LocateChatRoom(), "RICHCNTL"), 6); }
  std::vector<std::string> Said(const Json& report) {
    std::vector<std::string> out;
    for (const auto& line : report["said"]) out.push_back(line["text"].get<std::string>());
    return out;
  }
};

TEST_F(UnkindAolSim, TextControlsAnswerOnlyWmGetTextAcrossProcesses) {
  Start("signon Zed\nat 0 say Amy: hello there\n");
  const Hwnd transcript = driver_.ChildOfClass(driver_.LocateChatRoom(), "RICHCNTL");
  ASSERT_TRUE(driver_.WaitUntil([&] { return driver_.ReadTranscript() == "Amy:  hello there"; }, 20, 0.05))
      << driver_.ReadTranscript();
  // The wait above proved that the control holds text, so an empty title comes from the way of
  // asking, not from an empty control.
  EXPECT_EQ(windows_.TitleLength(transcript), 0u);
  EXPECT_EQ(driver_.WindowTitle(transcript), "");
  windows_.SetText(EntryBox(), "typed");
  EXPECT_EQ(driver_.ControlText(EntryBox()), "typed");
  EXPECT_EQ(driver_.WindowTitle(EntryBox()), "");
  Finish();
}

TEST_F(UnkindAolSim, PacedMailboxComesTitleFirstAndItsDeleteIconDeletes) {
  Start("signon Zed\npace 0.3\nnewmail First mail\nnewmail Second mail\nat 0.5 open newmail\n");
  Hwnd box = 0;
  ASSERT_TRUE(driver_.WaitUntil(
      [&] {
        box = Top();
        return driver_.WindowTitle(box) == "Zed's Online Mailbox";
      },
      20, 0.02))
      << DescribeWindows(windows_);
  // This must follow the title at once: the 0.02 polling step is short beside pace 0.3, so the
  // window is caught before its icons come.
  EXPECT_EQ(driver_.ChildOfClass(box, "_AOL_Icon"), 0u) << "found by its title before its controls";
  const Hwnd deleteIcon = [&] {
    Hwnd icon = 0;
    // The first icon can be there before the later ones, so the wait is for the one three further
    // on; on a time-out icon stays 0.
    driver_.WaitUntil([&] { return (icon = driver_.NextSibling(driver_.ChildOfClass(box, "_AOL_Icon"), 3)) != 0; },
                      20, 0.05);
    return icon;
  }();
  ASSERT_NE(deleteIcon, 0u) << DescribeWindows(windows_);
  const Hwnd tree = driver_.ChildOfClass(
      driver_.ChildOfClass(driver_.ChildOfClass(box, "_AOL_TabControl"), "_AOL_TabPage"), "_AOL_Tree");
  EXPECT_EQ(driver_.ListCount(tree), 2);
  driver_.SelectListEntry(tree, 1);
  driver_.MouseClick(deleteIcon);
  ASSERT_TRUE(driver_.WaitUntil([&] { return driver_.ListCount(tree) == 1; }, 20, 0.05));
  Json report = Finish();
  ASSERT_EQ(report["deleted"].size(), 1u) << report.dump(1);
  EXPECT_EQ(report["deleted"][0]["subject"], "Second mail");
}

TEST_F(UnkindAolSim, PacedComposeIsWaitedForAndSent) {
  Start("signon Zed\npace 0.05\n");
  // The test itself does not wait: ComposeMail must wait for the fields to appear, or the report
  // would lack text put in too early.
  const MailResult result = driver_.ComposeMail("Amy", "Your list", "1.)     Hello");
  EXPECT_EQ(result.outcome, MailOutcome::Sent) << DescribeWindows(windows_);
  Json report = Finish();
  ASSERT_EQ(report["mails"].size(), 1u) << report.dump(1);
  EXPECT_EQ(report["mails"][0]["to"], "Amy");
  EXPECT_EQ(report["mails"][0]["subject"], "Your list");
  EXPECT_EQ(report["mails"][0]["text"], "1.)     Hello");
}

TEST_F(UnkindAolSim, ChatLimitHoldsTheThirdLineUntilTheWindowAllows) {
  Start("signon Zed\nchatlimit 2 4\n");
  const Hwnd box = EntryBox();
  // The limit is two lines in 4 seconds, so one and two leave the box and three stays in it.
  for (const char* line : {"one", "two", "three"}) {
    windows_.SetText(box, line);
    windows_.Char(box, 13);
  }
  const double held = windows_.Now();
  EXPECT_EQ(driver_.ControlText(box), "three");
  driver_.Wait(1.0);
  windows_.Char(box, 13);
  EXPECT_EQ(driver_.ControlText(box), "three") << "still within the limit's window";
  // The time in held was taken after the first line was said, so 4.2 s from it is past the 4 s
  // that began with that line.
  driver_.WaitUntil([&] { return windows_.Now() - held > 4.2; }, 10, 0.1);
  windows_.Char(box, 13);
  EXPECT_EQ(driver_.ControlText(box), "");
  Json report = Finish();
  EXPECT_EQ(Said(report), (std::vector<std::string>{"one", "two", "three"})) << report.dump(1);
  // Enter was pressed five times; the two tries that were held back leave no entry, so three
  // remain.
  ASSERT_EQ(report["said"].size(), 3u);
  EXPECT_GE(report["said"][2]["t"].get<double>() - report["said"][0]["t"].get<double>(), 4.0);
}

TEST_F(UnkindAolSim, HungClientGivesNoAnswerUntilItPumpsAgain) {
  Start("signon Zed\nat 0 say Amy: before\nat 2 hang 8\nat 2.1 say Amy: after\n");
  ASSERT_TRUE(driver_.WaitUntil([&] { return driver_.ReadTranscript() == "Amy:  before"; }, 20, 0.05));
  // The hang begins at 2 s on aolsim's clock; from then on a read waits at
  // most the send time-out and gets nothing.
  double longest = 0;
  int unanswered = 0;
  ASSERT_TRUE(driver_.WaitUntil(
      [&] {
        const double start = windows_.Now();
        const std::string text = driver_.ReadTranscript();
        // An unanswered read and an empty transcript both give empty text; this flag tells them
        // apart. An answer sets the count back to 0, so three failures in a row are needed.
        if (windows_.LastMessageAnswered()) {
          unanswered = 0;
          return false;
        }
        EXPECT_EQ(text, "");
        longest = std::max(longest, windows_.Now() - start);
        return ++unanswered == 3;
      },
      15, 0.1))
      << "the client never stopped answering";
  EXPECT_LT(longest, 2.5) << "a read of a hung client is bounded by the send time-out";
  // Once it pumps again it answers, and what came meanwhile is there.
  ASSERT_TRUE(driver_.WaitUntil([&] { return driver_.ReadTranscript().find("after") != std::string::npos; }, 20,
                                0.1));
  EXPECT_TRUE(windows_.LastMessageAnswered());
  driver_.SayInChat("back");
  Json report = Finish();
  ASSERT_GE(report["room"].size(), 2u) << report.dump(1);
  EXPECT_EQ(report["room"][1]["text"], "after");
  // The hang starts at 2 s and lasts 8, so the line due at 2.1 s shows at about 10 s; 9.9 leaves
  // 0.1 s of slack.
  EXPECT_GE(report["room"][1]["t"].get<double>(), 9.9) << "nothing of a hung client reacts before its hang ends";
  EXPECT_EQ(Said(report), std::vector<std::string>{"back"});
}

}  // namespace
}  // namespace qv::e2e
