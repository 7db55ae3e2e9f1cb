#pragma once
// The five invariants of a soak run, checked from what the replacement client
// recorded (the practice report: room lines, mails, the server's queues at the
// end) and what the soak watched (queue entries taken and given up, waits).
//
// 1. No request is answered by two mails, and no mail is sent that no request
//    asked for. A mail answers one queue entry of its key that was taken
//    before it; a key can be answered no more often than its entries were
//    taken, nor more often than its request was said in the room.
// 2. Every request the server took (send, find, list) is, at the end,
//    answered by a mail (a refused one with a "mailbox is full" line standing
//    for it), still in its queue, or removed by the operator.
// 3. Every "sent", "find results sent", "find not found" and "List sent to"
//    line of the server stands for a mail the client sent, and every
//    "mailbox is full" line for one it refused, each mail for one line.
// 4. No wait outlasted its limit, and the run came to its end.
// 5. Every request queued once the faults have cleared and the room and the
//    mailbox are back (or taken later) is answered, and has left its queue,
//    within ten virtual minutes.

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/soak/Plan.h"
#include "tools/soak/Watch.h"

namespace qv::soak {

// How long after the faults have cleared every queued request must be served.
inline constexpr double kDrainSeconds = 600;
// How long after the operator's double-click an entry may leave its queue and
// count as removed by it (the removal waits for a running announcement).
inline constexpr double kRemovalSeconds = 120;

struct Verdict {
  int requests = 0;  // requests the plan made
  int served = 0;    // taken requests answered: a mail sent, a status line said
  int refused = 0;   // taken requests whose mail the client refused
  int queued = 0;    // entries left in the four queues at the end
  std::array<int, 5> breaks{};      // per invariant, 1 to 5
  std::vector<std::string> notes;   // the first few breaks, described
  bool Holds() const;
};

Verdict Check(const Plan& plan, const nlohmann::ordered_json& report, const Observation& seen);

}  // namespace qv::soak
