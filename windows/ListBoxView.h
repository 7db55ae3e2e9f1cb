#pragma once
// One of the main window's visible lists (the three queues and the ban list):
// a list box that shows what the server state's list holds, with the
// selection and the counter label that go with it, and that hands the
// operator's selection and double click back.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ListBox.h"
#include "windows/Gdi.h"
#include "windows/SkinPart.h"

namespace qv {

struct ListBoxViewDesc {
  ListBox* model = nullptr;
  RECT place{};                        // in the parent's client area
  HFONT font = nullptr;
  int background = COLOR_WINDOWTEXT;   // a system colour, darkened where too light
  SkinPart* counter = nullptr;         // shows the model's count
  std::function<void()> onDblClick;    // after the double-clicked entry is selected
};

class ListBoxView {
 public:
  ListBoxView() = default;
  ~ListBoxView();
  ListBoxView(const ListBoxView&) = delete;
  ListBoxView& operator=(const ListBoxView&) = delete;

  // Creates the list box and shows the model in it from then on.
  void Create(HINSTANCE instance, HWND parent, int id, ListBoxViewDesc desc);
  HWND Handle() const { return hwnd_; }
  // The parent's window is gone, and the list box with it.
  void Forget() { hwnd_ = nullptr; }
  // Brings the list box, its selection and the counter up to the model.
  void Sync();
  // A notification (LBN_...) from the list box.
  void OnCommand(int code);
  const gdi::TextColours& Colours() const { return colours_; }

 private:
  HWND hwnd_ = nullptr;
  ListBoxViewDesc desc_;
  gdi::TextColours colours_;
  std::vector<std::string> shown_;  // what the list box holds now
};

}  // namespace qv
