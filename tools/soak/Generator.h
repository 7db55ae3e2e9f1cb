#pragma once
// The soak's scenario: from a seed, a room of members making `requests`
// requests of all four kinds, valid and invalid, said once or repeated, with
// the operator at work and the client at fault meanwhile; then the faults
// cleared, the room and the mailbox put back, and ten quiet minutes for the
// queues to drain. Same seed and count, same plan, on every platform.

#include "tools/soak/Plan.h"

namespace qv::soak {

Plan Generate(unsigned long long seed, int requests);

}  // namespace qv::soak
