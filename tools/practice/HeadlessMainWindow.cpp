/*
 * Stands in for the main window by recording what the program shows and by handing out answers and
 * menu choices queued beforehand, so no call waits for an operator. A real window on the in-memory
 * desktop backs it, and a close event there ends in the same Close as a direct call. Attach has to
 * come before the timers or the unload callback can have any effect. Once closed, the object stays
 * readable, but it can be neither shown again nor have its timers switched on.
 */
#include "tools/practice/HeadlessMainWindow.h"

#include <utility>

namespace qv::practice {

namespace {

// WM_CLOSE to the main window closes it the same way as its close area.
class MainWindowEvents final : public WindowHandler {
 public:
  explicit MainWindowEvents(HeadlessMainWindow& window) : window_(window) {}
  bool OnClose(Hwnd) override {
    window_.Close();
    return true;
  }

 private:
  HeadlessMainWindow& window_;
};

}  // namespace

// The event handler keeps a reference to this object, so the desktop window must not outlive it;
// the destructor sees to that.
HeadlessMainWindow::HeadlessMainWindow(Desktop& desktop) : desktop_(desktop) {
  // Made hidden at start; the load sequence places and shows it.
  WindowDesc desc;
  desc.className = kMainWindowClass;
  desc.show = ShowState::Hidden;
  hwnd_ = desktop_.Create(desc, std::make_shared<MainWindowEvents>(*this));
}

// Does not go through Close, so it does not itself run the unload callback.
HeadlessMainWindow::~HeadlessMainWindow() {
  if (desktop_.Exists(hwnd_)) desktop_.Destroy(hwnd_);
}

// The timers are kept as plain pointers and not owned; they must still exist when Close switches
// them off.
void HeadlessMainWindow::Attach(GuardedTimer& timer1, GuardedTimer& timer2,
                                std::function<void()> onUnload) {
  timer1_ = &timer1;
  timer2_ = &timer2;
  onUnload_ = std::move(onUnload);
}

// The outer optional says whether an answer is waiting, the inner one whether it is a text or
// Cancel. Passing nothing therefore still replaces an earlier answer.
void HeadlessMainWindow::SetNextAnswer(std::optional<std::string> text) {
  nextAnswer_ = std::move(text);
}

void HeadlessMainWindow::QueueMenuChoice(MenuItem item) { menuChoices_.push_back(item); }

std::string HeadlessMainWindow::Title() const { return desktop_.TitleOf(hwnd_); }

PixelPoint HeadlessMainWindow::OverlayPosition(Overlay overlay) {
  return overlay == Overlay::Running ? running_ : requestsOff_;
}

void HeadlessMainWindow::SetOverlayLeft(Overlay overlay, int left) {
  (overlay == Overlay::Running ? running_ : requestsOff_).left = left;
}

void HeadlessMainWindow::SetOverlayTop(Overlay overlay, int top) {
  (overlay == Overlay::Running ? running_ : requestsOff_).top = top;
}

void HeadlessMainWindow::ShowMessage(std::string_view text) {
  boxes_.push_back({desktop_.Now(), std::string(text)});
}

// Cancel, no answer and an empty text all return an empty string, so the caller cannot tell them
// apart.
std::string HeadlessMainWindow::AskText(std::string_view, std::string_view, std::string_view) {
  if (!nextAnswer_) return {};  // no answer given: the operator cancels
  const std::optional<std::string> answer = std::move(*nextAnswer_);
  // Moving the value out leaves the outer optional filled; without the reset the next dialog would
  // take it as its own answer.
  nextAnswer_.reset();
  return answer ? *answer : std::string();
}

MenuItem HeadlessMainWindow::PopUpOptionsMenu() {
  if (menuChoices_.empty()) return MenuItem::None;
  const MenuItem item = menuChoices_.front();
  menuChoices_.pop_front();
  return item;
}

void HeadlessMainWindow::Minimize() { desktop_.ShowMinimized(hwnd_); }

void HeadlessMainWindow::SetTitle(std::string_view title) { desktop_.SetTitle(hwnd_, title); }

void HeadlessMainWindow::Close() {
  if (closed_) return;
  // Set before the callback runs, so a Close from inside it returns at once and a timer it tries
  // to start stays off.
  closed_ = true;
  if (onUnload_) onUnload_();
  // The window is gone: its timers go with it.
  SetTimerEnabled(EngineTimer::Timer1, false);
  SetTimerEnabled(EngineTimer::Timer2, false);
  shown_ = false;
  if (desktop_.Exists(hwnd_)) desktop_.Destroy(hwnd_);
}

// The position is only stored for reading back; the desktop is not told of it.
void HeadlessMainWindow::PlaceAndShow(int leftTwips, int topTwips) {
  if (closed_) return;
  leftTwips_ = leftTwips;
  topTwips_ = topTwips;
  shown_ = true;
  desktop_.ShowNormal(hwnd_);
  desktop_.SetTopmost(hwnd_);
}

void HeadlessMainWindow::SetTimerEnabled(EngineTimer timer, bool enabled) {
  GuardedTimer* t = timer == EngineTimer::Timer1 ? timer1_ : timer2_;
  // Before Attach there is no timer and the call does nothing. After closing, a request to enable
  // becomes a disable.
  if (t) t->SetEnabled(enabled && !closed_);
}

bool HeadlessMainWindow::TimerEnabled(EngineTimer timer) {
  const GuardedTimer* t = timer == EngineTimer::Timer1 ? timer1_ : timer2_;
  return t && t->Enabled();
}

HeadlessSplash::HeadlessSplash(Desktop& desktop) : desktop_(desktop) {
  WindowDesc desc;
  desc.className = kMainWindowClass;
  desc.activate = true;
  hwnd_ = desktop_.Create(desc);
}

// Can be called repeatedly; the window may also have gone from the desktop already.
void HeadlessSplash::Dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  if (desktop_.Exists(hwnd_)) desktop_.Destroy(hwnd_);
}

}  // namespace qv::practice
