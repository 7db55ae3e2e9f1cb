#pragma once
// The lowest seam of the system: the platform's window calls, the event pump,
// the timers and the clock. One implementation per world: user32 (driver/win32)
// and the in-memory desktop (desktop/). Everything above this port is shared.
//
// Contract common to every method: a handle of 0, or of a window that no
// longer exists, is accepted; finders then give 0, readers give 0 or the empty
// text, and senders have no effect. No method throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// A platform window handle at its full width; 0 means no window.
using Hwnd = std::uintptr_t;

// Virtual-key codes the system sends.
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkHome = 0x24;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // --- Finding windows -------------------------------------------------------

  // FindWindowA: the first top-level window of class `className` whose title is
  // exactly `title`; with `anyTitle` the title is not looked at.
  virtual Hwnd FindTopLevel(std::string_view className, std::string_view title,
                            bool anyTitle) = 0;
  // GetWindow(GW_CHILD): the first child of `parent` in z-order, or 0.
  virtual Hwnd FirstChild(Hwnd parent) = 0;
  // GetWindow(GW_HWNDNEXT): the next sibling in z-order, or 0.
  virtual Hwnd NextSibling(Hwnd window) = 0;
  // GetClassNameA: the class name, at most `capacity` - 1 characters of it.
  virtual std::string ClassName(Hwnd window, std::size_t capacity) = 0;
  // GetWindowTextLengthA and GetWindowTextA (capacity counts the closing NUL,
  // so at most capacity - 1 characters come back).
  virtual std::size_t TitleLength(Hwnd window) = 0;
  virtual std::string Title(Hwnd window, std::size_t capacity) = 0;

  // --- Messages (sent synchronously; results the system ignores are void) ---
  //
  // Each goes out as SendMessageTimeout with SMTO_ABORTIFHUNG: a window whose
  // program does not pump its messages gets at most the send time-out of the
  // sender (nothing at all once that program has not pumped for 5 seconds),
  // and then the message has no answer: a reader gives 0 or the empty text.

  virtual std::size_t GetTextLength(Hwnd window) = 0;                   // WM_GETTEXTLENGTH
  virtual std::string GetText(Hwnd window, std::size_t capacity) = 0;   // WM_GETTEXT
  virtual void SetText(Hwnd window, std::string_view text) = 0;         // WM_SETTEXT
  virtual void Close(Hwnd window) = 0;                                  // WM_CLOSE
  virtual void KeyDown(Hwnd window, int virtualKey) = 0;                // WM_KEYDOWN
  virtual void KeyUp(Hwnd window, int virtualKey) = 0;                  // WM_KEYUP
  virtual void Char(Hwnd window, unsigned char code) = 0;               // WM_CHAR
  virtual void LButtonDown(Hwnd window) = 0;                            // WM_LBUTTONDOWN
  virtual void LButtonUp(Hwnd window) = 0;                              // WM_LBUTTONUP
  virtual void SetCheck(Hwnd window, bool checked) = 0;                 // BM_SETCHECK
  virtual int ListCount(Hwnd window) = 0;                               // LB_GETCOUNT (0 if none)
  virtual std::size_t ListTextLength(Hwnd window, int index) = 0;       // LB_GETTEXTLEN
  // LB_GETTEXT, as the list's Windows-1252 text; the empty text for a bad index.
  virtual std::string ListText(Hwnd window, int index) = 0;
  virtual void ListSetCurSel(Hwnd window, int index) = 0;               // LB_SETCURSEL
  // Whether the last message above was answered: false when its window does
  // not exist, or its program was hung and the sender gave up.
  virtual bool LastMessageAnswered() = 0;

  // --- Window state -----------------------------------------------------------

  virtual void ShowNormal(Hwnd window) = 0;    // ShowWindow(SW_SHOWNORMAL)
  virtual void ShowMinimized(Hwnd window) = 0; // ShowWindow(SW_MINIMIZE)
  // SetWindowPos(HWND_TOPMOST, SWP_NOMOVE | SWP_NOSIZE).
  virtual void SetTopmost(Hwnd window) = 0;
  // Brings the top-level window titled exactly `title` to the foreground and
  // gives it the keyboard. False if there is none.
  virtual bool ActivateByTitle(std::string_view title) = 0;
  // Brings `window` (one of the system's own top-level windows) to the front.
  virtual void Activate(Hwnd window) = 0;
  virtual Hwnd Foreground() = 0;
  // Keystrokes to whatever window is in the foreground, in the notation
  // "^" = Ctrl, "%" = Alt: the system sends "^i", "%m" and "p".
  virtual void SendKeys(std::string_view keys) = 0;

  // --- Events, timers and time -------------------------------------------------

  // Runs every event that is due now (window messages, timer ticks, client
  // reactions, scheduled actions), each to its end; returns when none is left.
  // Handlers may call it again (nested pumps).
  virtual void ProcessPendingEvents() = 0;
  // Blocks without running handlers until an event is pending or `deadline`
  // (in Now() seconds) has come. Never spins. The in-memory desktop advances
  // its virtual clock to the next scheduled event or the deadline.
  virtual void WaitForEvents(double deadline) = 0;
  // Seconds on a clock that never jumps back.
  virtual double Now() = 0;

  // A periodic timer: `tick` runs from the pump every `intervalSeconds` while
  // the timer lives. Ticks that fall due while the pump is not running are
  // coalesced into one. Returns an id > 0 for StopTimer.
  virtual int StartTimer(double intervalSeconds, std::function<void()> tick) = 0;
  virtual void StopTimer(int id) = 0;
};

}  // namespace qv
