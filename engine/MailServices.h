#pragma once
// Find and list fulfilment (phases 5 and 6 of the engine tick), and what the
// mail services share: reading a queue entry, the refused name of a client
// error text, removing the entry that was served.

#include <string>
#include <string_view>

#include "driver/Driver.h"
#include "engine/Flow.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

// The parts of a send or find entry "(" + name + ")," + "    Send " + value.
struct RequestEntry {
  std::string recipient;  // up to and including the first comma: "(Ann Lee),"
  std::string requester;  // up to and including the first ")" followed by ",": "(Ann Lee)"
  std::string value;      // after the first comma and the 9 characters after it: "12"
};
// Parts an entry lacks come back empty (an entry without a comma has no
// recipient and no value).
RequestEntry ParseRequestEntry(std::string_view entry);

// The refused screen name in the client's error text: it starts at character
// 67 (counted from 1) and ends two characters before the first "-" from
// character 68 on. No such "-", or a text too short, gives the empty name.
std::string RefusedName(std::string_view errorText);

// "¸.·°·.·¤(Quorvane: " + name + " mailbox is full".
std::string MailboxFullLine(std::string_view refusedName);

// Removes the entry that was served: the head if it still is that entry,
// else the first entry equal to it; nothing if the operator removed it
// meanwhile. (Removing whatever stands at the head would drop a request that
// was never served.)
void RemoveServedEntry(ListBox& queue, const std::string& served);

// Phase 5: mails the head of the find queue (`List7`) the entries of the mail
// list that contain its word, tells the room, removes the entry.
// A refused mail: the room hears the "mailbox is full" line instead, and the
// entry is removed. A compose that timed out ends the tick, entry kept. Either
// way the room is brought back in front (PutBack.h), and a line is said only
// when it is.
Flow ServeFindRequest(ServerState& state, Driver& driver, Announcer& announcer);

// Phase 6: mails the whole mail list to everybody in the list queue (`List4`)
// in one mail, tells the room, clears the queue. Refused and timed-out mails
// as for the find service.
Flow ServeListRequests(ServerState& state, Driver& driver, Announcer& announcer);

}  // namespace qv
