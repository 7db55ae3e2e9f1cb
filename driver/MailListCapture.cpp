#include "driver/MailListCapture.h"

#include <algorithm>

#include "driver/ClientWindows.h"

namespace qv {

namespace {

constexpr char kTab = 9;

// Where the title of a mailbox entry starts: right after its second tab, or
// at 0 (the whole text) when it has fewer than two tabs. `beforeEach` runs
// before each character is looked at.
std::size_t TitleStart(const std::string& entry, const std::function<void()>& beforeEach) {
  int tabs = 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (beforeEach) beforeEach();
    if (entry[i] == kTab && ++tabs == 2) return i + 1;
  }
  return 0;
}

}  // namespace

Hwnd FindMailTree(Driver& driver, Hwnd mailbox, MailTreeLayout layout) {
  using namespace aolwin;
  if (mailbox == 0) return 0;
  if (layout == MailTreeLayout::Flashmail) return driver.ChildOfClass(mailbox, kTreeClass);
  const Hwnd tabs = driver.ChildOfClass(mailbox, kTabControlClass);
  const Hwnd page = driver.ChildOfClass(tabs, kTabPageClass);
  return driver.ChildOfClass(page, kTreeClass);
}

MailTreeLayout MailTreeLayoutFor(bool /*newmailChecked*/, bool incomingChecked) {
  return incomingChecked ? MailTreeLayout::Flashmail : MailTreeLayout::NewMail;
}

std::string MailTitle(const std::string& mailboxEntry) {
  return mailboxEntry.substr(TitleStart(mailboxEntry, nullptr));
}

std::string MailListEntry(int number, const std::string& mailboxEntry) {
  return std::to_string(number) + kMailNumberSeparator + MailTitle(mailboxEntry);
}

MailListCaptureResult CaptureMailList(Driver& driver, MailTreeLayout layout,
                                      const MailListSink& sink) {
  MailListCaptureResult result;
  if (sink.clear) sink.clear();

  const Hwnd mailbox = driver.ChildOfClass(driver.ClientMdiArea(), aolwin::kChildClass);
  const Hwnd tree = FindMailTree(driver, mailbox, layout);
  if (tree == 0) {
    result.message = kOpenYourMail;
    return result;
  }
  const int count = std::min(driver.ListCount(tree), kMaxMailListEntries);
  if (count <= 0) {
    result.message = kNoMailToServe;
    return result;
  }

  for (int n = 1; n <= count; ++n) {
    const std::string entry = driver.ListText(tree, n - 1);
    if (sink.entryRead) sink.entryRead(entry);
    // The scan lets pending events run for every character; it works on the
    // copy read from the tree, which no handler can change meanwhile.
    const std::size_t start = TitleStart(entry, [&driver] { driver.ProcessPendingEvents(); });
    if (sink.add) sink.add(std::to_string(n) + kMailNumberSeparator + entry.substr(start));
  }

  driver.Minimize(mailbox);
  result.captured = true;
  return result;
}

}  // namespace qv
