#include "console/ProgramStart.h"

#include "console/TimeText.h"
#include "styling/Phrases.h"

namespace qv {

ProgramStart::ProgramStart(Parts parts) : parts_(std::move(parts)) {}

ProgramStart::~ProgramStart() { StopTimer(); }

void ProgramStart::Form_Load() {
  parts_.driver.KeepOnTop(parts_.splash.Handle());
  if (timerId_ == 0 && !closed_)
    timerId_ = parts_.windows.StartTimer(kSplashTimerSeconds, [this] { Timer1_Timer(); });
}

void ProgramStart::StopTimer() {
  if (timerId_ == 0) return;
  parts_.windows.StopTimer(timerId_);
  timerId_ = 0;
}

void ProgramStart::Timer1_Timer() {
  // Ticks that fall due during the wait find it running and start nothing.
  if (waiting_ || closed_) return;
  waiting_ = true;
  StopTimer();
  parts_.driver.Wait(kSplashSeconds);
  waiting_ = false;
  Close();  // nothing when a click or key closed the splash meanwhile
}

void ProgramStart::Form_Click() { Close(); }
void ProgramStart::Form_KeyPress() { Close(); }

void ProgramStart::Close() {
  if (closed_) return;
  closed_ = true;
  StopTimer();
  LoadSequence();
}

void ProgramStart::LoadSequence() {
  Driver& driver = parts_.driver;
  Announcer& announcer = parts_.announcer;
  const std::string name = driver.SignedOnName();
  // Styling needs the main window's styled line buffer: its load runs first.
  parts_.console.Form_Load();
  announcer.Announce(phrases::kBanner);
  announcer.Announce(std::string(phrases::kLoadedByOpen) + name + phrases::kFrameClose);
  const std::string time =
      parts_.longTimeText ? ShortTimeText(parts_.longTimeText()) : std::string();
  announcer.Announce(std::string(phrases::kLoadedAtOpen) + time + phrases::kFrameClose);
  MainWindowPort& window = parts_.mainWindow;
  const int top = MainWindowTopTwips(window.ScreenHeightTwips());
  const int left = MainWindowLeftTwips(window.ScreenWidthTwips());
  window.PlaceAndShow(left, top);
  parts_.splash.Dismiss();
  loaded_ = true;
}

}  // namespace qv
