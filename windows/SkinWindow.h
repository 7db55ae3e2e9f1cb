#pragma once
// What the program's own top-level windows (splash, help, main) have in
// common: a borderless pop-up with no title bar, system menu or minimize box
// of its own (the skin's areas close and minimize it), its picture painted at
// the top left, and its messages handed to the object that owns it.

#include <windows.h>

namespace qv {

class SkinWindow {
 public:
  SkinWindow(const SkinWindow&) = delete;
  SkinWindow& operator=(const SkinWindow&) = delete;

  bool IsOpen() const { return hwnd_ != nullptr; }

 protected:
  // Registers the class `name` of such windows: the program's icon, the
  // arrow, and the system colour `background` wherever nothing paints.
  static void RegisterSkinClass(HINSTANCE instance, const char* name, int background);

  explicit SkinWindow(const char* className) : className_(className) {}
  // Destroys a window still open, as DestroyQuietly does.
  virtual ~SkinWindow();

  // Creates the window, hidden, `width` x `height` pixels with its top left
  // corner at `at`; `style` and `exStyle` add to WS_POPUP and nothing.
  void CreatePopup(HINSTANCE instance, POINT at, int width, int height, DWORD style = 0,
                   DWORD exStyle = 0);
  // Destroys the window; OnDestroyed runs.
  void Destroy();
  // Destroys the window unheard: from here on its messages go to the system's
  // default handling and OnDestroyed never runs. A window whose child controls
  // call back into members of its owner does this in the owner's destructor,
  // while those members still live.
  void DestroyQuietly();

  HWND hwnd() const { return hwnd_; }
  // Answers WM_PAINT with `picture` (`width` x `height`) at the top left.
  void PaintPicture(HBITMAP picture, int width, int height);

  // Every message but WM_NCDESTROY, while the window is open; what the
  // window does not handle itself it passes to DefWindowProcA.
  virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // The window and its child windows are gone; hwnd() is null.
  virtual void OnDestroyed() = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  const char* className_;
  HWND hwnd_ = nullptr;
};

}  // namespace qv
