#include "windows/SplashWindow.h"

#include <utility>

#include "windows/Resources.h"

namespace qv {

namespace {

constexpr char kClass[] = "start";
constexpr int kWidth = 250;
constexpr int kHeight = 150;

}  // namespace

void SplashWindow::Register(HINSTANCE instance) { RegisterSkinClass(instance, kClass, COLOR_BTNFACE); }

SplashWindow::SplashWindow(HINSTANCE instance, std::function<void()> onClosed)
    : SkinWindow(kClass), instance_(instance), onClosed_(std::move(onClosed)) {}

void SplashWindow::Create(ProgramStart& start) {
  start_ = &start;
  picture_ = gdi::LoadPicture(instance_, QV_IDB_SPLASH);
  CreatePopup(instance_, gdi::CentredOnScreen(kWidth, kHeight), kWidth, kHeight);
  if (!IsOpen()) return;
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  UpdateWindow(hwnd());
  SetForegroundWindow(hwnd());
}

void SplashWindow::Dismiss() { Destroy(); }

LRESULT SplashWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintPicture(picture_.get(), kWidth, kHeight);
      return 0;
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
    default:
      return DefWindowProcA(hwnd(), msg, wParam, lParam);
  }
}

void SplashWindow::OnDestroyed() {
  if (onClosed_) onClosed_();
}

}  // namespace qv
