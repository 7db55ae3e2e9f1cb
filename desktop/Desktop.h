#pragma once
// The in-memory desktop: a window tree with classes, texts, z-order and show
// state, synchronous message delivery to each window's handler, a foreground
// window that receives keystrokes, and a virtual clock with a scheduler of
// timed events. Implements the WindowSystem port for the native tests and the
// headless practice runner.
//
// Z-order: every window's children are kept front to back; the top-level
// windows are the children of handle 0. Topmost top-level windows always stay
// in front of the others. Handles are never reused.
//
// Waiting: ProcessPendingEvents runs whatever is due now; WaitForEvents moves
// the clock to the next event or the deadline. So `wait 120 s` returns at once
// in real time, having run everything due in between, nested waits included.
//
// Programs: every window belongs to a program (0: the system's own). A
// program can hang (Hang): a message sent to one of its windows then waits
// the sender's send time-out in virtual time (the clock moves on, nothing
// else runs) and has no answer; once the program has been hung for 5
// seconds a message gets no answer at once and is not delivered. A message
// that timed out is delivered when the hang ends, before anything else of
// that program runs; if the hang ends within the time-out, the message is
// answered then. Keystrokes for a hung program wait for it too.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "desktop/Scheduler.h"
#include "desktop/WindowHandler.h"
#include "driver/WindowSystem.h"

namespace qv {

enum class ShowState { Normal, Minimized, Hidden };

// How a window is made. Defaults: a visible child at the back of its siblings.
struct WindowDesc {
  std::string className;
  std::string title;
  Hwnd parent = 0;          // 0: a top-level window
  bool atFront = false;     // true: in front of its siblings, else behind them
  bool activate = false;    // top-level only: becomes the foreground window
  bool topmost = false;     // top-level only
  ShowState show = ShowState::Normal;
  // A control that answers WM_GETTEXT and WM_SETTEXT from a content of its
  // own, apart from the caption the system holds (which Title gives): `title`
  // is then its first content and its caption stays empty.
  bool keepsContent = false;
  int program = 0;          // the program the window belongs to (0: the system's)
};

class Desktop : public WindowSystem {
 public:
  Desktop() = default;
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // --- Windows -------------------------------------------------------------------

  // Makes a window; a parent that does not exist gives 0. The handler, if any,
  // is kept until the window is destroyed.
  Hwnd Create(const WindowDesc& desc, std::shared_ptr<WindowHandler> handler = nullptr);
  // Destroys the window and all its descendants. If it was the foreground
  // window, the front-most visible top-level window takes its place.
  void Destroy(Hwnd window);
  bool Exists(Hwnd window) const;
  Hwnd Parent(Hwnd window) const;
  // Direct children front to back; 0 lists the top-level windows.
  std::vector<Hwnd> Children(Hwnd parent) const;
  // Moves the window in front of / behind its siblings (a top-level window
  // stays behind the topmost ones unless it is topmost itself).
  void MoveToFront(Hwnd window);
  void MoveToBack(Hwnd window);
  ShowState State(Hwnd window) const;
  bool IsTopmost(Hwnd window) const;
  // The window's caption, as the system holds it (no message).
  void SetTitle(Hwnd window, std::string_view text);
  std::string TitleOf(Hwnd window) const;
  // The window's text as WM_GETTEXT gives it (its content, for a window that
  // keeps one), read or replaced without a message to its handler.
  std::string ContentOf(Hwnd window) const;
  void SetContent(Hwnd window, std::string_view text);
  std::string ClassOf(Hwnd window) const;
  // Readable dump of the tree under `root` (0: all), one window a line, for
  // failure messages of tests.
  std::string Dump(Hwnd root = 0) const;

  // --- Programs ----------------------------------------------------------------------

  // `program` stops answering for `seconds` from now (a hang in progress is
  // lengthened to the later end).
  void Hang(int program, double seconds);
  // True from Hang until the hang has ended and its held messages have run.
  bool Hung(int program) const;
  // When the program's hang ends (now, if it is not hung).
  double HungUntil(int program) const;
  // How long a sender waits for a hung program (default 5 s).
  void SetSendTimeout(double seconds) { sendTimeout_ = seconds; }

