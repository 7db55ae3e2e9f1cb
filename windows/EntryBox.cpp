/*
 * Puts its own window procedure in front of a standard edit control's. The object is stored as a
 * window property, through which Proc finds it and passes the message to OnMessage; what the key
 * handler does not swallow goes on to the control's own procedure. Text comes from the window
 * while it exists and from last_ afterwards.
 */
#include "windows/EntryBox.h"

#include <utility>

#include "windows/WindowText.h"

namespace qv {

namespace {

constexpr char kOwner[] = "QuorvaneEntryBox";

}  // namespace

EntryBox::~EntryBox() { Detach(); }

void EntryBox::Create(HINSTANCE instance, HWND parent, EntryBoxDesc desc) {
  onKey_ = std::move(desc.onKey);
  colours_ = gdi::TextColours(gdi::DarkBackground(desc.background));
  const RECT& r = desc.place;
  hwnd_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | desc.style,
                          r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, instance,
                          nullptr);
  if (!hwnd_) return;
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(desc.font), FALSE);
  // Set before the procedure is swapped, so that Proc finds its object from the first message on.
  SetPropA(hwnd_, kOwner, this);
  editProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EntryBox::Proc)));
}

std::string EntryBox::Text() const { return hwnd_ ? WindowText(hwnd_) : last_; }

void EntryBox::SetText(std::string_view text) {
  last_ = text;
  if (!hwnd_) return;
  SetWindowTextA(hwnd_, last_.c_str());
  SendMessageA(hwnd_, EM_SETSEL, last_.size(), last_.size());
}

// Clearing hwnd_ makes a second call do nothing, as when the destructor runs after WM_NCDESTROY
// has already detached the box.
void EntryBox::Detach() {
  if (!hwnd_) return;
  RemovePropA(hwnd_, kOwner);
  SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
  hwnd_ = nullptr;
}

LRESULT CALLBACK EntryBox::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<EntryBox*>(GetPropA(hwnd, kOwner));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT EntryBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Copied because hwnd_ is cleared by Detach before the final call below, and the key handler may
  // close the window.
  const HWND edit = hwnd_;
  const WNDPROC editProc = editProc_;
  switch (msg) {
    case WM_CHAR:
      if (onKey_ && !onKey_(static_cast<unsigned char>(wParam))) return 0;
      // The handler may have closed the window.
      if (!IsWindow(edit)) return 0;
      break;
    case WM_DESTROY:
      // The control still has its text at this point; Text() answers from this copy once the
      // window is gone.
      last_ = WindowText(edit);
      break;
    case WM_NCDESTROY:
      Detach();
      break;
    default:
      break;
  }
  return CallWindowProcA(editProc, edit, msg, wParam, lParam);
}

}  // namespace qv
