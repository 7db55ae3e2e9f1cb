#pragma once
// A served request's line in the room. It is said with the room in front;
// where the room cannot be brought there (the client hangs, or has gone and
// not yet come back), the line is kept in the server state and said, oldest
// first, as soon as a tick finds the room in front again. A request's word is
// then late, never lost.

#include <string>

#include "driver/Driver.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

// Brings the room in front and says the lines kept so far, then `line`; keeps
// them all for later if the room cannot be brought in front.
void SayReply(ServerState& state, Driver& driver, Announcer& announcer, std::string line);

// Says the kept lines, oldest first, with the room brought in front; keeps
// them while it cannot be.
void SayKeptReplies(ServerState& state, Driver& driver, Announcer& announcer);

}  // namespace qv
