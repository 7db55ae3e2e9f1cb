#pragma once
// The driver contract: every operation through which the engine, the styling
// and the console reach the AOL client. They see only this interface; AolDriver
// (driver/AolDriver.h) carries it out over a WindowSystem, tests use fakes.
//
// Contract common to every operation: a handle of 0 is accepted; finders give
// 0, readers give the empty text, senders do nothing. No operation throws or
// reports an error to the operator. Every wait has a time limit (TimeLimits)
// and processes pending events between its looks, so timer ticks and operator
// commands run inside it, each to its end.

#include <functional>
#include <string>
#include <string_view>

#include "driver/TimeLimits.h"
#include "driver/WindowSystem.h"

namespace qv {

// How a mail operation ended.
enum class MailOutcome {
  Sent,      // the client took the mail (its compose/forward window closed,
             // or it confirmed the mail with its modal OK dialog)
  Refused,   // the client showed its error window; errorText holds its text
  TimedOut,  // a window did not come or go within the time limit
};

// How a line said in the room fared.
enum class ChatLine {
  Went,      // the client took it: its entry box answered and was empty after the Enter
  InBox,     // it was put in the box, which was not seen empty after the Enter: it goes
             // out with the next Enter the box takes, so it is not to be said again
  NotTaken,  // nothing of it reached the client: the room's entry box did not answer,
             // or held an earlier line, for TimeLimits::chatLineWait
  NoRoom,    // no chat room in front (or one without an entry box): the line went nowhere
};

struct MailResult {
  MailOutcome outcome = MailOutcome::TimedOut;
  std::string errorText;  // the error window's text, read before any window closed
  // A forward the client refused: its error window and the forward window,
  // which the call leaves open for the caller.
  Hwnd errorWindow = 0;
  Hwnd formWindow = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // --- Window primitives -------------------------------------------------------

  // The top-level window of class "AOL Frame25", any title; 0 if none.
  virtual Hwnd ClientFrameWindow() = 0;
  // The "MDIClient" child of the client frame window; 0 if none.
  virtual Hwnd ClientMdiArea() = 0;
  // First direct child, in z-order, whose class name begins with `pattern`
  // (letter case ignored).
  virtual Hwnd ChildOfClass(Hwnd parent, std::string_view pattern) = 0;
  // First direct child, in z-order, whose title begins with `pattern`
  // (letter case ignored).
  virtual Hwnd ChildOfTitle(Hwnd parent, std::string_view pattern) = 0;
  // `steps` next-sibling steps from `window` (0 if the walk runs out).
  virtual Hwnd NextSibling(Hwnd window, int steps) = 0;
  virtual std::string WindowTitle(Hwnd window) = 0;
  // The class name followed by NUL fill, 250 characters in all.
  virtual std::string WindowClassName(Hwnd window) = 0;
  virtual std::string ControlText(Hwnd window) = 0;
  virtual void PutControlText(Hwnd window, std::string_view text) = 0;
  virtual void MouseClick(Hwnd window) = 0;
  virtual void SpaceClick(Hwnd window) = 0;
  virtual void TypeChar(Hwnd window, unsigned char code) = 0;
  virtual void ShutWindow(Hwnd window) = 0;
  virtual void ShowNormal(Hwnd window) = 0;
  virtual void Minimize(Hwnd window) = 0;
  // The window stays above all windows that are not themselves topmost.
  virtual void KeepOnTop(Hwnd window) = 0;
  // List-box messages on the client's mail tree.
  virtual int ListCount(Hwnd list) = 0;
  virtual std::string ListText(Hwnd list, int index) = 0;
  virtual void SelectListEntry(Hwnd list, int index) = 0;  // LB_SETCURSEL
  virtual void PressHome(Hwnd window) = 0;                 // WM_KEYDOWN VK_HOME

  // --- Waiting -------------------------------------------------------------------

  // Returns after `seconds`, pending events processed meanwhile; 0 or less
  // returns at once without processing events.
  virtual void Wait(double seconds) = 0;
  // Runs whatever is due now (timer ticks, operator commands, client reactions).
  virtual void ProcessPendingEvents() = 0;
  // The one wait primitive: looks at `condition` (pending events processed
  // before each look) until it holds or `limit` seconds have passed, blocking
  // on the pump for `interval` between looks. True if the condition held.
  virtual bool WaitUntil(const std::function<bool()>& condition, double limit,
                         double interval) = 0;
  virtual double Now() = 0;
  virtual const TimeLimits& Limits() const = 0;

