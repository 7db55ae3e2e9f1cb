#pragma once
// Small window trees on the in-memory desktop for the driver's own checks:
// hand-built client windows whose reactions a test scripts itself (a window
// that never comes, a box that never empties), and a guard that fails a wait
// that looks again without letting time pass.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/Desktop.h"
#include "driver/AolDriver.h"

namespace qv::test {

// Calls back on the messages a test cares about.
struct ScriptedHandler : WindowHandler {
  std::function<void(Hwnd)> click;                  // WM_LBUTTONUP
  std::function<void(Hwnd, unsigned char)> chr;     // WM_CHAR
  std::function<void(Hwnd, int)> keyDown;           // WM_KEYDOWN
  std::function<void(Hwnd, std::string_view)> keys; // keystrokes while foreground
  std::function<void(Hwnd, bool)> check;            // BM_SETCHECK
  std::function<bool(Hwnd)> close;                  // WM_CLOSE; true = handled
  std::vector<std::string> entries;                 // list entries
  int curSel = -1;

  void OnLButtonUp(Hwnd w) override { if (click) click(w); }
  void OnChar(Hwnd w, unsigned char c) override { if (chr) chr(w, c); }
  void OnKeyDown(Hwnd w, int k) override { if (keyDown) keyDown(w, k); }
  void OnKeys(Hwnd w, std::string_view k) override { if (keys) keys(w, k); }
  void OnSetCheck(Hwnd w, bool c) override { if (check) check(w, c); }
  bool OnClose(Hwnd w) override { return close ? close(w) : false; }
  int ListCount(Hwnd) override { return static_cast<int>(entries.size()); }
  std::string ListText(Hwnd, int i) override { return entries.at(static_cast<std::size_t>(i)); }
  void ListSetCurSel(Hwnd, int i) override { curSel = i; }
};

// Counts the looks of every wait and throws when many of them follow one
// another with the clock standing still: a loop that spins.
class SpinGuardDesktop : public Desktop {
 public:
  void ProcessPendingEvents() override {
    ++pumps;
    if (Now() == lastPumpTime_) {
      if (++pumpsAtSameTime_ > spinLimit) throw std::runtime_error("a wait spins");
    } else {
      lastPumpTime_ = Now();
      pumpsAtSameTime_ = 0;
    }
    Desktop::ProcessPendingEvents();
  }
  void WaitForEvents(double deadline) override {
    ++blocks;
    Desktop::WaitForEvents(deadline);
  }
  long pumps = 0;
  long blocks = 0;
  int spinLimit = 500;

 private:
  double lastPumpTime_ = -1;
  int pumpsAtSameTime_ = 0;
};

// A client frame window with its MDI area, and helpers to add windows.
struct DesktopFixture : ::testing::Test {
  SpinGuardDesktop desk;
  TimeLimits limits;
  std::unique_ptr<AolDriver> driverPtr;
  Hwnd frame = 0;
  Hwnd mdi = 0;
  Hwnd own = 0;

  AolDriver& driver() {
    if (!driverPtr) {
      driverPtr = std::make_unique<AolDriver>(desk, limits);
      driverPtr->SetOwnWindow(own);
    }
    return *driverPtr;
  }

  // The program the client's windows belong to: it can hang (Desktop::Hang).
  static constexpr int kClientProgram = 1;

  void MakeClient() {
    own = desk.Create({"ThunderRT6FormDC", "Quorvane Server By: Zantik"});
    WindowDesc desc{"AOL Frame25", "America  Online", 0, true, true};
    desc.program = kClientProgram;
    frame = desk.Create(desc);
    mdi = Add(frame, "MDIClient");
  }

  Hwnd Add(Hwnd parent, const std::string& cls, const std::string& title = "",
           std::shared_ptr<WindowHandler> handler = nullptr, bool front = false) {
    WindowDesc desc;
    desc.className = cls;
    desc.title = title;
    desc.parent = parent;
    desc.atFront = front;
    desc.program = kClientProgram;
    return desk.Create(desc, std::move(handler));
  }
  // `count` children of class `cls` behind the others of `parent`.
  std::vector<Hwnd> AddMany(Hwnd parent, const std::string& cls, int count) {
    std::vector<Hwnd> made;
    for (int i = 0; i < count; ++i) made.push_back(Add(parent, cls));
    return made;
  }
  // A client child window in front of the others in the MDI area.
  Hwnd AddChild(const std::string& title) { return Add(mdi, "AOL Child", title, nullptr, true); }
};

// Real time a wait of tens of virtual seconds may take: it must not sleep in
// real time, but a loaded machine and the sanitizers slow every look down.
// Measured on an idle machine: about 10 ms without sanitizers, 0.3 s with.
inline constexpr double kRealSecondsBound = 3.0;

// Real time spent by a call, in seconds.
template <class F>
double RealSeconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qv::test
