#pragma once
// The virtual clock and its queue of timed events. Time never runs by itself:
// it moves only when someone waits (Advance), so a ten-minute run takes as
// long as the work done in it.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace qv {

class Scheduler {
 public:
  using EventId = std::uint64_t;

  // Seconds since the clock was made (starts at 0, never goes back).
  double Now() const { return now_; }

  // Queues `fn` to run at `at` (a time in the past runs at the next pump).
  // Events due at the same time run in the order they were queued. Returns an
  // id > 0 for Cancel.
  EventId Schedule(double at, std::function<void()> fn);
  EventId After(double delay, std::function<void()> fn) { return Schedule(now_ + delay, std::move(fn)); }
  // Removes a queued event; an id that already ran or never was is ignored.
  void Cancel(EventId id);

  // Runs every event due now, earliest first, each to its end, including
  // events that become due while they run (queued for now or earlier). An
  // event may pump again; the inner pump takes the next due events.
  void RunDue();
  // True if an event is due now.
  bool HasDue() const;
  // Moves the clock to the next event or `deadline`, whichever is earlier,
  // without running anything. Never moves it back; no move if an event is due.
  // A deadline already reached moves the clock by the smallest step, so a
  // polling loop whose rounding says "not yet" still ends.
  void Advance(double deadline);
  // Moves the clock to `time` at once, past queued events, which then run at
  // the next pump in their order (a sender blocked in a message that no one
  // answers). Never moves it back.
  void JumpTo(double time) {
    if (time > now_) now_ = time;
  }
  // Time of the earliest queued event; false if none is queued.
  bool NextTime(double* at) const;
  std::size_t PendingCount() const { return queue_.size(); }

 private:
  using Key = std::pair<double, EventId>;
  std::map<Key, std::function<void()>> queue_;
  std::map<EventId, double> timeOf_;
  double now_ = 0.0;
  EventId nextId_ = 1;
};

}  // namespace qv
