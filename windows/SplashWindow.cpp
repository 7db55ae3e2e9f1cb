#include "windows/SplashWindow.h"

#include <utility>

#include "windows/Resources.h"

namespace qv {

namespace {

constexpr char kClass[] = "start";
constexpr int kWidth = 250;
constexpr int kHeight = 150;

}  // namespace

void SplashWindow::Register(HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &SplashWindow::Proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(QV_IDI_ICON));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);
}

SplashWindow::SplashWindow(HINSTANCE instance, std::function<void()> onClosed)
    : instance_(instance), onClosed_(std::move(onClosed)) {}

SplashWindow::~SplashWindow() {
  if (hwnd_) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void SplashWindow::Create(ProgramStart& start) {
  start_ = &start;
  picture_ = gdi::LoadPicture(instance_, QV_IDB_SPLASH);
  const POINT at = gdi::CentredOnScreen(kWidth, kHeight);
  hwnd_ = CreateWindowExA(0, kClass, "", WS_POPUP, at.x, at.y, kWidth,
                          kHeight, nullptr, nullptr, instance_, nullptr);
  if (!hwnd_) return;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetForegroundWindow(hwnd_);
}

void SplashWindow::Dismiss() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK SplashWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<SplashWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return self->OnMessage(msg, wParam, lParam);
}

LRESULT SplashWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      gdi::DrawBitmap(dc, picture_.get(), 0, 0, kWidth, kHeight);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONUP:  // Form_Click, by any button; the load sequence may destroy this window
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (start_) start_->Form_Click();
      return 0;
    case WM_CHAR:  // Form_KeyPress: any key that types a character
      if (start_) start_->Form_KeyPress();
      return 0;
    case WM_CLOSE:
      // Closing by any means runs the load sequence once.
      if (start_) start_->Form_Click();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      if (onClosed_) onClosed_();
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace qv
