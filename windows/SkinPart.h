#pragma once
// A windowless-looking control over a skinned window: a transparent label
// (its caption drawn over the part of the skin it lies on) or a picture (a
// button picture of exactly the control's size). It takes the mouse events
// over it, so they never reach the window beneath: a press on it starts no
// drag of the window.

#include <windows.h>

#include <functional>
#include <string>

namespace qv {

struct SkinPartDesc {
  RECT place{};                  // left, top, right, bottom in the parent's client area
  HBITMAP picture = nullptr;     // a picture control's picture, drawn at its top left
  HBITMAP backdrop = nullptr;    // a label's backdrop: the parent's skin
  HFONT font = nullptr;          // a label's font
  COLORREF textColor = RGB(0xC0, 0xC0, 0xC0);
  std::string caption;           // a label's caption; none for a bare click area
  std::string name;              // the window text of a picture or bare area: its control's name
  std::function<void()> onClick;      // a completed left click
  std::function<void()> onMouseDown;  // any button going down
};

class SkinPart {
 public:
  // Registers the window class once per program (harmless when repeated).
  static void Register(HINSTANCE instance);

  SkinPart() = default;
  ~SkinPart() = default;
  SkinPart(const SkinPart&) = delete;
  SkinPart& operator=(const SkinPart&) = delete;

  void Create(HINSTANCE instance, HWND parent, int id, SkinPartDesc desc);
  HWND Handle() const { return hwnd_; }
  const std::string& Caption() const { return desc_.caption; }
  void SetCaption(std::string caption);
  // Moves the control (parent's client pixels) and lays it on top of its siblings.
  void MoveTo(int left, int top);
  POINT Position() const { return {desc_.place.left, desc_.place.top}; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paint();

  HWND hwnd_ = nullptr;
  SkinPartDesc desc_;
  bool pressed_ = false;
};

}  // namespace qv
