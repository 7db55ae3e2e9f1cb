#pragma once
// A served request's line in the room. It is said with the room in front;
// where the room cannot be brought there (the client hangs, or has gone and
// not yet come back), the announcer keeps the line, and it is said, oldest
// first, as soon as a tick finds the room in front again. A request's word is
// then late, never lost, unless it is so late or so far down a backlog that
// the announcer's limits drop it (kKeptLineMaxAge, kKeptLinesCap), which is
// reported through Announcer::OnDropped.

#include <string_view>

#include "driver/Driver.h"
#include "styling/Announcer.h"

namespace qv {

// Brings the room in front and says the lines kept so far, then `line`; keeps
// them all for later if the room cannot be brought in front.
void SayReply(Driver& driver, Announcer& announcer, std::string_view line);

// Says the kept lines, oldest first, with the room brought in front; keeps
// them while it cannot be. Lines too old by now are dropped first, so the
// room is not brought in front for them.
void SayKeptReplies(Driver& driver, Announcer& announcer);

}  // namespace qv
