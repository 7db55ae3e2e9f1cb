#pragma once
// A timer of the main window whose handler is never entered again while it
// runs, and never runs during an announcement (Announcer::RunWhenFree).
//
// The platform timer is stopped while the handler runs and started again when
// it returns (if the timer is still enabled), so ticks that would fall due
// meanwhile are dropped, as Win32 drops a timer's ticks that find its handler
// still busy, and the next tick comes one interval after the handler returned.
//
// A handler that waits long (the announcement cycle waits two minutes, ticks
// running inside its wait) must not start inside another timer's handler:
// there it would hold that handler, and every tick with it, for the whole
// wait. Win32 does not promise the order in which two due timers come, so
// `NeverInside` makes such a handler wait until the other one has returned.

#include <functional>
#include <memory>

#include "driver/WindowSystem.h"
#include "styling/Announcer.h"

namespace qv {

class GuardedTimer {
 public:
  GuardedTimer(WindowSystem& windows, Announcer& announcer, double intervalSeconds,
               std::function<void()> handler);
  ~GuardedTimer();
  GuardedTimer(const GuardedTimer&) = delete;
  GuardedTimer& operator=(const GuardedTimer&) = delete;

  void SetEnabled(bool enabled);
  // This timer's handler never starts while `outer`'s runs; it starts once
  // `outer`'s has returned. `outer` must outlive this timer or be told first.
  void NeverInside(GuardedTimer& outer) { outer_ = &outer; }
  bool Enabled() const { return enabled_; }
  bool Running() const { return running_; }

 private:
  void Arm();
  void Disarm();
  void Fire();
  void Start();
  void ResumeAfterOuter();

  WindowSystem& windows_;
  Announcer& announcer_;
  double interval_;
  std::function<void()> handler_;
  bool enabled_ = false;
  bool running_ = false;
  bool heldBack_ = false;
  int platformId_ = 0;
  GuardedTimer* outer_ = nullptr;   // see NeverInside
  GuardedTimer* waiter_ = nullptr;  // a timer waiting for this one's handler to return
  // Shared with callbacks that may outlive this object in a pump's queue.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
