// A hung program on the in-memory desktop: messages to its windows wait the
// sender's time-out in virtual time and get no answer, as SendMessageTimeout
// with SMTO_ABORTIFHUNG does; what timed out is delivered when it pumps again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Desktop.h"

namespace qv {
namespace {

// Logs what is actually delivered to a window, so an empty log means that the message never
// reached the program. The list answers, two entries with text, differ from the 0 and empty text
// that a caller gets from a hung window.
class Logger : public WindowHandler {
 public:
  explicit Logger(std::vector<std::string>& log) : log_(log) {}
  void OnChar(Hwnd, unsigned char c) override { log_.push_back("char " + std::string(1, static_cast<char>(c))); }
  void OnLButtonUp(Hwnd) override { log_.push_back("click"); }
  void OnTextSet(Hwnd) override { log_.push_back("text"); }
  void OnKeys(Hwnd, std::string_view keys) override { log_.push_back("keys " + std::string(keys)); }
  int ListCount(Hwnd) override { return 2; }
  std::string ListText(Hwnd, int i) override { return i == 0 ? "first" : "second"; }

 private:
  std::vector<std::string>& log_;
};

struct HangFixture : ::testing::Test {
  static constexpr int kProgram = 7;
  // The desktop and the log must be declared before the handles, since members are initialized in
  // order and the handles' initializers use both. Frame and edit are created through Make and
  // belong to kProgram; own does not, so hanging kProgram leaves it answering.
  Desktop d;
  std::vector<std::string> log;
  Hwnd frame = Make({"AOL Frame25", "Frame"});
  Hwnd edit = Make({"RICHCNTL", "content", frame, false, false, false, ShowState::Normal, true});
  Hwnd own = d.Create({"ThunderRT6FormDC", "Quorvane"}, std::make_shared<Logger>(log));

