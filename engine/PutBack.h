#pragma once
// Putting the client back after a mail service: as the service's normal path
// leaves it, whether the service went through or gave up. The server reads
// and speaks only through the chat room in front, so a window a service left
// in front of the room would leave the server deaf and mute until the
// operator stepped in.

#include <initializer_list>

#include "driver/Driver.h"

namespace qv {

// The chat room among the client child windows, in front or not; 0 if none.
Hwnd FindChatRoom(Driver& driver);

// Brings the chat room in front if another client child window stands there.
// True if the room is then in front (a room line can be said).
bool BringRoomToFront(Driver& driver);

// What a service that gives up does: closes the windows it opened that are
// still there (0 entries are skipped), minimizes the mailbox window (0: none),
// and brings the room in front. True if the room is then in front.
bool PutClientBack(Driver& driver, std::initializer_list<Hwnd> opened, Hwnd mailbox);

}  // namespace qv
