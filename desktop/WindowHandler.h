#pragma once
// What a window of the in-memory desktop does with the messages it is sent.
// The desktop keeps every window's class, text, place and show state itself;
// a handler adds behaviour. Every method has a default that does nothing (or
// says "not handled"), so a handler overrides only what its control reacts to.
// Messages arrive synchronously, on the sender's call, and a handler may call
// back into the desktop (send messages, make or destroy windows, pump events),
// even destroy its own window: the desktop keeps the handler alive until the
// call returns.

#include <string>
#include <string_view>

#include "driver/WindowSystem.h"

namespace qv {

class WindowHandler {
 public:
  virtual ~WindowHandler() = default;

  // WM_CLOSE. Return true if handled; false lets the desktop destroy the window.
  virtual bool OnClose(Hwnd) { return false; }
  virtual void OnKeyDown(Hwnd, int /*virtualKey*/) {}
  virtual void OnKeyUp(Hwnd, int /*virtualKey*/) {}
  virtual void OnChar(Hwnd, unsigned char /*code*/) {}
  virtual void OnLButtonDown(Hwnd) {}
  virtual void OnLButtonUp(Hwnd) {}
  virtual void OnSetCheck(Hwnd, bool /*checked*/) {}
  // Called after WM_SETTEXT has replaced the window's text.
  virtual void OnTextSet(Hwnd) {}
  // Keystrokes given to this window while it is the foreground window, in the
  // notation of WindowSystem::SendKeys ("^i", "%m", "p").
  virtual void OnKeys(Hwnd, std::string_view /*keys*/) {}

  // List-box messages; a window that is no list has no entries.
  virtual int ListCount(Hwnd) { return 0; }
  // Entry `index`; the empty text for a bad index.
  virtual std::string ListText(Hwnd, int /*index*/) { return {}; }
  virtual void ListSetCurSel(Hwnd, int /*index*/) {}
};

}  // namespace qv
