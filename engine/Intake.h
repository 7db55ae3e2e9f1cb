#pragma once
// Chat command intake: the first two phases of every engine tick.

#include "driver/Driver.h"
#include "engine/Flow.h"
#include "engine/ServerState.h"

namespace qv {

// Reads the transcript, takes the lines after the chat anchor and appends one
// entry per accepted command to the send, list, find and status queues.
Flow TakeChatCommands(ServerState& state, Driver& driver);

// Reads the transcript again and keeps its tail as the new chat anchor.
Flow MoveChatAnchor(ServerState& state, Driver& driver);

// As requests go off: notes where the room read last and the room in front
// stand, so that the lines said before are still taken when the intake reads
// them later (requests said while the server was busy, or while the room was
// behind another window, are not lost to the operator's click).
void MarkRequestsOff(ServerState& state, Driver& driver);

}  // namespace qv
