#pragma once
// The seam between the replacement AOL client and the windows that show it.
// The client (AolClient) builds its window tree and reacts to messages only
// through this interface; a host maps it onto real windows. Two hosts: the
// in-memory desktop (DesktopClientHost) and real Win32 windows (aolsim.exe).
//
// Contract common to every method: an id of 0, or of a window that no longer
// exists, is accepted and ignored; readers then give the empty text. No
// method throws. Everything runs on one thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

// A window of the host, as the host names it (an HWND on Win32); 0 = none.
using WindowId = std::uintptr_t;

// The client's side of one window: what it does with the messages the host
// delivers to it. The host calls these synchronously when its window gets the
// message; every default does nothing. The host keeps the object alive (it
// holds a shared_ptr) at least until the call returns, even if the call
// destroys the window.
class ClientWindow {
 public:
  virtual ~ClientWindow() = default;
  // WM_CLOSE. True if handled; false lets the host destroy the window.
  virtual bool OnClose() { return false; }
  virtual void OnKeyDown(int /*virtualKey*/) {}                      // WM_KEYDOWN
  virtual void OnKeyUp(int /*virtualKey*/) {}                        // WM_KEYUP
  virtual void OnChar(unsigned char /*code*/) {}                     // WM_CHAR
  virtual void OnLButtonDown() {}                                    // WM_LBUTTONDOWN
  virtual void OnLButtonUp() {}                                      // WM_LBUTTONUP
  virtual void OnSetCheck(bool /*checked*/) {}                       // BM_SETCHECK
  // Keystrokes that reached this (top-level, foreground) window, in the
  // notation "^" = Ctrl, "%" = Alt: "^i", "%m", "p". A Win32 host translates
  // the real key presses (accelerators, menu keys) into this notation.
  virtual void OnKeys(std::string_view /*keys*/) {}
  // List-box messages (LB_GETCOUNT, LB_GETTEXT, LB_SETCURSEL); Windows-1252.
  virtual int ListCount() { return 0; }
  virtual std::string ListText(int /*index*/) { return {}; }  // "" for a bad index
  virtual void ListSetCurSel(int /*index*/) {}
};

// How a window is made. Text is Windows-1252.
//
// A window's caption is what the system holds for it (GetWindowText from
// another program); its text is what WM_GETTEXT gives. For most windows the
// two are one. A control that `keepsContent` (the client's rich text, edit
// and view controls) answers WM_GETTEXT/WM_SETTEXT from a content of its
// own: `title` is then its first content, and its caption stays empty.
struct NewWindow {
  std::string className;
  std::string title;
  WindowId parent = 0;      // 0: top-level
  bool atFront = false;     // in front of its siblings (else behind them)
  bool activate = false;    // top-level only: becomes the foreground window
  bool keepsContent = false;
};

class ClientHost {
 public:
  virtual ~ClientHost() = default;

  // Makes a visible window; `events` (may be null) receives its messages.
  // Gives 0 if the parent does not exist.
  virtual WindowId Create(const NewWindow& desc, std::shared_ptr<ClientWindow> events) = 0;
  // Destroys the window and its children.
  virtual void Destroy(WindowId window) = 0;
  virtual bool Exists(WindowId window) = 0;
  // The window's text as WM_GETTEXT gives it (its content, for a window that
  // keeps one); what WM_SETTEXT put there is read back.
  virtual std::string Text(WindowId window) = 0;
  // Replaces the window's text as WM_SETTEXT would (the content of a window
  // that keeps one, else the caption).
  virtual void SetText(WindowId window, std::string_view text) = 0;
  // Restores the window and brings it in front of its siblings.
  virtual void ShowNormal(WindowId window) = 0;
  // Minimizes the window; the next sibling comes in front.
  virtual void ShowMinimized(WindowId window) = 0;
  // The first child of `parent` in z-order (the one in front), or 0.
  virtual WindowId FrontChild(WindowId parent) = 0;

  // Seconds on a clock that never jumps back.
  virtual double Now() = 0;
  // Runs `reaction` from the host's event pump `delay` seconds from now; a
  // delay of 0 runs it at the next pump, never inside this call.
  virtual void After(double delay, std::function<void()> reaction) = 0;

  // The client stops answering for `seconds`: messages to its windows get no
  // answer (a sender with a time-out gives up) and none of its reactions run
  // until then. Called from a reaction of the host's pump.
  virtual void Hang(double seconds) = 0;
};

}  // namespace qv
