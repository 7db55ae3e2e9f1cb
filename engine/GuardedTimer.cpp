#include "engine/GuardedTimer.h"

#include <utility>

namespace qv {

GuardedTimer::GuardedTimer(WindowSystem& windows, Announcer& announcer, double intervalSeconds,
                           std::function<void()> handler)
    : windows_(windows),
      announcer_(announcer),
      interval_(intervalSeconds),
      handler_(std::move(handler)) {}

GuardedTimer::~GuardedTimer() {
  *alive_ = false;
  Disarm();
  if (outer_ != nullptr && outer_->waiter_ == this) outer_->waiter_ = nullptr;
}

void GuardedTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    Disarm();
  } else if (!running_ && !heldBack_) {
    Arm();
  }
  // While the handler runs (or waits for an announcement to end) the timer is
  // re-armed when it returns, if it is still enabled then.
}

void GuardedTimer::Arm() {
  if (platformId_ != 0) return;
  platformId_ = windows_.StartTimer(interval_, [this] { Fire(); });
}

void GuardedTimer::Disarm() {
  if (platformId_ == 0) return;
  windows_.StopTimer(platformId_);
  platformId_ = 0;
}

void GuardedTimer::Fire() {
  if (running_ || heldBack_ || !enabled_) return;
  Disarm();
  heldBack_ = true;
  auto alive = alive_;
  announcer_.RunWhenFree([this, alive] {
    if (!*alive) return;
    heldBack_ = false;
    Start();
  });
}

void GuardedTimer::Start() {
  if (enabled_ && outer_ != nullptr && outer_->running_) {
    outer_->waiter_ = this;  // started by ResumeAfterOuter
    return;
  }
  if (enabled_) {
    auto alive = alive_;
    running_ = true;
    handler_();
    if (!*alive) return;
    running_ = false;
    if (GuardedTimer* waiter = std::exchange(waiter_, nullptr)) waiter->ResumeAfterOuter();
  }
  if (enabled_) Arm();
}

void GuardedTimer::ResumeAfterOuter() {
  // From the event loop, not from inside the handler that has just returned.
  if (enabled_ && !running_ && !heldBack_) Arm();
}

}  // namespace qv
