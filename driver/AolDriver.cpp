#include "driver/AolDriver.h"

#include <algorithm>

#include "driver/ClientWindows.h"
#include "driver/Text.h"

namespace qv {

namespace {

using namespace aolwin;

constexpr char kCarriageReturn = 13;

// Siblings from the first icon to the send icon and the forward icon, from the
// recipient field to the subject field, and from the transcript to the entry box.
constexpr int kComposeSendSteps = 18;
constexpr int kForwardSendSteps = 14;
constexpr int kForwardIconSteps = 8;
constexpr int kSubjectSteps = 4;
constexpr int kInstantSendSteps = 9;
constexpr int kEntryBoxSteps = 6;

// The characters of a chat box after its last carriage return.
std::string_view LastLine(std::string_view box) {
  const auto cr = box.rfind(kCarriageReturn);
  return cr == std::string_view::npos ? box : box.substr(cr + 1);
}

// True if `pattern` has none of the characters that the pattern match treats
// specially, so that it matches only itself.
bool IsPlainPattern(std::string_view pattern) {
  return pattern.find_first_of("*?#[") == std::string_view::npos;
}

// True if `text` begins with `upperPrefix` once upper-cased (Windows-1252).
bool HasPrefixIgnoringCase(std::string_view text, std::string_view upperPrefix) {
  if (text.size() < upperPrefix.size()) return false;
  for (std::size_t i = 0; i < upperPrefix.size(); ++i)
    if (UpperChar(text[i]) != upperPrefix[i]) return false;
  return true;
}

bool Contains(const std::vector<Hwnd>& windows, Hwnd window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

AolDriver::AolDriver(WindowSystem& windows, TimeLimits limits)
    : windows_(windows), limits_(limits) {}

// --- Window primitives ---------------------------------------------------------

Hwnd AolDriver::ClientFrameWindow() { return windows_.FindTopLevel(kFrameClass, "", true); }

Hwnd AolDriver::ClientMdiArea() { return ChildOfClass(ClientFrameWindow(), kMdiClass); }

Hwnd AolDriver::FindChild(Hwnd parent, const std::function<bool(Hwnd)>& test) {
  if (parent == 0) return 0;
  Hwnd child = windows_.FirstChild(parent);
  for (int walked = 0; child != 0 && walked < kMaxChildWalk; ++walked) {
    if (test(child)) return child;
    child = windows_.NextSibling(child);
  }
  return 0;
}

Hwnd AolDriver::ChildOfClass(Hwnd parent, std::string_view pattern) {
  // The test is the pattern match of the first pattern-length characters of
  // the NUL-filled class buffer, both upper-cased: a class name shorter than
  // the pattern leaves NULs there and never passes. For a plain-text pattern
  // (every pattern the system passes) that is a prefix test without case.
  const std::string wanted = Upper(pattern);
  const bool plain = IsPlainPattern(wanted);
  return FindChild(parent, [&](Hwnd child) {
    const std::string name = windows_.ClassName(child, kClassBuffer);
    if (plain) return HasPrefixIgnoringCase(name, wanted);
    std::string head = name;
    head.resize(std::min(pattern.size(), kClassBuffer), '\0');
    return PatternMatch(Upper(head), wanted);
  });
}

Hwnd AolDriver::ChildOfTitle(Hwnd parent, std::string_view pattern) {
  const std::string wanted = Upper(pattern);
  const bool plain = IsPlainPattern(wanted);
  const std::string withStar = wanted + "*";
  return FindChild(parent, [&](Hwnd child) {
    const std::string title = WindowTitle(child);
    return plain ? HasPrefixIgnoringCase(title, wanted) : PatternMatch(Upper(title), withStar);
  });
}

Hwnd AolDriver::NextSibling(Hwnd window, int steps) {
  for (int i = 0; i < steps && window != 0; ++i) window = windows_.NextSibling(window);
  return window;
}

std::string AolDriver::WindowTitle(Hwnd window) {
  if (window == 0) return {};
  const std::size_t length = windows_.TitleLength(window);
  if (length == 0) return {};
  std::string title = windows_.Title(window, length + 1);
  if (title.size() > length) title.resize(length);
  return title;
}

std::string AolDriver::WindowClassName(Hwnd window) {
  if (window == 0) return {};
  std::string name = windows_.ClassName(window, kClassBuffer);
  if (name.empty()) return {};
  name.resize(kClassBuffer, '\0');
  return name;
}

std::string AolDriver::ControlText(Hwnd window) {
  if (window == 0) return {};
  const std::size_t length = windows_.GetTextLength(window);
  if (length == 0) return {};
  std::string text = windows_.GetText(window, length + 1);
  if (text.size() > length) text.resize(length);
  return text;
}

void AolDriver::PutControlText(Hwnd window, std::string_view text) {
  if (window != 0) windows_.SetText(window, text);
}

void AolDriver::MouseClick(Hwnd window) {
  if (window == 0) return;
  windows_.LButtonDown(window);
  windows_.LButtonUp(window);
}

void AolDriver::SpaceClick(Hwnd window) {
  if (window == 0) return;
  windows_.KeyDown(window, kVkSpace);
  windows_.KeyUp(window, kVkSpace);
}

void AolDriver::TypeChar(Hwnd window, unsigned char code) {
  if (window != 0) windows_.Char(window, code);
}

void AolDriver::ShutWindow(Hwnd window) {
  if (window != 0) windows_.Close(window);
}

void AolDriver::ShowNormal(Hwnd window) {
  if (window != 0) windows_.ShowNormal(window);
}

void AolDriver::Minimize(Hwnd window) {
  if (window != 0) windows_.ShowMinimized(window);
}

void AolDriver::KeepOnTop(Hwnd window) {
  if (window != 0) windows_.SetTopmost(window);
}

int AolDriver::ListCount(Hwnd list) {
  if (list == 0) return 0;
  return std::max(0, windows_.ListCount(list));
}

std::string AolDriver::ListText(Hwnd list, int index) {
  if (list == 0 || index < 0) return {};
  const std::size_t length = windows_.ListTextLength(list, index);
  std::string text = windows_.ListText(list, index);
  if (text.size() > length) text.resize(length);
  return text;
}

void AolDriver::SelectListEntry(Hwnd list, int index) {
  if (list != 0) windows_.ListSetCurSel(list, index);
}

void AolDriver::PressHome(Hwnd window) {
  if (window != 0) windows_.KeyDown(window, kVkHome);
}

Hwnd AolDriver::TopClientChild() { return ChildOfClass(ClientMdiArea(), kChildClass); }

Hwnd AolDriver::TopClientChildButCompose(Hwnd mdi) {
  const std::string child = Upper(kChildClass), compose = Upper(kWriteMailTitle);
  return FindChild(mdi, [&](Hwnd w) {
    return HasPrefixIgnoringCase(windows_.ClassName(w, kClassBuffer), child) &&
           !HasPrefixIgnoringCase(WindowTitle(w), compose);
  });
}

Hwnd AolDriver::ChildOfClassPlus(Hwnd parent, std::string_view pattern, int steps) {
  return NextSibling(ChildOfClass(parent, pattern), steps);
}

// --- Waiting ---------------------------------------------------------------------

void AolDriver::Wait(double seconds) {
  if (!(seconds > 0)) return;
  // Compared against the deadline itself: (start + seconds) - start can come
  // out a hair below `seconds`, and a clock that stops at the deadline would
  // then never let the wait end.
  const Mark start = MarkNow();
  const double deadline = start.at + seconds;
  while (windows_.Now() < deadline) {
    RunPendingEvents();
    if (windows_.Now() < deadline) windows_.WaitForEvents(deadline);
  }
  if (watch_) watch_->WaitEnded({seconds, OwnSince(start), 0, 0});
}

void AolDriver::ProcessPendingEvents() { RunPendingEvents(); }

void AolDriver::RunPendingEvents() {
  const double before = windows_.Now();
  const std::size_t depth = pumpDepth_++;
  windows_.ProcessPendingEvents();
  --pumpDepth_;
  if (pumped_.size() <= depth) pumped_.resize(depth + 1, 0.0);
  pumped_[depth] += windows_.Now() - before;
}

AolDriver::Mark AolDriver::MarkNow() const {
  return {windows_.Now(), pumpDepth_ < pumped_.size() ? pumped_[pumpDepth_] : 0.0};
}

double AolDriver::OwnSince(const Mark& mark) const { return windows_.Now() - mark.at - (MarkNow().pumped - mark.pumped); }

bool AolDriver::WaitUntil(const std::function<bool()>& condition, double limit,
                          double interval) {
  // A look, then a block on the pump; never a look straight after a look.
  if (!(interval > 0)) interval = limits_.pollInterval > 0 ? limits_.pollInterval : 0.02;
  const Mark start = MarkNow();
  const double deadline = start.at + std::max(0.0, limit);
  double look = 0;
  bool held = false;
  for (;;) {
    RunPendingEvents();
    const Mark lookStart = MarkNow();
    held = condition();
    look = OwnSince(lookStart);
    if (held) break;
    const double now = windows_.Now();
    if (now >= deadline) break;
    windows_.WaitForEvents(std::min(now + interval, deadline));
  }
  if (watch_) watch_->WaitEnded({limit, OwnSince(start), look, interval});
  return held;
}

double AolDriver::Now() { return windows_.Now(); }

bool AolDriver::WaitForClient(const std::function<bool()>& condition) {
  return WaitUntil(condition, limits_.windowWait, limits_.pollInterval);
}

bool AolDriver::WaitForAnswer(Hwnd frame, const std::function<bool()>& answered) {
  bool ended = false;
  const bool held = WaitUntil(
      [&] {
        // Checked first: with the client gone, its windows are gone too, and
        // a window gone is no sign that the mail went.
        if (Gone(frame)) return ended = true;
        return answered();
      },
      limits_.sendAnswerWait, limits_.pollInterval);
  return held && !ended;
}

// --- Chat room ---------------------------------------------------------------------

Hwnd AolDriver::LocateChatRoom() {
  const Hwnd room = TopClientChild();
  if (room == 0) return 0;
  if (ChildOfClass(room, kRichClass) == 0) return 0;
  if (ChildOfClass(room, kComboboxClass) == 0) return 0;
  if (ChildOfClass(room, kListboxClass) == 0) return 0;
  return room;
}

std::string AolDriver::ReadTranscript() {
  return ControlText(ChildOfClass(LocateChatRoom(), kRichClass));
}

std::string AolDriver::TranscriptOf(Hwnd room) {
  if (room == 0 || ChildOfClass(room, kComboboxClass) == 0 || ChildOfClass(room, kListboxClass) == 0) return {};
  return ControlText(ChildOfClass(room, kRichClass));
}

ChatLine AolDriver::SayInChat(std::string_view text) {
  const Hwnd room = LocateChatRoom();
  Hwnd box = 0;
  if (room != 0) {
    // A room still being built gets its entry box a moment after the rest.
    WaitUntil(
        [&] {
          box = ChildOfClassPlus(room, kRichClass, kEntryBoxSteps);
          return box != 0 || Gone(room);
        },
        limits_.chatLineWait, limits_.pollInterval);
  }
  ChatLine fared = ChatLine::NoRoom;
  // What the box holds (the operator's half line, or a line the client held
  // back) goes out first. A box that keeps it, or does not answer, is left
  // alone: putting this line in would overwrite it, or go nowhere.
  if (box != 0) {
    fared = ChatLine::NotTaken;
    if (EmptyEntryBox(box, true)) {
      PutControlText(box, text);
      RunPendingEvents();
      TypeChar(box, kCarriageReturn);
      fared = EmptyEntryBox(box, false) ? ChatLine::Went : ChatLine::InBox;
    }
  }
  Wait(limits_.afterChatLine);
  return fared;
}

bool AolDriver::EmptyEntryBox(Hwnd box, bool pressAtOnce) {
  double nextPress = windows_.Now() + (pressAtOnce ? 0.0 : limits_.chatEnterInterval);
  return WaitUntil(
      [&] {
        const std::string held = ControlText(box);
        if (!windows_.LastMessageAnswered()) return false;
        if (LastLine(held).empty()) return true;
        if (windows_.Now() >= nextPress) {
          TypeChar(box, kCarriageReturn);
          nextPress = windows_.Now() + limits_.chatEnterInterval;
        }
        return false;
      },
      limits_.chatLineWait, limits_.pollInterval);
}

// --- Mail ----------------------------------------------------------------------------

std::string AolDriver::ErrorText(Hwnd errorWindow) {
  return ControlText(ChildOfClass(errorWindow, kViewClass));
}

bool AolDriver::Holds(Hwnd field, std::string_view wanted, bool exact) {
  const std::string held = ControlText(field);
  if (exact ? held == wanted : held.empty() == wanted.empty()) return true;
  // A field that answers with another text lost what was put in it.
  if (windows_.LastMessageAnswered()) PutControlText(field, wanted);
  return false;
}

bool AolDriver::FieldsHold(Hwnd recipientField, std::string_view recipient, Hwnd subjectField,
                           std::string_view subject, Hwnd textField, std::string_view text) {
  return WaitForClient([&] {
    // Each field is looked at on every pass, so that every lost text is put again at once.
    const bool held = Holds(recipientField, recipient, true);
    const bool subjectHeld = Holds(subjectField, subject, true);
    const bool textHeld = Holds(textField, text, false);
    return held && subjectHeld && textHeld;
  });
}

void AolDriver::CloseUntilGone(Hwnd window) {
  bool answered = false;
  WaitForClient([&] {
    if (Gone(window)) return true;
    if (!answered) {
      ShutWindow(window);
      answered = windows_.LastMessageAnswered();
    }
    return Gone(window);
  });
}

bool AolDriver::Gone(Hwnd window) {
  return window == 0 || windows_.ClassName(window, kClassBuffer).empty();
}

std::vector<Hwnd> AolDriver::Siblings(Hwnd first) {
  std::vector<Hwnd> all;
  for (Hwnd w = first; w != 0 && all.size() < static_cast<std::size_t>(kMaxChildWalk);
       w = windows_.NextSibling(w))
    all.push_back(w);
  return all;
}

std::vector<Hwnd> AolDriver::ErrorWindows() {
  const Hwnd mdi = ClientMdiArea();
  std::vector<Hwnd> errors;
  if (mdi == 0) return errors;
  const std::string wanted = Upper(kErrorTitle);
  for (Hwnd w : Siblings(windows_.FirstChild(mdi)))
    if (HasPrefixIgnoringCase(WindowTitle(w), wanted)) errors.push_back(w);
  return errors;
}

Hwnd AolDriver::NewErrorWindow(const std::vector<Hwnd>& before) {
  for (Hwnd w : ErrorWindows())
    if (!Contains(before, w)) return w;
  return 0;
}

std::vector<Hwnd> AolDriver::TopLevelModals() {
  // FindWindow gives the front-most; the others follow it in z-order.
  std::vector<Hwnd> modals;
  for (Hwnd w : Siblings(windows_.FindTopLevel(kModalClass, "", true)))
    if (windows_.ClassName(w, kClassBuffer) == kModalClass) modals.push_back(w);
  return modals;
}

bool AolDriver::IsMailConfirmation(Hwnd modal, Hwnd* ok) {
  if (WindowTitle(modal) != kConfirmTitle) return false;
  *ok = ChildOfTitle(modal, kOkTitle);
  return *ok != 0 && ChildOfTitle(modal, kMailSentNotice) != 0;
}

MailResult AolDriver::ComposeMail(std::string_view recipient, std::string_view subject,
                                  std::string_view text) {
  MailResult result;
  const Hwnd frame = ClientFrameWindow();
  if (frame == 0) return result;  // no client: nothing to wait for

  // The compose window of this call is one that was not there before the
  // click: an operator's own "Write Mail" window is never filled or watched.
  const std::vector<Hwnd> before = Siblings(windows_.FirstChild(ClientMdiArea()));
  const Hwnd toolbar = ChildOfClass(ChildOfClass(frame, kToolbarClass), kInnerToolbarClass);
  MouseClick(ChildOfClassPlus(toolbar, kIconClass, 1));

  // The compose window of this call is the first "Write Mail" window that
  // came after the click, and stays that one: the operator may open one of
  // their own in front of it while it is still getting its controls.
  Hwnd compose = 0, sendIcon = 0, recipientField = 0, subjectField = 0, textField = 0;
  const std::string composeTitle = Upper(kWriteMailTitle);
  const bool opened = WaitForClient([&] {
    if (compose == 0) {
      for (Hwnd w : Siblings(windows_.FirstChild(ClientMdiArea())))
        if (!Contains(before, w) && HasPrefixIgnoringCase(WindowTitle(w), composeTitle)) compose = w;
      if (compose == 0) return false;
    }
    sendIcon = ChildOfClassPlus(compose, kIconClass, kComposeSendSteps);
    recipientField = ChildOfClass(compose, kEditClass);
    subjectField = NextSibling(recipientField, kSubjectSteps);
    textField = ChildOfClass(compose, kRichClass);
    return sendIcon && recipientField && subjectField && textField;
  });
  if (!opened) {
    // A compose window that came but never got its controls goes again.
    ShutWindow(compose);
    return result;
  }

  Wait(limits_.beforeComposeFill);
  PutControlText(recipientField, recipient);
  PutControlText(subjectField, subject);
  PutControlText(textField, text);
  Wait(limits_.beforeComposeSend);
  if (!FieldsHold(recipientField, recipient, subjectField, subject, textField, text)) {
    CloseUntilGone(compose);
    return result;
  }
  // Error windows and dialogs that were there before the send are not the
  // client's answer to it: taking one for it would report a refusal, or press
  // OK and close the compose window before the mail went out.
  const std::vector<Hwnd> errorsBefore = ErrorWindows();
  const std::vector<Hwnd> modalsBefore = TopLevelModals();
  MouseClick(sendIcon);

  const bool answered = WaitForAnswer(frame, [&] {
    if (Gone(compose)) {
      result.outcome = MailOutcome::Sent;
      return true;
    }
    for (Hwnd modal : TopLevelModals()) {
      Hwnd ok = 0;
      if (Contains(modalsBefore, modal) || !IsMailConfirmation(modal, &ok)) continue;
      SpaceClick(ok);
      ShutWindow(compose);
      result.outcome = MailOutcome::Sent;
      return true;
    }
    const Hwnd error = NewErrorWindow(errorsBefore);
    if (error == 0) return false;
    const std::string errorText = ErrorText(error);
    if (errorText.empty()) return false;  // its view is still coming
    result.errorText = errorText;
    ShutWindow(error);
    ShutWindow(compose);
    result.outcome = MailOutcome::Refused;
    return true;
  });
  if (!answered) ShutWindow(compose);
  return result;
}

MailResult AolDriver::ForwardOpenMail(std::string_view recipient, std::string_view subject,
                                      std::string_view text) {
  MailResult result;
  const Hwnd frame = ClientFrameWindow();
  if (frame == 0) return result;  // no client: nothing to wait for

  // 1. The mail window: the topmost client child window, once it has an icon.
  Hwnd mdi = 0, mailWindow = 0;
  // A "Write Mail" window is never this call's: the operator may open one of
  // their own, in front of the mail or of the forward window, at any time.
  const bool haveMail = WaitForClient([&] {
    mdi = ClientMdiArea();
    mailWindow = TopClientChildButCompose(mdi);
    return ChildOfClass(mailWindow, kIconClass) != 0;
  });
  if (!haveMail) return result;
  const std::string mailTitle = WindowTitle(mailWindow);
  Hwnd forwardIcon = ChildOfClassPlus(mailWindow, kIconClass, kForwardIconSteps);

  // 2. Click Forward once, then wait until a new window is in front (or the
  //    mail window's title changed). The client counts every click: a second
  //    one would open a second forward window, left in front of the room.
  Hwnd newWindow = 0;
  bool clicked = false;
  const bool forwardShown = WaitForClient([&] {
    const Hwnd top = TopClientChildButCompose(mdi);
    newWindow = top;
    if (top != mailWindow) return true;
    if (clicked) return WindowTitle(top) != mailTitle;
    // A mail window still getting its icons has no forward icon yet.
    if (forwardIcon == 0) forwardIcon = ChildOfClassPlus(mailWindow, kIconClass, kForwardIconSteps);
    if (forwardIcon == 0) return false;
    MouseClick(forwardIcon);
    clicked = true;
    Wait(limits_.afterForwardClick);
    return false;
  });
  if (!forwardShown) return result;

  // 3. A short look for the new window's recipient field.
  int passes = 0;
  WaitForClient([&] {
    ++passes;
    return ChildOfClass(newWindow, kEditClass) != 0 || passes > limits_.forwardFieldPasses;
  });

  // 4. The whole forward window, in front.
  Hwnd forwardWindow = 0, sendIcon = 0, recipientField = 0, subjectField = 0, textField = 0;
  const bool ready = WaitForClient([&] {
    forwardWindow = TopClientChildButCompose(mdi);
    sendIcon = ChildOfClassPlus(forwardWindow, kIconClass, kForwardSendSteps);
    recipientField = ChildOfClass(forwardWindow, kEditClass);
    subjectField = NextSibling(recipientField, kSubjectSteps);
    textField = ChildOfClass(forwardWindow, kRichClass);
    return sendIcon && recipientField && subjectField && textField;
  });
  if (!ready) return result;

  // 5., 6. Fill in and send.
  Wait(limits_.beforeForwardFill);
  PutControlText(recipientField, recipient);
  Wait(limits_.afterForwardField);
  PutControlText(subjectField, subject);
  Wait(limits_.afterForwardField);
  PutControlText(textField, text);
  Wait(limits_.afterForwardField);
  if (!FieldsHold(recipientField, recipient, subjectField, subject, textField, text)) {
    CloseUntilGone(forwardWindow);
    return result;
  }
  const std::vector<Hwnd> errorsBefore = ErrorWindows();
  MouseClick(sendIcon);

  // 7. The forward window closes, or the client refuses with its error window,
  //    whose text is read as soon as its view holds it, before any window is
  //    closed.
  const bool answered = WaitForAnswer(frame, [&] {
    const Hwnd error = NewErrorWindow(errorsBefore);
    if (error != 0) {
      result.errorText = ErrorText(error);
      if (result.errorText.empty()) return false;  // its view is still coming
      result.outcome = MailOutcome::Refused;
      result.errorWindow = error;
      result.formWindow = forwardWindow;
      return true;
    }
    if (ChildOfClass(forwardWindow, kIconClass) == 0) {
      result.outcome = MailOutcome::Sent;
      return true;
    }
    return false;
  });
  if (!answered) {
    // The send got no answer: the forward window goes, so that nothing of
    // this call stays in front of the room.
    ShutWindow(forwardWindow);
    return result;
  }

  // 8. The mail window goes; an error window and the forward window stay.
  ShutWindow(mailWindow);
  return result;
}

// --- Instant messages, preferences, screen name ----------------------------------

std::string AolDriver::SignedOnName() {
  const Hwnd welcome = ChildOfTitle(ClientMdiArea(), kWelcomeTitle);
  if (welcome == 0) return {};
  std::string title = windows_.Title(welcome, kWelcomeBuffer);
  if (title.size() > kWelcomeBuffer - 1) title.resize(kWelcomeBuffer - 1);
  const auto bang = title.find('!');
  const std::size_t start = sizeof(kWelcomeTitle) - 1;
  if (bang == std::string::npos || bang <= start) return {};
  return title.substr(start, bang - start);
}

Hwnd AolDriver::ActivateClient() {
  const Hwnd frame = ClientFrameWindow();
  if (frame == 0) return 0;
  // By its handle: another window may bear the frame's title.
  windows_.Activate(frame);
  const bool front = WaitUntil([&] { return windows_.Foreground() == frame; }, limits_.foregroundWait,
                               limits_.pollInterval);
  return front ? frame : 0;
}

bool AolDriver::SendKeysTo(Hwnd frame, std::string_view keys) {
  // Keystrokes go to whatever window is in front: none unless it is the frame.
  if (frame == 0 || windows_.Foreground() != frame) return false;
  windows_.SendKeys(keys);
  return true;
}

void AolDriver::SendInstantMessage(std::string_view recipient, std::string_view message) {
  if (recipient.empty() || message.empty()) return;
  const Hwnd frame = ActivateClient();
  if (!SendKeysTo(frame, "^i")) return;

  Hwnd recipientField = 0, messageField = 0, sendIcon = 0;
  const bool opened = WaitForClient([&] {
    const Hwnd im = ChildOfTitle(ClientMdiArea(), kInstantMessageTitle);
    recipientField = ChildOfClass(im, kEditClass);
    messageField = ChildOfClass(im, kRichClass);
    sendIcon = ChildOfClassPlus(im, kIconClass, kInstantSendSteps);
    return recipientField && messageField && sendIcon;
  });
  if (opened) {
    PutControlText(recipientField, recipient);
    PutControlText(messageField, message);
    MouseClick(sendIcon);
    WaitForClient([&] {
      const Hwnd im = ChildOfTitle(ClientMdiArea(), kInstantMessageTitle);
      const Hwnd box = windows_.FindTopLevel(kMessageBoxClass, kMessageBoxTitle, false);
      if (box != 0) {
        ShutWindow(box);
        ShutWindow(im);
        return true;
      }
      return im == 0;
    });
  }
  if (ownWindow_ != 0) windows_.Activate(ownWindow_);
}

void AolDriver::SetMailPreferences() {
  const Hwnd frame = ActivateClient();
  if (!SendKeysTo(frame, "%m") || !SendKeysTo(frame, "p")) return;

  Hwnd first = 0, second = 0, ok = 0;
  const bool opened = WaitForClient([&] {
    const Hwnd dialog = windows_.FindTopLevel(kModalClass, kMailPreferencesTitle, false);
    first = ChildOfClass(dialog, kCheckboxClass);
    second = NextSibling(first, 1);
    ok = ChildOfClass(dialog, kIconClass);
    return first && second && ok;
  });
  if (!opened) return;
  windows_.SetCheck(first, false);
  windows_.SetCheck(second, true);
  MouseClick(ok);
  WaitForClient(
      [&] { return windows_.FindTopLevel(kModalClass, kMailPreferencesTitle, false) == 0; });
}

}  // namespace qv
