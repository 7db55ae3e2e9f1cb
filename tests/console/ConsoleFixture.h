/*
 * Lets console tests run without windows, client or real time. Calls from the console end in two
 * fakes, which log them and answer from plain fields that a test sets beforehand. ConsoleWorld
 * wires the fakes, the server state and an in-memory settings store to a Console, and
 * ConsoleFixture adds the link from closing the window to unloading. Table tests build a
 * ConsoleWorld per row so that nothing carries over.
 */
#pragma once
// A console over a recording driver and a recording main window.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/MainWindowPort.h"
#include "console/SettingsStore.h"
#include "driver/Driver.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"
#include "styling/StyleChatLine.h"

namespace qv::test {

// Records what the console asks of the client; models one mailbox whose tree
// the Get List capture reads.
class RecordingDriver final : public Driver {
 public:
  std::vector<std::string> log;  // "say:", "im:", "prefs", "top:", "min:" in order
  std::vector<std::string> said;
  // Called from SayInChat after the text is recorded and before the call returns, so a test can
  // look at the state in the middle of a handler. Left empty, it is skipped.
  std::function<void(std::string_view)> onSay;
  std::string roomText;
  std::string signedOnName = "Oper";
  // Mailbox in front of the client's MDI area.
  bool mailboxOpen = false;
  // Decides which way leads to the tree: when false, from the mailbox through tab control and tab
  // page; when true, straight from the mailbox. The other way then gives 0.
  bool flashmailLayout = false;  // tree directly in the window
  std::vector<std::string> tree;
  double now = 0;

  // Any distinct values would do, except 0, which means that no window was found.
  static constexpr Hwnd kMdi = 1, kMailbox = 2, kTabs = 3, kPage = 4, kTree = 5;

  Hwnd ClientFrameWindow() override { return 9; }
  Hwnd ClientMdiArea() override { return kMdi; }
  // Knows only the steps from the MDI area down to the mail tree and compares class names exactly.
  // Any other question gets 0, so a console that takes another path finds nothing.
  Hwnd ChildOfClass(Hwnd parent, std::string_view pattern) override {
    if (parent == kMdi && pattern == "AOL Child") return mailboxOpen ? kMailbox : 0;
    if (parent == kMailbox && pattern == "_AOL_TabControl") return flashmailLayout ? 0 : kTabs;
    if (parent == kMailbox && pattern == "_AOL_Tree") return flashmailLayout ? kTree : 0;
    if (parent == kTabs && pattern == "_AOL_TabPage") return kPage;
    if (parent == kPage && pattern == "_AOL_Tree") return kTree;
    return 0;
  }
  Hwnd ChildOfTitle(Hwnd, std::string_view) override { return 0; }
  Hwnd NextSibling(Hwnd, int) override { return 0; }
  std::string WindowTitle(Hwnd) override { return {}; }
  std::string WindowClassName(Hwnd) override { return {}; }
  std::string ControlText(Hwnd) override { return {}; }
  void PutControlText(Hwnd, std::string_view) override {}
  void MouseClick(Hwnd) override {}
  void SpaceClick(Hwnd) override {}
  void TypeChar(Hwnd, unsigned char) override {}
  void ShutWindow(Hwnd) override {}
  void ShowNormal(Hwnd) override {}
  void Minimize(Hwnd window) override { log.push_back("min:" + std::to_string(window)); }
  void KeepOnTop(Hwnd window) override { log.push_back("top:" + std::to_string(window)); }
  int ListCount(Hwnd list) override { return list == kTree ? static_cast<int>(tree.size()) : 0; }
  std::string ListText(Hwnd list, int index) override {
    // An index outside the tree gives an empty text, as does any list other than the tree.
    if (list != kTree || index < 0 || index >= static_cast<int>(tree.size())) return {};
    return tree[static_cast<std::size_t>(index)];
  }
  void SelectListEntry(Hwnd, int) override {}
  void PressHome(Hwnd) override {}
  // Moves a pretended clock on without sleeping. Zero or negative times leave it where it is, so
  // it never runs backwards.
  void Wait(double seconds) override { now += seconds > 0 ? seconds : 0; }
  void ProcessPendingEvents() override {}
  // Looks once and ignores both times: a condition must already hold when it is asked, and the
  // clock does not move.
  bool WaitUntil(const std::function<bool()>& condition, double, double) override {
    return condition();
  }
  double Now() override { return now; }
  const TimeLimits& Limits() const override { return limits_; }
  Hwnd LocateChatRoom() override { return 0; }
  std::string ReadTranscript() override { return {}; }
  // The room read last shows `roomText`; no room stands in front.
  std::string TranscriptOf(Hwnd room) override { return room != 0 ? roomText : std::string(); }
  // Always reports success. The text is stored in both records before the callback runs, so the
  // callback already finds it there.
  ChatLine SayInChat(std::string_view text) override {
    said.emplace_back(text);
    log.push_back("say:" + std::string(text));
    if (onSay) onSay(text);
    return ChatLine::Went;
  }
  MailResult ComposeMail(std::string_view, std::string_view, std::string_view) override { return {}; }
  MailResult ForwardOpenMail(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  std::string SignedOnName() override { return signedOnName; }
  void SendInstantMessage(std::string_view recipient, std::string_view message) override {
    log.push_back("im:" + std::string(recipient) + ":" + std::string(message));
  }
  void SetMailPreferences() override { log.push_back("prefs"); }

 private:
  TimeLimits limits_;
};

// Records what the console asks of its main window.
class RecordingWindow final : public MainWindowPort {
 public:
  // Both overlays start at their design positions. The setters change left and top separately, so
  // a test can see a move along one axis.
  PixelPoint running = kImage2Design;
  PixelPoint requestsOff = kImage1Design;
  std::vector<std::string> messages;
  std::deque<std::string> answers;  // next input dialog answers; none left: Cancel
  std::vector<std::string> prompts;
  MenuItem menuChoice = MenuItem::None;
  std::string banBox, chatBox;
  std::vector<std::string> log;  // "min", "title:", "close", "help", "sound:", "timer1:on", ...
  bool timer1 = false, timer2 = false;
  std::function<void()> onClose;
  // Stay at -1 until PlaceAndShow is called, unless a test sets them.
  int placedLeft = -1, placedTop = -1;

