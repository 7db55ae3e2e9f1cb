/*
 * Gathers one Observation from queue changes, ended waits, and the caller's Look and Ticking
 * calls, all timed by the same clock. A queue change is worked out by comparing the box with the
 * copy kept from the change before. Queue changes, wait ends and tick starts also pass through
 * Look, which records nothing until WatchStands has supplied `running` and `room`.
 */
#include "tools/soak/Watch.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "driver/WindowSystem.h"
#include "tools/practice/Cp1252.h"

namespace qv::soak {

namespace {

constexpr std::size_t kMaxNotes = 5;
// Rounding of the clock's sums.
constexpr double kEpsilon = 1e-6;

ListBox& QueueBox(ServerState& state, Queue queue) {
  switch (queue) {
    case Queue::Send: return state.List2;
    case Queue::List: return state.List4;
    case Queue::Find: return state.List7;
    case Queue::Status: break;
  }
  return state.List8;
}

constexpr Queue kQueues[] = {Queue::Send, Queue::List, Queue::Find, Queue::Status};

}  // namespace

// With a limit of 10 s, a last look of 0.5 s and an interval of 0.25 s, a wait of 10.75 s still
// passes and one of 10.76 s does not.
bool Outlasted(const WaitSpan& span) {
  return span.own > span.limit + span.lastLook + span.interval + kEpsilon;
}

// Entries already queued are copied first, so they are not reported as added later. The callbacks
// hold `this`, so the destructor must clear them, and `state` has to outlive the watch.
Watch::Watch(ServerState& state, WindowSystem& clock) : state_(state), clock_(clock) {
  for (Queue q : kQueues) {
    ListBox& box = QueueBox(state_, q);
    last_[static_cast<std::size_t>(q)] = box.Entries();
    box.onChange = [this, q] { Changed(q); };
  }
}

Watch::~Watch() {
  for (Queue q : kQueues) QueueBox(state_, q).onChange = nullptr;
}

// Going from [a, b] to [b, c] logs a as removed, then c as added, both at the same time.
void Watch::Changed(Queue queue) {
  const std::vector<std::string>& now = QueueBox(state_, queue).Entries();
  std::vector<std::string>& before = last_[static_cast<std::size_t>(queue)];
  if (now == before) return;  // only the selection moved
  const double t = clock_.Now();
  // Entries of a queue are unique (AddIfAbsent), so a set difference is exact.
  for (const std::string& entry : before)
    if (std::find(now.begin(), now.end(), entry) == now.end())
      seen_.queueEvents.push_back({t, queue, practice::Cp1252ToUtf8(entry), false});
  for (const std::string& entry : now)
    if (std::find(before.begin(), before.end(), entry) == before.end())
      seen_.queueEvents.push_back({t, queue, practice::Cp1252ToUtf8(entry), true});
  before = now;
  Look();
}

void Watch::WatchStands(Sights sights) {
  sights_ = std::move(sights);
  Look();
}

// The end is first set equal to the start, so a tick that never reports its end stays in the list
// with zero length.
void Watch::Ticking(bool begins) {
  const double t = clock_.Now();
  if (begins) {
    Look();
    seen_.ticks.emplace_back(t, t);
  } else if (!seen_.ticks.empty()) {
    seen_.ticks.back().second = t;
  }
}

void Watch::Look() {
  if (!sights_.running || !sights_.room) return;
  const double t = clock_.Now();
  const bool running = sights_.running();
  const bool requestsOn = state_.Command4 == kCaptionRequestsOn;
  const long long room = sights_.room();
  const int mails = static_cast<int>(state_.List1.Count());
  if (sights_.front) {
    // Without a room, `front` is not asked and the room counts as not in front.
    const bool front = room != 0 && sights_.front();
    if (seen_.roomFront.empty() || seen_.roomFront.back().second != front) seen_.roomFront.emplace_back(t, front);
  }
  std::vector<Stand>& stands = seen_.stands;
  if (!stands.empty()) {
    const Stand& last = stands.back();
    if (last.running == running && last.requestsOn == requestsOn && last.room == room && last.mails == mails &&
        banText_ == state_.Text10) {
      // An unchanged stand only moves lastLook_ forward. If looks at 3.0 and 5.0 agree and the one
      // at 7.0 differs, the new stand gets since 5.0 and t 7.0.
      lastLook_ = t;
      return;
    }
  }
  banText_ = state_.Text10;
  stands.push_back({stands.empty() ? t : lastLook_, t, running, requestsOn, room, mails,
                    practice::Cp1252ToUtf8(banText_)});
  lastLook_ = t;
}

void Watch::WaitEnded(const WaitSpan& span) {
  Look();
  ++seen_.waits;
  if (!Outlasted(span)) return;
  ++seen_.waitBreaks;
  // Breaks past the fifth are still counted, but no longer described.
  if (seen_.waitNotes.size() >= kMaxNotes) return;
  char note[160];
  std::snprintf(note, sizeof note, "at %.3f a wait with a limit of %.3f s took %.3f s of its own (last look %.3f s)",
                clock_.Now(), span.limit, span.own, span.lastLook);
  seen_.waitNotes.push_back(note);
}

}  // namespace qv::soak
