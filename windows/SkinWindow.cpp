/*
 * Ties a top-level window to its C++ object and tells the object when the window is gone.
 * CreatePopup stores the object in GWLP_USERDATA, and Proc passes messages to OnMessage until
 * WM_NCDESTROY, which ends in OnDestroyed.
 */
#include "windows/SkinWindow.h"

#include "windows/Gdi.h"
#include "windows/Resources.h"

namespace qv {

void SkinWindow::RegisterSkinClass(HINSTANCE instance, const char* name, int background) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &SkinWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(QV_IDI_ICON));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(background);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

SkinWindow::~SkinWindow() { DestroyQuietly(); }

void SkinWindow::CreatePopup(HINSTANCE instance, POINT at, int width, int height, DWORD style,
                             DWORD exStyle) {
  hwnd_ = CreateWindowExA(exStyle, className_, "", WS_POPUP | style, at.x, at.y, width, height,
                          nullptr, nullptr, instance, nullptr);
  if (hwnd_) SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void SkinWindow::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void SkinWindow::DestroyQuietly() {
  if (!hwnd_) return;
  // Cut the tie first: DestroyWindow sends messages at once, and in the base destructor the
  // derived OnMessage and OnDestroyed no longer exist. Proc then skips its own cleanup, so hwnd_
  // is cleared by hand below.
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

void SkinWindow::PaintPicture(HBITMAP picture, int width, int height) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  gdi::DrawBitmap(dc, picture, 0, 0, width, height);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK SkinWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<SkinWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg != WM_NCDESTROY) return self->OnMessage(msg, wParam, lParam);
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  // Cleared before OnDestroyed, so a handler that asks IsOpen, as the program's check for its last
  // window does, already sees this one closed.
  self->hwnd_ = nullptr;
  self->OnDestroyed();
  return 0;
}

}  // namespace qv
