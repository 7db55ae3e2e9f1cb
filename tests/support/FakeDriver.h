#pragma once
// A scripted stand-in for the driver contract, for tests of the engine, the
// styling and the console's neighbours. It holds a small window tree of the
// client (an MDI area whose client child windows the test orders: the chat
// room, a mailbox with its tree and icons, opened mails, forward and error
// windows), the room's transcript as the test writes it (or a script of
// transcripts for successive reads), and a virtual clock: waits add to it and
// never block. It records what the system says, mails and sends. Mail
// operations answer with scripted outcomes and act on the tree as the client
// would: a forwarded mail window closes, a refusal leaves the error window and
// the forward window in front.
//
// The fake is no kinder than the client: a line reaches the room only while
// the room is in front, and a window it is asked to close goes.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/Driver.h"
#include "driver/Text.h"
#include "engine/ServerState.h"

namespace qv::testing {

// The two characters that follow the colon after the speaker's name.
inline constexpr std::string_view kChatSeparators = "  ";

// One transcript line as the client shows it: a line break (every line but
// the room's first begins with one), the name, ":", the separators, the text.
inline std::string ChatLine(std::string_view name, std::string_view message) {
  std::string line = "\r";
  line += name;
  line += ':';
  line += kChatSeparators;
  line += message;
  return line;
}

// The client's error text for a refused mail to `name`: the name from
// character 67, then " - " and a reason.
inline std::string ErrorTextFor(std::string_view name) {
  std::string text = "The following screen names were not accepted by the mail system: ";
  text.resize(66, ' ');
  text += name;
  text += " - This member's mailbox is full";
  return text;
}

struct RecordedMail {
  bool forward = false;
  std::string to, subject, text;
  double at = 0;       // virtual time of the call
  Hwnd topWindow = 0;  // the client child window in front at the call
};

class FakeDriver : public Driver {
 public:
  static constexpr Hwnd kFrame = 1;
  static constexpr Hwnd kMdi = 2;

  // The client is up with its chat room in front.
  FakeDriver() { chatRoom = AddRoom("Lobby 12"); }

  // The operator goes to another room: a new chat room window opens in front,
  // its transcript empty; the room left keeps its window and its transcript.
  Hwnd EnterNewRoom(std::string title = "Town Square") {
    roomTexts_[chatRoom] = std::move(transcript);
    transcript.clear();
    chatRoom = AddRoom(std::move(title));
    ToFront(chatRoom);
    return chatRoom;
  }
  // The client fills the room's window with another room: a new title, and
  // the transcript the test gives.
  void RetitleRoom(std::string title, std::string text) {
    windows_[chatRoom].title = std::move(title);
    transcript = std::move(text);
  }
  // A room window opened before comes back in front with its transcript.
  void ShowRoom(Hwnd room) {
    if (room == chatRoom) return ToFront(room);
    roomTexts_[chatRoom] = std::move(transcript);
    transcript = std::move(roomTexts_[room]);
    chatRoom = room;
    ToFront(room);
  }

  // --- Windows ------------------------------------------------------------------