  // --- Time -------------------------------------------------------------------------

  Scheduler& Events() { return scheduler_; }
  // Queues an event at `at` / after `delay` seconds of virtual time.
  Scheduler::EventId Schedule(double at, std::function<void()> fn) { return scheduler_.Schedule(at, std::move(fn)); }
  Scheduler::EventId After(double delay, std::function<void()> fn) { return scheduler_.After(delay, std::move(fn)); }
  void Cancel(Scheduler::EventId id) { scheduler_.Cancel(id); }
  // Runs the world until `time`: every event due up to then runs, the clock
  // ends at `time` (or later, if it already was).
  void RunUntil(double time);
  // The local time of day at clock 0, in seconds after midnight (default
  // 9:05:07 PM), and the local time of day now.
  void SetWallClockStart(double secondsAfterMidnight) { wallStart_ = secondsAfterMidnight; }
  double TimeOfDay() const;

  // --- WindowSystem ---------------------------------------------------------------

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

  // Restoring a window brings it in front of its siblings; minimizing one
  // puts it behind them, so the next one comes in front (as MDI does). Both
  // wait for a hung program as messages do.
  void ShowNormal(Hwnd window) override;
  void ShowMinimized(Hwnd window) override;
  void SetTopmost(Hwnd window) override;
  bool ActivateByTitle(std::string_view title) override;
  void Activate(Hwnd window) override;
  Hwnd Foreground() override;
  // Delivered at once to the foreground window's handler (WindowHandler::OnKeys).
  void SendKeys(std::string_view keys) override;

  void ProcessPendingEvents() override;
  void WaitForEvents(double deadline) override;
  double Now() override;

  // A tick never starts while the previous tick of the same timer still runs
  // (it may pump events); a tick falling due meanwhile is dropped.
  int StartTimer(double intervalSeconds, std::function<void()> tick) override;
  void StopTimer(int id) override;

 private:
  struct Window {
    std::string className;
    std::string text;      // the caption
    std::string content;   // WM_GETTEXT's text, if keepsContent
    bool keepsContent = false;
    int program = 0;
    Hwnd parent = 0;
    std::vector<Hwnd> children;  // front to back
    ShowState show = ShowState::Normal;
    bool topmost = false;
    std::shared_ptr<WindowHandler> handler;
  };
  struct HangState {
    double since = 0;
    double until = 0;
    Scheduler::EventId end = 0;
    std::vector<std::function<void()>> held;  // messages to deliver when it ends
  };
  struct Timer {
    double interval = 0;
    std::shared_ptr<std::function<void()>> tick;
    Scheduler::EventId pending = 0;
    bool running = false;
  };

  const Window* Find(Hwnd window) const;
  Window* Find(Hwnd window);
  std::vector<Hwnd>& SiblingsOf(Hwnd parent);
  void Place(Hwnd window, bool front);
  std::shared_ptr<WindowHandler> HandlerOf(Hwnd window);
  void ArmTimer(int id, double due);
  void FireTimer(int id);
  void DumpInto(std::string& out, Hwnd window, int depth) const;
  // Delivers a message to `window` as SendMessageTimeout does; false (and
  // `deliver` not run now) if the window's program did not answer. A message
  // without effect (a read) is not held for later.
  bool Send(Hwnd window, const std::function<void()>& deliver, bool hold = true);
  void EndHang(int program);

  std::unordered_map<Hwnd, Window> windows_;
  std::vector<Hwnd> topLevel_;  // front to back
  Hwnd nextHandle_ = 0x10010;
  Hwnd foreground_ = 0;
  Scheduler scheduler_;
  std::unordered_map<int, Timer> timers_;
  int nextTimer_ = 1;
  double wallStart_ = 21 * 3600 + 5 * 60 + 7;
  std::unordered_map<int, HangState> hangs_;
  double sendTimeout_ = 5.0;
  bool answered_ = false;
};

}  // namespace qv