  Hwnd Handle() override { return 77; }
  PixelPoint OverlayPosition(Overlay o) override {
    return o == Overlay::Running ? running : requestsOff;
  }
  void SetOverlayLeft(Overlay o, int left) override {
    (o == Overlay::Running ? running : requestsOff).left = left;
  }
  void SetOverlayTop(Overlay o, int top) override {
    (o == Overlay::Running ? running : requestsOff).top = top;
  }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  std::string AskText(std::string_view prompt, std::string_view title,
                      std::string_view proposed) override {
    // Joins the three texts with "|", so one comparison checks the whole dialog.
    prompts.push_back(std::string(prompt) + "|" + std::string(title) + "|" + std::string(proposed));
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // A choice counts for one opening only; the next one gets None unless the test sets a new
  // choice.
  MenuItem PopUpOptionsMenu() override { return std::exchange(menuChoice, MenuItem::None); }
  std::string BanBoxText() override { return banBox; }
  void SetBanBoxText(std::string_view text) override { banBox = text; }
  std::string ChatBoxText() override { return chatBox; }
  void SetChatBoxText(std::string_view text) override { chatBox = text; }
  void Minimize() override { log.push_back("min"); }
  void SetTitle(std::string_view title) override { log.push_back("title:" + std::string(title)); }
  void Close() override {
    // Logged before the callback, so that whatever unloading adds to the log comes after "close".
    log.push_back("close");
    if (onClose) onClose();
  }
  void PlaceAndShow(int left, int top) override {
    placedLeft = left;
    placedTop = top;
  }
  // A fixed screen size makes the window position computed from it the same on every machine.
  int ScreenWidthTwips() override { return 12000; }
  int ScreenHeightTwips() override { return 9000; }
  void ShowHelp() override { log.push_back("help"); }
  std::string ProgramFolder() override { return "C:\\Server"; }
  void PlaySoundFile(std::string_view path) override { log.push_back("sound:" + std::string(path)); }
  void SetTimerEnabled(EngineTimer t, bool on) override {
    (t == EngineTimer::Timer1 ? timer1 : timer2) = on;
    // Each switch is logged even if the timer already had that state; the flags hold only the
    // latest one.
    log.push_back(std::string(t == EngineTimer::Timer1 ? "timer1:" : "timer2:") + (on ? "on" : "off"));
  }
  bool TimerEnabled(EngineTimer t) override { return t == EngineTimer::Timer1 ? timer1 : timer2; }

  int Sounds() const {
    int n = 0;
    // A search from the end limited to position 0 tests whether the entry begins with the prefix;
    // each hit adds 1.
    for (const auto& entry : log) n += entry.rfind("sound:", 0) == 0;
    return n;
  }
};

// A console over the recording fakes; tables build one afresh for each row.
struct ConsoleWorld {
  // The order matters: the announcer needs the driver and the console needs everything above it,
  // and members are built from top to bottom. Tests also unpack this struct by position, so a new
  // or moved member means changing them as well.
  ServerState state;
  RecordingDriver driver;
  Announcer announcer{driver};
  RecordingWindow window;
  InMemorySettingsStore settings;
  std::string longTime = "9:05:07 PM";
  // The time is read through a function at each call, so a test can change longTime later. The
  // function holds this object's address, so a world must stay where it was built and not be
  // copied.
  Console console{{state, driver, announcer, window, settings, [this] { return longTime; }}};
};

struct ConsoleFixture : ::testing::Test, ConsoleWorld {
  // Closing the window leads on to unloading only here. In a bare ConsoleWorld, Close is merely
  // logged unless the test sets onClose.
  ConsoleFixture() { window.onClose = [this] { console.Form_Unload(); }; }

  // What the room is sent for an announcement of `text`.
  static std::string Styled(std::string_view text) { return StyleChatLine(text); }
  std::vector<std::string> StyledAll(std::initializer_list<std::string> texts) {
    std::vector<std::string> lines;
    for (const auto& text : texts) lines.push_back(Styled(text));
    return lines;
  }
  // As a good Get List leaves it.
  void EnableButtons() {
    state.command2Enabled = state.command4Enabled = state.command6Enabled = true;
  }
};

}  // namespace qv::test
