#pragma once
// A small fake of the AOL client's mail windows behind the driver contract,
// for the services' own tests: an MDI area with z-ordered client child
// windows (the chat room, the mailbox with its tree and icons, opened mails,
// forward and error windows), whose reactions the test scripts. Mail
// operations are recorded and answer with scripted outcomes.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/Text.h"
#include "engine/ServerState.h"
#include "tests/styling/NullDriver.h"

namespace qv::testing {

struct RecordedMail {
  bool forward = false;
  std::string to, subject, text;
  Hwnd topWindow = 0;  // the client child window in front at the call
};

class FakeMailClient : public NullDriver {
 public:
  static constexpr Hwnd kFrame = 1;
  static constexpr Hwnd kMdi = 2;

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
  Hwnd Top() const {
    auto it = children_.find(kMdi);
    return it == children_.end() || it->second.empty() ? 0 : it->second.front();
  }

  // The client's chat room, in front.
  Hwnd AddChatRoom() {
    chatRoom = Add(kMdi, "AOL Child", "Lobby 12");
    Add(chatRoom, "RICHCNTL", "");
    Add(chatRoom, "_AOL_Listbox", "");
    Add(chatRoom, "_AOL_Combobox", "");
    ToFront(chatRoom);
    return chatRoom;
  }

  // A mailbox window holding mails with these subjects, minimized (at the
  // back). Its open icon opens the mail selected in its tree.
  Hwnd AddMailbox(MailboxLayout layout, std::vector<std::string> subjects) {
    mailbox = Add(kMdi, "AOL Child",
                  layout == MailboxLayout::Flashmail ? "Incoming/Saved Mail" : "Zed's Online Mailbox");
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

  // --- What the test scripts ------------------------------------------------------

  std::deque<MailResult> mailResults;  // outcomes of the next mail operations (Sent when empty)
  int clicksBeforeMailOpens = 1;        // clicks of the open icon the client needs
  // Runs when a refused forward has shown its error window (default: nothing,
  // the windows stay until the test closes them).
  std::function<void()> onRefused;
  // Runs at every forward, before its outcome (e.g. the operator's click).
  std::function<void()> duringForward;

  // --- What the test reads back ------------------------------------------------

  std::vector<RecordedMail> mails;
  // "show", "select 11", "open", "third", "home", "minimize", "say"
  std::vector<std::string> log;
  Hwnd chatRoom = 0, mailbox = 0, tree = 0, openIcon = 0, thirdIcon = 0;
  Hwnd errorWindow = 0, forwardWindow = 0;

  // --- The contract ----------------------------------------------------------------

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
  std::string WindowTitle(Hwnd window) override {
    return Exists(window) ? windows_[window].title : std::string();
  }
  void MouseClick(Hwnd window) override {
    if (!Exists(window)) return;
    if (window == openIcon) {
      log.push_back("open");
      if (++openClicks_ >= clicksBeforeMailOpens && selected_ >= 0 &&
          selected_ < static_cast<int>(subjects_.size())) {
        openClicks_ = 0;
        const Hwnd mail = Add(kMdi, "AOL Child", subjects_[static_cast<std::size_t>(selected_)]);
        Add(mail, "_AOL_Icon", "");
        ToFront(mail);
      }
    } else if (window == thirdIcon) {
      log.push_back("third");
    }
  }
  void ShowNormal(Hwnd window) override {
    if (window == mailbox && Exists(window)) log.push_back("show");
    ToFront(window);
  }
  void Minimize(Hwnd window) override {
    if (window == mailbox && Exists(window)) log.push_back("minimize");
    ToBack(window);
  }
  void SelectListEntry(Hwnd list, int index) override {
    if (list != tree || !Exists(list)) return;
    selected_ = index;
    log.push_back("select " + std::to_string(index));
  }
  // The tree's entries: date, tab, sender, tab, subject.
  int ListCount(Hwnd list) override { return list == tree && Exists(list) ? static_cast<int>(subjects_.size()) : 0; }
  std::string ListText(Hwnd list, int index) override {
    if (list != tree || !Exists(list) || index < 0 || index >= static_cast<int>(subjects_.size())) return {};
    return "10/04/99\tMailPal\t" + subjects_[static_cast<std::size_t>(index)];
  }
  void PressHome(Hwnd window) override {
    if (window != tree || !Exists(window)) return;
    selected_ = 0;
    log.push_back("home");
  }
  void ShutWindow(Hwnd window) override {
    if (window == errorWindow) errorWindow = 0;
    if (window == forwardWindow) forwardWindow = 0;
    Remove(window);
  }
  // A line reaches the room only while the room is in front.
  void SayInChat(std::string_view text) override {
    log.push_back("say");
    if (LocateChatRoom() != 0) NullDriver::SayInChat(text);
  }
  Hwnd LocateChatRoom() override { return Top() == chatRoom ? chatRoom : 0; }
  std::string SignedOnName() override { return "Zed"; }

  MailResult ComposeMail(std::string_view to, std::string_view subject, std::string_view text) override {
    mails.push_back({false, std::string(to), std::string(subject), std::string(text), Top()});
    Wait(2.0);
    return NextResult();
  }
  MailResult ForwardOpenMail(std::string_view to, std::string_view subject,
                             std::string_view text) override {
    const Hwnd mail = Top();
    mails.push_back({true, std::string(to), std::string(subject), std::string(text), mail});
    Wait(1.6);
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

  // The operator closes the error window and the forward window behind it.
  void CloseError() {
    Remove(errorWindow);
    Remove(forwardWindow);
    errorWindow = forwardWindow = 0;
  }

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
  std::vector<std::string> subjects_;
  int selected_ = -1;
  int openClicks_ = 0;
};

// The client's error text for a refused mail to `name`: the name from
// character 67, then " - " and a reason.
inline std::string ErrorTextFor(std::string_view name) {
  std::string text = "The following screen names were not accepted by the mail system: ";
  text.resize(66, ' ');
  text += name;
  text += " - This member's mailbox is full";
  return text;
}

}  // namespace qv::testing
