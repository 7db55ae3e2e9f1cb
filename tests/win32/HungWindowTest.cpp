// A window whose thread has stopped taking messages, as a hung client's: no
// call of the user32 window system waits on it for longer than its time limit
// for one message, captions, show commands and activation included.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "driver/win32/Win32WindowSystem.h"

namespace qv {
namespace {

LRESULT CALLBACK HungListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == LB_GETCOUNT) return 1;
  if (msg == LB_GETTEXTLEN) return 5;
  if (msg == LB_GETTEXT) {
    std::strcpy(reinterpret_cast<char*>(lParam), "entry");
    return 5;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A frame with an edit field and a list, made by a thread of its own that
// then stops taking messages until it is released (at the latest after
// `hangSeconds`, so a call that waits for it cannot hold the test for ever);
// `minimized`: the frame is minimized before the thread stops.
class HungThread {
 public:
  explicit HungThread(double hangSeconds, bool minimized = false) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, hangSeconds, minimized] {
      HINSTANCE instance = GetModuleHandleA(nullptr);
      WNDCLASSA wc{};
      wc.lpfnWndProc = HungListProc;
      wc.hInstance = instance;
      wc.lpszClassName = "QvHungList";
      RegisterClassA(&wc);
      wc.lpfnWndProc = DefWindowProcA;
      wc.lpszClassName = "QvHungFrame";
      RegisterClassA(&wc);
      frame = CreateWindowExA(0, "QvHungFrame", "Hung Frame \xE9", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                              nullptr, nullptr, instance, nullptr);
      edit = CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, frame, nullptr, instance,
                             nullptr);
      list = CreateWindowExA(0, "QvHungList", "", WS_CHILD | WS_VISIBLE, 0, 20, 80, 20, frame, nullptr,
                             instance, nullptr);
      if (minimized) ShowWindow(frame, SW_MINIMIZE);
      SetEvent(ready_);
      WaitForSingleObject(release_, static_cast<DWORD>(hangSeconds * 1000));
      DestroyWindow(frame);
    });
    WaitForSingleObject(ready_, 10000);
  }
  ~HungThread() {
    SetEvent(release_);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
  }

  HWND frame = nullptr, edit = nullptr, list = nullptr;

 private:
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
  std::thread thread_;
};

Hwnd H(HWND w) { return reinterpret_cast<Hwnd>(w); }

TEST(HungWindow, NoCallWaitsLongerThanItsLimit) {
  Win32Options options;
  options.sendTimeoutMs = 200;
  Win32WindowSystem windows(options);
  HungThread hung(8.0);
  ASSERT_TRUE(hung.frame && hung.edit && hung.list);
  const Hwnd frame = H(hung.frame), edit = H(hung.edit), list = H(hung.list);
  struct Case {
    const char* call;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"ShowMinimized", [&] { windows.ShowMinimized(frame); }},
      {"ShowNormal", [&] { windows.ShowNormal(frame); }},
      {"Activate", [&] { windows.Activate(frame); }},
      {"Title", [&] { EXPECT_EQ(windows.Title(frame, 250), "Hung Frame \xE9"); }},
      {"TitleLength", [&] { EXPECT_EQ(windows.TitleLength(frame), 12u); }},
      {"ClassName", [&] { EXPECT_EQ(windows.ClassName(list, 250), "QvHungList"); }},
      {"GetTextLength", [&] { windows.GetTextLength(edit); }},
      {"GetText", [&] { windows.GetText(edit, 100); }},
      {"SetText", [&] { windows.SetText(edit, "new"); }},
      {"ListCount", [&] { windows.ListCount(list); }},
      {"ListTextLength", [&] { windows.ListTextLength(list, 0); }},
      {"ListText", [&] { windows.ListText(list, 0); }},
      {"ActivateByTitle", [&] { windows.ActivateByTitle("Hung Frame \xE9"); }},
      {"Foreground", [&] { windows.Foreground(); }},
      {"LButtonDown", [&] { windows.LButtonDown(edit); }},
      {"Close", [&] { windows.Close(frame); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const double t0 = windows.Now();
    c.run();
    const double took = windows.Now() - t0;
    std::printf("%-16s %.3f s against a hung window\n", c.call, took);
    EXPECT_LT(took, 1.0);
  }
}

// A minimized frame is restored before it is brought to the front: that too
// must only be asked of a hung frame, never waited for.
TEST(HungWindow, AMinimizedFrameIsBroughtForwardWithoutWaiting) {
  Win32Options options;
  options.sendTimeoutMs = 200;
  Win32WindowSystem windows(options);
  HungThread hung(8.0, true);
  ASSERT_TRUE(IsIconic(hung.frame));
  const double t0 = windows.Now();
  windows.Activate(H(hung.frame));
  const double took = windows.Now() - t0;
  std::printf("Activate %.3f s against a hung, minimized frame\n", took);
  EXPECT_LT(took, 1.0);
}

}  // namespace
}  // namespace qv
