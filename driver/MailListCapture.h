#pragma once
// Get List: the capture of the operator's mailbox into the mail list `List1`.
// The console's Command3_Click calls CaptureMailList, shows the message it
// gives (if any) in a message box and, on success, enables its buttons.
//
// Pending events are processed for every character scanned, so the engine's
// timer can run during a capture and see the entries captured so far: the
// capture adds each entry to the mail list as soon as it is read.

#include <functional>
#include <string>

#include "driver/Driver.h"

namespace qv {

// The two message boxes of Get List.
inline constexpr char kOpenYourMail[] = "Open your mail and try again";
inline constexpr char kNoMailToServe[] = "You have no mail to serve";

// Between the number and the title of a mail list entry: ".)" and five blanks.
inline constexpr char kMailNumberSeparator[] = ".)     ";

// The most mailbox entries one capture takes: a tree that reports an absurd
// count must not make the capture run for hours or fill memory. A real
// mailbox holds far fewer.
inline constexpr int kMaxMailListEntries = 10000;

// Where the mailbox keeps its tree: in the first tab page of its tab control
// (New Mail), or directly in the window (Flashmail "Incoming/Saved Mail").
enum class MailTreeLayout { NewMail, Flashmail };

// The layout from the marks of the options menu items `newmail` and
// `incoming`: `incoming` wins when both are checked; neither gives NewMail.
MailTreeLayout MailTreeLayoutFor(bool newmailChecked, bool incomingChecked);

// The mail tree of a mailbox window by its layout; 0 if there is none.
Hwnd FindMailTree(Driver& driver, Hwnd mailbox, MailTreeLayout layout);

// Where the capture puts what it reads. Every member may be empty.
struct MailListSink {
  std::function<void()> clear;                          // empty the mail list
  std::function<void(const std::string&)> entryRead;    // each mailbox entry (`Text2`)
  std::function<void(std::string)> add;                 // append one mail list entry
};

struct MailListCaptureResult {
  bool captured = false;  // the list was filled and the mailbox minimized
  std::string message;    // the message to show the operator; empty for none
};

// A mailbox entry's title, the mail's subject: its text after the second tab
// (later tabs kept); an entry with fewer than two tabs is all title. The
// mail's own window bears it as its title.
std::string MailTitle(const std::string& mailboxEntry);

// One mail list entry: n, ".)     " and the mailbox entry's title.
std::string MailListEntry(int number, const std::string& mailboxEntry);

// Get List: clears the list, finds the mail tree in the topmost client child
// window by `layout`, adds one entry per tree entry in order (at most
// kMaxMailListEntries) and minimizes the mailbox. With no tree: kOpenYourMail;
// with an empty tree: kNoMailToServe; the list stays empty in both cases.
MailListCaptureResult CaptureMailList(Driver& driver, MailTreeLayout layout,
                                      const MailListSink& sink);

// The same into a list that offers Clear() and Add(std::string) (the engine's
// ListBox) and the scratch text that receives each mailbox entry.
template <class List>
MailListCaptureResult CaptureMailList(Driver& driver, MailTreeLayout layout, List& list1,
                                      std::string& text2) {
  MailListSink sink;
  sink.clear = [&list1] { list1.Clear(); };
  sink.entryRead = [&text2](const std::string& entry) { text2 = entry; };
  sink.add = [&list1](std::string entry) { list1.Add(std::move(entry)); };
  return CaptureMailList(driver, layout, sink);
}

}  // namespace qv
