#pragma once
// The splash window `start`: the splash picture, centred and on top, closed
// by its timer, a click or a key (console/ProgramStart tells what then runs).

#include <windows.h>

#include <functional>

#include "console/ProgramStart.h"
#include "windows/Gdi.h"
#include "windows/SkinWindow.h"

namespace qv {

class SplashWindow final : public SplashPort, public SkinWindow {
 public:
  static void Register(HINSTANCE instance);

  explicit SplashWindow(HINSTANCE instance, std::function<void()> onClosed);

  // Creates the window and shows it in the middle of the screen, in front.
  void Create(ProgramStart& start);

  Hwnd Handle() override { return reinterpret_cast<Hwnd>(hwnd()); }
  void Dismiss() override;

 private:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

  HINSTANCE instance_;
  std::function<void()> onClosed_;
  ProgramStart* start_ = nullptr;
  gdi::Bitmap picture_;
};

}  // namespace qv