  // --- Chat room -------------------------------------------------------------------

  // The topmost client child window if it is a chat room; 0 otherwise.
  virtual Hwnd LocateChatRoom() = 0;
  // The room's whole transcript; the empty text without a room.
  virtual std::string ReadTranscript() = 0;
  // The whole transcript of the chat room in `room`, whether it stands in
  // front or behind another window; the empty text if `room` is no chat room
  // window of the client (any more).
  virtual std::string TranscriptOf(Hwnd room) = 0;
  // Sends `text` as one chat line and returns 0.15 s after the client took it
  // (emptied its entry box), telling how the line fared. Without a room, or a
  // room whose entry box does not come within TimeLimits::chatLineWait, it
  // only waits the 0.15 s (NoRoom).
  // A line found in the box (half typed by the operator, or held back by the
  // client's rate limit) is sent first. The client gets Enter again every
  // TimeLimits::chatEnterInterval while the box holds a line, for up to
  // TimeLimits::chatLineWait each time. The box counts as empty only when it
  // answers: a client that hangs gives no answer, and its box is not empty
  // for all the server knows. Past that bound nothing is overwritten: a box
  // that never empties, or never answers, keeps its text and `text` is not
  // put in (NotTaken); `text` itself, once put in, stays in the box (or
  // reaches it once the client answers again) and goes out first with the
  // next line said (InBox).
  virtual ChatLine SayInChat(std::string_view text) = 0;

  // --- Mail ------------------------------------------------------------------------

  // Without a client frame window both mail operations give TimedOut at once.

  // Writes and sends a new mail through the compose window that this call
  // opens (the first "Write Mail" window that came after its click); the
  // operator's own, open before or opened later, is neither filled nor
  // watched. Send is clicked only once the fields hold what was put in them
  // (the text field: once it is not empty): a field the client lost while it
  // hung gets its text again; if they do not hold it within
  // TimeLimits::windowWait, the window is closed and the call gives
  // TimedOut. The outcome:
  //  - Sent: that compose window closed, or the client confirmed this mail: a
  //    top-level "_AOL_Modal" titled "America Online", come up after the send
  //    click, whose notice says "Your mail has been sent" (its "OK" is pressed
  //    once it exists, then the compose window is closed). Any other dialog,
  //    a notice the client shows unasked or one open before the click, is
  //    neither taken for the confirmation nor touched.
  //  - Refused: a client error window came up after the send click; its text
  //    is read once its view holds it, then it and the compose window close.
  //  - TimedOut: a wait ran out (the one for the answer to the send click
  //    only after TimeLimits::sendAnswerWait), or the client ended after the
  //    send click: no word on the mail. The compose window, if it is still
  //    there, is closed.
  virtual MailResult ComposeMail(std::string_view recipient, std::string_view subject,
                                 std::string_view text) = 0;
  // Forwards the mail open in the topmost client child window with these texts
  // and closes that mail window. Send is clicked only once the fields hold
  // what was put in them, as in ComposeMail. A client error window that came up after the
  // send click is read once its view holds its text, and is left open,
  // together with the forward window, for the caller (MailResult names both).
  // TimedOut: a wait ran out (the one for the answer to the send click only
  // after TimeLimits::sendAnswerWait), or the client ended after the send
  // click; a forward window that got no answer to its send is closed, the
  // mail window is left to the caller.
  virtual MailResult ForwardOpenMail(std::string_view recipient, std::string_view subject,
                                     std::string_view text) = 0;

  // --- Instant messages, preferences, screen name ------------------------------

  // The signed-on screen name; the empty text when it cannot be found.
  virtual std::string SignedOnName() = 0;
  // One instant message; the system's own main window has the focus afterwards.
  // Returns at once, touching nothing, without a client frame window or with
  // an empty recipient or message.
  virtual void SendInstantMessage(std::string_view recipient, std::string_view message) = 0;
  // First check box of "Mail Preferences" cleared, second set, dialog confirmed.
  // Returns at once without a client frame window.
  virtual void SetMailPreferences() = 0;
};

}  // namespace qv