  Hwnd Make(WindowDesc desc) {
    desc.program = kProgram;
    return d.Create(desc, std::make_shared<Logger>(log));
  }
  // The expected times in the tests below are built on this time-out of two virtual seconds.
  void SetUp() override { d.SetSendTimeout(2.0); }
};

TEST_F(HangFixture, EveryMessageToAHungWindowWaitsTheTimeOutAndIsNotAnswered) {
  struct Case {
    const char* what;
    std::function<void()> send;
    std::function<bool()> gotNothing;
  };
  std::string text;
  // 99 is not an answer that any window here gives, so a 0 afterwards must have been returned by
  // the call.
  std::size_t length = 99;
  int count = 99;
  const Case cases[] = {
      {"get text", [&] { text = d.GetText(edit, 100); }, [&] { return text.empty(); }},
      {"text length", [&] { length = d.GetTextLength(edit); }, [&] { return length == 0; }},
      {"list count", [&] { count = d.ListCount(edit); }, [&] { return count == 0; }},
      {"list text", [&] { text = d.ListText(edit, 1); }, [&] { return text.empty(); }},
      {"set text", [&] { d.SetText(edit, "new"); }, [&] { return d.ContentOf(edit) == "content"; }},
      {"char", [&] { d.Char(edit, 'x'); }, [&] { return log.empty(); }},
      {"minimize", [&] { d.ShowMinimized(frame); }, [&] { return d.State(frame) == ShowState::Normal; }},
      {"close", [&] { d.Close(frame); }, [&] { return d.Exists(frame); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    d.Hang(kProgram, 60);
    const double before = d.Now();
    k.send();
    EXPECT_DOUBLE_EQ(d.Now(), before + 2.0);
    EXPECT_FALSE(d.LastMessageAnswered());
    EXPECT_TRUE(k.gotNothing());
    // What the system holds for a window needs no message.
    EXPECT_EQ(d.Title(frame, 100), "Frame");
    EXPECT_NE(d.FirstChild(frame), 0u);
    // Runs past the end of the 60 second hang, which began two seconds earlier. Held messages are
    // delivered during this time, including the new text, so the log and the content have to be
    // put back before the next case.
    d.RunUntil(d.Now() + 60);
    log.clear();
    d.SetContent(edit, "content");
  }
}

// Each send waits its full two seconds, one after the other, which brings the clock to 6. RunUntil
// takes an absolute time: nothing has arrived at 9.9, and at 10 all three come in the order sent.
// The content changes only with that delivery.
TEST_F(HangFixture, TimedOutMessagesArriveInOrderWhenTheHangEnds) {
  d.Hang(kProgram, 10);
  d.Char(edit, 'a');
  d.LButtonUp(edit);
  d.SetText(edit, "late");
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(d.Now(), 6.0);
  d.RunUntil(9.9);
  EXPECT_TRUE(log.empty());
  d.RunUntil(10);
  EXPECT_EQ(log, (std::vector<std::string>{"char a", "click", "text"}));
  EXPECT_EQ(d.ContentOf(edit), "late");
}

// Once a program has been hung for five seconds, a send no longer waits, and its message is not
// held for later either. In the test before, the last send began at 4, still below that limit, and
// so was kept.
TEST_F(HangFixture, AfterFiveSecondsOfHangAMessageGivesUpAtOnceAndIsLost) {
  d.Hang(kProgram, 30);
  d.RunUntil(5);
  d.Char(edit, 'a');
  EXPECT_DOUBLE_EQ(d.Now(), 5.0);
  EXPECT_FALSE(d.LastMessageAnswered());
  d.RunUntil(40);
  EXPECT_TRUE(log.empty());
}

TEST_F(HangFixture, AHangEndingWithinTheTimeOutAnswersThenAfterWhatWasHeld) {
  d.Hang(kProgram, 3);
  d.Char(edit, 'a');  // 0 -> 2: times out, held
  EXPECT_FALSE(d.LastMessageAnswered());
  // This wait could last until 4, so the end of the hang at 3 falls inside it and the call costs
  // one second instead of two. The held character is delivered as well, so the log has it by the
  // time the text is returned.
  EXPECT_EQ(d.GetText(edit, 100), "content");  // 2 -> 3: the hang ends, answered
  EXPECT_TRUE(d.LastMessageAnswered());
  EXPECT_DOUBLE_EQ(d.Now(), 3.0);
  EXPECT_EQ(log, (std::vector<std::string>{"char a"}));
  EXPECT_FALSE(d.Hung(kProgram));
}

TEST_F(HangFixture, OtherProgramsAnswerAndKeysWaitForTheHungForeground) {
  d.Hang(kProgram, 10);
  d.Char(own, 'q');
  EXPECT_TRUE(d.LastMessageAnswered());
  EXPECT_DOUBLE_EQ(d.Now(), 0.0);
  d.Activate(frame);
  // Keys go to the active window's program through a queue, so the sender neither waits nor loses
  // them. They outlast the longer hang too: still missing at 19, they arrive at 20.
  d.SendKeys("^i");
  EXPECT_DOUBLE_EQ(d.Now(), 0.0) << "input is queued, not sent";
  EXPECT_EQ(log, (std::vector<std::string>{"char q"}));
  d.Hang(kProgram, 20);  // lengthened
  d.RunUntil(19);
  EXPECT_EQ(log.size(), 1u);
  d.RunUntil(20);
  EXPECT_EQ(log, (std::vector<std::string>{"char q", "keys ^i"}));
}

// The edit window keeps its content apart from its caption, so SetText changes what GetText
// returns while the title stays empty. For the frame the two are one text, and SetText changes
// both.
TEST_F(HangFixture, ContentAndCaptionAreApartOnlyForWindowsThatKeepContent) {
  EXPECT_EQ(d.Title(edit, 100), "");
  EXPECT_EQ(d.GetText(edit, 100), "content");
  // The size counts the terminating null, as in the Windows text calls, so 4 leaves room for three
  // characters.
  EXPECT_EQ(d.GetText(edit, 4), "con");
  d.SetText(edit, "changed");
  EXPECT_EQ(d.TitleLength(edit), 0u);
  EXPECT_EQ(d.GetTextLength(edit), 7u);
  d.SetText(frame, "New frame");
  EXPECT_EQ(d.Title(frame, 100), "New frame");
  EXPECT_EQ(d.GetText(frame, 100), "New frame");
}

}  // namespace
}  // namespace qv
