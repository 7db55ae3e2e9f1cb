#pragma once
// The WindowSystem port over user32: the real desktop, the real AOL client (or
// aolsim.exe), the thread's message queue and the performance counter.
//
// Nothing here waits on another program without a limit: messages to other
// programs' windows go out with SendMessageTimeout and SMTO_ABORTIFHUNG, so a
// hung client costs at most `sendTimeoutMs` per message (and nothing once the
// system deems it hung); captions are read from the system, not asked of the
// window; show commands and activation are only asked, never waited for.
// While a message waits for its answer, messages sent to this thread's own
// windows are still answered. Timers are SetTimer timers of a hidden
// message-only window; their ticks run from the pump (ProcessPendingEvents),
// never from a wait. One object per thread; it must be made and used on the
// thread whose messages it pumps.

#include <windows.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "driver/WindowSystem.h"

namespace qv {

struct Win32Options {
  // How long one message to another window may take before it is given up.
  unsigned sendTimeoutMs = 5000;
};

class Win32WindowSystem final : public WindowSystem {
 public:
  explicit Win32WindowSystem(Win32Options options = {});
  ~Win32WindowSystem() override;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  Hwnd FindTopLevel(std::string_view className, std::string_view title, bool anyTitle) override;
  Hwnd FirstChild(Hwnd parent) override;
  Hwnd NextSibling(Hwnd window) override;
  std::string ClassName(Hwnd window, std::size_t capacity) override;
  std::size_t TitleLength(Hwnd window) override;
  std::string Title(Hwnd window, std::size_t capacity) override;

  std::size_t GetTextLength(Hwnd window) override;
  std::string GetText(Hwnd window, std::size_t capacity) override;
  void SetText(Hwnd window, std::string_view text) override;
  void Close(Hwnd window) override;
  void KeyDown(Hwnd window, int virtualKey) override;
  void KeyUp(Hwnd window, int virtualKey) override;
  void Char(Hwnd window, unsigned char code) override;
  void LButtonDown(Hwnd window) override;
  void LButtonUp(Hwnd window) override;
  void SetCheck(Hwnd window, bool checked) override;
  int ListCount(Hwnd window) override;
  std::size_t ListTextLength(Hwnd window, int index) override;
  std::string ListText(Hwnd window, int index) override;
  void ListSetCurSel(Hwnd window, int index) override;
  bool LastMessageAnswered() override { return answered_; }

  void ShowNormal(Hwnd window) override;
  void ShowMinimized(Hwnd window) override;
  void SetTopmost(Hwnd window) override;
  bool ActivateByTitle(std::string_view title) override;
  void Activate(Hwnd window) override;
  Hwnd Foreground() override;
  void SendKeys(std::string_view keys) override;

  void ProcessPendingEvents() override;
  void WaitForEvents(double deadline) override;
  double Now() override;
  int StartTimer(double intervalSeconds, std::function<void()> tick) override;
  void StopTimer(int id) override;

  // The hidden window that owns the timers (for tests).
  HWND TimerWindow() const { return sink_; }

  // Whether a WM_QUIT reached the pump, and its exit code. The pump takes it
  // out of the queue and goes on; the program's outermost loop ends on it.
  bool QuitRequested() const { return quit_; }
  int QuitCode() const { return quitCode_; }

 private:
  struct Timer {
    std::function<void()> tick;
    bool running = false;
  };

  static LRESULT CALLBACK SinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR id);
  // SendMessageTimeoutA (SendW: its wide form) with SMTO_ABORTIFHUNG; 0 if the
  // window does not exist, is hung, or the time runs out.
  LRESULT Send(Hwnd window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendW(Hwnd window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT SendWith(decltype(&SendMessageTimeoutA) send, Hwnd window, UINT msg, WPARAM wParam,
                   LPARAM lParam);
  // ShowWindow for this thread's windows, ShowWindowAsync for any other's.
  void Show(Hwnd window, int command);
  // The caption of `window`, at most `most` characters of it.
  std::string Caption(Hwnd window, std::size_t most);

  Win32Options options_;
  HWND sink_ = nullptr;
  LARGE_INTEGER frequency_{};
  std::map<int, std::shared_ptr<Timer>> timers_;
  int nextTimer_ = 1;
  // A tick that threw: the exception leaves DispatchMessage's system frames
  // behind and goes on from ProcessPendingEvents.
  std::exception_ptr pending_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool answered_ = false;
};

}  // namespace qv
