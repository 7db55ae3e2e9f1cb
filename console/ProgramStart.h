#pragma once
// Program start: the splash window `start`, its 4-second wait (ended early by
// a click or a key), and the load sequence that runs once while it closes:
// the main window's load, the three load announcements, the placement of the
// main window near the top right corner of the screen, and its showing.

#include <functional>
#include <string>

#include "console/Console.h"
#include "console/MainWindowPort.h"
#include "driver/Driver.h"
#include "driver/WindowSystem.h"
#include "styling/Announcer.h"

namespace qv {

// What the start needs of the splash window.
class SplashPort {
 public:
  virtual ~SplashPort() = default;
  virtual Hwnd Handle() = 0;
  // Takes the splash window off the screen for good.
  virtual void Dismiss() = 0;
};

// The splash's wait before it closes by itself, in seconds.
inline constexpr double kSplashSeconds = 4.0;
// The splash timer's interval: its first tick starts the wait.
inline constexpr double kSplashTimerSeconds = 0.001;

class ProgramStart {
 public:
  struct Parts {
    WindowSystem& windows;  // the splash timer
    Driver& driver;
    Announcer& announcer;
    Console& console;
    MainWindowPort& mainWindow;
    SplashPort& splash;
    std::function<std::string()> longTimeText;
  };

  explicit ProgramStart(Parts parts);
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // The splash window is loaded: kept on top, its timer running.
  void Form_Load();
  // A tick of the splash timer: the first waits 4 s, then closes the splash.
  void Timer1_Timer();
  // A click on the splash, or a key that types a character: closes it at once.
  void Form_Click();
  void Form_KeyPress();

  // True once the splash has begun to close (the load sequence ran or runs).
  bool Closed() const { return closed_; }
  // True once the load sequence has finished and the main window is shown.
  bool Loaded() const { return loaded_; }

 private:
  void Close();
  void LoadSequence();
  void StopTimer();

  Parts parts_;
  int timerId_ = 0;
  bool waiting_ = false;
  bool closed_ = false;
  bool loaded_ = false;
};

// The main window's outer width in twips.
inline constexpr int kMainWindowOuterWidthTwips = 5010;
// Where the load sequence places the main window on a screen of that size:
// left edge 5050 twips left of the right edge, top edge at height / 500.
inline int MainWindowLeftTwips(int screenWidthTwips) { return screenWidthTwips - 5050; }
inline int MainWindowTopTwips(int screenHeightTwips) { return screenHeightTwips / 500; }

}  // namespace qv