  Hwnd Add(Hwnd parent, std::string cls, std::string title) {
    const Hwnd id = nextId_++;
    windows_[id] = {parent, std::move(cls), std::move(title)};
    children_[parent].push_back(id);
    return id;
  }
  void Remove(Hwnd window) {
    auto it = windows_.find(window);
    if (it == windows_.end()) return;
    for (Hwnd child : std::vector<Hwnd>(children_[window])) Remove(child);
    auto& siblings = children_[it->second.parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(it);
  }
  void ToFront(Hwnd window) {
    if (!Exists(window)) return;
    auto& siblings = children_[windows_[window].parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    siblings.insert(siblings.begin(), window);
  }
  void ToBack(Hwnd window) {
    if (!Exists(window)) return;
    auto& siblings = children_[windows_[window].parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    siblings.push_back(window);
  }
  bool Exists(Hwnd window) const { return windows_.count(window) != 0; }
  Hwnd AddRoom(std::string title) {
    const Hwnd room = Add(kMdi, "AOL Child", std::move(title));
    Add(room, "RICHCNTL", "");
    Add(room, "_AOL_Listbox", "");
    Add(room, "_AOL_Combobox", "");
    return room;
  }
  // The topmost client child window.
  Hwnd Top() const {
    auto it = children_.find(kMdi);
    return it == children_.end() || it->second.empty() ? 0 : it->second.front();
  }

  // A mailbox window holding mails with these subjects, minimized (at the
  // back). Its open icon opens the mail selected in its tree.
  Hwnd AddMailbox(MailboxLayout layout, std::vector<std::string> subjects) {
    mailbox = Add(kMdi, "AOL Child",
                  layout == MailboxLayout::Flashmail ? "Incoming/Saved Mail" : signedOnName + "'s Online Mailbox");
    if (layout == MailboxLayout::NewMail) {
      const Hwnd tabs = Add(mailbox, "_AOL_TabControl", "");
      const Hwnd page = Add(tabs, "_AOL_TabPage", "");
      tree = Add(page, "_AOL_Tree", "");
    } else {
      Add(mailbox, "_AOL_Static", "");
      tree = Add(mailbox, "_AOL_Tree", "");
    }
    openIcon = Add(mailbox, "_AOL_Icon", "Read");
    Add(mailbox, "_AOL_Icon", "Status");
    thirdIcon = Add(mailbox, "_AOL_Icon", "Keep As New");
    subjects_ = std::move(subjects);
    return mailbox;
  }

  // The operator closes the error window and the forward window behind it.
  void CloseError() {
    Remove(errorWindow);
    Remove(forwardWindow);
    errorWindow = forwardWindow = 0;
  }

  // A room member says `message`: the line is added to the transcript.
  void Say(std::string_view name, std::string_view message) {
    const std::string line = ChatLine(name, message);
    transcript += transcript.empty() ? std::string_view(line).substr(1) : std::string_view(line);
  }

  // --- What the test scripts ---------------------------------------------------

  // The room's transcript as the client holds it now.
  std::string transcript;
  // False: some other window stands in front of the room (ReadTranscript gives
  // the empty text, SayInChat only waits) until the room is shown again.
  bool roomInFront = true;
  // False: the client hangs, and its rooms' transcripts read empty.
  bool roomAnswers = true;
  // False: the room's entry box takes no line (the client hangs); SayInChat
  // gives NotTaken.
  bool boxTakesLines = true;
  // Reads to come: while not empty, each ReadTranscript takes the front text
  // instead of `transcript` (and makes it the transcript).
  std::deque<std::string> readScript;
  // Events that come due: each ProcessPendingEvents (and every wait) runs the
  // ones queued so far, once each, in order.
  std::deque<std::function<void()>> pending;
  // Runs at the start of every ReadTranscript (the client changes meanwhile).
  std::function<void()> readHook;
  // Runs on every ProcessPendingEvents, after `pending`; it may replace itself.
  std::function<void()> onPump;
  // The outcomes of the next mail operations, in order; Sent when empty.
  std::deque<MailResult> mailResults;
  std::string signedOnName = "Zed";
  // True: every line said is added to the transcript as the signed-on name's.
  bool echoSaid = false;
  // How the mailbox's open icon answers: every click opens the mail then
  // selected in a window of its own, `mailOpensAfter` virtual seconds later
  // (as the client counts every click); no click does with opensMail false.
  bool opensMail = true;
  double mailOpensAfter = 0;
  // Virtual seconds before a window shown or minimized takes its place: the
  // driver asks the client without waiting for it (0: at once).
  double showTakes = 0;
  // Virtual seconds a new mail and a forward take.
  double composeTakes = 2.0;
  double forwardTakes = 1.6;
  // Runs at every forward, before its outcome (e.g. the operator's click).
  std::function<void()> duringForward;
  // Runs when a refused forward has shown its error window (default: nothing,
  // the windows stay until the test closes them).
  std::function<void()> onRefused;
  TimeLimits limits;

  // --- What the test reads back ----------------------------------------------

  std::vector<std::string> said;  // SayInChat texts that reached the room, in order
  std::vector<RecordedMail> mails;
  std::vector<std::pair<std::string, std::string>> instantMessages;  // recipient, text
  // "show", "select 11", "open", "third", "home", "minimize", "say"
  std::vector<std::string> log;
  int transcriptReads = 0;
  int pumps = 0;  // ProcessPendingEvents calls
  int preferenceCalls = 0;
  double now = 0;
  Hwnd chatRoom = 0, mailbox = 0, tree = 0, openIcon = 0, thirdIcon = 0;
  Hwnd errorWindow = 0, forwardWindow = 0;

  // --- The contract ------------------------------------------------------------

  Hwnd ClientFrameWindow() override { return kFrame; }
  Hwnd ClientMdiArea() override { return kMdi; }
  Hwnd ChildOfClass(Hwnd parent, std::string_view pattern) override {
    return FirstChild(parent, [&](const Window& w) { return BeginsWith(w.cls, pattern); });
  }
  Hwnd ChildOfTitle(Hwnd parent, std::string_view pattern) override {
    return FirstChild(parent, [&](const Window& w) { return BeginsWith(w.title, pattern); });
  }
  Hwnd NextSibling(Hwnd window, int steps) override {
    if (!Exists(window)) return 0;
    const auto& siblings = children_[windows_[window].parent];
    auto it = std::find(siblings.begin(), siblings.end(), window);
    const auto at = static_cast<std::size_t>(it - siblings.begin()) + static_cast<std::size_t>(steps);
    return at < siblings.size() ? siblings[at] : 0;
  }
  std::string WindowTitle(Hwnd window) override { return Exists(window) ? windows_[window].title : std::string(); }
  std::string WindowClassName(Hwnd window) override {
    if (!Exists(window)) return {};
    std::string name = windows_[window].cls;
    name.resize(250, '\0');
    return name;
  }
  std::string ControlText(Hwnd) override { return {}; }
  void PutControlText(Hwnd, std::string_view) override {}
  void MouseClick(Hwnd window) override {
    if (!Exists(window)) return;
    if (window == openIcon) {
      log.push_back("open");
      if (opensMail && selected_ >= 0 && selected_ < static_cast<int>(subjects_.size())) {
        const std::string subject = subjects_[static_cast<std::size_t>(selected_)];
        const auto open = [this, subject] {
          const Hwnd mail = Add(kMdi, "AOL Child", subject);
          Add(mail, "_AOL_Icon", "");
          ToFront(mail);
        };
        if (mailOpensAfter > 0) {
          timed_.emplace_back(now + mailOpensAfter, open);
        } else {
          open();
        }
      }
    } else if (window == thirdIcon) {
      log.push_back("third");
    }
  }
  void SpaceClick(Hwnd) override {}
  void TypeChar(Hwnd, unsigned char) override {}
  void ShutWindow(Hwnd window) override {
    if (window == errorWindow) errorWindow = 0;
    if (window == forwardWindow) forwardWindow = 0;
    Remove(window);
  }
  void ShowNormal(Hwnd window) override {
    if (window == mailbox && Exists(window)) log.push_back("show");
    Shown([this, window] {
      if (window == chatRoom) roomInFront = true;
      ToFront(window);
    });
  }
  void Minimize(Hwnd window) override {
    if (window == mailbox && Exists(window)) log.push_back("minimize");
    Shown([this, window] { ToBack(window); });
  }
  void KeepOnTop(Hwnd) override {}
  // The tree's entries: date, tab, sender, tab, subject.
  int ListCount(Hwnd list) override { return list == tree && Exists(list) ? static_cast<int>(subjects_.size()) : 0; }
  std::string ListText(Hwnd list, int index) override {
    if (list != tree || !Exists(list) || index < 0 || index >= static_cast<int>(subjects_.size())) return {};
    return "10/04/99\tMailPal\t" + subjects_[static_cast<std::size_t>(index)];
  }
  void SelectListEntry(Hwnd list, int index) override {
    if (list != tree || !Exists(list)) return;
    selected_ = index;
    log.push_back("select " + std::to_string(index));
  }
  void PressHome(Hwnd window) override {
    if (window != tree || !Exists(window)) return;
    selected_ = 0;
    log.push_back("home");
  }

  void Wait(double seconds) override {
    if (seconds <= 0) return;
    now += seconds;
    ProcessPendingEvents();
  }
  void ProcessPendingEvents() override {
    ++pumps;
    if (!pending.empty()) {
      std::deque<std::function<void()>> due;
      due.swap(pending);
      for (auto& event : due) event();
    }
    for (auto it = timed_.begin(); it != timed_.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      const std::function<void()> event = it->second;
      it = timed_.erase(it);
      event();
    }
    // A copy: the hook may replace itself while it runs.
    if (std::function<void()> hook = onPump) hook();
  }
  bool WaitUntil(const std::function<bool()>& condition, double limit, double interval) override {
    const double deadline = now + limit;
    for (;;) {
      ProcessPendingEvents();
      if (condition()) return true;
      if (now >= deadline) return false;
      now += interval > 0 ? interval : limits.pollInterval;
    }
  }
  double Now() override { return now; }
  const TimeLimits& Limits() const override { return limits; }

  Hwnd LocateChatRoom() override { return roomInFront && Top() == chatRoom ? chatRoom : 0; }
  std::string ReadTranscript() override {
    ++transcriptReads;
    if (std::function<void()> hook = readHook) hook();
    if (!readScript.empty()) {
      transcript = std::move(readScript.front());
      readScript.pop_front();
    }
    return LocateChatRoom() != 0 && roomAnswers ? transcript : std::string();
  }
  std::string TranscriptOf(Hwnd room) override {
    if (!roomAnswers) return {};
    if (room == chatRoom) return Exists(room) ? transcript : std::string();
    const auto text = roomTexts_.find(room);
    return text != roomTexts_.end() && Exists(room) ? text->second : std::string();
  }
  // A line reaches the room only while the room is in front and its entry
  // box takes lines.
  qv::ChatLine SayInChat(std::string_view text) override {
    log.push_back("say");
    qv::ChatLine fared = qv::ChatLine::NoRoom;
    if (LocateChatRoom() != 0 && !boxTakesLines) {
      fared = qv::ChatLine::NotTaken;
    } else if (LocateChatRoom() != 0) {
      said.emplace_back(text);
      if (echoSaid) Say(signedOnName, text);
      fared = qv::ChatLine::Went;
    }
    Wait(limits.afterChatLine);
    return fared;
  }

  MailResult ComposeMail(std::string_view to, std::string_view subject, std::string_view text) override {
    mails.push_back({false, std::string(to), std::string(subject), std::string(text), now, Top()});
    Wait(composeTakes);
    return NextResult();
  }
  MailResult ForwardOpenMail(std::string_view to, std::string_view subject, std::string_view text) override {
    const Hwnd mail = Top();
    mails.push_back({true, std::string(to), std::string(subject), std::string(text), now, mail});
    Wait(forwardTakes);
    if (duringForward) duringForward();
    MailResult result = NextResult();
    if (result.outcome == MailOutcome::TimedOut) return result;
    if (mail != chatRoom && mail != mailbox) Remove(mail);
    if (result.outcome == MailOutcome::Refused) {
      forwardWindow = Add(kMdi, "AOL Child", "Fwd: mail");
      errorWindow = Add(kMdi, "AOL Child", "Error");
      ToFront(forwardWindow);
      ToFront(errorWindow);
      result.errorWindow = errorWindow;
      result.formWindow = forwardWindow;
      if (onRefused) onRefused();
    }
    return result;
  }

  std::string SignedOnName() override { return signedOnName; }
  void SendInstantMessage(std::string_view recipient, std::string_view message) override {
    instantMessages.emplace_back(std::string(recipient), std::string(message));
  }
  void SetMailPreferences() override { ++preferenceCalls; }

 private:
  struct Window {
    Hwnd parent = 0;
    std::string cls, title;
  };
  static bool BeginsWith(std::string_view text, std::string_view pattern) {
    return text.size() >= pattern.size() && Lower(text.substr(0, pattern.size())) == Lower(pattern);
  }
  template <class Pred>
  Hwnd FirstChild(Hwnd parent, Pred pred) {
    if (parent == 0) return 0;
    for (Hwnd child : children_[parent]) {
      if (pred(windows_[child])) return child;
    }
    return 0;
  }
  MailResult NextResult() {
    if (mailResults.empty()) return {MailOutcome::Sent, {}};
    MailResult result = std::move(mailResults.front());
    mailResults.pop_front();
    return result;
  }

  std::map<Hwnd, Window> windows_;
  std::map<Hwnd, std::vector<Hwnd>> children_;
  Hwnd nextId_ = 10;
  std::map<Hwnd, std::string> roomTexts_;  // transcripts of the room windows not in front
  std::vector<std::string> subjects_;
  int selected_ = -1;
  std::vector<std::pair<double, std::function<void()>>> timed_;  // client reactions due at a time

  // A change of a window's place: at once, or once `showTakes` has passed.
  void Shown(std::function<void()> change) {
    if (showTakes > 0) {
      timed_.emplace_back(now + showTakes, std::move(change));
    } else {
      change();
    }
  }
};

}  // namespace qv::testing
