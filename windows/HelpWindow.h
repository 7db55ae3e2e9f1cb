#pragma once
// The help window `quorvhlep`: the help picture, the read-only help text with
// its vertical scroll bar, and the close area over the painted X. One window
// at most: showing it while it is open brings the same window forward.

#include <windows.h>

#include <functional>

#include "driver/Driver.h"
#include "windows/Gdi.h"
#include "windows/SkinPart.h"
#include "windows/SkinWindow.h"

namespace qv {

class HelpWindow final : public SkinWindow {
 public:
  struct Parts {
    HINSTANCE instance;
    Driver& driver;                     // KeepOnTop when it loads
    std::function<void()> playClick;    // the click sound of the close area
    std::function<void()> onClosed;     // after the window is gone
  };

  static void Register(HINSTANCE instance);

  explicit HelpWindow(Parts parts);
  ~HelpWindow() override;

  // Loads the window if needed (kept on top) and shows it, not modal.
  void Show();

 private:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;
  void Load();
  void Label1_Click();

  Parts parts_;
  gdi::Bitmap picture_;
  gdi::Font font_;
  gdi::TextColours textColours_;
  SkinPart label1_;      // the close area
};

}  // namespace qv
