#include "engine/SendService.h"

#include "driver/ClientWindows.h"
#include "driver/MailListCapture.h"
#include "engine/MailServices.h"
#include "engine/PutBack.h"
#include "engine/Replies.h"
#include "styling/Phrases.h"

namespace qv {

namespace {

using namespace aolwin;

// The icon that puts the mailbox back after a forward: two steps on from the first.
constexpr int kThirdIconSteps = 2;
// Mail numbers have at most four digits (the intake takes no more).
constexpr std::size_t kMaxNumberDigits = 9;

// The mail number of a send value: decimal digits read as a number, at least 1.
// 0 for a value that is not one.
int MailNumber(std::string_view value) {
  if (value.empty() || value.size() > kMaxNumberDigits) return 0;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string MailboxTitle(MailboxLayout layout, std::string_view screenName) {
  switch (layout) {
    case MailboxLayout::NewMail:
      return std::string(screenName) + kOnlineMailboxTail;
    case MailboxLayout::Flashmail:
      return kFlashmailTitle;
    case MailboxLayout::None:
      break;
  }
  return {};
}

Hwnd FindMailboxWindow(Driver& driver, MailboxLayout layout, std::string_view screenName) {
  if (layout == MailboxLayout::None) return 0;
  return driver.ChildOfTitle(driver.ClientMdiArea(), MailboxTitle(layout, screenName));
}

Hwnd FindMailTree(Driver& driver, Hwnd mailbox, MailboxLayout layout) {
  if (layout == MailboxLayout::None) return 0;
  return FindMailTree(driver, mailbox,
                      layout == MailboxLayout::Flashmail ? MailTreeLayout::Flashmail
                                                         : MailTreeLayout::NewMail);
}

Flow ServeSendRequest(ServerState& state, Driver& driver, Announcer& announcer, MailboxLayout layout) {
  if (state.List2.Empty()) return Flow::Continue;
  const std::string served = state.List2.Head();
  const RequestEntry entry = ParseRequestEntry(served);
  const int number = MailNumber(entry.value);
  if (number == 0) return Flow::EndTick;  // a value that is no mail number

  const std::string screenName = driver.SignedOnName();
  state.List2.Select(0);

  // The mailbox window, restored, and its tree. Without them nothing is
  // clicked: the chat room must never be taken for the mail.
  Hwnd mailbox = FindMailboxWindow(driver, layout, screenName);
  if (mailbox == 0) return Flow::EndTick;
  driver.ShowNormal(mailbox);
  const Hwnd tree = FindMailTree(driver, mailbox, layout);
  if (tree == 0) {
    PutClientBack(driver, {}, mailbox);
    return Flow::EndTick;
  }
  driver.SelectListEntry(tree, number - 1);

  const Hwnd mdi = driver.ClientMdiArea();
  mailbox = FindMailboxWindow(driver, layout, screenName);
  if (mailbox == 0) return Flow::EndTick;
  // A window that is gone has no title any more.
  const auto mailboxGone = [&] { return driver.WindowTitle(mailbox).empty(); };

  // Open the mail: click the open icon once, with the mailbox in front, and
  // wait for the mail to come in front: the window titled with the selected
  // entry's subject. The client counts every click, so a second click would
  // open the mail a second time, and that window would stay in front of the
  // room. Any other window in front (the room, the operator's instant message
  // or compose window, an error) is not the mail.
  const std::string mailTitle = MailTitle(driver.ListText(tree, number - 1));
  const double limit = driver.Limits().windowWait;
  const double interval = driver.Limits().pollInterval;
  Hwnd mailWindow = 0;
  bool gone = false;
  bool clicked = false;
  const bool opened = driver.WaitUntil(
      [&] {
        if (mailboxGone()) return gone = true;
        const Hwnd top = driver.ChildOfClass(mdi, kChildClass);
        if (top == mailbox) {
          const Hwnd openIcon = driver.ChildOfClass(mailbox, kIconClass);
          if (!clicked && openIcon != 0) {
            driver.MouseClick(openIcon);
            clicked = true;
          }
          return false;
        }
        if (top == 0 || driver.WindowTitle(top) != mailTitle) return false;
        mailWindow = top;
        return true;
      },
      limit, interval);
  if (!opened || gone) {
    PutClientBack(driver, {}, gone ? 0 : mailbox);
    return Flow::EndTick;
  }

  const std::string subject = driver.WindowTitle(mailWindow);
  const std::string banner = announcer.StyleChatLine(phrases::kBanner);
  const MailResult forwarded = driver.ForwardOpenMail(entry.recipient, subject, banner);
  if (forwarded.outcome == MailOutcome::TimedOut) {
    // No word on the mail: the entry stays for the next tick.
    PutClientBack(driver, {mailWindow}, mailbox);
    return Flow::EndTick;
  }
  // The client took the mail, or refused it: either way it is done with, and
  // nothing below may make a later tick forward it again.
  RemoveServedEntry(state.List2, served);
  const std::string reply = forwarded.outcome == MailOutcome::Refused
                                ? MailboxFullLine(RefusedName(forwarded.errorText))
                                : std::string(phrases::kReplyPrefix) + entry.recipient + " " +
                                      entry.value + phrases::kSentTail;

  // Wait for the mailbox to come back in front (after a refusal, once the
  // operator has closed the error and forward windows). If it does not, the
  // windows the forward left are closed.
  const bool back = driver.WaitUntil(
      [&] {
        if (mailboxGone()) return gone = true;
        return driver.ChildOfClass(mdi, kChildClass) == mailbox;
      },
      limit, interval);
  if (!back) {
    driver.ShutWindow(forwarded.errorWindow);
    driver.ShutWindow(forwarded.formWindow);
  }
  if (!gone) {
    driver.MouseClick(driver.NextSibling(driver.ChildOfClass(mailbox, kIconClass), kThirdIconSteps));
    driver.PressHome(tree);
    driver.Minimize(FindMailboxWindow(driver, layout, screenName));
  }
  // Said once the room is in front: under the client's windows no one hears it.
  SayReply(driver, announcer, reply);
  return back && !gone ? Flow::Continue : Flow::EndTick;
}

}  // namespace qv
