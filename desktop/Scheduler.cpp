#include "desktop/Scheduler.h"

#include <cmath>
#include <limits>

namespace qv {

Scheduler::EventId Scheduler::Schedule(double at, std::function<void()> fn) {
  const EventId id = nextId_++;
  queue_.emplace(Key{at, id}, std::move(fn));
  timeOf_.emplace(id, at);
  return id;
}

void Scheduler::Cancel(EventId id) {
  auto it = timeOf_.find(id);
  if (it == timeOf_.end()) return;
  queue_.erase(Key{it->second, id});
  timeOf_.erase(it);
}

bool Scheduler::HasDue() const { return !queue_.empty() && queue_.begin()->first.first <= now_; }

void Scheduler::RunDue() {
  while (HasDue()) {
    auto first = queue_.begin();
    std::function<void()> fn = std::move(first->second);
    timeOf_.erase(first->first.second);
    queue_.erase(first);
    if (fn) fn();
  }
}

void Scheduler::Advance(double deadline) {
  if (HasDue()) return;
  double target = deadline;
  double next = 0.0;
  if (NextTime(&next) && next < target) target = next;
  if (target > now_) {
    now_ = target;
  } else if (queue_.empty() || queue_.begin()->first.first > now_) {
    // Asked to wait for a moment already reached: a polling loop whose own
    // arithmetic (start + s - start < s) says the time is not up yet. Time
    // moves on by the smallest step, so such a loop always ends.
    now_ = std::nextafter(now_, std::numeric_limits<double>::infinity());
  }
}

bool Scheduler::NextTime(double* at) const {
  if (queue_.empty()) return false;
  *at = queue_.begin()->first.first;
  return true;
}

}  // namespace qv
