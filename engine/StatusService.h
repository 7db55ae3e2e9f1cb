#pragma once
// Status replies (phase 7 of the engine tick) and the announcement cycle (the
// handler of the announcement timer).

#include <string>
#include <string_view>

#include "driver/Driver.h"
#include "engine/Flow.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

// How long one announcement cycle waits before it speaks.
inline constexpr double kAnnouncementCycleSeconds = 120.0;

// The usage lines: "¸.·°·.·¤(" + '"' + "/" + trigger + " Send" + '"' +
// " for mail)¤·.·°·.¸", and the same with " Find" and " for finds".
std::string UsageMailLine(std::string_view trigger);
std::string UsageFindLine(std::string_view trigger);

// How many entries of the send, list and find queues contain `screenName`
// (upper-cased both, as a pattern "*" + name + "*": wildcards in the name act).
int PendingFor(const ServerState& state, std::string_view screenName);

// Answers the head of the status queue (`List8`): removes it, then says
// "... <name>, <count> requests pending" and "... <total> total commands
// pending" (send + list + find entries).
Flow ServeStatusRequest(ServerState& state, Announcer& announcer);

// One announcement cycle: waits kAnnouncementCycleSeconds (events run
// meanwhile), then says the pending count (send + list + status entries,
// counted after the wait) and the two usage lines with the trigger word.
// The lines are never kept: once one does not go (no room, or the entry box
// does not take it), the rest of the round is skipped.
void AnnouncePending(ServerState& state, Driver& driver, Announcer& announcer);

}  // namespace qv
