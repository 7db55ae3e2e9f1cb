#pragma once
// A text field of the main window (the ban entry box, the operator line box):
// an edit control whose typed characters go first to a handler that may
// swallow them, light grey on a dark background, and whose last text outlives
// the control (a command held back behind an announcement may still read it
// after the window has closed).

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "windows/Gdi.h"

namespace qv {

struct EntryBoxDesc {
  RECT place{};              // in the parent's client area
  DWORD style = 0;           // added to a visible child edit with a tab stop
  HFONT font = nullptr;
  int background = COLOR_WINDOWFRAME;  // a system colour, darkened where too light
  // A character typed into the box, before the box sees it: false swallows it.
  // It may close the parent window.
  std::function<bool(unsigned char)> onKey;
};

class EntryBox {
 public:
  EntryBox() = default;
  ~EntryBox();
  EntryBox(const EntryBox&) = delete;
  EntryBox& operator=(const EntryBox&) = delete;

  void Create(HINSTANCE instance, HWND parent, EntryBoxDesc desc);
  HWND Handle() const { return hwnd_; }
  // The text in the box, or the text it held when it was destroyed.
  std::string Text() const;
  // Replaces the text and puts the caret after it, where typing goes on.
  void SetText(std::string_view text);
  // Its colours, for the parent to give when the box asks.
  const gdi::TextColours& Colours() const { return colours_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Detach();

  HWND hwnd_ = nullptr;
  WNDPROC editProc_ = nullptr;  // the edit control's own procedure
  std::function<bool(unsigned char)> onKey_;
  gdi::TextColours colours_;
  std::string last_;
};

}  // namespace qv
