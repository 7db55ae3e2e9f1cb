#pragma once
// The client's host on the in-memory desktop: client windows are desktop
// windows of the client's own program, the client's delayed reactions are
// events of the desktop's clock. While the client hangs its reactions wait
// for the hang to end.

#include "client/ClientHost.h"
#include "desktop/Desktop.h"

namespace qv {

class DesktopClientHost : public ClientHost {
 public:
  // The program number of the client's windows on the desktop.
  static constexpr int kClientProgram = 1;

  explicit DesktopClientHost(Desktop& desktop) : desktop_(desktop) {}

  WindowId Create(const NewWindow& desc, std::shared_ptr<ClientWindow> events) override;
  void Destroy(WindowId window) override { desktop_.Destroy(window); }
  bool Exists(WindowId window) override { return desktop_.Exists(window); }
  std::string Text(WindowId window) override { return desktop_.ContentOf(window); }
  void SetText(WindowId window, std::string_view text) override { desktop_.SetContent(window, text); }
  void ShowNormal(WindowId window) override { desktop_.ShowNormal(window); }
  void ShowMinimized(WindowId window) override { desktop_.ShowMinimized(window); }
  WindowId FrontChild(WindowId parent) override { return parent ? desktop_.FirstChild(parent) : 0; }
  double Now() override { return desktop_.Now(); }
  void After(double delay, std::function<void()> reaction) override;
  void Hang(double seconds) override { desktop_.Hang(kClientProgram, seconds); }

  // Runs `fn` now, or once the client's hang has ended.
  void WhenAnswering(std::function<void()> fn);

 private:
  Desktop& desktop_;
};

}  // namespace qv
