#pragma once
// The whole program on the real desktop: the user32 window system, the driver
// of the AOL client, the server state, the announcer, the engine with its two
// timers, the main, splash and help windows, the registry settings store, the
// console and program start. The program ends when the main window's unload
// has said its last line, or when its last window has closed.

#include <windows.h>

#include <string>

#include "console/Console.h"
#include "console/ProgramStart.h"
#include "driver/AolDriver.h"
#include "driver/win32/Win32WindowSystem.h"
#include "engine/Engine.h"
#include "engine/GuardedTimer.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"
#include "windows/HelpWindow.h"
#include "windows/MainWindow.h"
#include "windows/RegistrySettingsStore.h"
#include "windows/SplashWindow.h"

namespace qv {

class Program {
 public:
  explicit Program(HINSTANCE instance);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Shows the splash and runs until the last window has closed (or the
  // thread is told to quit). Gives the exit code.
  int Run();

  // The folder of the program file ("C:\Server", or "C:\" at a drive's root).
  static std::string Folder();

 private:
  bool AnyWindowOpen() const;
  void WindowClosed();
  // Log-off or shutdown: the engine stops, the unload runs at once, the
  // program ends.
  void SessionEnding();
  // Ends the program at once, wherever it stands.
  [[noreturn]] static void End();
  void PlayClick();
  std::string LongTimeText();

  HINSTANCE instance_;
  Win32WindowSystem windows_;
  AolDriver driver_;
  ServerState state_;
  Announcer announcer_;
  Engine engine_;
  RegistrySettingsStore settings_;
  HelpWindow help_;
  MainWindow main_;
  SplashWindow splash_;
  GuardedTimer timer1_;
  GuardedTimer timer2_;
  Console console_;
  ProgramStart start_;
  bool started_ = false;  // the windows are up; closing the last one ends the program
};

// Puts the click sound beside the program file when it is not there yet, from
// the copy the program carries; a folder that cannot be written is left alone.
void EnsureClickSound(HINSTANCE instance, const std::string& folder);

}  // namespace qv
