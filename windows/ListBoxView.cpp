/*
 * Mirrors a ListBox model into a Win32 list box and its counter label. Create hangs Sync on the
 * model's change callback; Sync compares the model's entries with shown_, the copy of what the
 * control was last given, and rewrites only what differs. The selection also travels the other
 * way: OnCommand reads it from the control and passes it to the model.
 */
#include "windows/ListBoxView.h"

#include <algorithm>
#include <utility>

#include "engine/ServerState.h"

namespace qv {

ListBoxView::~ListBoxView() {
  // The callback captures this, so it must not outlive the view; the model in turn must still
  // exist here.
  if (desc_.model) desc_.model->onChange = nullptr;
}

void ListBoxView::Create(HINSTANCE instance, HWND parent, int id, ListBoxViewDesc desc) {
  desc_ = std::move(desc);
  colours_ = gdi::TextColours(gdi::DarkBackground(desc_.background));
  const RECT& r = desc_.place;
  hwnd_ = CreateWindowExA(0, "LISTBOX", "",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY |
                              LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                          r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(desc_.font), FALSE);
  desc_.model->onChange = [this] { Sync(); };
  Sync();
}

void ListBoxView::Sync() {
  if (!hwnd_ || !IsWindow(hwnd_)) return;
  const std::vector<std::string>& entries = desc_.model->Entries();
  if (entries != shown_) {
    // An append adds the new entries alone; anything else refills the box,
    // keeping the operator's scroll position.
    const bool appended = entries.size() > shown_.size() &&
                          std::equal(shown_.begin(), shown_.end(), entries.begin());
    const LRESULT top = SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0);
    SendMessageA(hwnd_, WM_SETREDRAW, FALSE, 0);
    // With {a, b} shown, {a, b, c} starts at index 2 and adds only c; {b, c} is no extension, so
    // the box is emptied and filled from 0.
    std::size_t from = shown_.size();
    if (!appended) {
      SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0);
      from = 0;
    }
    for (std::size_t i = from; i < entries.size(); ++i)
      SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entries[i].c_str()));
    if (!appended && top > 0) SendMessageA(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageA(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
    shown_ = entries;
  }
  // Done after the refill, because LB_RESETCONTENT also drops the selection. An index of -1 clears
  // it.
  const int selected = desc_.model->Selected();
  if (static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)) != selected)
    SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  if (desc_.counter) desc_.counter->SetCaption(Counter(*desc_.model));
}

void ListBoxView::OnCommand(int code) {
  if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
  // LB_SETCURSEL raises no LBN_SELCHANGE, so the selection Sync sets does not come back through
  // here.
  desc_.model->Select(static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0)));
  if (code == LBN_DBLCLK && desc_.onDblClick) desc_.onDblClick();
}

}  // namespace qv
