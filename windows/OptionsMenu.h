#pragma once
// The main window's options pop-up menu: IM's On, IM's Off, Newmail and
// Flashmail with their check marks, Trigger (greyed while it may not be
// chosen) and Advertise.

#include <windows.h>

#include "console/MainWindowPort.h"
#include "engine/ServerState.h"

namespace qv {

// Shows the menu at the pointer, owned by `owner`, and returns when it
// closes: the item chosen, or None (also for a greyed Trigger).
MenuItem PopUpOptionsMenu(HWND owner, const ServerState& state);

}  // namespace qv
