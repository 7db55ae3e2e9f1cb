// Keystrokes for the client go to its frame window and nowhere else: the
// frame is brought forward by its handle, not by its title, which another
// window may bear too, and no key goes out while the frame is not in front.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "driver/AolDriver.h"
#include "driver/ClientWindows.h"
#include "driver/win32/Win32WindowSystem.h"

namespace qv {
namespace {

constexpr char kTitle[] = "America  Online";
constexpr UINT kStealForeground = WM_APP + 1;

// Records the keys a window receives (and takes them, so no menu mode starts).
struct KeyLog {
  std::vector<std::string> keys;
  HWND thief = nullptr;  // set on the frame: takes the foreground whenever the frame gets it
};

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* log = reinterpret_cast<KeyLog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (log && wParam != VK_CONTROL && wParam != VK_MENU && wParam != VK_SHIFT)
        log->keys.push_back(std::string(1, static_cast<char>(wParam)));
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      return 0;
    case WM_ACTIVATE:
      if (log && log->thief && LOWORD(wParam) != WA_INACTIVE) PostMessageA(log->thief, kStealForeground, 0, 0);
      break;
    case kStealForeground:
      SetForegroundWindow(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ForegroundKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    for (const char* cls : {static_cast<const char*>(aolwin::kFrameClass), "QvDecoy", "QvOwn"}) {
      wc.lpszClassName = cls;
      RegisterClassA(&wc);
    }
    own_ = Make("QvOwn", "Quorvane", &ownLog_, 500);
    frame_ = Make(aolwin::kFrameClass, kTitle, &frameLog_, 20);
    // Made last, so it stands first of the windows with that title.
    decoy_ = Make("QvDecoy", kTitle, &decoyLog_, 260);
    SetForegroundWindow(own_);
    limits_.windowWait = 0.5;
    limits_.foregroundWait = 0.5;
    limits_.pollInterval = 0.01;
  }
  void TearDown() override {
    for (HWND w : {decoy_, frame_, own_}) DestroyWindow(w);
  }

  HWND Make(const char* cls, const char* title, KeyLog* log, int left) {
    HWND w = CreateWindowExA(0, cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, 40, 220, 120, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(log));
    return w;
  }

  // Lets keystrokes already sent arrive.
  void Settle(Win32WindowSystem& windows) {
    AolDriver driver(windows, limits_);
    driver.Wait(0.3);
  }

  KeyLog ownLog_, frameLog_, decoyLog_;
  HWND own_ = nullptr, frame_ = nullptr, decoy_ = nullptr;
  TimeLimits limits_;
};

TEST_F(ForegroundKeys, KeysGoToTheFrameNotToAnotherWindowOfItsTitle) {
  ASSERT_EQ(FindWindowA(nullptr, kTitle), decoy_);
  Win32WindowSystem windows;
  AolDriver driver(windows, limits_);
  driver.SetOwnWindow(reinterpret_cast<Hwnd>(own_));
  driver.SendInstantMessage("$IM_OFF", "Quorvane");
  driver.SetMailPreferences();
  Settle(windows);
  EXPECT_EQ(frameLog_.keys, (std::vector<std::string>{"I", "M", "P"}));
  EXPECT_TRUE(decoyLog_.keys.empty());
  EXPECT_TRUE(ownLog_.keys.empty());
}

TEST_F(ForegroundKeys, AFrameThatDoesNotComeForwardGetsNoKeyAndNoOneElseDoes) {
  frameLog_.thief = decoy_;
  Win32WindowSystem windows;
  AolDriver driver(windows, limits_);
  const double t0 = windows.Now();
  driver.SendInstantMessage("$IM_OFF", "Quorvane");
  driver.SetMailPreferences();
  const double took = windows.Now() - t0;
  Settle(windows);
  EXPECT_TRUE(frameLog_.keys.empty());
  EXPECT_TRUE(decoyLog_.keys.empty());
  EXPECT_TRUE(ownLog_.keys.empty());
  // Each operation gives up after the foreground wait.
  EXPECT_LT(took, 2 * limits_.foregroundWait + 1.0);
}

}  // namespace
}  // namespace qv
