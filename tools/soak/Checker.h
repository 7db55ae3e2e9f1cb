#pragma once
// The six invariants of a soak run, checked from what the replacement client
// recorded (the practice report: room lines, mails, the server's queues at the
// end) and what the soak watched (queue entries taken and given up, waits,
// how the world stood).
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
// 6. Every valid request said in a chat room the client shows, while the
//    server runs and takes requests, is served (its mail sent, its status
//    line said), refused in the room, removed by the operator, or still
//    queued at the end: the server's own take is not the measure, the room
//    is. Valid when said (Watch.h's Stand at that moment): a line the server
//    may take by its form (Plan::requestLines), said by a name the ban text
//    does not hold (a status request by any name), a send's number at most
//    the mail list's count, the engine's tick enabled, the requests toggle
//    on, and the line standing in a chat room of the client (one said while
//    the client has quit is said to no room and is not in the report).
//    A line said while an equal entry is still queued folds into it, as
//    AddIfAbsent folds it (entries compared as the queue compares them: "send
//    2" and "SEND 2" are one entry, "send 02" another); else it must be
//    taken by the time the server took a request said after it in the same
//    room (it reads a room's lines in their order, so it had read this one
//    by then), and before its room ended.
//    Requests going off do not end a line's reading: the server still takes
//    the lines said before the caption went off.
//    Left out, and counted apart (Verdict::leftOut):
//    - a line no tick could read before its reading ended: the server reads
//      the room only as a tick begins, and only where it stands in front of
//      the client's other windows with the client answering (a room behind
//      another window, or a hung client, reads as no room); a tick that
//      serves a mail reads nothing until the next one begins. The reading
//      ends where its room ends (a quit; the start after it brings a new
//      room), where the client's window has scrolled it to its top or away
//      (AolClient::kTranscriptLines later lines), or where the operator's
//      Get List or ban makes it one the intake drops. A stop only pauses it;
//    - a status request answered less than kMarginSeconds before its room
//      ended: the client quit with the reply on its way to the room.
//    The soak's rooms change only by a quit and a start: a room left for
//    another (`room NAME`, which the generator does not make) counts as ended.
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
// How long before its room ends a status request may be answered and still
// be left out of the sixth invariant when the room never shows the reply:
// the server takes the entry from its queue, then styles and types the
// reply, and the client shows it in its own time; a client that quits
// meanwhile takes the line with it (the soak holds a quit back only while a
// line of the server's is already on its way to the room). Nothing else in
// the invariant needs a margin: requests off count from the caption's
// change, where the server marks the room, and a quit ends only the reading
// of lines that no tick had a chance to read.
inline constexpr double kMarginSeconds = 2;

struct Verdict {
  int requests = 0;  // requests the plan made
  int served = 0;    // taken requests answered: a mail sent, a status line said
  int refused = 0;   // taken requests whose mail the client refused
  int queued = 0;    // entries left in the four queues at the end
  int said = 0;      // valid request lines said in the room that the sixth invariant follows
  int leftOut = 0;   // valid request lines it leaves out (Checker.h, invariant 6)
  std::array<int, 6> breaks{};      // per invariant, 1 to 6
  std::vector<std::string> notes;   // the first few breaks, described
  bool Holds() const;
};

Verdict Check(const Plan& plan, const nlohmann::ordered_json& report, const Observation& seen);

}  // namespace qv::soak
