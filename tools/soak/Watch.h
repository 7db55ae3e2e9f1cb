#pragma once
// What the soak watches while the world runs, besides what the client
// records: every entry the server's queues take and give up, every wait of
// the driver against its limit, and how the world stood for a request said
// in the room (Stand). The queues are watched as the main window's views
// watch them (ListBox::onChange); the waits through the driver's WaitWatch.

#include <array>
#include <functional>
#include <string>
#include <utility>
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

// How the world stood, from one change to the next: what makes a request
// said in the room one the server must take (the sixth invariant, Checker.h).
// The soak sees it only when it looks: before every action of the scenario
// (so at every moment a member says a line), as every wait of the driver
// ends and as a queue changes. Every change of `running` and `requestsOn`
// comes at the moment of such a look (the console's commands run in a
// scenario action, or right after the last wait of an announcement, with no
// time between), and so does a quit (an action); so `since`, the last look
// that still saw the stand before, is when the change came.
struct Stand {
  double since = 0;         // the last look that still saw the stand before (the change came after it)
  double t = 0;             // the first look that saw this stand
  bool running = false;     // the engine's tick is enabled: Start clicked, Stop not
  bool requestsOn = false;  // the requests toggle reads "Requests on"
  long long room = 0;       // the client's chat room window; 0: none (the client has quit, or its room is not built yet)
  int mails = 0;            // entries of the mail list
  std::string banText;      // the ban text the intake tests names against, UTF-8
};

// What the soak looks at beside the server state: whether the engine's tick
// is enabled, the client's chat room window (0: none), and whether that room
// stands in front of the client's other windows, where the server reads it.
struct Sights {
  std::function<bool()> running;
  std::function<long long()> room;
  std::function<bool()> front;  // may be empty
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
  std::vector<Stand> stands;            // in time order, each holding until the next; empty unless watched
  // When the chat room came in front of the client's other windows (true)
  // or went behind one (false), as the looks saw it (a look comes at the
  // start of every tick, where the server reads the room).
  std::vector<std::pair<double, bool>> roomFront;
  // Every engine tick: when it began and when it ended. The server reads the
  // room at a tick's start only; while a tick serves a mail it reads nothing.
  std::vector<std::pair<double, double>> ticks;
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
  // From now on records the stands, looking at once and at every wait's end
  // and queue change; Look looks at a moment of the caller's (an action's).
  void WatchStands(Sights sights);
  void Look();
  // As an engine tick begins (true) and ends (false).
  void Ticking(bool begins);
  const Observation& Seen() const { return seen_; }

 private:
  void Changed(Queue queue);

  ServerState& state_;
  WindowSystem& clock_;
  std::array<std::vector<std::string>, 4> last_;  // each queue's entries as last seen
  Observation seen_;
  Sights sights_;
  std::string banText_;  // the ban text as last seen, Windows-1252
  double lastLook_ = 0;
};

}  // namespace qv::soak
