#pragma once
// The splash window `start`: the splash picture, centred and on top, closed
// by its timer, a click or a key (console/ProgramStart tells what then runs).

#include <windows.h>

#include <functional>

#include "console/ProgramStart.h"
#include "windows/Gdi.h"

namespace qv {

class SplashWindow final : public SplashPort {
 public:
  static void Register(HINSTANCE instance);

  explicit SplashWindow(HINSTANCE instance, std::function<void()> onClosed);
  ~SplashWindow() override;
  SplashWindow(const SplashWindow&) = delete;
  SplashWindow& operator=(const SplashWindow&) = delete;

  // Creates the window and shows it in the middle of the screen, in front.
  void Create(ProgramStart& start);
  bool IsOpen() const { return hwnd_ != nullptr; }

  Hwnd Handle() override { return reinterpret_cast<Hwnd>(hwnd_); }
  void Dismiss() override;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  std::function<void()> onClosed_;
  ProgramStart* start_ = nullptr;
  HWND hwnd_ = nullptr;
  gdi::Bitmap picture_;
};

}  // namespace qv
