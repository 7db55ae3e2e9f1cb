#pragma once
// One run of aolsim.exe in its own process, for the end-to-end tests: started
// with a scenario, asked to end through its control window, its report read
// back. Every wait has a time limit.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "driver/AolDriver.h"
#include "driver/win32/Win32WindowSystem.h"

namespace qv::e2e {

class AolSimSession {
 public:
  // Writes the scenario (UTF-8) to a fresh folder and starts aolsim.exe on it.
  explicit AolSimSession(const std::string& scenario);
  ~AolSimSession();
  AolSimSession(const AolSimSession&) = delete;
  AolSimSession& operator=(const AolSimSession&) = delete;

  // Whether the process started; why not, if it did not.
  bool Started() const { return started_; }
  const std::string& Failure() const { return failure_; }

  // Waits (at most `limit` seconds) until aolsim says its windows are up;
  // if it does not, Failure() says what was seen.
  bool WaitReady(double limit = 30);
  // Whether aolsim runs, and what its control window says.
  std::string Status() const;

  // Asks aolsim to end and waits for it (at most `limit` seconds), then reads
  // its report. A JSON null if it did not end or wrote no report.
  nlohmann::json Finish(double limit = 30);

 private:
  HWND ControlWindow() const;

  PROCESS_INFORMATION process_{};
  bool started_ = false;
  std::string failure_;
  std::string folder_;
  std::string report_;
};

// The driver's time limits for these tests: shorter than a person's, long
// enough for a loaded machine.
TimeLimits E2eLimits();

// The classes and titles of every top-level window's tree of the desktop of
// this process: the diagnosis printed when a wait runs out.
std::string DescribeWindows(WindowSystem& windows);

// A test beside one aolsim run, with the real driver over this process's
// desktop.
class AolSimTest : public ::testing::Test {
 protected:
  explicit AolSimTest(Win32Options options = {}) : windows_(options) {}

  // Starts aolsim with `scenario` and waits until its chat room is up.
  void Start(const std::string& scenario);
  // Ends aolsim and gives its report (an empty object if it wrote none).
  nlohmann::json Finish();

  Win32WindowSystem windows_;
  AolDriver driver_{windows_, E2eLimits()};
  std::unique_ptr<AolSimSession> sim_;
};

}  // namespace qv::e2e
