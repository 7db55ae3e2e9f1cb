#include "tools/soak/Watch.h"

#include <algorithm>
#include <cstdio>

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

bool Outlasted(const WaitSpan& span) {
  return span.own > span.limit + span.lastLook + span.interval + kEpsilon;
}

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
}

void Watch::WaitEnded(const WaitSpan& span) {
  ++seen_.waits;
  if (!Outlasted(span)) return;
  ++seen_.waitBreaks;
  if (seen_.waitNotes.size() >= kMaxNotes) return;
  char note[160];
  std::snprintf(note, sizeof note, "at %.3f a wait with a limit of %.3f s took %.3f s of its own (last look %.3f s)",
                clock_.Now(), span.limit, span.own, span.lastLook);
  seen_.waitNotes.push_back(note);
}

}  // namespace qv::soak
