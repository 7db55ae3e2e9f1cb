#pragma once
// What the soak watches while the world runs, besides what the client
// records: every entry the server's queues take and give up, and every wait
// of the driver against its limit. The queues are watched as the main
// window's views watch them (ListBox::onChange); the waits through the
// driver's WaitWatch.

#include <array>
#include <string>
#include <vector>

#include "driver/WaitWatch.h"
#include "engine/ServerState.h"
#include "tools/soak/Plan.h"

namespace qv {
class WindowSystem;
}

namespace qv::soak {

struct QueueEvent {
  double t = 0;
  Queue queue = Queue::Send;
  std::string entry;  // UTF-8
  bool added = false; // false: the entry left the queue
};

// A wait may overrun its limit by its last look (which began in time) and
// one pause between looks; anything more is a wait that outlasted its limit.
bool Outlasted(const WaitSpan& span);

struct Observation {
  std::vector<QueueEvent> queueEvents;  // in the order they happened
  long long waits = 0;                  // waits that ended
  int waitBreaks = 0;                   // of them, those that outlasted their limit
  std::vector<std::string> waitNotes;   // the first few of those, described
  bool stuck = false;                   // the run did not come to an end
};

class Watch final : public WaitWatch {
 public:
  // Starts watching the four request queues of `state` at once.
  Watch(ServerState& state, WindowSystem& clock);
  ~Watch() override;
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void WaitEnded(const WaitSpan& span) override;
  void MarkStuck() { seen_.stuck = true; }
  const Observation& Seen() const { return seen_; }

 private:
  void Changed(Queue queue);

  ServerState& state_;
  WindowSystem& clock_;
  std::array<std::vector<std::string>, 4> last_;  // each queue's entries as last seen
  Observation seen_;
};

}  // namespace qv::soak
