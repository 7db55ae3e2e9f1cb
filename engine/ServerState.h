#pragma once
// Everything the server remembers, as the model of the main window's
// controls. The console changes it, the engine reads and changes it, and the
// windows (Win32 or the practice report) only show it. Nothing of it is
// written to disk except the mailbox choice (console).

#include <string>
#include <vector>

#include "driver/WindowSystem.h"
#include "engine/ListBox.h"

namespace qv {

inline constexpr const char* kCaptionStart = "Start";
inline constexpr const char* kCaptionStop = "Stop";
inline constexpr const char* kCaptionRequestsOn = "Requests on";
inline constexpr const char* kCaptionRequestsOff = "Requests off";
inline constexpr const char* kAnchorPlaceholder = "Text6";

// Where the intake stands in a chat room it read before and that is not in
// front now: its window and title, its anchor, and how long its transcript
// was then.
struct RoomPlace {
  Hwnd room = 0;
  std::string title;
  std::string anchor;
  std::size_t readEnd = 0;
};

// Where a chat room's conversation stood when the operator turned requests
// off: the tail of its transcript then (as an anchor is) and how long the
// transcript was. The lines up to there were said while requests were on.
// An empty tail: the room gave no text then (a client that hangs), and the
// mark lies where its next reading with text ends.
struct RequestsOffMark {
  Hwnd room = 0;
  std::string title;
  std::string tail;
  std::size_t readEnd = 0;
};

// Which window layout the operator's mailbox has.
enum class MailboxLayout { None, NewMail, Flashmail };

struct ServerState {
  // --- Queues and lists (entries in order of arrival; index 0 is the head) ---
  ListBox List2;  // send queue: "(" + name + ")," + "    Send " + number
  ListBox List4;  // list queue: bare screen names
  ListBox List7;  // find queue: "(" + name + ")," + "    Find " + word
  ListBox List8;  // status queue (hidden): bare screen names
  ListBox List5;  // ban list: screen names as the operator typed them
  ListBox List1;  // mail list (hidden): number + ".)     " + subject

  // --- State texts (hidden fields) ---
  std::string Text15;                     // trigger word
  std::string Text10;                     // ban text: " " + names joined by ", " + ","
  std::string Text6 = kAnchorPlaceholder;  // chat anchor: tail of the last transcript read
  std::string Text1;                      // transcript buffer: the transcript the intake read
  std::string Text2;                      // line scratch: last chat line or mailbox entry read

  // The chat room (window and title) the anchor and the transcript buffer
  // belong to (0 before the first reading), and the places of the other rooms
  // read before, most recent last. An empty anchor marks a room read from its
  // start.
  Hwnd anchorRoom = 0;
  std::string anchorRoomTitle;
  std::vector<RoomPlace> otherRooms;
  // Set as requests go off, for the room read last and the room in front:
  // lines said before are still taken whenever the intake reads them (a tick
  // busy with a mail, a room behind the mail windows), the lines after are
  // passed over. Cleared once the intake has read the room, or as requests
  // go on again.
  std::vector<RequestsOffMark> requestsOffMarks;

  // --- Captions, enabled states and menu marks that are state ---
  std::string Command2 = kCaptionStart;       // Start/Stop button: "Start" or "Stop"
  std::string Command4 = kCaptionRequestsOn;  // requests toggle
  bool command2Enabled = false;               // enabled by the first good Get List
  bool command4Enabled = false;
  bool command6Enabled = false;               // "Options" button
  bool newmailChecked = false;                // menu item `newmail` ("Newmail")
  bool incomingChecked = false;               // menu item `incoming` ("Flashmail")
  bool trigEnabled = true;                    // menu item `trig`, off while running

  // The mailbox choice from the two marks; `incoming` wins when both are set.
  MailboxLayout MailboxChoice() const {
    if (incomingChecked) return MailboxLayout::Flashmail;
    if (newmailChecked) return MailboxLayout::NewMail;
    return MailboxLayout::None;
  }
};

// A counter label's caption: the list's entry count in decimal, no padding.
inline std::string Counter(const ListBox& list) { return std::to_string(list.Count()); }

}  // namespace qv
