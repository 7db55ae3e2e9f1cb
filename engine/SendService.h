#pragma once
// Send fulfilment (phase 4 of the engine tick): the mail asked for by the head
// of the send queue is opened in the operator's mailbox window and forwarded
// to the requester.

#include <string>
#include <string_view>

#include "driver/Driver.h"
#include "engine/Flow.h"
#include "engine/ServerState.h"
#include "styling/Announcer.h"

namespace qv {

// The title the mailbox window of `layout` begins with: the screen name +
// "'s Online Mailbox", or "Incoming/Saved Mail"; empty without a choice.
std::string MailboxTitle(MailboxLayout layout, std::string_view screenName);

// The mailbox window of `layout` in the client's MDI area, or 0.
Hwnd FindMailboxWindow(Driver& driver, MailboxLayout layout, std::string_view screenName);

// The mail tree of a mailbox window: in the new-mail layout the first
// "_AOL_Tree" of the first "_AOL_TabPage" of the first "_AOL_TabControl", in
// the flashmail layout the window's own first "_AOL_Tree". 0 if none.
Hwnd FindMailTree(Driver& driver, Hwnd mailbox, MailboxLayout layout);

// Serves the head of the send queue (`List2`) with the mailbox of `layout`
// (the choice the tick read): restores the mailbox window, selects and opens
// the mail, forwards it with the styled banner, puts the mailbox back, removes
// the entry and tells the room "... (name), number sent".
//
// Ends the tick, the entry kept at the head, when there is no mailbox window
// (no choice, or the operator closed it) or no mail tree, before anything is
// clicked; when the mail does not open within the driver's window wait; when
// the forward timed out. The client is then put back (PutBack.h): the mail
// window closed, the mailbox minimized, the room in front.
// Once the client took the mail, or refused it, the entry is removed at once
// and the room hears "... (name), number sent", or "... <name> mailbox is
// full" in its place. That line is said once the mailbox is put back and the
// room is in front: after a refusal the operator has the window wait to close
// the error and forward windows; past it the service closes them itself.
Flow ServeSendRequest(ServerState& state, Driver& driver, Announcer& announcer, MailboxLayout layout);

}  // namespace qv
