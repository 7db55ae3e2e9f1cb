// The real driver (user32, this process) against the replacement client in
// real windows (aolsim.exe, another process), each result checked on
// aolsim's own report.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/AolDriver.h"
#include "driver/MailListCapture.h"
#include "driver/win32/Win32WindowSystem.h"
#include "tests/e2e/AolSimSession.h"

namespace qv::e2e {
namespace {

using Json = nlohmann::json;

// The tests hand a scenario script to Start, act through driver_, then call Finish, which ends the
// client and returns its report as JSON; checks on live windows therefore stand before that call
// and checks on the report after it. Text crosses two encodings: scenario and report are UTF-8,
// while the driver takes and gives Windows-1252, so the same é is \xC3\xA9 on one side and kEacute
// on the other. The parameterized suites run one body over two mailboxes, three compose outcomes
// and two sign-on states.
constexpr char kEacute[] = "\xE9";  // "é" in Windows-1252

class DriverAgainstAolSim : public AolSimTest {
 protected:
  // Waits until the topmost client child window has this title.
  void WaitForFront(const std::string& title) {
    ASSERT_TRUE(driver_.WaitUntil(
        [&] {
          return driver_.WindowTitle(driver_.ChildOfClass(driver_.ClientMdiArea(), "AOL Child")) == title;
        },
        20, 0.05))
        << "\"" << title << "\" did not come in front\n" << DescribeWindows(windows_);
  }
};

TEST_F(DriverAgainstAolSim, ReadsTheTranscriptAndSaysALine) {
  Start("signon Zed\nat 0 say Amy: hello r\xC3\xA9union\n");
  // Amy's line is said by another process on its own clock, so it may come after Start has
  // returned; waiting for it fixes the order of the room's lines checked below.
  ASSERT_TRUE(driver_.WaitUntil(
      [&] { return driver_.ReadTranscript().find(std::string("hello r") + kEacute + "union") != std::string::npos; },
      20, 0.05))
      << "transcript: " << driver_.ReadTranscript();
  EXPECT_NE(driver_.ReadTranscript().find("Amy:"), std::string::npos);

  driver_.SayInChat(std::string("Caf") + kEacute + " is open");
  driver_.SayInChat("second line");
  // The lines go out in order, so seeing the second means both have reached the room before Finish
  // ends the client.
  ASSERT_TRUE(driver_.WaitUntil(
      [&] { return driver_.ReadTranscript().find("second line") != std::string::npos; }, 20, 0.05));

  Json report = Finish();
  // Without a report Finish gives an empty object; report["said"] is then null with size 0, so the
  // test stops here before any entry is indexed.
  ASSERT_EQ(report["said"].size(), 2u) << report.dump(1);
  EXPECT_EQ(report["said"][0]["text"], "Caf\xC3\xA9 is open");
  EXPECT_EQ(report["said"][1]["text"], "second line");
  // The said list holds the signed-on user's own lines, the room list Amy's as well: her one and
  // Zed's two make at least 3.
  ASSERT_GE(report["room"].size(), 3u) << report.dump(1);
  EXPECT_EQ(report["room"][0]["name"], "Amy");
  EXPECT_EQ(report["room"][1]["name"], "Zed");
  EXPECT_EQ(report["room"][1]["text"], "Caf\xC3\xA9 is open");
}

struct CaptureCase {
  const char* name;
  const char* open;  // the operator's action that puts the mailbox in front
  const char* title;
  MailTreeLayout layout;
};

class MailListCaptureAgainstAolSim : public DriverAgainstAolSim,
                                     public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(MailListCaptureAgainstAolSim, CapturesEveryEntryAsWindows1252) {
  const CaptureCase& c = GetParam();
  // Both mailboxes are filled in both cases, with different subjects, so entries taken from the
  // wrong one would not match the expected list.
  Start(std::string("signon Zed\n") +
        "newmail Hello there\nnewmail Caf\xC3\xA9 menu\n"
        "flashmail Flash one\nflashmail Flash r\xC3\xA9sum\xC3\xA9\n"
        "at 0.5 " + c.open + "\n");
  WaitForFront(c.title);

  std::vector<std::string> list;
  MailListSink sink;
  // A clear drops what was gathered so far, so the comparison below sees just the entries added
  // after the last one.
  sink.clear = [&] { list.clear(); };
  sink.add = [&](std::string entry) { list.push_back(std::move(entry)); };
  MailListCaptureResult result = CaptureMailList(driver_, c.layout, sink);

  EXPECT_TRUE(result.captured) << result.message;
  // An entry is its number counted from 1, then .) and five blanks, then the subject, with é
  // turned from the two bytes C3 A9 into the single byte E9.
  const std::vector<std::string> expected =
      c.layout == MailTreeLayout::NewMail
          ? std::vector<std::string>{"1.)     Hello there", std::string("2.)     Caf") + kEacute + " menu"}
          : std::vector<std::string>{"1.)     Flash one",
                                     std::string("2.)     Flash r") + kEacute + "sum" + kEacute};
  EXPECT_EQ(list, expected);
  // The mailbox is minimized and the chat room is in front again.
  EXPECT_TRUE(driver_.WaitUntil([&] { return driver_.LocateChatRoom() != 0; }, 10, 0.05))
      << DescribeWindows(windows_);
  Finish();
}

TEST_P(MailListCaptureAgainstAolSim, TheOtherLayoutFindsNoTree) {
  const CaptureCase& c = GetParam();
  // Both mailboxes hold a mail, so an empty one cannot be why nothing is captured; what does not
  // fit is the layout asked for below.
  Start(std::string("signon Zed\nnewmail Hello there\nflashmail Flash one\nat 0.5 ") + c.open + "\n");
  WaitForFront(c.title);
  const MailTreeLayout other =
      c.layout == MailTreeLayout::NewMail ? MailTreeLayout::Flashmail : MailTreeLayout::NewMail;
  MailListCaptureResult result = CaptureMailList(driver_, other, MailListSink{});
  EXPECT_FALSE(result.captured);
  EXPECT_EQ(result.message, kOpenYourMail);
  Finish();
}

// The lambda makes the name field the test's suffix, as in
// CapturesEveryEntryAsWindows1252/NewMail; GoogleTest needs these suffixes unique and without
// blanks. The first title contains the name given by signon Zed, so the two change together.
INSTANTIATE_TEST_SUITE_P(
    Mailboxes, MailListCaptureAgainstAolSim,
    ::testing::Values(CaptureCase{"NewMail", "open newmail", "Zed's Online Mailbox", MailTreeLayout::NewMail},
                      CaptureCase{"Flashmail", "open flashmail", "Incoming/Saved Mail", MailTreeLayout::Flashmail}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverAgainstAolSim, ForwardsTheOpenMail) {
  Start("signon Zed\nnewmail First mail\nnewmail Second mail\nat 0.5 open newmail\n");
  WaitForFront("Zed's Online Mailbox");
  // The engine's walk: select the mail in the tree, open it with the first icon.
  const Hwnd box = driver_.ChildOfClass(driver_.ClientMdiArea(), "AOL Child");
  // The tree lies three levels below the mailbox window: tab control, tab page, tree. A handle of
  // 0 means it was not found.
  const Hwnd tree = driver_.ChildOfClass(
      driver_.ChildOfClass(driver_.ChildOfClass(box, "_AOL_TabControl"), "_AOL_TabPage"), "_AOL_Tree");
  ASSERT_NE(tree, 0u) << DescribeWindows(windows_);
  // Entries count from 0, so 1 is Second mail; the title awaited after the click proves that the
  // right entry was opened.
  driver_.SelectListEntry(tree, 1);
  driver_.MouseClick(driver_.ChildOfClass(box, "_AOL_Icon"));
  WaitForFront("Second mail");

  MailResult result = driver_.ForwardOpenMail("(Amy),", "Second mail", "the banner");
  EXPECT_EQ(result.outcome, MailOutcome::Sent) << result.errorText << DescribeWindows(windows_);

  Json report = Finish();
  ASSERT_EQ(report["mails"].size(), 1u) << report.dump(1);
  const Json& mail = report["mails"][0];
  EXPECT_EQ(mail["kind"], "forward");
  EXPECT_EQ(mail["to"], "(Amy),");
  EXPECT_EQ(mail["subject"], "Second mail");
  EXPECT_EQ(mail["text"], "the banner");
  EXPECT_EQ(mail["refused"], false);
}

// The directives follow the common scenario lines, so they are empty or end with their own line
// break. The outcome is the driver's view, refused the client's.
struct ComposeCase {
  const char* name;
  const char* directives;
  const char* recipient;
  MailOutcome outcome;
  bool refused;
};

class ComposeAgainstAolSim : public DriverAgainstAolSim, public ::testing::WithParamInterface<ComposeCase> {};

TEST_P(ComposeAgainstAolSim, SendsOrMeetsTheClientsAnswer) {
  const ComposeCase& c = GetParam();
  // Bob is refused in all three cases, so what decides between sent and refused is the recipient,
  // not the scenario.
  Start(std::string("signon Zed\nrefuse Bob\n") + c.directives);
  // A bare \r parts the lines, and the report must show the same \r, not \r\n.
  const std::string text = std::string("1.)     Caf") + kEacute + " menu\r2.)     Hello";
  MailResult result = driver_.ComposeMail(c.recipient, "Your list", text);
  EXPECT_EQ(result.outcome, c.outcome) << DescribeWindows(windows_);
  if (c.refused) {
    EXPECT_NE(result.errorText.find(c.recipient), std::string::npos) << result.errorText;
  }
  // Nothing of the mail is left open in the client.
  EXPECT_EQ(driver_.ChildOfTitle(driver_.ClientMdiArea(), "Write Mail"), 0u) << DescribeWindows(windows_);
  EXPECT_EQ(driver_.ChildOfTitle(driver_.ClientMdiArea(), "Error"), 0u) << DescribeWindows(windows_);

  Json report = Finish();
  // A refused mail is recorded too, with refused set, so one entry is right for all three cases.
  ASSERT_EQ(report["mails"].size(), 1u) << report.dump(1);
  const Json& mail = report["mails"][0];
  EXPECT_EQ(mail["kind"], "new");
  EXPECT_EQ(mail["to"], c.recipient);
  EXPECT_EQ(mail["subject"], "Your list");
  EXPECT_EQ(mail["text"], "1.)     Caf\xC3\xA9 menu\r2.)     Hello");
  EXPECT_EQ(mail["refused"], c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ComposeAgainstAolSim,
    ::testing::Values(ComposeCase{"Sent", "", "Amy", MailOutcome::Sent, false},
                      ComposeCase{"Confirmed", "confirm\n", "Amy", MailOutcome::Sent, false},
                      ComposeCase{"Refused", "", "Bob", MailOutcome::Refused, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverAgainstAolSim, SendsInstantMessagesThroughTheKeyboard) {
  Start("signon Zed\n");
  // "$IM_OFF" is answered by the client's message box, "Amy" is not.
  driver_.SendInstantMessage("$IM_OFF", "Quorvane");
  driver_.SendInstantMessage("Amy", "hi there");
  // No wait stands before these two look-ups: SendInstantMessage must leave no window open when it
  // returns. #32770 is the class of standard Windows dialogs, message boxes included.
  EXPECT_EQ(driver_.ChildOfTitle(driver_.ClientMdiArea(), "Send Instant Message"), 0u)
      << DescribeWindows(windows_);
  EXPECT_EQ(windows_.FindTopLevel("#32770", "America Online", false), 0u) << DescribeWindows(windows_);

  Json report = Finish();
  ASSERT_EQ(report["ims"].size(), 2u) << report.dump(1);
  EXPECT_EQ(report["ims"][0]["to"], "$IM_OFF");
  EXPECT_EQ(report["ims"][0]["text"], "Quorvane");
  EXPECT_EQ(report["ims"][1]["to"], "Amy");
  EXPECT_EQ(report["ims"][1]["text"], "hi there");
}

TEST_F(DriverAgainstAolSim, SetsTheMailPreferencesThroughTheMenuKeys) {
  Start("signon Zed\n");
  driver_.SetMailPreferences();
  // The dialog must be gone when the call returns; the single prefs entry below shows that the
  // client took the settings and did so once.
  EXPECT_EQ(windows_.FindTopLevel("_AOL_Modal", "Mail Preferences", false), 0u) << DescribeWindows(windows_);
  Json report = Finish();
  ASSERT_EQ(report["prefs"].size(), 1u) << report.dump(1);
  EXPECT_EQ(report["prefs"][0]["first"], false);
  EXPECT_EQ(report["prefs"][0]["second"], true);
}

struct NameCase {
  const char* name;
  const char* scenario;
  const char* expected;
};

class SignedOnNameAgainstAolSim : public DriverAgainstAolSim, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SignedOnNameAgainstAolSim, ReadsTheWelcomeWindow) {
  Start(GetParam().scenario);
  EXPECT_EQ(driver_.SignedOnName(), GetParam().expected) << DescribeWindows(windows_);
  Finish();
}

// The first case shows that blanks and a digit inside a name survive the reading; the second has
// no signon line, so the answer must be empty.
INSTANTIATE_TEST_SUITE_P(Names, SignedOnNameAgainstAolSim,
                         ::testing::Values(NameCase{"WithBlanks", "signon Zed Op 2\n", "Zed Op 2"},
                                           NameCase{"NotSignedOn", "delay 0.05\n", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::e2e
