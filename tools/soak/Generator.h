#pragma once
// The soak's scenario: from a seed, a room of members making `requests`
// requests of all four kinds, valid and invalid, said once or repeated, with
// the operator at work and the client at fault meanwhile; then the faults
// cleared, the room and the mailbox put back, and ten quiet minutes for the
// queues to drain. Same seed and count, same plan, on every platform.

#include <string>
#include <vector>

#include "tools/soak/Plan.h"

namespace qv::soak {

Plan Generate(unsigned long long seed, int requests);

// The scenario as it ran: each stand-in that made its action (`made`, one
// per stand-in of `plan.standIns`) becomes that action; the others, and the
// first looks, stay clicks on the splash that do nothing, so that the replay
// has an event at every moment the run had one.
std::string ScenarioAsRun(const Plan& plan, const std::vector<bool>& made);

}  // namespace qv::soak
